#include "reports/ReportHtml.h"

#include <algorithm>
#include <charconv>

namespace ReportHtml {

QString escape(const QString &text)
{
    // Nearly every text has nothing to escape: it is shared, not copied.
    const char16_t *data = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *end = data + text.size();
    const char16_t *p = data;
    while (p != end && *p != u'&' && *p != u'<' && *p != u'>')
        ++p;
    if (p == end)
        return text;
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
    return amount(value.toDouble());
}

QString amount(double value)
{
    // "%10.2f" with a decimal comma, built in one buffer: two decimals, a comma,
    // right-aligned in ten places, whatever the C locale.
    constexpr int width = 10;
    char buf[width + 400]; // room for any finite double in fixed form
    char *digits = buf + width;
    const auto written =
        std::to_chars(digits, buf + sizeof buf, value, std::chars_format::fixed, 2);
    const int length = int(written.ptr - digits);
    for (char *c = digits; c != written.ptr; ++c)
        if (*c == '.')
            *c = ',';
    const int pad = length < width ? width - length : 0;
    std::fill(digits - pad, digits, ' ');
    return QString::fromLatin1(digits - pad, pad + length);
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
