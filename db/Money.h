#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

// An amount of money held as whole ten-thousandths, as a currency column holds it,
// so that sums and comparisons never carry binary noise: 0,1 + 0,2 is exactly 0,3.
// Amounts come in from doubles or texts rounded half away from zero to 4 decimals
// and go out as doubles for the columns and the general number text.
class Money
{
public:
    static constexpr qint64 scale = 10000;

    constexpr Money() = default;

    static Money fromDouble(double value);
    static constexpr Money fromUnits(qint64 units) { return Money(units); }
    // Reads a number typed the Brazilian way ("1234,5"); nullopt when it is not one.
    static std::optional<Money> parse(const QString &text);
    // Like parse, but an empty text (an empty column) is zero.
    static std::optional<Money> parseOrZero(const QString &text);

    constexpr qint64 units() const { return m_units; }
    double toDouble() const { return double(m_units) / double(scale); }
    // General number text with a decimal comma ("110", "0,3", "-13,25").
    QString text() const;
    // Whole cents as every page and message shows the amount: the two decimals a
    // report's amount cell gives, the nearest cent to the amount's double and an
    // exact half cent to the even one (0,125 shows as 0,12).
    qint64 cents() const;

    constexpr bool isZero() const { return m_units == 0; }
    constexpr Money operator-() const { return Money(-m_units); }
    constexpr Money operator+(Money o) const { return Money(m_units + o.m_units); }
    constexpr Money operator-(Money o) const { return Money(m_units - o.m_units); }
    constexpr Money &operator+=(Money o)
    {
        m_units += o.m_units;
        return *this;
    }
    constexpr Money &operator-=(Money o)
    {
        m_units -= o.m_units;
        return *this;
    }
    // Scaling by a rate or a count gives an amount rounded back to 4 decimals.
    Money times(double factor) const;
    Money dividedBy(double divisor) const;

    constexpr auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(qint64 units) : m_units(units) {}
    qint64 m_units = 0;
};
