#pragma once

#include "db/StatementCache.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

struct sqlite3;

// The connection to the data file. Opened once; every dataset and statement of the
// program works through it. The file is plain SQLite: the functions and the
// collation that the program's comparisons need are registered on the connection,
// never stored in the file, so any SQLite tool opens it.
class Database
{
public:
    static QString fileName() { return QStringLiteral("VODIri2.mdb"); }
    // The data file of the current working directory.
    static QString defaultPath();

    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens an existing data file. Refuses, without writing to it, a file that is
    // not a SQLite database or lacks the program's tables (DbError with the reason).
    void open(const QString &path);
    // Creates a new, empty data file; refuses to touch an existing one.
    void create(const QString &path);
    void close();
    bool isOpen() const { return m_handle != nullptr; }
    const QString &path() const { return m_path; }

    sqlite3 *handle() const { return m_handle; }
    // Prepared statements kept for reuse on this connection.
    StatementCache &statements() const { return m_statements; }

    // Runs a statement without parameters (schema, pragmas, transactions).
    void exec(const QString &sql);
    // Runs a statement and returns its rows (small results only).
    QVector<QVector<QVariant>> select(const QString &sql, const QVector<QVariant> &params = {});

    // A write that first reads (check, then update) starts with BEGIN IMMEDIATE so
    // that a second copy of the program waits for the lock instead of failing
    // half-way with "database is locked".
    void beginImmediate();
    void commit();
    void rollback();

    QString lastError() const;

private:
    void attach();
    static void checkFile(const QString &path);
    void registerFunctions();

    QSqlDatabase m_db;
    QString m_connectionName;
    QString m_path;
    sqlite3 *m_handle = nullptr;
    mutable StatementCache m_statements{*this};
};
