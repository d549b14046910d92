#include "db/Values.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace Values {

const QLocale &brazil()
{
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

QString formatNumber(double value)
{
    if (std::isnan(value) || std::isinf(value))
        return QString();
    if (value == 0.0)
        return QStringLiteral("0");
    // Round to 15 significant digits first, then decide the form from the rounded
    // exponent, so 9.99999999999999999E-6 rounds up into fixed form like 0,00001.
    // std::to_chars, unlike printf, ignores LC_NUMERIC, which QCoreApplication takes
    // from the environment: on a Brazilian desktop printf would already write a comma.
    char buf[64];
    auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    QString mantissaAndExp = QString::fromLatin1(buf, int(written.ptr - buf));
    const int ePos = mantissaAndExp.indexOf(QLatin1Char('e'));
    const int exponent = mantissaAndExp.mid(ePos + 1).toInt();
    QString text;
    if (exponent < -5 || exponent >= 15) {
        QString mantissa = mantissaAndExp.left(ePos);
        if (mantissa.contains(QLatin1Char('.'))) {
            while (mantissa.endsWith(QLatin1Char('0')))
                mantissa.chop(1);
            if (mantissa.endsWith(QLatin1Char('.')))
                mantissa.chop(1);
        }
        text = mantissa + QLatin1Char('E') + QString::number(exponent);
    } else {
        const int decimals = std::max(0, 14 - exponent);
        written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
        text = QString::fromLatin1(buf, int(written.ptr - buf));
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
    }
    if (text == QLatin1String("-0"))
        return QStringLiteral("0");
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

std::optional<double> parseNumber(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*([+-]?)(\\d+(?:,\\d*)?|,\\d+)(?:[eE]([+-]?\\d+))?\\s*$"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // from_chars reads the C form whatever LC_NUMERIC says and takes no '+'.
    QString c = m.captured(1) == QLatin1String("-") ? QStringLiteral("-") : QString();
    c += m.captured(2);
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    if (c.endsWith(QLatin1Char('.')))
        c.chop(1);
    if (c.startsWith(QLatin1Char('.')) || c.startsWith(QLatin1String("-.")))
        c.insert(c.indexOf(QLatin1Char('.')), QLatin1Char('0'));
    if (!m.captured(3).isEmpty())
        c += QLatin1Char('e') + m.captured(3);
    const QByteArray latin = c.toLatin1();
    double v = 0;
    const auto [end, ec] = std::from_chars(latin.constData(), latin.constData() + latin.size(), v);
    if (ec != std::errc() || end != latin.constData() + latin.size() || std::isinf(v) ||
        std::isnan(v))
        return std::nullopt;
    return v;
}

std::optional<qint64> parseInteger(const QString &text)
{
    // The whole text is matched: a conversion that stops at the first NUL would
    // read "78\0 50" as 78.
    static const QRegularExpression pattern(QStringLiteral("^\\s*([+-]?)(\\d+)\\s*$"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QByteArray digits =
        (m.captured(1) == QLatin1String("-") ? QStringLiteral("-") : QString()).toLatin1() +
        m.captured(2).toLatin1();
    qint64 v = 0;
    const auto [end, ec] =
        std::from_chars(digits.constData(), digits.constData() + digits.size(), v);
    if (ec != std::errc() || end != digits.constData() + digits.size())
        return std::nullopt;
    return v;
}

namespace {

// The blanks a date may carry around it: space, tab, line and page breaks.
bool isBlank(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Reads a run of `min` to `max` ASCII digits at `i` into `value`.
bool readDigits(QStringView text, qsizetype &i, int min, int max, int &value)
{
    value = 0;
    int n = 0;
    while (n < max && i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        value = value * 10 + (text[i].unicode() - u'0');
        ++i;
        ++n;
    }
    return n >= min && !(i < text.size() && text[i] >= u'0' && text[i] <= u'9');
}

} // namespace

std::optional<QDate> parseDate(const QString &text)
{
    // Read by hand: a report reads one or two dates per row of a million.
    const QStringView t(text);
    qsizetype i = 0;
    while (i < t.size() && isBlank(t[i].unicode()))
        ++i;
    int day = 0;
    int month = 0;
    int year = 0;
    if (!readDigits(t, i, 1, 2, day) || i >= t.size() || t[i++] != u'/' ||
        !readDigits(t, i, 1, 2, month) || i >= t.size() || t[i++] != u'/' ||
        !readDigits(t, i, 4, 4, year))
        return std::nullopt;
    while (i < t.size() && isBlank(t[i].unicode()))
        ++i;
    if (i != t.size())
        return std::nullopt;
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString formatDate(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString isoFromDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<QDate> dateFromIso(const QString &iso)
{
    if (iso.size() != 10 || iso[4] != QLatin1Char('-') || iso[7] != QLatin1Char('-'))
        return std::nullopt;
    // Only digits between the dashes: nothing after a NUL or a blank slips through.
    for (int i = 0; i < 10; ++i)
        if (i != 4 && i != 7 && (iso[i] < QLatin1Char('0') || iso[i] > QLatin1Char('9')))
            return std::nullopt;
    const QDate d = QDate::fromString(iso, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString brFromIso(const QString &iso)
{
    if (iso.size() == 10 && iso[4] == QLatin1Char('-') && iso[7] == QLatin1Char('-'))
        return iso.mid(8, 2) + QLatin1Char('/') + iso.mid(5, 2) + QLatin1Char('/') + iso.left(4);
    return iso;
}

} // namespace Values
