#include "reports/TitlesReport.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/MainDatasets.h"
#include "db/Money.h"
#include "db/Schema.h"
#include "db/SqlStatement.h"
#include "db/UserError.h"
#include "db/Values.h"
#include "db/Vocabulary.h"
#include "prompts/Dialogs.h"
#include "prompts/ProgressTask.h"
#include "reports/PageWriter.h"
#include "reports/ReportFile.h"
#include "reports/ReportHtml.h"
#include "reports/ReportPrompts.h"
#include "reports/RowWalk.h"
#include "titles/TitleDatasets.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <vector>

using ReportHtml::amount;
using ReportHtml::escape;

namespace {

const QString redOpen = QStringLiteral("   <Font Color = \"RED\">");
const QString redClose = QStringLiteral("   </Font>");
const QString space = QStringLiteral("   &nbsp;");

struct ClassCode {
    StoredText clagas;
    const char *code;
    const char *legend;
};

constexpr std::array<ClassCode, 9> classCodes{{
    {ExpenseClass::OperatingCost, "CO", "CO - Custo Operacional (Direto)"},
    {ExpenseClass::Taxes, "IM", "IM - Impostos"},
    {ExpenseClass::FixedCosts, "CF", "CF - Custos Fixos (Indiretos)"},
    {ExpenseClass::Personnel, "DP", "DP - Despesas com Pessoal "},
    {ExpenseClass::Commercial, "DC", "DC - Despesas Comerciais"},
    {ExpenseClass::Administrative, "DA", "DA - Despesas Administrativas "},
    {ExpenseClass::Financial, "DF", "DF - Despesas Financeiras "},
    {ExpenseClass::PartnerWithdrawals, "RS", "RS - Retiradas de Sócios "},
    {ExpenseClass::Investments, "IA", "IA - Investimentos e Aplicações "},
}};

// The class's two letters; nullptr for a text that is no class.
const char *classCode(const QString &clagas)
{
    for (const ClassCode &c : classCodes)
        if (clagas == c.clagas)
            return c.code;
    return nullptr;
}

// ---------------------------------------------------------------------------------
// The questions

// What the user answered: the order, the period and the three filters (the expense
// class is asked for payables only).
struct Parameters {
    TitleKind kind;
    bool receivable;
    bool byName;
    ReportPrompts::Period period;
    ReportPrompts::TextFilter type;
    ReportPrompts::TextFilter expense;
    ReportPrompts::TextFilter situation;
};

std::optional<Parameters> askParameters(Dialogs &dialogs, TitleKind kind)
{
    const bool receivable = kind == TitleKind::Receivable;
    const QString none =
        QStringLiteral(", deixar (Todos) quando não desejar utilizar nenhum filtro:");
    const bool byName = ReportPrompts::askOption(
        dialogs, receivable ? QStringLiteral("Ordenar por Nome do Cliente?")
                            : QStringLiteral("Ordenar por Nome do Fornecedor?"));
    const auto period = ReportPrompts::askPeriod(dialogs, QStringLiteral("01/01/1950"),
                                                 QStringLiteral("01/01/2900"), true);
    if (!period)
        return std::nullopt;
    Parameters p{kind, receivable, byName, *period, {}, {}, {}};
    p.type = ReportPrompts::askFilter(dialogs, QStringLiteral("Filtro Tipo de Título"),
                                      QStringLiteral("Informe o tipo de título [Real, Previsão]") +
                                          none);
    if (!receivable)
        p.expense =
            ReportPrompts::askFilter(dialogs, QStringLiteral("Filtro Tipo de Gasto"),
                                     QStringLiteral("Informe o tipo de gasto para Filtro") + none);
    p.situation = ReportPrompts::askFilter(
        dialogs, QStringLiteral("Filtro Tipo de Situação"),
        receivable ? QStringLiteral("Informe o tipo de Situação [Aberto, Recebido, Substituido, "
                                    "Cancelado, Protestado]") +
                         none
                   : QStringLiteral("Informe o tipo de Situação [Aberto, Pago, Cancelado, "
                                    "Protestado]") +
                         none);
    return p;
}

// ---------------------------------------------------------------------------------
// The rows

// The statement of the answers and its parameters: conditions in the order type,
// class, situation, period, and the parameters alike.
std::pair<QString, QStringList> titleStatement(const Parameters &p)
{
    const QString table = TitleKinds::tableName(p.kind);
    QStringList conditions;
    QStringList params;
    if (p.type.active) {
        conditions << QStringLiteral("TIPTIT LIKE :Param%1");
        params << p.type.pattern;
    }
    if (p.expense.active) {
        conditions << (p.type.active ? QStringLiteral("CLAGAS like :Param%1")
                                     : QStringLiteral("CLAGAS LIKE :Param%1"));
        params << p.expense.pattern;
    }
    if (p.situation.active) {
        conditions << QStringLiteral("SITTIT like :Param%1");
        params << p.situation.pattern;
    }
    conditions << QStringLiteral("DATVEN >= :Param%1") << QStringLiteral("DATVEN <= :Param%1");
    params << p.period.start << p.period.end;
    for (int i = 0; i < conditions.size(); ++i)
        conditions[i] = conditions[i].arg(i + 1);
    const QString sql = QStringLiteral("SELECT * FROM %1, PES085").arg(table) +
                        QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")) +
                        QStringLiteral(" AND PES085.CNPCPF = %1.CNPCPF").arg(table) +
                        (p.byName ? QStringLiteral(" Order By PES085.NOMEMP,DATVEN")
                                  : QStringLiteral(" Order By DATVEN"));
    return {sql, params};
}

// The same statement as the engine reads it for the report: each row with the
// identities of its title and party first, then the title's and the party's
// columns. In due date order only, the engine is asked for the due dates' order
// alone, which the date index gives without sorting whole rows; the titles of one
// day are then put in the order they were entered here. ?1.. as titleStatement.
// The title's columns that the page shows, as the reading statement lists them
// after the two row identities; the party's name follows them.
QStringList readColumns(const Parameters &p)
{
    QStringList columns{"NUMTIT", "SITTIT", "DATBAI", "NUMCON", "DOCLAN",
                        "DATVEN", "VLRTIT", "VLRJUR", "VLRMUL", TitleKinds::settledColumn(p.kind),
                        "TIPTIT"};
    if (!p.receivable)
        columns << QStringLiteral("CLAGAS");
    return columns;
}

QString readingStatement(const Dialect &d, const Parameters &p)
{
    const QString table = TitleKinds::tableName(p.kind);
    QStringList conditions;
    int param = 0;
    const auto like = [&](const char *column) {
        return d.like(QLatin1String(column), ColumnKind::Text, d.mark(++param));
    };
    if (p.type.active)
        conditions << like("TIPTIT");
    if (p.expense.active)
        conditions << like("CLAGAS");
    if (p.situation.active)
        conditions << like("SITTIT");
    conditions << QStringLiteral("DATVEN >= %1").arg(d.param(param + 1, ColumnKind::Date))
               << QStringLiteral("DATVEN <= %1").arg(d.param(param + 2, ColumnKind::Date));
    // Only the columns the page shows travel: from a server every value read is
    // written out as text and read back, twice the work for all the columns.
    QStringList columns;
    for (const QString &column : readColumns(p))
        columns << table + QLatin1Char('.') + column;
    columns << QStringLiteral("PES085.NOMEMP");
    return QStringLiteral("SELECT %1.rowid, PES085.rowid, %2 FROM %1, PES085 WHERE ")
               .arg(table, columns.join(QStringLiteral(", "))) +
           conditions.join(QStringLiteral(" AND ")) + QStringLiteral(" AND ") +
           d.joinOperand(QStringLiteral("PES085.CNPCPF")) + QStringLiteral(" = ") +
           d.joinOther(table + QStringLiteral(".CNPCPF")) +
           (p.byName ? QStringLiteral(" ORDER BY %1, DATVEN, %2.rowid, PES085.rowid")
                           .arg(d.orderText(QStringLiteral("PES085.NOMEMP")), table)
                     : QStringLiteral(" ORDER BY DATVEN"));
}

// One title as the page shows it. The days count from today for an open title and
// from the settlement for a settled one.
struct TitleRow {
    QString number;
    QString name;
    QString due;
    QString situation;
    QString type;
    QString expenseClass;
    bool settled = false;
    QString settledOn;
    QString account;
    QString document;
    qint64 days = 0;
    Money value;
    Money interest;
    Money fine;
    Money paid;
};

// The titles of the answers, read once, forward, straight from the engine. The
// kind's title search query is left on the same statement, so that the search grid
// shows the report's rows afterwards, however the report ends: after the last
// title it is handed the rows' identities the report has read, in the grid's order
// (reading them again cost a second pass over the titles, a second at fifty years);
// a report that ends before, the query reads for itself.
class TitleRows
{
public:
    TitleRows(QueryDataset &search, const Parameters &p, const QDate &today, ProgressTask &progress)
        : m_search(search),
          m_st(search.database(), readingStatement(search.database().dialect(), p)),
          m_progress(progress), m_today(today),
          m_settled(p.receivable ? Situation::Received : Situation::Paid), m_byDate(!p.byName)
    {
        const auto [sql, params] = titleStatement(p);
        search.close();
        search.setSql(sql);
        for (int i = 0; i < params.size(); ++i)
            search.setParamText(i, params[i]);

        int param = 1;
        for (const ReportPrompts::TextFilter *filter : {&p.type, &p.expense, &p.situation})
            if (filter->active)
                m_st.bind(param++, filter->pattern);
        m_st.bind(param++, Values::isoFromDate(p.period.startDate));
        m_st.bind(param, Values::isoFromDate(p.period.endDate));

        const TableInfo *titles = Schema::table(TitleKinds::tableName(p.kind));
        const QStringList columns = readColumns(p);
        m_kinds = {ColumnKind::Integer, ColumnKind::Integer};
        for (const QString &name : columns) {
            const int i = titles->indexOf(name);
            if (i < 0)
                throw DbError(QStringLiteral("%1: o campo %2 não existe.").arg(titles->name, name));
            m_kinds.append(titles->columns[i].kind);
        }
        m_kinds.append(ColumnKind::Text);
        const auto title = [&](const QString &name) { return 2 + int(columns.indexOf(name)); };
        m_numtit = title(QStringLiteral("NUMTIT"));
        m_nomemp = 2 + int(columns.size());
        m_sittit = title(QStringLiteral("SITTIT"));
        m_datbai = title(QStringLiteral("DATBAI"));
        m_numcon = title(QStringLiteral("NUMCON"));
        m_doclan = title(QStringLiteral("DOCLAN"));
        m_datven = title(QStringLiteral("DATVEN"));
        m_vlrtit = title(QStringLiteral("VLRTIT"));
        m_vlrjur = title(QStringLiteral("VLRJUR"));
        m_vlrmul = title(QStringLiteral("VLRMUL"));
        m_paid = title(TitleKinds::settledColumn(p.kind));
        m_tiptit = title(QStringLiteral("TIPTIT"));
        m_clagas = p.receivable ? -1 : title(QStringLiteral("CLAGAS"));
    }

    // Reads the next title into `row`; false after the last one. A title whose due
    // or settlement date cannot be read stops the report with a message naming it.
    ~TitleRows()
    {
        if (m_searchOpen)
            return;
        // The report stopped before its last title (cancelled, or a title it could
        // not read, whose message is on its way): the grid reads the rows itself. A
        // failure here would only hide that message.
        try {
            m_search.open();
        } catch (...) {
        }
    }
    TitleRows(const TitleRows &) = delete;
    TitleRows &operator=(const TitleRows &) = delete;

    bool next(TitleRow &row)
    {
        if (m_next == m_ready.size() && !fill()) {
            if (!std::exchange(m_searchOpen, true) && !m_search.openWithRowIds(std::move(m_ids)))
                m_search.open();
            return false;
        }
        m_ids.push_back(m_ready[m_next].title);
        m_ids.push_back(m_ready[m_next].party);
        row = std::move(m_ready[m_next++].row);
        m_progress.step(++m_count);
        const auto due = Values::parseDate(row.due);
        if (!due)
            throw UserError(QStringLiteral("Título %1: a Data do Vencimento \"%2\" não é uma data "
                                           "válida (DD/MM/AAAA).")
                                .arg(row.number, row.due));
        row.days = (row.settled ? settledOn(row) : m_today).daysTo(*due);
        return true;
    }

private:
    struct Read {
        qint64 title = 0;
        qint64 party = 0;
        QString day; // the due date as stored
        TitleRow row;
    };

    // The next rows in page order: one row, or in due date order the titles of the
    // next day in the order they were entered (as the statement orders them for
    // the search grid).
    bool fill()
    {
        m_ready.clear();
        m_next = 0;
        if (m_pending) {
            m_ready.push_back(std::move(*m_pending));
            m_pending.reset();
        } else if (step()) {
            m_ready.push_back(read());
        } else {
            return false;
        }
        if (!m_byDate)
            return true;
        while (step()) {
            Read r = read();
            if (r.day != m_ready.front().day) {
                m_pending = std::move(r);
                break;
            }
            m_ready.push_back(std::move(r));
        }
        if (m_ready.size() > 1)
            std::sort(m_ready.begin(), m_ready.end(), [](const Read &a, const Read &b) {
                return a.title != b.title ? a.title < b.title : a.party < b.party;
            });
        return true;
    }

    // The next row of the statement; after the last one the statement stays done
    // (stepped again, the engine would start it over).
    bool step()
    {
        if (!m_done && !m_st.step())
            m_done = true;
        return !m_done;
    }

    // The row under the statement, as its fields read.
    Read read() const
    {
        Read r;
        r.title = m_st.int64(0);
        r.party = m_st.int64(1);
        if (m_byDate)
            r.day = m_st.text(m_datven, ColumnKind::Text);
        TitleRow &row = r.row;
        row.number = text(m_numtit);
        row.situation = text(m_sittit);
        row.settled = row.situation == m_settled;
        row.due = text(m_datven);
        row.name = text(m_nomemp);
        if (row.settled) {
            row.settledOn = text(m_datbai);
            row.account = text(m_numcon);
            row.document = text(m_doclan);
        }
        row.value = money(m_vlrtit);
        row.interest = money(m_vlrjur);
        row.fine = money(m_vlrmul);
        row.paid = money(m_paid);
        row.type = text(m_tiptit);
        if (m_clagas >= 0)
            row.expenseClass = text(m_clagas);
        return r;
    }

    // The settlement date of a settled title.
    QDate settledOn(const TitleRow &row) const
    {
        const auto date = Values::parseDate(row.settledOn);
        if (!date)
            throw UserError(
                row.settledOn.isEmpty()
                    ? QStringLiteral("Título %1: está %2, mas a Data da Baixa está vazia; "
                                     "informe a Data da Baixa do título.")
                          .arg(row.number, row.situation)
                    : QStringLiteral("Título %1: a Data da Baixa \"%2\" não é uma data válida "
                                     "(DD/MM/AAAA); corrija a Data da Baixa do título.")
                          .arg(row.number, row.settledOn));
        return *date;
    }

    QString text(int column) const { return m_st.text(column, m_kinds[column]); }

    // Empty or unreadable, an amount counts as nothing.
    Money money(int column) const
    {
        return statementMoney(m_st, column, m_kinds[column]).value_or(Money());
    }

    QueryDataset &m_search;
    std::vector<qint64> m_ids; // the titles' and parties' identities, in page order
    bool m_searchOpen = false;
    SqlStatement m_st;
    ProgressTask &m_progress;
    const QDate m_today;
    const QString m_settled;
    const bool m_byDate;
    QVector<ColumnKind> m_kinds;
    std::vector<Read> m_ready;
    std::size_t m_next = 0;
    std::optional<Read> m_pending;
    bool m_done = false;
    qint64 m_count = 0;
    int m_numtit, m_nomemp, m_sittit, m_datbai, m_numcon, m_doclan, m_datven, m_vlrtit, m_vlrjur,
        m_vlrmul, m_paid, m_tiptit, m_clagas;
};

// ---------------------------------------------------------------------------------
// The page

// A cell of one line of content, or with it in red.
void appendCell(PageWriter &out, const QString &opening, const QString &comment,
                const QString &content)
{
    out << opening << space << comment << content << QStringLiteral("   </td>");
}

void appendRedCell(PageWriter &out, const QString &opening, const QString &comment,
                   const QString &content)
{
    out << opening << space << comment << redOpen << content << redClose
        << QStringLiteral("   </td>");
}

// One line of text from the file, escaped, or of an amount.
void escapedLine(PageWriter &out, const QString &text)
{
    ReportHtml::appendEscaped(out, text);
    out.endLine();
}

void amountLine(PageWriter &out, Money value)
{
    ReportHtml::appendAmount(out, value);
    out.endLine();
}

// The openings of the table's cells, in the order of the columns.
struct Cells {
    QString title = QStringLiteral("   <td width=180 valign=top >");
    QString name = QStringLiteral("   <td width=650 valign=top >");
    QString due = QStringLiteral("   <td width=100 valign=top align=right>");
    QString days = QStringLiteral("   <td width=100 valign=top align=Center>");
    QString amount = QStringLiteral("   <td width=180 valign=top align=right>");
    QString text = QStringLiteral("   <td width=100 valign=top >");
    QString expenseClass = QStringLiteral("   <td width=40 valign=top >");
};

// The title, the answers echoed, and the table's heading row.
void writeHead(PageWriter &out, const Parameters &p)
{
    const bool receivable = p.receivable;
    out << ReportHtml::header(receivable ? QStringLiteral("Relatório de Contas a Receber")
                                         : QStringLiteral("Relatório de Contas a Pagar"));
    const QString by = receivable ? QStringLiteral("Cliente") : QStringLiteral("Fornecedor");
    out << ReportHtml::echoBlock(QStringLiteral("Ordenado"),
                                 QStringLiteral("<!---  Por Data de Vencimento, Por ") + by +
                                     QStringLiteral(" -->"),
                                 p.byName ? QStringLiteral("Por ") + by
                                          : (receivable ? QStringLiteral("Por data de Vencimento")
                                                        : QStringLiteral("Por Data de Vencimento")))
        << QStringLiteral("<BR>");
    out << ReportHtml::echoBlock(QStringLiteral("Filtro Tipo de Título"),
                                 QStringLiteral("<!---  Tipo: Somente Real, Com Previsões -->"),
                                 p.type.echo)
        << QStringLiteral("<BR>");
    if (!receivable)
        out << QStringLiteral("<Font Size = 3><B>Filtro Gasto:</B>")
            << QStringLiteral("<!---  Relação de Gastos -->") << p.expense.echo
            << QStringLiteral("</Font> ") << QStringLiteral("<BR>");
    out << ReportHtml::echoBlock(QStringLiteral("Filtro Situação"),
                                 QStringLiteral("<!---  SITUAÇÃO DO TÍTULO -->"), p.situation.echo)
        << QStringLiteral("<BR>");
    out << ReportHtml::periodBlock(p.period.start, p.period.end);

    out << QStringLiteral("<!-- Tabela do - CABEÇALHO -->")
        << QStringLiteral("<table border=1 cellspacing=0 cellpadding=0 width=1200>")
        << QStringLiteral("<!-- Linha Do Cabeçalho -->") << QStringLiteral(" <tr>");
    const QString centered100 = QStringLiteral("   <td width=100 valign=Center align=Center>");
    const QString centered180 = QStringLiteral("   <td width=180 valign=Center align=Center>");
    const QString headings[][2] = {
        {QStringLiteral("   <td  width=180 valign=Center >"),
         QStringLiteral("   &nbsp;<B><U>Título</U></B>")},
        {QStringLiteral("   <td width=750 valign=Center >"),
         QStringLiteral("   &nbsp;<B><U>") + by + QStringLiteral("</U></B>")},
        {centered100, QStringLiteral("   &nbsp;<B><U>Vencimento</U></B>")},
        {centered100, QStringLiteral("   &nbsp;<B><U>Dias Atraso</U></B>")},
        {centered180, QStringLiteral("   <B><U>Valor</U></B>")},
        {centered180, QStringLiteral("   <B><U>Juros</U></B>")},
        {centered180, QStringLiteral("   <B><U>Multa</U></B>")},
        {centered180, receivable ? QStringLiteral("   <B><U>Valor<BR>Recebido</U></B>")
                                 : QStringLiteral("   <B><U>Valor<BR>Pago</U></B>")},
        {centered100, QStringLiteral("   &nbsp;<B><U>Tip.</U></B>")},
        {centered100, QStringLiteral("   &nbsp;<B><U>Sit.</U></B>")},
    };
    for (const auto &h : headings)
        out << h[0] << h[1] << QStringLiteral("   </td>");
    if (!receivable)
        out << QStringLiteral("   <td width=40 valign=Center align=Center>")
            << QStringLiteral("   &nbsp;<B><U>Gasto</U></B>") << QStringLiteral("   </td>");
    out << QStringLiteral("</tr>");
}

// The fixed lines between the values of a title's row, in the order of the columns,
// encoded once for the whole page.
struct RowLines {
    explicit RowLines(const Parameters &p, const Cells &cells)
    {
        const QString close = QStringLiteral("   </td>");
        const auto open = [&](const QString &cell, const QString &comment) {
            return QStringList{cell, space, comment};
        };
        const QStringList interest =
            QStringList{close} + open(cells.amount, QStringLiteral("   <!-- Juros -->"));
        const QStringList type =
            QStringList{close} + open(cells.text, QStringLiteral("   <!-- Tipo -->"));
        const QStringList situation =
            QStringList{close} + open(cells.text, QStringLiteral("   <!-- Situação -->"));
        start = PageWriter::Lines(
            QStringList{QStringLiteral(" <!-- Linha de Registro -->"), QStringLiteral(" <tr> ")} +
            open(cells.title, QStringLiteral("   <!-- Titulo -->")));
        toName = PageWriter::Lines(
            QStringList{close} + open(cells.name, p.receivable
                                                      ? QStringLiteral("   <!-- CLIENTE -->")
                                                      : QStringLiteral("   <!-- Fornecedor -->")));
        settledOn = PageWriter::Lines(
            {QStringLiteral("<hr>"), QStringLiteral("   &nbsp;&nbsp;&nbsp;<b>Data da Baixa:</b>")});
        account = PageWriter::Lines(
            {QStringLiteral("<br>"), QStringLiteral("   &nbsp;&nbsp;&nbsp;<b>Conta:</b>")});
        document = PageWriter::Lines({QStringLiteral("   &nbsp;<b>Documento:</b>")});
        toDue = PageWriter::Lines(QStringList{close} +
                                  open(cells.due, QStringLiteral("   <!-- Vencimento -->")));
        const QStringList days =
            QStringList{close} + open(cells.days, QStringLiteral("   <!-- Atraso -->"));
        toDays = PageWriter::Lines(days);
        toDaysRed = PageWriter::Lines(days + QStringList{redOpen});
        red = PageWriter::Lines({redClose});
        toValue = PageWriter::Lines(QStringList{close} +
                                    open(cells.amount, QStringLiteral("   <!-- Valor -->")));
        toInterest = PageWriter::Lines(interest + QStringList{redOpen});
        toFine = PageWriter::Lines(QStringList{redClose, close} +
                                   open(cells.amount, QStringLiteral("   <!-- Multa -->")) +
                                   QStringList{redOpen});
        toPaid = PageWriter::Lines(
            QStringList{redClose, close} +
            open(cells.amount, p.receivable ? QStringLiteral("   <!-- Valor Recebido -->")
                                            : QStringLiteral("   <!-- Valor Pago -->")));
        toType = PageWriter::Lines(type);
        toTypeRed = PageWriter::Lines(type + QStringList{redOpen});
        toSituation = PageWriter::Lines(situation);
        toSituationAfterRed = PageWriter::Lines(QStringList{redClose} + situation);
        toClass = PageWriter::Lines(QStringList{close} +
                                    open(cells.expenseClass, QStringLiteral("   <!-- Gasto -->")));
        end = PageWriter::Lines({close, QStringLiteral(" </tr>")});
    }

    PageWriter::Lines start, toName, settledOn, account, document, toDue, toDays, toDaysRed, red,
        toValue, toInterest, toFine, toPaid, toType, toTypeRed, toSituation, toSituationAfterRed,
        toClass, end;
};

// One title's row, written straight as it is read: a page of many titles is made
// of these. A settled title shows its settlement under the name.
void writeRow(PageWriter &out, const Parameters &p, const RowLines &lines, const TitleRow &row)
{
    out << lines.start;
    escapedLine(out, row.number);
    out << lines.toName;
    escapedLine(out, row.name);
    if (row.settled) {
        out << lines.settledOn;
        escapedLine(out, row.settledOn);
        out << lines.account;
        escapedLine(out, row.account);
        out << lines.document;
        escapedLine(out, row.document);
    }
    out << lines.toDue;
    escapedLine(out, row.due);
    out << (row.days < 0 ? lines.toDaysRed : lines.toDays);
    char days[24];
    const auto end = std::to_chars(days, days + sizeof days, row.days).ptr;
    out.append(QLatin1StringView(days, end - days));
    out.endLine();
    if (row.days < 0)
        out << lines.red;
    out << lines.toValue;
    amountLine(out, row.value);
    out << lines.toInterest;
    amountLine(out, row.interest);
    out << lines.toFine;
    amountLine(out, row.fine);
    out << lines.toPaid;
    amountLine(out, row.paid);
    const bool real = row.type == TitleType::Real;
    out << (real ? lines.toType : lines.toTypeRed);
    escapedLine(out, row.type);
    out << (real ? lines.toSituation : lines.toSituationAfterRed);
    escapedLine(out, row.situation);
    if (!p.receivable) {
        out << lines.toClass;
        if (const char *code = classCode(row.expenseClass)) {
            out.append(QLatin1StringView(code));
            out.endLine();
        }
    }
    out << lines.end;
}

struct Totals {
    Money value;
    Money interest;
    Money fine;
    Money paid;
};

// The total row, the end of the table and, for payables, the legend of the classes.
void writeEnd(PageWriter &out, const Parameters &p, const Cells &cells, const Totals &total)
{
    out << QStringLiteral(" <!-- Linha de TOTAL -->") << QStringLiteral(" <tr> ");
    appendCell(out, cells.title, QStringLiteral("   <!-- Titulo -->"),
               QStringLiteral("<b>TOTAL</b>"));
    appendCell(out, cells.name, QStringLiteral("   <!-- Fornecedor -->"), space);
    appendCell(out, cells.due, QStringLiteral("   <!-- Vencimento -->"), space);
    appendCell(out, cells.days, QStringLiteral("   <!-- Atraso -->"), space);
    appendCell(out, cells.amount, QStringLiteral("   <!-- Valor -->"), amount(total.value));
    appendRedCell(out, cells.amount, QStringLiteral("   <!-- Juros -->"), amount(total.interest));
    appendRedCell(out, cells.amount, QStringLiteral("   <!-- Multa -->"), amount(total.fine));
    appendCell(out, cells.amount, QStringLiteral("   <!-- Valor Pago -->"), amount(total.paid));
    appendCell(out, cells.text, QStringLiteral("   <!-- Tipo -->"), space);
    appendCell(out, cells.text, QStringLiteral("   <!-- Situação -->"), space);
    if (!p.receivable)
        appendCell(out, cells.expenseClass, QStringLiteral("   <!-- Gasto -->"), space);
    out << QStringLiteral(" </tr>");

    out << QStringLiteral(" </table>");
    if (!p.receivable) {
        out << QStringLiteral(" <br>")
            << QStringLiteral(" <b>Legenda da Classificação de Gasto</b>");
        for (const ClassCode &c : classCodes)
            out << QStringLiteral(" <br>") << QString::fromUtf8(c.legend);
    }
    out << QStringLiteral(" </Body>");
}

// The whole page, the rows written as they are read.
void writePage(PageWriter &out, const Parameters &p, TitleRows &rows)
{
    writeHead(out, p);
    const Cells cells;
    const RowLines lines(p, cells);
    Totals total;
    TitleRow row;
    while (rows.next(row)) {
        total.value += row.value;
        total.interest += row.interest;
        total.fine += row.fine;
        total.paid += row.paid;
        writeRow(out, p, lines, row);
    }
    writeEnd(out, p, cells, total);
}

// Reads the titles of the answers and writes their page.
void write(PageWriter &out, MainDatasets &data, const Parameters &p, const QDate &today)
{
    // Cancelled, the run stops here and no page is written.
    ProgressTask progress(QStringLiteral("Gerando relatório…"),
                          p.receivable ? QStringLiteral("Relatório de Contas a Receber")
                                       : QStringLiteral("Relatório de Contas a Pagar"));
    TitleRows rows(*TitleKinds::searchQuery(data, p.kind), p, today, progress);
    writePage(out, p, rows);
}

} // namespace

namespace TitlesReport {

QString fileName(TitleKind kind)
{
    return kind == TitleKind::Receivable ? QStringLiteral("Contas_a_Receber.html")
                                         : QStringLiteral("Contas_a_Pagar.html");
}

std::optional<QStringList> build(MainDatasets &data, Dialogs &dialogs, TitleKind kind,
                                 const QDate &today)
{
    const auto p = askParameters(dialogs, kind);
    if (!p)
        return std::nullopt;
    QStringList lines;
    PageWriter out(lines);
    write(out, data, *p, today);
    return lines;
}

void run(MainDatasets &data, Dialogs &dialogs, TitleKind kind, const QDate &today)
{
    const auto p = askParameters(dialogs, kind);
    if (!p)
        return;
    // The page goes straight into the file as the rows are read.
    ReportFile::publish(fileName(kind), dialogs,
                        [&](PageWriter &out) { write(out, data, *p, today); });
}

} // namespace TitlesReport
