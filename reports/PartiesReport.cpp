/*
 * Builds the clients-and-suppliers page. The city and state answers decide the WHERE clause and
 * its numbered parameters on the party search query, which is reopened on that statement and left
 * open. PartyRows then reads each row of that query by index, escaping every cell. writePage emits
 * the fixed head, two table rows per party and the footer into one list of lines, stepping the
 * progress once per party. run hands the finished list to ReportFile::publish, so nothing is
 * written until the whole page exists.
 */
#include "reports/PartiesReport.h"

#include "db/MainDatasets.h"
#include "prompts/Dialogs.h"
#include "prompts/ProgressTask.h"
#include "reports/ReportFile.h"
#include "reports/ReportHtml.h"
#include "reports/ReportPrompts.h"

using ReportHtml::escape;

namespace {

// ---------------------------------------------------------------------------------
// The questions

// The city (a contains pattern) and the state (compared whole) to list, each of
// them "(Todos)" for no filter.
struct Parameters {
    // Holds the contains pattern, its active flag and its already escaped echo, as askFilter
    // returns them.
    ReportPrompts::TextFilter city;
    QString state;
    bool stateActive;
};

// Asks the city first and the state second; the city is wrapped in % signs, the state is kept
// exactly as typed.
Parameters askParameters(Dialogs &dialogs)
{
    const QString all = QStringLiteral("(Todos)");
    const auto city = ReportPrompts::askFilter(
        dialogs, QStringLiteral("Filtro Cidade"),
        QStringLiteral("Informe a Cidade para Filtro, deixar (Todos) quando não desejar utilizar "
                       "nenhum filtro:"));
    // The state is compared whole, so it is not wrapped.
    QString state = all;
    dialogs.askText(QStringLiteral("Filtro UF"),
                    QStringLiteral("Informe a UF(Sigla Estado) para Filtro, deixar (Todos) quando "
                                   "não desejar utilizar nenhum filtro:"),
                    state);
    // The state goes into the statement unescaped; it is escaped only where writeHead echoes it.
    return Parameters{city, state, state != all};
}

// ---------------------------------------------------------------------------------
// The rows

// One party as the page shows it, every text escaped.
struct PartyRow {
    QString type, name, taxId, street, number, district, city, state, zip, email, phone;
    QString contact1, phone1, email1, contact2, phone2, email2;
};

// The parties in name order on the party search query, left open so that its grid
// shows the report's rows.
class PartyRows
{
public:
    // The statement is run in the constructor, so count() and read() see the filtered rows from
    // the start.
    explicit PartyRows(QueryDataset &query, const Parameters &p) : m_q(query)
    {
        QString sql = QStringLiteral("SELECT * FROM PES085");
        // Four shapes of WHERE, with placeholders numbered from 1 in the order city, state: with
        // the state alone it is :Param1.
        if (p.city.active && p.stateActive)
            sql += QStringLiteral(" WHERE CIDEND LIKE :Param1 AND SIGUFS = :Param2");
        else if (p.city.active)
            sql += QStringLiteral(" WHERE CIDEND LIKE :Param1");
        else if (p.stateActive)
            sql += QStringLiteral(" WHERE SIGUFS = :Param1");
        // The name order of the page comes from this ORDER BY alone; nothing is sorted here.
        sql += QStringLiteral(" Order By NOMEMP");
        // Closed, given the new statement and its parameters, and only then opened, in that order.
        m_q.close();
        m_q.setSql(sql);
        // Parameter indexes count from 0: city and state give 0 and 1, the state alone gives 0,
        // matching :Param1 in that statement.
        int param = 0;
        if (p.city.active)
            m_q.setParamText(param++, p.city.pattern);
        if (p.stateActive)
            m_q.setParamText(param, p.state);
        m_q.open();
        // Taken once after opening; writePage walks rows 0 to count-1 by index.
        m_count = m_q.recordCount();
        // These seventeen names line up one for one with the fields in read(); reordering either
        // list moves values into the wrong cells.
        const char *names[] = {"TIPEMP", "NOMEMP", "CNPCPF", "ENDEMP", "NUMEND", "BAIEND",
                               "CIDEND", "SIGUFS", "CEPLOC", "EMAEMP", "FONEMP", "PESCT1",
                               "FONCT1", "EMACT1", "PESCT2", "FONCT2", "EMACT2"};
        // Column indexes are looked up once here, not for each row.
        for (const char *name : names)
            m_columns << m_q.requireField(QString::fromLatin1(name));
    }

    int count() const { return m_count; }

    // Overwrites every field of `row`, so a reused row carries nothing over from the previous
    // party. Each cell passes through escape, so a name "A & B" reaches the page as "A &amp; B".
    void read(int r, PartyRow &row) const
    {
        QString *fields[] = {&row.type,     &row.name,     &row.taxId,  &row.street, &row.number,
                             &row.district, &row.city,     &row.state,  &row.zip,    &row.email,
                             &row.phone,    &row.contact1, &row.phone1, &row.email1, &row.contact2,
                             &row.phone2,   &row.email2};
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            *fields[i] = escape(m_q.cellText(r, m_columns[i]));
    }

private:
    // Borrowed: the query outlives the report and stays open on the report's statement afterwards.
    QueryDataset &m_q;
    int m_count = 0;
    QVector<int> m_columns;
};

// ---------------------------------------------------------------------------------
// The page

// The title, the filters echoed and the table's heading row.
void writeHead(QStringList &out, const Parameters &p)
{
    // Header, then three echo blocks separated by <BR>; the city echo was escaped by askFilter,
    // the state is escaped here.
    out << ReportHtml::header(QStringLiteral("Relatório de Clientes/Fornecedores"));
    out << ReportHtml::echoBlock(QStringLiteral("Ordenação"),
                                 QStringLiteral("<!---  Ordenação -->"),
                                 QStringLiteral("Por Razão Social"))
        << QStringLiteral("<BR>")
        << ReportHtml::echoBlock(QStringLiteral("Filtro Cidade"),
                                 QStringLiteral("<!---  Filtro -->"), p.city.echo)
        << QStringLiteral("<BR>")
        << ReportHtml::echoBlock(QStringLiteral("Filtro UF"), QStringLiteral("<!---  Filtro -->"),
                                 escape(p.state));
    // Opens the table that footer() closes and writes its heading row of seven cells.
    out << QStringLiteral("<!-- Tabela do Extrato - CABEÇALHO -->")
        << QStringLiteral("<table border=1 cellspacing=0 cellpadding=0 width=1100>")
        << QStringLiteral("<!-- Linha Do Cabeçalho -->") << QStringLiteral(" <tr>")
        << QStringLiteral("   <td width=80 valign=top >")
        << QStringLiteral("   &nbsp;<B><U>Tipo</U></B>") << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=350 valign=top >")
        << QStringLiteral("   &nbsp;<B><U>Nome Empresa</U></B>") << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=280 valign=top >")
        << QStringLiteral("   &nbsp;<B><U>CNPJ/CPF</U></B>") << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=350 valign=top >")
        << QStringLiteral("   <B><U>Endereço</U></B>") << QStringLiteral("   </td> ")
        << QStringLiteral("   <td width=180 valign=top >")
        << QStringLiteral("   &nbsp;<B><U>Bairro</U></B>") << QStringLiteral("   </td> ")
        << QStringLiteral("   <td width=180 valign=top > ")
        << QStringLiteral("   &nbsp;<B><U>Cidade</U></B> ") << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=41 valign=top align=Center > ")
        << QStringLiteral("   <B><U>UF</U></B>") << QStringLiteral("   </td> ")
        << QStringLiteral("</tr> ");
}

// The party's main row: type, name, tax number, address, district, city, state.
void writeMainRow(QStringList &out, const PartyRow &row)
{
    // Street and number are joined with a comma after both were escaped; an empty number leaves
    // "street," in the cell.
    out << QStringLiteral("<!-- Linha de Registro Principal --> ") << QStringLiteral(" <tr>  ")
        << QStringLiteral("   <td width=80 valign=top >  ") << QStringLiteral("   &nbsp;   ")
        << QStringLiteral("   <!-- Tipo --> ") << row.type << QStringLiteral("   </td>")
        << QStringLiteral("<td width=350 valign=top >") << QStringLiteral("&nbsp;")
        << QStringLiteral("<!-- Nome da Empersa -->") << row.name << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=280 valign=top >") << QStringLiteral("   &nbsp;")
        << QStringLiteral("    <!-- CNPJ/CPF -->") << row.taxId << QStringLiteral("   </td>")
        << QStringLiteral("<td width=350 valign=top >") << QStringLiteral("&nbsp;")
        << QStringLiteral("<!-- Endereço -->") << row.street + QLatin1Char(',') + row.number
        << QStringLiteral("</td>") << QStringLiteral("<td width=180 valign=top >")
        << QStringLiteral("&nbsp;") << QStringLiteral("<!-- Bairro -->") << row.district
        << QStringLiteral("            </td>") << QStringLiteral("   <td width=170 valign=top >")
        << QStringLiteral("   &nbsp;") << QStringLiteral("   <!-- Bairro -->") << row.city
        << QStringLiteral("   </td>") << QStringLiteral("   <td width=41 valign=top align=Center >")
        << QStringLiteral("   <!-- Estado -->") << row.state << QStringLiteral("   </td>")
        << QStringLiteral("</tr> ");
}

// The party's second row: postcode, phone and e-mail, and the two contacts.
void writeContactRow(QStringList &out, const PartyRow &row)
{
    // Seven cells like the main row: postcode, phone and e-mail fill the third, under CNPJ/CPF,
    // the two contacts, separated by <HR>, fill the fourth, and the rest hold only &nbsp;.
    out << QStringLiteral("         <!-- Linha de Registro Secundário -->")
        << QStringLiteral(" <tr>") << QStringLiteral("   <td width=80 valign=top >")
        << QStringLiteral("   &nbsp;") << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=350 valign=top >") << QStringLiteral("   &nbsp;")
        << QStringLiteral("   </td> ") << QStringLiteral("   <td width=280 valign=top >")
        << QStringLiteral("   &nbsp;  ") << QStringLiteral("   <B>CEP:</B> ")
        << QStringLiteral("   <!-- CEP da Empresa --> ") << row.zip << QStringLiteral("  <BR>  ")
        << QStringLiteral("   &nbsp;  ") << QStringLiteral("   <B>Telefone:</B> ")
        << QStringLiteral("   <!-- Telefone da Empresa -->  ") << row.phone
        << QStringLiteral("   <BR>  ") << QStringLiteral("   &nbsp;&nbsp;<B>Email:</B>  ")
        << QStringLiteral("   <!-- Email --> ") << row.email << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=350 valign=top >")
        << QStringLiteral("   &nbsp;<B>Contato 1:</B> ")
        << QStringLiteral("   <!-- Contato 1 -->  ") << row.contact1 << QStringLiteral("   <BR>  ")
        << QStringLiteral("   &nbsp;<B>Telefone 1:</B>  ")
        << QStringLiteral("   <!-- Telefone 1 --> ") << row.phone1 << QStringLiteral("   <BR>  ")
        << QStringLiteral("   &nbsp;<B>E-mail 1:</B> ") << QStringLiteral("   <!-- E-mail --> ")
        << row.email1 << QStringLiteral("   <HR>  ")
        << QStringLiteral("   &nbsp;<B>Contato 2:</B>  ")
        << QStringLiteral("   <!-- Contato 2 -->  ") << row.contact2 << QStringLiteral("   <BR>   ")
        << QStringLiteral("   &nbsp;<B>Telefone 2:</B>  ")
        << QStringLiteral("   <!-- Telefone 2 --> ") << row.phone2 << QStringLiteral("   <BR>     ")
        << QStringLiteral("   &nbsp;<B>E-mail 2:</B>  ") << QStringLiteral("   <!-- E-mail -->  ")
        << row.email2 << QStringLiteral("   <BR> ") << QStringLiteral("   </td>  ")
        << QStringLiteral("   <td width=180 valign=top >    ") << QStringLiteral("   &nbsp;  ")
        << QStringLiteral("   </td> ") << QStringLiteral("   <td width=170 valign=top >  ")
        << QStringLiteral("   &nbsp;  ") << QStringLiteral("   </td>   ")
        << QStringLiteral("   <td width=41 valign=top align=Center >   ")
        << QStringLiteral("   &nbsp;   ") << QStringLiteral("   </td>  ")
        << QStringLiteral("</tr>  ");
}

// The whole page: two table rows per party.
void writePage(QStringList &out, const Parameters &p, const PartyRows &rows, ProgressTask &progress)
{
    writeHead(out, p);
    // One row object reused for every party; read() replaces all of its fields each time.
    PartyRow row;
    const int count = rows.count();
    for (int r = 0; r < count; ++r) {
        // Stepped before the party is read, with its index and the total, e.g. 0 of 250 for the
        // first party.
        progress.step(r, count);
        rows.read(r, row);
        writeMainRow(out, row);
        writeContactRow(out, row);
    }
    // The footer closes the table opened in writeHead and then the body.
    out << ReportHtml::footer();
}

} // namespace

namespace PartiesReport {

QString fileName()
{
    return QStringLiteral("Rel_CadCliFor.html");
}

QStringList build(MainDatasets &data, Dialogs &dialogs)
{
    const Parameters p = askParameters(dialogs);
    // Cancelled, the run stops here and no page is written.
    ProgressTask progress(QStringLiteral("Gerando relatório…"),
                          QStringLiteral("Relatório de Clientes/Fornecedores"));
    // Constructing PartyRows runs the statement; the query is left open on it, which is what the
    // search grid then shows.
    const PartyRows rows(*data.ADOQuery_PES085, p);
    QStringList out;
    // The whole page is held as a list of lines before anything is written.
    writePage(out, p, rows, progress);
    return out;
}

void run(MainDatasets &data, Dialogs &dialogs)
{
    // build runs to the end before publish starts; if it throws, publish is never reached and the
    // file on disk is untouched.
    ReportFile::publish(fileName(), build(data, dialogs), dialogs);
}

} // namespace PartiesReport
