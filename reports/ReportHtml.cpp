#include "reports/ReportHtml.h"

#include "db/Values.h"

namespace ReportHtml {

QString escape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else
            out += c;
    }
    return out;
}

QString amount(Money value)
{
    return Values::formatReportAmount(value.toDouble());
}

QString amount(double value)
{
    return Values::formatReportAmount(value);
}

QStringList header(const QString &title)
{
    return {QStringLiteral("<head>"),
            QStringLiteral("</head>"),
            QStringLiteral("<body lang=PT-BR>"),
            QStringLiteral("<Font Size = 2>Sistema Tavro Finanças 1 </Font>"),
            QStringLiteral("<HR>"),
            QStringLiteral("<Font Size = 5>"),
            QStringLiteral("<B><U>"),
            title,
            QStringLiteral("</B></U>"),
            QStringLiteral("</Font>"),
            QStringLiteral("<BR>"),
            QStringLiteral("<BR>")};
}

QStringList echoBlock(const QString &label, const QString &comment, const QString &value)
{
    return {QStringLiteral("<Font Size = 3><B>") + label + QStringLiteral(":</B>"), comment, value,
            QStringLiteral("</Font>")};
}

QStringList periodBlock(const QString &start, const QString &end)
{
    return {QStringLiteral("<Font Size = 3><B>Período:</B>"),
            QStringLiteral("<!---  Período Inicial -->"),
            escape(start),
            QStringLiteral("<B>&nbsp;a&nbsp;</B>"),
            QStringLiteral("<!---  Período Final -->"),
            escape(end),
            QStringLiteral("</Font>")};
}

QStringList footer()
{
    return {QStringLiteral(" </table>"), QStringLiteral(" </Body>")};
}

} // namespace ReportHtml
