#include "db/TotalsSeal.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Schema.h"

#include <QFile>
#include <QHash>
#include <QPair>

namespace TotalsSeal {

namespace {

// The engine's file change counter: bytes 24 to 27 of the header, big-endian. In
// the rollback-journal mode the program uses, every committed write changes it.
qint64 changeCounter(const Database &db)
{
    QFile file(db.path());
    if (!file.open(QIODevice::ReadOnly) || !file.seek(24))
        return -1;
    const QByteArray bytes = file.read(4);
    if (bytes.size() != 4)
        return -1;
    qint64 value = 0;
    for (const char b : bytes)
        value = (value << 8) | quint8(b);
    return value;
}

qint64 storedSeal(Database &db)
{
    const auto exists =
        db.select(db.dialect().tableExists(QStringLiteral("'%1'").arg(QLatin1String(sealTable))));
    if (exists.isEmpty())
        return -1;
    const auto rows =
        db.select(QStringLiteral("SELECT CONTADOR FROM %1").arg(QLatin1String(sealTable)));
    return rows.isEmpty() || rows.first().first().isNull() ? -1 : rows.first().first().toLongLong();
}

// A day and a kind (credit or debit, the situation) of one table's totals.
using DayKind = QPair<QString, QString>;

// Adds each row's units to its day and kind, with the given sign; a missing kind is
// the empty text, as the totals keep it.
void addRows(QHash<DayKind, qint64> &sums, const QVector<QVector<QVariant>> &rows, int sign)
{
    for (const auto &row : rows)
        sums[{row.value(0).toString(), row.value(1).toString()}] +=
            sign * row.value(2).toLongLong();
}

} // namespace

bool isSealed(Database &db)
{
    const qint64 counter = changeCounter(db);
    return counter >= 0 && storedSeal(db) == counter;
}

bool totalsMatchRows(Database &db)
{
    for (const Schema::TotalsSource &s : Schema::totalsSources) {
        // The rows summed by day and kind, straight from the date index, which
        // carries both and the amount; every day must leave nothing once the totals
        // are taken away. A day's sum is rounded once rather than row by row, which
        // is the same for amounts of four decimals (all the program stores) and
        // costs a third less; a day holding longer amounts from elsewhere may then
        // differ by rounding, and only has its totals computed again.
        QHash<DayKind, qint64> sums;
        const QString units =
            db.dialect().unitsOf(QStringLiteral("SUM(%1)").arg(QLatin1String(s.amount)));
        addRows(sums,
                db.select(QStringLiteral("SELECT %1, COALESCE(%2, ''), %3 FROM %4 WHERE %1 IS "
                                         "NOT NULL GROUP BY %1, %2")
                              .arg(QLatin1String(s.day), QLatin1String(s.kind), units,
                                   QLatin1String(s.table))),
                1);
        addRows(
            sums,
            db.select(QStringLiteral("SELECT DIA, SITUACAO, UNIDADES FROM %1 WHERE ORIGEM = "
                                     "'%2'")
                          .arg(QLatin1String(Schema::dailyTotalsTable), QLatin1String(s.table))),
            -1);
        for (const qint64 left : std::as_const(sums))
            if (left != 0)
                return false;
    }
    return true;
}

bool verify(Database &db)
{
    if (db.isReadOnly() || !Schema::hasDailyTotals(db) || isSealed(db))
        return false;
    if (totalsMatchRows(db))
        return false;
    db.beginImmediate();
    try {
        for (const QString &sql : Schema::dailyTotalsRefill(db.dialect()))
            db.exec(sql);
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
    return true;
}

void seal(Database &db)
{
    if (!db.isOpen() || db.isReadOnly() || db.othersCommittedSinceOpen())
        return;
    // A file nobody wrote since its seal is left as it is: a start that finds it
    // unchanged has no reason to copy it again.
    if (isSealed(db))
        return;
    try {
        db.beginImmediate();
        // The write lock is held: the header's counter is this connection's own, and
        // the commit below moves it on by one.
        const qint64 counter = changeCounter(db);
        if (counter < 0) {
            db.rollback();
            return;
        }
        db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (CONTADOR INTEGER) STRICT")
                    .arg(QLatin1String(sealTable)));
        db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(sealTable)));
        db.exec(QStringLiteral("INSERT INTO %1 (CONTADOR) VALUES (%2)")
                    .arg(QLatin1String(sealTable))
                    .arg((counter + 1) & 0xffffffff));
        db.commit();
    } catch (const DbError &) {
        db.rollback();
    }
}

} // namespace TotalsSeal
