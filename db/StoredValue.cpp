/*
 * Brings each value from the engine to one form per kind and compares stored values by that form.
 */
#include "db/StoredValue.h"

#include "db/Values.h"

#include <QDate>
#include <QDateTime>

namespace StoredValue {

namespace {

bool isNumber(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

} // namespace

QVariant normalised(const QVariant &value)
{
    // Invalid and null both become an invalid QVariant, so callers test only isNull.
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
        return value;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        // Every whole type, Bool included, becomes qint64: true is 1.
        return QVariant(value.toLongLong());
    case QMetaType::Float:
        return QVariant(value.toDouble());
    case QMetaType::QDate:
        return QVariant(Values::isoFromDate(value.toDate()));
    case QMetaType::QDateTime:
        // A date-time keeps only its day, so two times on one day give the same ISO text.
        return QVariant(Values::isoFromDate(value.toDateTime().date()));
    default:
        return QVariant(value.toString());
    }
}

bool same(const QVariant &a, const QVariant &b)
{
    const QVariant x = normalised(a);
    const QVariant y = normalised(b);
    // A null equals only another null.
    if (x.isNull() || y.isNull())
        return x.isNull() == y.isNull();
    // Compared as doubles, so qint64 5 and double 5.0 are the same value.
    if (isNumber(x.typeId()) && isNumber(y.typeId()))
        return x.toDouble() == y.toDouble();
    // A text beside a number (a column of another program's making) is compared as
    // the texts both give.
    return x.toString() == y.toString();
}

} // namespace StoredValue
