#pragma once

// Small helpers shared by the database tests: a scratch working folder per test and
// rows written straight into the file, bypassing the datasets under test.

#include "db/Database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVector>

#include <memory>
#include <utility>

namespace DbTest {

// A temporary folder made the working directory for as long as it lives, as the
// program runs with VODIri2.mdb in its working directory.
class ScratchDir
{
public:
    ScratchDir() : m_previous(QDir::currentPath())
    {
        if (m_dir.isValid())
            QDir::setCurrent(m_dir.path());
    }
    ~ScratchDir() { QDir::setCurrent(m_previous); }
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QString m_previous;
    QTemporaryDir m_dir;
};

// Inserts one row naming its columns: {{"NUMCON", "001"}, {"DATMOV", "2016-03-10"}}.
// Values go in as the engine stores them (ISO dates, doubles for amounts).
inline void insertRow(Database &db, const QString &table,
                      const QVector<std::pair<QString, QVariant>> &values)
{
    QStringList names;
    QStringList marks;
    QVector<QVariant> params;
    for (const auto &[name, value] : values) {
        names << name;
        marks << QStringLiteral("?");
        params << value;
    }
    SqlStatement st(db,
                    QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    st.bindAll(params);
    st.step();
}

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

inline QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

} // namespace DbTest
