#pragma once

#include "db/Dialect.h"
#include "db/StatementCache.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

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
    // A save that a crash interrupted is rolled back by the engine on the way, as
    // on any read-write open. `beforeWrites` runs once the file has been found
    // sound and before the connection can write anything (the start's backup).
    // A file that cannot be written (read-only file, folder or medium) is opened
    // for reading only; see isReadOnly().
    void open(const QString &path, const std::function<void()> &beforeWrites = {});
    // Creates a new, empty data file; refuses to touch an existing one.
    void create(const QString &path);
    void close();
    bool isOpen() const { return m_handle != nullptr; }
    const QString &path() const { return m_path; }
    // The file, its folder or its medium cannot be written: everything is read,
    // every write is refused with a message saying so.
    bool isReadOnly() const { return m_readOnly; }
    // This open gave the file the triggers that keep its keys unique (a file of an
    // earlier layout): the keys it already repeats are to be named to the user.
    bool keyChecksAdded() const { return m_keyChecksAdded; }

    sqlite3 *handle() const { return m_handle; }
    // The SQL this connection's engine understands.
    const Dialect &dialect() const { return Dialect::sqlite(); }
    // Rows changed by this connection since it was opened; -1 when closed. Another
    // connection's commits show in PRAGMA data_version instead.
    qint64 totalChanges() const;
    // Prepared statements kept for reuse on this connection.
    StatementCache &statements() const { return m_statements; }

    // Runs a statement without parameters (schema, pragmas, transactions).
    void exec(const QString &sql);
    // Runs a statement and returns its rows (small results only).
    QVector<QVector<QVariant>> select(const QString &sql, const QVector<QVariant> &params = {});

    // A write that first reads (check, then update) starts with BEGIN IMMEDIATE so
    // that a second copy of the program waits for the lock instead of failing
    // half-way with "database is locked". Begun inside another, it is a savepoint
    // of the outer one: kept only when the outer one commits.
    void beginImmediate();
    void commit();
    void rollback();

    // Whether another connection, of this program or any other, committed a write
    // to the file since this one opened it.
    bool othersCommittedSinceOpen();

    // The user's message for the connection's last failure (EngineMessage); the
    // failure's code is remembered for lastFailureCode().
    QString lastError() const;
    // Engine code of the last failure turned into a message by lastError(), 0 if none.
    int lastFailureCode() const { return m_lastFailure; }

private:
    void attach();
    qint64 dataVersion();
    // Returns true when the file can only be read.
    static bool checkFile(const QString &path);
    void registerFunctions();
    void checkSameEngine();

    QSqlDatabase m_db;
    QString m_connectionName;
    QString m_path;
    sqlite3 *m_handle = nullptr;
    int m_depth = 0; // transactions begun and not yet ended, the outermost first
    qint64 m_openedDataVersion = -1;
    bool m_readOnly = false;
    bool m_keyChecksAdded = false;
    mutable int m_lastFailure = 0;
    mutable StatementCache m_statements{*this};
};
