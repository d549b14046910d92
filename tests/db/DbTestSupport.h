#pragma once

// Small helpers shared by the database tests: a scratch working folder per test and
// rows written straight into the file, bypassing the datasets under test.

#include "ScratchDir.h"
#include "TestRows.h"
#include "db/Database.h"
#include "db/SqlStatement.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>

namespace DbTest {

using ::insertRow;
using ::ScratchDir;

inline qint64 countRows(Database &db, const QString &table, const QString &where = QString())
{
    const QString sql =
        QStringLiteral("SELECT count(*) FROM %1%2")
            .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
    return db.select(sql).value(0).value(0).toLongLong();
}

// One column of a table in stored order, as text (null as "<null>").
inline QStringList columnValues(Database &db, const QString &table, const QString &column)
{
    QStringList out;
    for (const auto &row :
         db.select(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(column, table)))
        out << (row.value(0).isNull() ? QStringLiteral("<null>") : row.value(0).toString());
    return out;
}

inline bool onServer(Database &db)
{
    return !db.dialect().isSqlite();
}

// The triggers of the books, each as its name and table.
inline QVector<QPair<QString, QString>> triggers(Database &db)
{
    QVector<QPair<QString, QString>> out;
    const QString sql =
        onServer(db)
            ? QStringLiteral("SELECT DISTINCT upper(trigger_name), upper(event_object_table) "
                             "FROM information_schema.triggers WHERE trigger_schema = "
                             "current_schema() ORDER BY 1")
            : QStringLiteral("SELECT name, tbl_name FROM sqlite_schema WHERE type = "
                             "'trigger' ORDER BY name");
    for (const auto &row : db.select(sql))
        out.append({row.value(0).toString(), row.value(1).toString()});
    return out;
}

inline void dropTrigger(Database &db, const QString &name, const QString &table)
{
    db.exec(onServer(db) ? QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table)
                         : QStringLiteral("DROP TRIGGER %1").arg(name));
}

// Makes the file one from before its keys were checked, which may hold repeated keys:
// the rows a test writes next may repeat a title's number or a party's tax number.
inline void dropKeyTriggers(Database &db)
{
    for (const auto &[name, table] : triggers(db))
        if (name.contains(QLatin1String("_CHAVE_")))
            dropTrigger(db, name, table);
}

// The columns of a table in their order, each as "NAME TYPE" in the engine's own
// words (upper-case); a server's table lists its row identity column too.
inline QStringList layout(Database &db, const QString &table)
{
    QStringList out;
    if (onServer(db)) {
        for (const auto &row : db.select(
                 QStringLiteral("SELECT upper(column_name), upper(data_type) FROM "
                                "information_schema.columns WHERE table_schema = current_schema() "
                                "AND table_name = lower(%1) ORDER BY ordinal_position")
                     .arg(QStringLiteral("'%1'").arg(table))))
            out << row.value(0).toString() + QLatin1Char(' ') + row.value(1).toString();
        return out;
    }
    for (const auto &row : db.select(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        out << row.value(1).toString() + QLatin1Char(' ') + row.value(2).toString().toUpper();
    return out;
}

// SQL naming the kind of value a column holds in a row: "real", "integer", "text"
// or "null" on the file; the type's name on a server.
inline QString storedKind(Database &db, const QString &column)
{
    return onServer(db) ? QStringLiteral("CASE WHEN %1 IS NULL THEN 'null' ELSE "
                                         "pg_typeof(%1)::text END")
                              .arg(column)
                        : QStringLiteral("typeof(%1)").arg(column);
}

// What storedKind says of an amount and of a text.
inline QString numberKind(Database &db)
{
    return onServer(db) ? QStringLiteral("numeric") : QStringLiteral("real");
}

inline QString textKind()
{
    return QStringLiteral("text");
}

inline QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

} // namespace DbTest
