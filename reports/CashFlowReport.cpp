#include "reports/CashFlowReport.h"

#include "db/MainDatasets.h"
#include "db/Money.h"
#include "db/Values.h"
#include "db/Vocabulary.h"
#include "prompts/Dialogs.h"
#include "prompts/ProgressTask.h"
#include "reports/ReportFile.h"
#include "reports/ReportHtml.h"
#include "reports/ReportPrompts.h"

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

// The titles of one side due on one day, read once, forward, straight from the
// engine on the side's query, whose statement is set for the whole walk.
class DayTitles
{
public:
    DayTitles(const Side &side, const QString &day, Dialogs &dialogs)
        : m_side(side), m_q(*side.query), m_dialogs(dialogs)
    {
        m_q.close();
        m_q.setParamText(0, day);
        m_q.open();
        if (m_q.eof())
            return;
        m_numtit = m_q.requireField(QStringLiteral("NUMTIT"));
        m_datven = m_q.requireField(QStringLiteral("DATVEN"));
        m_sittit = m_q.requireField(QStringLiteral("SITTIT"));
        m_vlrtit = m_q.requireField(QStringLiteral("VLRTIT"));
        m_settled = m_q.requireField(side.settledColumn);
    }

    bool next(DayTitle &title)
    {
        if (m_started && !m_q.eof())
            m_q.next();
        m_started = true;
        if (m_q.eof())
            return false;
        const int column = m_q.fieldText(m_sittit) == m_side.settled ? m_settled : m_vlrtit;
        // A title whose amount cannot be read counts as nothing, after the message.
        title.value = Money();
        if (const auto v = m_q.money(column))
            title.value = *v;
        else
            m_dialogs.showMessage(ReportPrompts::invalidNumberMessage());
        title.number = m_q.fieldText(m_numtit);
        title.due = m_q.fieldText(m_datven);
        return true;
    }

    void close() { m_q.close(); }

private:
    const Side &m_side;
    QueryDataset &m_q;
    Dialogs &m_dialogs;
    bool m_started = false;
    int m_numtit = -1, m_datven = -1, m_sittit = -1, m_vlrtit = -1, m_settled = -1;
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
void writeSide(QStringList &out, const Parameters &p, const Side &side, const QString &day,
               Money &balance, Dialogs &dialogs)
{
    DayTitles titles(side, day, dialogs);
    Money subtotal;
    Money titleBalance = balance;
    DayTitle title;
    for (bool firstRow = true; titles.next(title); firstRow = false) {
        if (p.detailed) {
            if (firstRow)
                appendGroupRow(out, day, side.group);
            titleBalance += side.inflow ? title.value : -title.value;
            appendTitleRow(out, side, title.number, title.due, title.value, titleBalance);
        }
        subtotal += title.value;
    }
    titles.close();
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
    for (const Side &side : sides) {
        side.query->close();
        side.query->setSql(statement(side, p.onlyOpen, p.onlyReal));
    }
    // The grids on these objects hear of the walk once, when it is over.
    const ControlsDisabled quietReceivables(*sides[0].query);
    const ControlsDisabled quietPayables(*sides[1].query);
    // Cancelled, the run stops here and no page is written.
    ProgressTask progress(QStringLiteral("Gerando relatório…"), QStringLiteral("Fluxo de Caixa"),
                          p.period.startDate.daysTo(p.period.endDate));
    Money balance = p.opening;
    for (QDate day = p.period.startDate.addDays(1); day <= p.period.endDate; day = day.addDays(1)) {
        progress.step(p.period.startDate.daysTo(day));
        const QString dayText = Values::formatDate(day);
        for (const Side &side : sides)
            writeSide(out, p, side, dayText, balance, dialogs);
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
