/*
 * Produces the HTML pieces the report pages share, either as string lists for a page held in
 * memory or appended piece by piece into a PageWriter line. escape and appendEscaped both replace
 * &, < and > with entities. formatAmount builds the fixed-width amount in a stack buffer, which
 * amount copies and appendAmount hands straight to the writer.
 */
#include "reports/ReportHtml.h"

#include "reports/PageWriter.h"

#include <algorithm>
#include <charconv>

namespace ReportHtml {

QString escape(const QString &text)
{
    // Nearly every text has nothing to escape: it is shared, not copied.
    const char16_t *data = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *end = data + text.size();
    const char16_t *p = data;
    // Scans for the first &, < or >; if none is found the input is returned as it is, with no new
    // string.
    while (p != end && *p != u'&' && *p != u'<' && *p != u'>')
        ++p;
    if (p == end)
        return text;
    QString out;
    // Only a lower bound: each entity adds up to four characters, and the string grows past it.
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

namespace {

// "%10.2f" with a decimal comma, built in `buf`: two decimals, a comma,
// right-aligned in ten places, whatever the C locale.
constexpr int amountWidth = 10;
using AmountBuffer = char[amountWidth + 400]; // room for any finite double in fixed form

QLatin1StringView formatAmount(double value, AmountBuffer &buf)
{
    // The first ten bytes are left free so that padding can be written in front of the digits
    // without moving them.
    char *digits = buf + amountWidth;
    const auto written =
        std::to_chars(digits, buf + sizeof buf, value, std::chars_format::fixed, 2);
    const int length = int(written.ptr - digits);
    for (char *c = digits; c != written.ptr; ++c)
        if (*c == '.')
            *c = ',';
    // For 1234.5, to_chars gives "1234.50", seven characters, and after the comma swap the pad is
    // 3, giving "   1234,50"; a text of ten or more characters gets no padding.
    const int pad = length < amountWidth ? amountWidth - length : 0;
    std::fill(digits - pad, digits, ' ');
    // The view points into `buf`, so it is valid only while the caller's buffer lives: amount
    // copies it, and appendAmount appends it at once.
    return QLatin1StringView(digits - pad, pad + length);
}

} // namespace

QString amount(Money value)
{
    return amount(value.toDouble());
}

QString amount(double value)
{
    AmountBuffer buf;
    return formatAmount(value, buf).toString();
}

void appendAmount(PageWriter &out, Money value)
{
    AmountBuffer buf;
    out.append(formatAmount(value.toDouble(), buf));
}

void appendEscaped(PageWriter &out, QStringView text)
{
    // Runs between special characters go out as slices: "a<b" appends "a", "&lt;", then "b"; the
    // last slice may be empty.
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'&' && c != u'<' && c != u'>')
            continue;
        out.append(text.sliced(from, i - from));
        out.append(c == u'&'   ? QLatin1StringView("&amp;")
                   : c == u'<' ? QLatin1StringView("&lt;")
                               : QLatin1StringView("&gt;"));
        from = i + 1;
    }
    out.append(text.sliced(from));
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
    // The value is placed as given; callers pass it already escaped.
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
