#include "db/Money.h"

#include "db/Values.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// Amounts beyond this cannot be held in whole ten-thousandths; they are clamped
// rather than wrapped so that an absurd typed value never turns into a negative one.
constexpr double maxUnits = 9.0e17;

qint64 toUnits(double scaled)
{
    if (std::isnan(scaled))
        return 0;
    const double r = std::round(scaled);
    if (r >= maxUnits)
        return qint64(maxUnits);
    if (r <= -maxUnits)
        return -qint64(maxUnits);
    return qint64(r);
}

} // namespace

Money Money::fromDouble(double value)
{
    if (!std::isfinite(value))
        return Money(std::isnan(value) ? 0 : toUnits(value));
    if (std::fabs(value) * double(scale) >= maxUnits)
        return Money(toUnits(value * double(scale)));
    // Round the shortest decimal text of the double, not its binary value, so that
    // 1,00005 (held as 1.0000499999…) rounds up the way the user reads it.
    char buf[400];
    const auto written =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    const std::string_view digits(buf, std::size_t(written.ptr - buf));
    const auto point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);
    qint64 units = 0;
    for (char c : whole)
        units = units * 10 + (c - '0');
    for (std::size_t i = 0; i < 4; ++i)
        units = units * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    if (fraction.size() > 4 && fraction[4] >= '5')
        ++units;
    return Money(value < 0 ? -units : units);
}

std::optional<Money> Money::parse(const QString &text)
{
    const auto value = Values::parseNumber(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return fromDouble(*value);
}

std::optional<Money> Money::parseOrZero(const QString &text)
{
    if (text.trimmed().isEmpty())
        return Money();
    return parse(text);
}

QString Money::text() const
{
    return Values::formatNumber(toDouble());
}

qint64 Money::cents() const
{
    char buf[64];
    const auto written =
        std::to_chars(buf, buf + sizeof buf, std::fabs(toDouble()), std::chars_format::fixed, 2);
    qint64 cents = 0;
    for (const char *c = buf; c != written.ptr; ++c)
        if (*c != '.')
            cents = cents * 10 + (*c - '0');
    return m_units < 0 ? -cents : cents;
}

Money Money::times(double factor) const
{
    return Money(toUnits(double(m_units) * factor));
}

Money Money::dividedBy(double divisor) const
{
    return Money(toUnits(double(m_units) / divisor));
}
