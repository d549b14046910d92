#include "reports/CashFlowReport.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/MainDatasets.h"
#include "db/Money.h"
#include "db/Values.h"
#include "db/Vocabulary.h"
#include "prompts/Dialogs.h"
#include "prompts/ProgressTask.h"
#include "reports/ReportFile.h"
#include "reports/ReportHtml.h"
#include "reports/ReportPrompts.h"
#include "reports/RowWalk.h"

using ReportHtml::amount;
using ReportHtml::escape;

namespace {

const QString markC = QStringLiteral("   C    ");
const QString markD = QStringLiteral("<FONT COLOR = Red>D</FONT>");

struct Side {
    QueryDataset *query;
    QString table;
    QString settled;       // the situation whose amount is the settled one
    QString settledColumn; // VLRREC / VLRPAG
    QString group;
    bool inflow;
};

QString statement(const Side &side, bool onlyOpen, bool onlyReal)
{
    QString sql = QStringLiteral("SELECT * FROM ") + side.table;
    sql +=
        onlyOpen
            ? QStringLiteral(" WHERE DATVEN = :Param1 AND (SITTIT = \"%1\") ").arg(Situation::Open)
            : QStringLiteral(" WHERE DATVEN = :Param1 AND ((SITTIT = \"%1\") OR "
                             "(SITTIT = \"%2\"))")
                  .arg(Situation::Open)
                  .arg(side.settled);
    if (onlyReal)
        sql += QStringLiteral(" And TIPTIT = \"%1\" ").arg(TitleType::Real);
    return sql + QStringLiteral(" Order By DATVEN");
}

void appendGroupRow(QStringList &out, const QString &day, const QString &group)
{
    out << QStringLiteral("<tr> ") << QStringLiteral("<td width=100 valign=top > ")
        << QStringLiteral("&nbsp; ") << QStringLiteral("<!-- Data --> ") << day
        << QStringLiteral("</td>   ") << QStringLiteral("<td width=450 valign=top >  ")
        << QStringLiteral("&nbsp;&nbsp;&nbsp;  ") << group << QStringLiteral("</td>  ")
        << QStringLiteral("<td width=180 valign=top align=right>") << QStringLiteral("&nbsp;  ")
        << QStringLiteral("</td> ") << QStringLiteral("<td width=180 valign=top align=right> ")
        << QStringLiteral("&nbsp; ") << QStringLiteral("</td>  ")
        << QStringLiteral("<td width=40 valign=top align=Center> ") << QStringLiteral("&nbsp; ")
        << QStringLiteral("</td>  ") << QStringLiteral("</tr> ");
}

void appendTitleRow(QStringList &out, const Side &side, const QString &number, const QString &due,
                    Money value, Money balance)
{
    out << QStringLiteral("<tr> ") << QStringLiteral("<td width=100 valign=top > ")
        << QStringLiteral("&nbsp; ") << QStringLiteral("</td>   ")
        << QStringLiteral("<td width=450 valign=top >  ")
        << QStringLiteral("&nbsp;").repeated(12) + QStringLiteral("  ")
        << QStringLiteral(" Título: ") + escape(number) + QStringLiteral(" Dat.Vecto: ") +
               escape(due)
        << QStringLiteral("</td>  ") << QStringLiteral("<td width=180 valign=top align=right>")
        << QStringLiteral("&nbsp;  ");
    if (side.inflow)
        out << QStringLiteral("<!-- Subtotal --><FONT COLOR = blue><i> ") << amount(value)
            << QStringLiteral("</i></FONT></td> ");
    else
        out << QStringLiteral("<!-- Subtotal --><FONT COLOR = RED>(<i> ") << amount(value)
            << QStringLiteral(")</i></FONT></td> ");
    out << QStringLiteral("<td width=180 valign=top align=right> ") << QStringLiteral("&nbsp; ")
        << QStringLiteral("<!-- Saldo -->  ");
    if (balance < Money())
        out << QStringLiteral("<FONT COLOR = Red> (") << amount(-balance)
            << QStringLiteral(")</FONT>");
    else
        out << amount(balance);
    out << QStringLiteral("</td>  ") << QStringLiteral("<td width=40 valign=top align=Center> ")
        << QStringLiteral("&nbsp; ") << QStringLiteral("<!-- C/D -->  ")
        << (balance < Money() ? markD + QStringLiteral("    ") : markC) << QStringLiteral("</td>  ")
        << QStringLiteral("</tr> ");
}

void appendSyntheticRow(QStringList &out, const Side &side, const QString &day, bool detailed,
                        Money subtotal, Money balance)
{
    out << QStringLiteral("<!-- Linha de Registro Lançamentos Sintético-->")
        << QStringLiteral("<tr> ") << QStringLiteral("<td width=100 valign=top > ")
        << QStringLiteral("&nbsp; ") << QStringLiteral("<!-- Data --> ") << day
        << QStringLiteral("</td>   ") << QStringLiteral("<td width=450 valign=top >  ")
        << QStringLiteral("&nbsp;&nbsp;&nbsp;  ") << QStringLiteral("<!-- Movimento --> ")
        << side.group;
    if (detailed)
        out << QString(side.inflow ? 65 : 70, QLatin1Char('.'));
    out << QStringLiteral("</td>  ") << QStringLiteral("<td width=180 valign=top align=right>")
        << QStringLiteral("&nbsp;  ") << QStringLiteral("<!-- Subtotal --> ");
    if (side.inflow)
        out << amount(subtotal);
    else
        out << QStringLiteral("<FONT COLOR = Red> (") << amount(subtotal)
            << QStringLiteral(") </FONT>");
    out << QStringLiteral("</td> ") << QStringLiteral("<td width=180 valign=top align=right> ")
        << QStringLiteral("&nbsp; ") << QStringLiteral("<!-- Saldo -->  ");
    if (balance < Money())
        out << QStringLiteral("<FONT COLOR = Red> (") << amount(-balance)
            << QStringLiteral(") </FONT>");
    else
        out << amount(balance);
    out << QStringLiteral("</td>  ") << QStringLiteral("<td width=40 valign=top align=Center> ")
        << QStringLiteral("&nbsp; ") << QStringLiteral("<!-- C/D -->  ");
    if (balance < Money())
        out << (side.inflow ? markD + QStringLiteral("    ") : markD);
    else
        out << markC;
    out << QStringLiteral("</td>  ") << QStringLiteral("</tr> ");
}

// ---------------------------------------------------------------------------------
// The questions

// What the user answered: whether the titles are listed, which titles count, the
// period and the opening balance.
struct Parameters {
    bool detailed;
    bool onlyReal;
    bool onlyOpen;
    ReportPrompts::Period period;
    Money opening;
};

std::optional<Parameters> askParameters(Dialogs &dialogs, const QDate &start, const QDate &end)
{
    const bool detailed = ReportPrompts::askOption(
        dialogs, QStringLiteral("Deseja listar os Títulos que compõe o Fluxo?"));
    const bool onlyReal = ReportPrompts::askOption(
        dialogs, QStringLiteral("Considerar apenas títulos do tipo Real?"));
    const bool onlyOpen =
        ReportPrompts::askOption(dialogs, QStringLiteral("Considerar apenas títulos Abertos?"));
    const auto period = ReportPrompts::askPeriod(dialogs, Values::formatDate(start),
                                                 Values::formatDate(end), false);
    if (!period)
        return std::nullopt;

    QString openingText = QStringLiteral("0");
    dialogs.askText(QStringLiteral("Saldo Inicial"),
                    QStringLiteral("Informe o saldo inicial do Fluxo de Caixa"), openingText);
    Money opening;
    if (const auto parsed = Money::parse(openingText))
        opening = *parsed;
    else
        dialogs.showMessage(ReportPrompts::invalidNumberMessage());
    return Parameters{detailed, onlyReal, onlyOpen, *period, opening};
}

// ---------------------------------------------------------------------------------
// The rows

// One title due on the day, with the amount that counts: the settled amount of a
// settled title, else its value.
struct DayTitle {
    QString number;
    QString due;
    Money value;
};

// The titles of one side due in the walked days, read once, forward, straight from
// the engine in one statement for the whole period (not one a day, which on a
// server costs a round trip each). Within a day they come in the order they were
// entered, as the day's own statement gave them.
//
// Without the listing only each day's sums count. A server then sums the titles
// where they are, by day and situation, in exact units, and sends a few rows a day
// rather than every title; each sum comes with the number of titles whose amount is
// empty, each of which is told as a title's would be.
QString rangeStatement(const Dialect &d, const Side &side, const Parameters &p, bool grouped)
{
    const auto quoted = [](const QString &text) { return QStringLiteral("'%1'").arg(text); };
    // Grouped, each amount is two columns: the value's at 3 and 4, the settled
    // amount's at 5 and 6.
    const QString columns =
        grouped ? QStringLiteral("'', DATVEN, SITTIT, %1, %2")
                      .arg(groupedAmount(d, QStringLiteral("VLRTIT")),
                           groupedAmount(d, side.settledColumn))
                : QStringLiteral("NUMTIT, DATVEN, SITTIT, VLRTIT, ") + side.settledColumn;
    QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE DATVEN >= %3 AND DATVEN <= %4 AND ")
            .arg(columns, side.table, d.param(1, ColumnKind::Date), d.param(2, ColumnKind::Date));
    const bool onlyOpen = p.onlyOpen;
    const bool onlyReal = p.onlyReal;
    const QString open = d.textEquals(QStringLiteral("SITTIT"), quoted(Situation::Open));
    sql += onlyOpen ? QStringLiteral("(%1)").arg(open)
                    : QStringLiteral("((%1) OR (%2))")
                          .arg(open, d.textEquals(QStringLiteral("SITTIT"), quoted(side.settled)));
    if (onlyReal)
        sql += QStringLiteral(" AND ") +
               d.textEquals(QStringLiteral("TIPTIT"), quoted(TitleType::Real));
    return sql + (grouped ? QStringLiteral(" GROUP BY DATVEN, SITTIT ORDER BY DATVEN")
                          : QStringLiteral(" ORDER BY DATVEN, rowid"));
}

class SideTitles
{
public:
    SideTitles(Database &db, const Side &side, const Parameters &p, Dialogs &dialogs)
        : m_side(side), m_grouped(!db.dialect().isSqlite() && !p.detailed),
          m_st(db, rangeStatement(db.dialect(), side, p, m_grouped)), m_dialogs(dialogs)
    {
        m_st.bind(1, Values::isoFromDate(p.period.startDate.addDays(1)));
        m_st.bind(2, Values::isoFromDate(p.period.endDate));
        m_onRow = m_st.step();
    }

    // Reads the next title (or sum of titles) due on `day` into `title`; false when
    // the day has no more.
    // The days are asked for in order; rows of a day not asked for (a date that
    // cannot be read) are passed over.
    bool next(const QDate &day, DayTitle &title)
    {
        while (m_onRow) {
            const QString due = m_st.text(1, ColumnKind::Date);
            const auto date = Values::parseDate(due);
            if (date && *date > day)
                return false;
            if (date && *date == day) {
                const bool settled = m_st.text(2, ColumnKind::Text) == m_side.settled;
                const int column = settled ? 4 : 3;
                // A title whose amount cannot be read counts as nothing, after the
                // message.
                title.value = Money();
                if (m_grouped) {
                    title.value = groupedMoney(m_st, settled ? 5 : 3, [&] {
                        m_dialogs.showMessage(ReportPrompts::invalidNumberMessage());
                    });
                } else if (const auto v = statementMoney(m_st, column, ColumnKind::Amount)) {
                    title.value = *v;
                } else {
                    m_dialogs.showMessage(ReportPrompts::invalidNumberMessage());
                }
                title.number = m_st.text(0, ColumnKind::Text);
                title.due = due;
                m_onRow = m_st.step();
                return true;
            }
            m_onRow = m_st.step();
        }
        return false;
    }

private:
    const Side &m_side;
    const bool m_grouped;
    SqlStatement m_st;
    Dialogs &m_dialogs;
    bool m_onRow = false;
};

// ---------------------------------------------------------------------------------
// The page

// The title, the period, the table's heading row and the opening balance's row.
void writeHead(QStringList &out, const Parameters &p)
{
    out << ReportHtml::header(QStringLiteral("Fluxo de Caixa "));
    out << ReportHtml::periodBlock(p.period.start, p.period.end);
    out << QStringLiteral("<!-- Tabela do Extrato - CABEÇALHO --> ")
        << QStringLiteral("<table border=1 cellspacing=0 cellpadding=0 width=800>")
        << QStringLiteral("<!-- Linha Do Cabeçalho -->") << QStringLiteral(" <tr>  ")
        << QStringLiteral("   <td width=100 valign=top >  ")
        << QStringLiteral("   &nbsp;<B><U>Data</U></B>") << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=650 valign=top > ")
        << QStringLiteral("   &nbsp;<B><U>Movimento</U></B>  ") << QStringLiteral("   </td> ")
        << QStringLiteral("   <td width=180 valign=top align=Center>  ")
        << QStringLiteral("   &nbsp;<B><U>Subtotal</U></B> ") << QStringLiteral("   </td>  ")
        << QStringLiteral("   <td width=180 valign=top align=Center>  ")
        << QStringLiteral("   <B><U>Saldo</U></B> ") << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=40 valign=top align=Center> ")
        << QStringLiteral("   &nbsp;<B><U>C/D</U></B> ") << QStringLiteral("   </td>  ")
        << QStringLiteral("</tr> ");

    const Money balance = p.opening;
    out << QStringLiteral("<!-- Linha de Registro Saldo Inicial --> ") << QStringLiteral(" <tr> ")
        << QStringLiteral("   <td width=100 valign=top >  ") << QStringLiteral("   &nbsp; ")
        << QStringLiteral("   <!-- Data -->   ") << escape(p.period.start)
        << QStringLiteral("   </td>   ") << QStringLiteral("   <td width=450 valign=top >   ")
        << QStringLiteral("   &nbsp;  ") << QStringLiteral("   <!-- Movimento -->  ")
        << QStringLiteral("   Saldo Inicial   ") << QStringLiteral("   </td>  ")
        << QStringLiteral("   <td width=180 valign=top align=right>  ")
        << QStringLiteral("   &nbsp; ") << QStringLiteral("   <!-- Subtotal -->  ")
        << QStringLiteral("   </td>   ")
        << QStringLiteral("   <td width=180 valign=top align=right>  ")
        << QStringLiteral("   &nbsp;  ") << QStringLiteral("   <!-- Saldo -->   ");
    if (balance < Money())
        out << QStringLiteral("<FONT COLOR = Red> (") << amount(-balance)
            << QStringLiteral(") </FONT>");
    else
        out << amount(balance);
    out << QStringLiteral("   </td>  ")
        << QStringLiteral("   <td width=40 valign=top align=Center>   ")
        << QStringLiteral("   &nbsp;  ") << QStringLiteral("   <!-- C/D -->  ")
        << (balance < Money() ? markD : markC) << QStringLiteral("   </td>   ")
        << QStringLiteral(" </tr>   ");
}

// One side's titles of the day, listed when asked for, and the day's subtotal row of
// the side when it moves the balance.
void writeSide(QStringList &out, const Parameters &p, const Side &side, SideTitles &titles,
               const QDate &date, const QString &day, Money &balance)
{
    Money subtotal;
    Money titleBalance = balance;
    DayTitle title;
    for (bool firstRow = true; titles.next(date, title); firstRow = false) {
        if (p.detailed) {
            if (firstRow)
                appendGroupRow(out, day, side.group);
            titleBalance += side.inflow ? title.value : -title.value;
            appendTitleRow(out, side, title.number, title.due, title.value, titleBalance);
        }
        subtotal += title.value;
    }
    if (!subtotal.isZero()) {
        balance += side.inflow ? subtotal : -subtotal;
        appendSyntheticRow(out, side, day, p.detailed, subtotal, balance);
    }
}

// The whole page: the opening row carries the start date, the walk begins the day
// after, the receivables of each day before its payables.
void writePage(QStringList &out, const Parameters &p, MainDatasets &data, Dialogs &dialogs)
{
    writeHead(out, p);
    const Side sides[2] = {{data.ADOQuery_CRE200, QStringLiteral("CRE200"), Situation::Received,
                            QStringLiteral("VLRREC"), QStringLiteral("Entradas de Caixa "), true},
                           {data.ADOQuery_CAP100, QStringLiteral("CAP100"), Situation::Paid,
                            QStringLiteral("VLRPAG"), QStringLiteral("Saída de Caixa "), false}};
    // The side's objects are left as a walk of one statement a day would leave them:
    // closed, on the day's statement and the last day walked.
    const ControlsDisabled quietReceivables(*sides[0].query);
    const ControlsDisabled quietPayables(*sides[1].query);
    for (const Side &side : sides) {
        side.query->close();
        side.query->setSql(statement(side, p.onlyOpen, p.onlyReal));
        if (p.period.startDate < p.period.endDate)
            side.query->setParamText(0, Values::formatDate(p.period.endDate));
    }
    SideTitles receivables(data.database(), sides[0], p, dialogs);
    SideTitles payables(data.database(), sides[1], p, dialogs);
    // Cancelled, the run stops here and no page is written.
    ProgressTask progress(QStringLiteral("Gerando relatório…"), QStringLiteral("Fluxo de Caixa"),
                          p.period.startDate.daysTo(p.period.endDate));
    Money balance = p.opening;
    for (QDate day = p.period.startDate.addDays(1); day <= p.period.endDate; day = day.addDays(1)) {
        progress.step(p.period.startDate.daysTo(day));
        const QString dayText = Values::formatDate(day);
        writeSide(out, p, sides[0], receivables, day, dayText, balance);
        writeSide(out, p, sides[1], payables, day, dayText, balance);
    }
    out << ReportHtml::footer();
}

} // namespace

namespace CashFlowReport {

QString fileName()
{
    return QStringLiteral("Fluxo_de_caixa.html");
}

std::optional<QStringList> build(MainDatasets &data, Dialogs &dialogs, const QDate &today)
{
    return build(data, dialogs, today, today.addDays(30));
}

std::optional<QStringList> build(MainDatasets &data, Dialogs &dialogs, const QDate &start,
                                 const QDate &end)
{
    const auto p = askParameters(dialogs, start, end);
    if (!p)
        return std::nullopt;
    QStringList out;
    writePage(out, *p, data, dialogs);
    return out;
}

void run(MainDatasets &data, Dialogs &dialogs, const QDate &today)
{
    if (const auto lines = build(data, dialogs, today))
        ReportFile::publish(fileName(), *lines, dialogs);
}

void run(MainDatasets &data, Dialogs &dialogs, const QDate &start, const QDate &end)
{
    if (const auto lines = build(data, dialogs, start, end))
        ReportFile::publish(fileName(), *lines, dialogs);
}

} // namespace CashFlowReport
