#include "db/TotalsSeal.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Schema.h"

#include <QFile>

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
    const auto exists = db.select(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = "
                                                 "'table' AND name = '%1'")
                                      .arg(QLatin1String(sealTable)));
    if (exists.isEmpty())
        return -1;
    const auto rows =
        db.select(QStringLiteral("SELECT CONTADOR FROM %1").arg(QLatin1String(sealTable)));
    return rows.isEmpty() || rows.first().first().isNull() ? -1 : rows.first().first().toLongLong();
}

// The per-table sums, in ten-thousandths: every counted row, and those the
// projection reads (credits; open titles).
struct Sums {
    qint64 all = 0;
    qint64 counted = 0;
    bool operator==(const Sums &) const = default;
};

Sums sumsOf(Database &db, const QString &sql, const QVector<QVariant> &params = {})
{
    const auto rows = db.select(sql, params);
    if (rows.isEmpty())
        return {};
    return {rows.first().value(0).toLongLong(), rows.first().value(1).toLongLong()};
}

} // namespace

bool isSealed(Database &db)
{
    const qint64 counter = changeCounter(db);
    return counter >= 0 && storedSeal(db) == counter;
}

bool totalsMatchRows(Database &db)
{
    struct Source {
        const char *table;
        const char *day;
        const char *amount;
        QString counted; // the rows the projection adds, by the same comparison
        QString countedTotal;
    };
    const Source sources[] = {
        {"TES310", "DATMOV", "VLRMOV", QStringLiteral("CREDEB = 'Crédito'"),
         QStringLiteral("SITUACAO = 'Crédito'")},
        {"CRE200", "DATVEN", "VLRTIT", QStringLiteral("SITTIT = 'Aberto' COLLATE VODIRI"),
         QStringLiteral("SITUACAO = 'Aberto' COLLATE VODIRI")},
        {"CAP100", "DATVEN", "VLRTIT", QStringLiteral("SITTIT = 'Aberto' COLLATE VODIRI"),
         QStringLiteral("SITUACAO = 'Aberto' COLLATE VODIRI")},
    };
    for (const Source &s : sources) {
        const QString units = Schema::unitsOf(QLatin1String(s.amount));
        // One pass over the table, straight rather than through the date index.
        const Sums rows = sumsOf(
            db, QStringLiteral("SELECT COALESCE(SUM(%1), 0), COALESCE(SUM(CASE WHEN %2 THEN %1 "
                               "END), 0) FROM %3 NOT INDEXED WHERE %4 IS NOT NULL")
                    .arg(units, s.counted, QLatin1String(s.table), QLatin1String(s.day)));
        const Sums totals = sumsOf(
            db, QStringLiteral("SELECT COALESCE(SUM(UNIDADES), 0), COALESCE(SUM(CASE WHEN %1 "
                               "THEN UNIDADES END), 0) FROM %2 WHERE ORIGEM = '%3'")
                    .arg(s.countedTotal, QLatin1String(Schema::dailyTotalsTable),
                         QLatin1String(s.table)));
        if (!(rows == totals))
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
        for (const QString &sql : Schema::dailyTotalsRefill())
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
