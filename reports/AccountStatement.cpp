#include "reports/AccountStatement.h"

#include "db/AccountBalance.h"
#include "db/MainDatasets.h"
#include "db/Money.h"
#include "db/Values.h"
#include "prompts/Dialogs.h"
#include "prompts/ProgressTask.h"
#include "reports/ReportFile.h"
#include "reports/ReportHtml.h"
#include "reports/ReportPrompts.h"

#include <utility>

using ReportHtml::escape;

namespace {

const QString credit = QStringLiteral("Crédito");
const QString redOpen = QStringLiteral("   <Font Color = \"RED\">");
const QString redClose = QStringLiteral("   </Font>");

// A balance cell: negatives as their absolute value in red.
void appendBalance(QStringList &out, Money balance)
{
    if (balance < Money())
        out << redOpen << ReportHtml::amount(-balance) << redClose;
    else
        out << ReportHtml::amount(balance);
}

void appendBalanceMark(QStringList &out, Money balance)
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

} // namespace

namespace AccountStatement {

QString fileName()
{
    return QStringLiteral("Extrato_Conta.html");
}

std::optional<QStringList> build(MainDatasets &data, Dialogs &dialogs)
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

    QString sql = QStringLiteral("SELECT * FROM TES310, TES300");
    sql += allAccounts ? QStringLiteral(" WHERE DATMOV >= :Param1 AND DATMOV <= :Param2 AND "
                                        "TES300.NUMCON = TES310.NUMCON")
                       : QStringLiteral(" WHERE TES310.NUMCON LIKE :Param1 AND DATMOV >= :Param2 "
                                        "AND DATMOV <= :Param3 AND TES300.NUMCON = TES310.NUMCON");
    if (onlyOpen)
        sql += QStringLiteral(" AND CONMOV = \"Não\" ");
    sql += QStringLiteral(" Order By DATMOV");
    ProgressTask progress(QStringLiteral("Gerando relatório…"), QStringLiteral("Extrato de Conta"));
    qint64 rows = 0;
    QueryDataset *listing = data.ADOQuery_TES310;
    // Read once, forward, straight from the engine; the object is handed back to
    // the transfer's insert below, so nothing needs its rows afterwards.
    ControlsDisabled quiet(*listing);
    listing->close();
    listing->setSql(sql);
    int param = 0;
    if (!allAccounts)
        listing->setParamText(param++, pattern);
    listing->setParamText(param++, start);
    listing->setParamText(param, end);
    listing->open();

    const int numcon = listing->requireField(QStringLiteral("NUMCON"));
    const int datmov = listing->requireField(QStringLiteral("DATMOV"));
    const int doclan = listing->requireField(QStringLiteral("DOCLAN"));
    const int credeb = listing->requireField(QStringLiteral("CREDEB"));
    const int vlrmov = listing->requireField(QStringLiteral("VLRMOV"));
    const int hismov = listing->requireField(QStringLiteral("HISMOV"));
    const int conmov = listing->requireField(QStringLiteral("CONMOV"));
    const int descon = listing->requireField(QStringLiteral("DESCON"));
    const bool any = !listing->eof();

    QStringList out{QStringLiteral("<head>"),
                    QStringLiteral("</head>"),
                    QStringLiteral("<body lang=PT-BR>"),
                    QStringLiteral("<Font Size = 2>Sistema Tavro Finanças 1 </Font>"),
                    QStringLiteral("<HR>  "),
                    QStringLiteral("<Font Size = 5 > "),
                    QStringLiteral("<B><U>  "),
                    QStringLiteral("Extrato de Conta  "),
                    QStringLiteral("</B></U> "),
                    QStringLiteral("</Font> "),
                    QStringLiteral("<BR> "),
                    QStringLiteral("<BR> "),
                    QStringLiteral("<Font Size = 3 ><B>Conta:</B></Font>  "),
                    QStringLiteral("<Font Size = 3 >  "),
                    QStringLiteral("<!---  Nome da Conta a Ser lista -->  ")};
    out << (any ? escape(listing->fieldText(numcon)) + QStringLiteral(" - ") +
                      escape(listing->fieldText(descon))
                : QStringLiteral(" - "));
    out << QStringLiteral("</Font>  ") << QStringLiteral("<BR><BR>  ")
        << QStringLiteral("<Font Size = 3><B>Período:</B>  ")
        << QStringLiteral("<!---  Período Inicial --> ") << escape(start)
        << QStringLiteral("<B>&nbsp;a&nbsp;</B>  ") << QStringLiteral("<!---  Período Final --> ")
        << escape(end) << QStringLiteral("</Font> ");
    if (onlyOpen)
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

    // The opening balance row; the default start dates it with itself.
    const QString openingDate =
        start == QLatin1String("01/01/1950") ? start : Values::formatDate(startDate->addDays(-1));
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
    appendBalance(out, *opening);
    out << QStringLiteral("   &nbsp;") << QStringLiteral("   </td>")
        << QStringLiteral("   <td width=41 valign=top align=Center >");
    appendBalanceMark(out, *opening);
    out << QStringLiteral("   </td>") << QStringLiteral("   <td width=30 valign=top align=Center >")
        << QStringLiteral("   &nbsp;") << QStringLiteral("   </td>") << QStringLiteral(" </tr>");

    Money balance = *opening;
    for (listing->first(); !listing->eof(); listing->next()) {
        progress.step(++rows);
        const bool isCredit = listing->fieldText(credeb) == credit;
        const Money value = amountOrZero(*listing, vlrmov);
        balance += isCredit ? value : -value;
        out << QStringLiteral("<!-- Linha de Lançamentos --> ") << QStringLiteral("  <tr>")
            << QStringLiteral("   <td width=86 valign=top >")
            << QStringLiteral("   <!-- Data do Lançamento -->") << QStringLiteral("   &nbsp;")
            << escape(listing->fieldText(datmov)) << QStringLiteral("   </td>")
            << QStringLiteral("   <td width=98 valign=top >")
            << QStringLiteral("    <!-- Documento -->") << QStringLiteral("   &nbsp;")
            << escape(listing->fieldText(doclan)) << QStringLiteral("   </td>")
            << QStringLiteral("   <td width=94 valign=top align=right>")
            << QStringLiteral("   <!-- Valor -->");
        if (isCredit)
            out << ReportHtml::amount(value);
        else
            out << redOpen << ReportHtml::amount(value) << redClose;
        out << QStringLiteral("   &nbsp;") << QStringLiteral("   </td>")
            << QStringLiteral("   <td width=41 valign=top align=Center >")
            << QStringLiteral("   <!-- C/D -->")
            << (isCredit ? QStringLiteral("C") : QStringLiteral("D")) << QStringLiteral("   </td>")
            << QStringLiteral("   <td width=246 valign=top >  ")
            << QStringLiteral("   <!-- Historico -->") << QStringLiteral("   &nbsp;")
            << escape(listing->fieldText(hismov)) << QStringLiteral("   </td>")
            << QStringLiteral("   <td width=95 valign=top align=right>")
            << QStringLiteral("   <!-- Saldo Atual-->");
        appendBalance(out, balance);
        out << QStringLiteral("   &nbsp;") << QStringLiteral("   </td>")
            << QStringLiteral("   <td width=41 valign=top align=Center >")
            << QStringLiteral("   <!-- C/D -->") << QStringLiteral("   &nbsp;");
        appendBalanceMark(out, balance);
        out << QStringLiteral("   </td>")
            << QStringLiteral("   <td width=30 valign=top align=Center >")
            << escape(listing->fieldText(conmov)) << QStringLiteral("   </td>")
            << QStringLiteral(" </tr>");
    }
    out << ReportHtml::footer();

    // The movement object is the transfer's insert too: leave it ready for that.
    listing->setSql(MainDatasets::movementInsertSql());
    listing->setParamText(QStringLiteral("pEMICHE"), QString());
    return out;
}

void run(MainDatasets &data, Dialogs &dialogs)
{
    if (const auto lines = build(data, dialogs))
        ReportFile::publish(fileName(), *lines, dialogs);
}

} // namespace AccountStatement
