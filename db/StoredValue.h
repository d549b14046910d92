#pragma once

#include <QVariant>

// A value as the program holds it whatever the engine gave: null, a whole number as
// qint64, an amount as double, a text as QString, a date as ISO text (AAAA-MM-DD).
namespace StoredValue {

QVariant normalised(const QVariant &value);

// Whether two values read from the books are the same stored value: texts compared
// as texts, numbers as numbers, dates by their day. A value of any other type is
// compared in its normalised form, never through a number it does not have.
bool same(const QVariant &a, const QVariant &b);

} // namespace StoredValue
