#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

#include <optional>

// Values travel between the user's text and the columns in the Brazilian locale,
// whatever the system locale is: DD/MM/AAAA dates and a decimal comma.
namespace Values {

const QLocale &brazil();

// General number text: shortest form with up to 15 significant digits, decimal
// comma, no thousands separator; scientific form ("1E-6") below 0,00001 and from
// 1E15 up. Negative zero is written "0".
QString formatNumber(double value);
// Reads a number typed in the Brazilian way ("1234,5", "-3", "1E-6"); thousands
// separators and a decimal point are refused, so "1.234,50" or "1234.50" never turn
// into another amount silently.
std::optional<double> parseNumber(const QString &text);
// A whole number ("12", "-3"); refuses fractions and letters.
std::optional<qint64> parseInteger(const QString &text);

// DD/MM/AAAA (day and month may have one digit; the year has four). Refuses dates
// that do not exist, such as 31/02/2024.
std::optional<QDate> parseDate(const QString &text);
QString formatDate(const QDate &date);

// Storage form of dates (ISO, compared chronologically by the engine).
QString isoFromDate(const QDate &date);
std::optional<QDate> dateFromIso(const QString &iso);
// ISO text from the file shown as DD/MM/AAAA; anything else is returned unchanged.
QString brFromIso(const QString &iso);

} // namespace Values
