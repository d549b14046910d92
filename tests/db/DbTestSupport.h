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

// Makes the file one from before its keys were checked, which may hold repeated keys:
// the rows a test writes next may repeat a title's number or a party's tax number.
inline void dropKeyTriggers(Database &db)
{
    for (const auto &row : db.select(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = "
                                                    "'trigger' AND name LIKE '%\\_CHAVE\\_%' "
                                                    "ESCAPE '\\'")))
        db.exec(QStringLiteral("DROP TRIGGER ") + row.value(0).toString());
}

inline QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

} // namespace DbTest
