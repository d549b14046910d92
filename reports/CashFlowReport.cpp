#include "reports/CashFlowReport.h"

#include "db/MainDatasets.h"
#include "db/Money.h"
#include "db/Values.h"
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
    sql += onlyOpen ? QStringLiteral(" WHERE DATVEN = :Param1 AND (SITTIT = \"Aberto\") ")
                    : QStringLiteral(" WHERE DATVEN = :Param1 AND ((SITTIT = \"Aberto\") OR "
                                     "(SITTIT = \"%1\"))")
                          .arg(side.settled);
    if (onlyReal)
        sql += QStringLiteral(" And TIPTIT = \"Real\" ");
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
    Money balance;
    if (const auto opening = Money::parse(openingText))
        balance = *opening;
    else
        dialogs.showMessage(ReportPrompts::invalidNumberMessage());

    QStringList out = ReportHtml::header(QStringLiteral("Fluxo de Caixa "));
    out << ReportHtml::periodBlock(period->start, period->end);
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

    out << QStringLiteral("<!-- Linha de Registro Saldo Inicial --> ") << QStringLiteral(" <tr> ")
        << QStringLiteral("   <td width=100 valign=top >  ") << QStringLiteral("   &nbsp; ")
        << QStringLiteral("   <!-- Data -->   ") << escape(period->start)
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

    const Side sides[2] = {{data.ADOQuery_CRE200, QStringLiteral("CRE200"),
                            QStringLiteral("Recebido"), QStringLiteral("VLRREC"),
                            QStringLiteral("Entradas de Caixa "), true},
                           {data.ADOQuery_CAP100, QStringLiteral("CAP100"), QStringLiteral("Pago"),
                            QStringLiteral("VLRPAG"), QStringLiteral("Saída de Caixa "), false}};
    for (const Side &side : sides) {
        side.query->close();
        side.query->setSql(statement(side, onlyOpen, onlyReal));
    }

    // Each day's titles are read once, forward, straight from the engine; the grids
    // on these objects hear of it once, when the walk is over.
    const ControlsDisabled quietReceivables(*sides[0].query);
    const ControlsDisabled quietPayables(*sides[1].query);
    // Cancelled, the run stops here and no page is written.
    ProgressTask progress(QStringLiteral("Gerando relatório…"), QStringLiteral("Fluxo de Caixa"),
                          period->startDate.daysTo(period->endDate));
    // The opening row carries the start date; the walk begins the day after.
    for (QDate day = period->startDate.addDays(1); day <= period->endDate; day = day.addDays(1)) {
        progress.step(period->startDate.daysTo(day));
        const QString dayText = Values::formatDate(day);
        for (const Side &side : sides) {
            QueryDataset *q = side.query;
            q->close();
            q->setParamText(0, dayText);
            q->open();
            Money subtotal;
            Money titleBalance = balance;
            if (!q->eof()) {
                const int numtit = q->requireField(QStringLiteral("NUMTIT"));
                const int datven = q->requireField(QStringLiteral("DATVEN"));
                const int sittit = q->requireField(QStringLiteral("SITTIT"));
                const int vlrtit = q->requireField(QStringLiteral("VLRTIT"));
                const int settled = q->requireField(side.settledColumn);
                for (bool firstRow = true; !q->eof(); q->next(), firstRow = false) {
                    const int column = q->fieldText(sittit) == side.settled ? settled : vlrtit;
                    // A title whose amount cannot be read counts as nothing, after the message.
                    Money value;
                    if (const auto v = q->money(column))
                        value = *v;
                    else
                        dialogs.showMessage(ReportPrompts::invalidNumberMessage());
                    if (detailed) {
                        if (firstRow)
                            appendGroupRow(out, dayText, side.group);
                        titleBalance += side.inflow ? value : -value;
                        appendTitleRow(out, side, q->fieldText(numtit), q->fieldText(datven), value,
                                       titleBalance);
                    }
                    subtotal += value;
                }
            }
            q->close();
            if (!subtotal.isZero()) {
                balance += side.inflow ? subtotal : -subtotal;
                appendSyntheticRow(out, side, dayText, detailed, subtotal, balance);
            }
        }
    }
    out << ReportHtml::footer();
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
