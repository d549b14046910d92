#include "reports/AccountStatement.h"

#include "db/AccountBalance.h"
#include "db/MainDatasets.h"
#include "db/Money.h"
#include "db/Values.h"
#include "db/Vocabulary.h"
#include "prompts/Dialogs.h"
#include "prompts/ProgressTask.h"
#include "reports/PageWriter.h"
#include "reports/ReportFile.h"
#include "reports/ReportHtml.h"
#include "reports/ReportPrompts.h"
#include "reports/RowWalk.h"

#include <utility>

using ReportHtml::escape;

namespace {

const QString credit = Sign::Credit;
const QString redOpen = QStringLiteral("   <Font Color = \"RED\">");
const QString redClose = QStringLiteral("   </Font>");

// A balance cell: negatives as their absolute value in red.
void appendBalance(PageWriter &out, Money balance)
{
    if (balance < Money())
        out << redOpen << ReportHtml::amount(-balance) << redClose;
    else
        out << ReportHtml::amount(balance);
}

void appendBalanceMark(PageWriter &out, Money balance)
{
    if (balance < Money())
        out << redOpen << QStringLiteral("D") << redClose;
    else
        out << QStringLiteral("C");
}

// Empty or unreadable, an amount moves nothing.
Money amountOrZero(const Dataset &dataset, int column)
{
    return dataset.money(column).value_or(Money());
}

// The account's initial balance and every movement before the period, as the opening
// balance to propose. Over every account ("(Todos)") every initial balance counts.
Money proposedOpening(MainDatasets &data, Dialogs &dialogs, const QString &pattern,
                      const QDate &start, bool allAccounts)
{
    Money total;
    QueryDataset *accounts = data.ADOQuery_TES300;
    ControlsDisabled quietAccounts(*accounts);
    accounts->close();
    accounts->setSql(QStringLiteral(
        "SELECT SALINI, NUMCON FROM TES300 WHERE NUMCON LIKE :PARAM1 ORDER BY NUMCON"));
    accounts->setParamText(0, pattern);
    accounts->open();
    bool told = false;
    for (accounts->first(); !accounts->eof(); accounts->next()) {
        if (const auto initial =
                accounts->fieldIsNull(0) ? std::optional<Money>(Money()) : accounts->money(0))
            total += *initial;
        else if (!std::exchange(told, true))
            dialogs.showMessage(ReportPrompts::invalidNumberMessage());
        if (!allAccounts)
            break;
    }

    // Every earlier movement, from the first day a date may hold.
    return total +
           AccountBalance::moved(data.database(), pattern, QDate(1900, 1, 1), start.addDays(-1));
}

// ---------------------------------------------------------------------------------
// The questions

// What the user answered: the period as typed, the account (a contains pattern, or
// every account), whether only movements not reconciled are listed, and the opening
// balance confirmed.
struct Parameters {
    QString start;
    QString end;
    QDate startDate;
    QString pattern;
    bool allAccounts;
    bool onlyOpen;
    Money opening;
};

std::optional<Parameters> askParameters(MainDatasets &data, Dialogs &dialogs)
{
    QString start = QStringLiteral("01/01/1950");
    QString end = QStringLiteral("01/01/2900");
    QString account = QStringLiteral("(Todos)");
    dialogs.askText(QStringLiteral("Período Inicial"),
                    QStringLiteral("Informe data de Inicio do período a pesquisar:"), start);
    dialogs.askText(QStringLiteral("Período Final"),
                    QStringLiteral("Informe data Final do período a pesquisar:"), end);
    dialogs.askText(QStringLiteral("Filtro Conta"),
                    QStringLiteral("Informe a Conta a listar o extrato"), account);
    const bool onlyOpen =
        ReportPrompts::askOption(dialogs, QStringLiteral("Listar apenas Não Conciliados?"));

    const auto startDate = Values::parseDate(start);
    const auto endDate = Values::parseDate(end);
    if (!startDate || !endDate) {
        dialogs.showMessage(ReportPrompts::invalidDateMessage());
        return std::nullopt;
    }

    const QString pattern = QLatin1Char('%') + account + QLatin1Char('%');
    const bool allAccounts = pattern == QLatin1String("%(Todos)%");
    QString openingText =
        proposedOpening(data, dialogs, allAccounts ? QStringLiteral("%") : pattern, *startDate,
                        allAccounts)
            .text();
    dialogs.askText(QStringLiteral("Saldo Inicial"),
                    QStringLiteral("Informe o saldo inicial do Extrato"), openingText);
    const auto opening = Money::parseOrZero(openingText);
    if (!opening) {
        dialogs.showMessage(ReportPrompts::invalidNumberMessage());
        return std::nullopt;
    }
    return Parameters{start, end, *startDate, pattern, allAccounts, onlyOpen, *opening};
}

// ---------------------------------------------------------------------------------
// The rows

// One movement as the statement lists it.
struct MovementRow {
    QString date;
    QString document;
    bool credit = false;
    Money value;
    QString history;
    QString reconciled;
};

// The period's movements of the account in date order, with the account's own
// columns, read once, forward, straight from the engine on ADOQuery_TES310. The
// object is handed back to the transfer's insert afterwards, so nothing needs its
// rows then.
class MovementRows
{
public:
    MovementRows(QueryDataset &listing, const Parameters &p, ProgressTask &progress)
        : m_q(listing), m_walk(listing, progress)
    {
        m_q.close();
        m_q.setSql(statement(p));
        int param = 0;
        if (!p.allAccounts)
            m_q.setParamText(param++, p.pattern);
        m_q.setParamText(param++, p.start);
        m_q.setParamText(param, p.end);
        m_q.open();
        m_numcon = m_q.requireField(QStringLiteral("NUMCON"));
        m_datmov = m_q.requireField(QStringLiteral("DATMOV"));
        m_doclan = m_q.requireField(QStringLiteral("DOCLAN"));
        m_credeb = m_q.requireField(QStringLiteral("CREDEB"));
        m_vlrmov = m_q.requireField(QStringLiteral("VLRMOV"));
        m_hismov = m_q.requireField(QStringLiteral("HISMOV"));
        m_conmov = m_q.requireField(QStringLiteral("CONMOV"));
        m_descon = m_q.requireField(QStringLiteral("DESCON"));
    }

    // The listing's statement: every account's movements, or those of the accounts
    // the pattern finds, optionally only those not reconciled.
    static QString statement(const Parameters &p)
    {
        QString sql = QStringLiteral("SELECT * FROM TES310, TES300");
        sql += p.allAccounts
                   ? QStringLiteral(" WHERE DATMOV >= :Param1 AND DATMOV <= :Param2 AND "
                                    "TES300.NUMCON = TES310.NUMCON")
                   : QStringLiteral(" WHERE TES310.NUMCON LIKE :Param1 AND DATMOV >= :Param2 "
                                    "AND DATMOV <= :Param3 AND TES300.NUMCON = TES310.NUMCON");
        if (p.onlyOpen)
            sql += QStringLiteral(" AND CONMOV = \"%1\" ").arg(Reconciled::No);
        return sql + QStringLiteral(" Order By DATMOV");
    }

    // The account of the first movement, "NUMCON - DESCON", escaped; " - " without one.
    QString firstAccount() const
    {
        if (m_q.eof())
            return QStringLiteral(" - ");
        return escape(m_q.fieldText(m_numcon)) + QStringLiteral(" - ") +
               escape(m_q.fieldText(m_descon));
    }

    bool next(MovementRow &row)
    {
        if (!m_walk.next())
            return false;
        row.credit = m_q.fieldText(m_credeb) == credit;
        row.value = amountOrZero(m_q, m_vlrmov);
        row.date = m_q.fieldText(m_datmov);
        row.document = m_q.fieldText(m_doclan);
        row.history = m_q.fieldText(m_hismov);
        row.reconciled = m_q.fieldText(m_conmov);
        return true;
    }

private:
    QueryDataset &m_q;
    RowWalk m_walk;
    int m_numcon, m_datmov, m_doclan, m_credeb, m_vlrmov, m_hismov, m_conmov, m_descon;
};

// ---------------------------------------------------------------------------------
// The page

// The title, the account, the period and the table's heading row.
void writeHead(PageWriter &out, const Parameters &p, const QString &account)
{
    out << QStringLiteral("<head>") << QStringLiteral("</head>")
        << QStringLiteral("<body lang=PT-BR>")
        << QStringLiteral("<Font Size = 2>Sistema Tavro Finanças 1 </Font>")
        << QStringLiteral("<HR>  ") << QStringLiteral("<Font Size = 5 > ")
        << QStringLiteral("<B><U>  ") << QStringLiteral("Extrato de Conta  ")
        << QStringLiteral("</B></U> ") << QStringLiteral("</Font> ") << QStringLiteral("<BR> ")
        << QStringLiteral("<BR> ") << QStringLiteral("<Font Size = 3 ><B>Conta:</B></Font>  ")
        << QStringLiteral("<Font Size = 3 >  ")
        << QStringLiteral("<!---  Nome da Conta a Ser lista -->  ") << account;
    out << QStringLiteral("</Font>  ") << QStringLiteral("<BR><BR>  ")
        << QStringLiteral("<Font Size = 3><B>Período:</B>  ")
        << QStringLiteral("<!---  Período Inicial --> ") << escape(p.start)
        << QStringLiteral("<B>&nbsp;a&nbsp;</B>  ") << QStringLiteral("<!---  Período Final --> ")
        << escape(p.end) << QStringLiteral("</Font> ");
    if (p.onlyOpen)
        out << QStringLiteral("<BR>")
            << QStringLiteral("<B>Filtro:</B> Apenas Movimentos Não Conciliados");

    out << QStringLiteral("<!-- Tabela do Extrato - CABEÇALHO --> ")
        << QStringLiteral("<table border=1 cellspacing=0 cellpadding=0 width=1100>   ")
        << QStringLiteral("<!-- Linha Do Cabeçalho -->  ") << QStringLiteral(" <tr> ")
        << QStringLiteral("   <td width=86 valign=top > ")
        << QStringLiteral("   &nbsp;<B><U>Data</U></B> ") << QStringLiteral("   </td>   ")
        << QStringLiteral("   <td width=98 valign=top >  ")
        << QStringLiteral("   &nbsp;<B><U>Documento</U></B> ") << QStringLiteral("   </td>   ")
        << QStringLiteral("   <td width=94 valign=top align=Center >  ")
        << QStringLiteral("   &nbsp;<B><U>Valor</U></B> ") << QStringLiteral("   </td>  ")
        << QStringLiteral("   <td width=41 valign=top align=Center > ")
        << QStringLiteral("   <B><U>C/D</U></B> ") << QStringLiteral("   </td>   ")
        << QStringLiteral("   <td width=246 valign=top >  ")
        << QStringLiteral("   &nbsp;<B><U>Histórico</U></B>  ") << QStringLiteral("   </td> ")
        << QStringLiteral("   <td width=95 valign=top align=Center> ")
        << QStringLiteral("   &nbsp;<B><U>Saldo</U></B>   ") << QStringLiteral("   </td> ")
        << QStringLiteral("   <td width=41 valign=top align=Center >  ")
        << QStringLiteral("   <B><U>C/D</U></B>  ") << QStringLiteral("   </td>  ")
        << QStringLiteral("   <td width=30 valign=top align=Center >  ")
        << QStringLiteral("   <B><U>C</U></B>  ") << QStringLiteral("   </td>  ")
        << QStringLiteral(" </tr>  ");
}

// The opening balance row; the default start dates it with itself.
void writeOpening(PageWriter &out, const Parameters &p)
{
    const QString openingDate = p.start == QLatin1String("01/01/1950")
                                    ? p.start
                                    : Values::formatDate(p.startDate.addDays(-1));
    out << QStringLiteral("<!-- Linha Do Saldo Inicial --> ") << QStringLiteral("  <tr>")
        << QStringLiteral("   <td width=86 valign=top >")
        << QStringLiteral("   <!-- Data Inicial do Saldo -->") << QStringLiteral("   &nbsp;<B>")
        << openingDate << QStringLiteral("   </B>") << QStringLiteral("   </td> ")
        << QStringLiteral("   <td width=98 valign=top > ") << QStringLiteral("   &nbsp;")
        << QStringLiteral("   </td>") << QStringLiteral("   <td width=94 valign=top >")
        << QStringLiteral("   &nbsp;") << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=41 valign=top align=Center >")
        << QStringLiteral("   &nbsp;") << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=246 valign=top >")
        << QStringLiteral("   &nbsp;<B>Saldo Inicial</B>") << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=95 valign=top align=right>")
        << QStringLiteral("   <!-- Valor do Saldo Inicial -->");
    appendBalance(out, p.opening);
    out << QStringLiteral("   &nbsp;") << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=41 valign=top align=Center >");
    appendBalanceMark(out, p.opening);
    out << QStringLiteral("   </td>") << QStringLiteral("   <td width=30 valign=top align=Center >")
        << QStringLiteral("   &nbsp;") << QStringLiteral("   </td>") << QStringLiteral(" </tr>");
}

// One movement with the balance after it.
void writeMovement(PageWriter &out, const MovementRow &row, Money balance)
{
    out << QStringLiteral("<!-- Linha de Lançamentos --> ") << QStringLiteral("  <tr>")
        << QStringLiteral("   <td width=86 valign=top >")
        << QStringLiteral("   <!-- Data do Lançamento -->") << QStringLiteral("   &nbsp;")
        << escape(row.date) << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=98 valign=top >")
        << QStringLiteral("    <!-- Documento -->") << QStringLiteral("   &nbsp;")
        << escape(row.document) << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=94 valign=top align=right>")
        << QStringLiteral("   <!-- Valor -->");
    if (row.credit)
        out << ReportHtml::amount(row.value);
    else
        out << redOpen << ReportHtml::amount(row.value) << redClose;
    out << QStringLiteral("   &nbsp;") << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=41 valign=top align=Center >")
        << QStringLiteral("   <!-- C/D -->")
        << (row.credit ? QStringLiteral("C") : QStringLiteral("D")) << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=246 valign=top >  ")
        << QStringLiteral("   <!-- Historico -->") << QStringLiteral("   &nbsp;")
        << escape(row.history) << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=95 valign=top align=right>")
        << QStringLiteral("   <!-- Saldo Atual-->");
    appendBalance(out, balance);
    out << QStringLiteral("   &nbsp;") << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=41 valign=top align=Center >")
        << QStringLiteral("   <!-- C/D -->") << QStringLiteral("   &nbsp;");
    appendBalanceMark(out, balance);
    out << QStringLiteral("   </td>") << QStringLiteral("   <td width=30 valign=top align=Center >")
        << escape(row.reconciled) << QStringLiteral("   </td>") << QStringLiteral(" </tr>");
}

// The whole page, the movements written as they are read, with the running balance.
void writePage(PageWriter &out, const Parameters &p, MovementRows &rows)
{
    writeHead(out, p, rows.firstAccount());
    writeOpening(out, p);
    Money balance = p.opening;
    MovementRow row;
    while (rows.next(row)) {
        balance += row.credit ? row.value : -row.value;
        writeMovement(out, row, balance);
    }
    out << ReportHtml::footer();
}

// Reads the movements of the answers and writes their page.
void write(PageWriter &out, MainDatasets &data, const Parameters &p)
{
    ProgressTask progress(QStringLiteral("Gerando relatório…"), QStringLiteral("Extrato de Conta"));
    MovementRows rows(*data.ADOQuery_TES310, p, progress);
    writePage(out, p, rows);
    // The movement object is the transfer's insert too: leave it ready for that,
    // before its controls are back.
    data.ADOQuery_TES310->setSql(MainDatasets::movementInsertSql());
    data.ADOQuery_TES310->setParamText(QStringLiteral("pEMICHE"), QString());
}

} // namespace

namespace AccountStatement {

QString fileName()
{
    return QStringLiteral("Extrato_Conta.html");
}

std::optional<QStringList> build(MainDatasets &data, Dialogs &dialogs)
{
    const auto p = askParameters(data, dialogs);
    if (!p)
        return std::nullopt;
    QStringList lines;
    PageWriter out(lines);
    write(out, data, *p);
    return lines;
}

void run(MainDatasets &data, Dialogs &dialogs)
{
    const auto p = askParameters(data, dialogs);
    if (!p)
        return;
    // The page goes straight into the file as the movements are read.
    ReportFile::publish(fileName(), dialogs, [&](PageWriter &out) { write(out, data, *p); });
}

} // namespace AccountStatement
