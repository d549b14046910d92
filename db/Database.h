#pragma once

#include "db/Dialect.h"
#include "db/Engine.h"
#include "db/StatementCache.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

// The connection to the books. Opened once; every dataset and statement of the
// program works through it, and through it alone reaches the engine underneath
// (the data file's; see Engine).
class Database
{
public:
    static QString fileName() { return QStringLiteral("VODIri2.mdb"); }
    // The text file beside the program's data that, when present, names the server
    // holding the books instead (one libpq connection string or URI).
    static QString connectionFileName() { return QStringLiteral("VODIri2.conexao"); }
    // Whether `text` names a server (a URI or a "key=value" connection string)
    // rather than a folder or a file.
    static bool isServerConnection(const QString &text);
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
    // for reading only; see isReadOnly(). The daily totals are checked against the
    // rows unless the file is sealed, and counted afresh when they differ: long on
    // a large file, so `whileChecking` is called now and then meanwhile, and
    // returning false from it stops the open with nothing changed (DbError).
    void open(const QString &path, const std::function<void()> &beforeWrites = {},
              const std::function<bool()> &whileChecking = {});
    // Creates a new, empty data file; refuses to touch an existing one.
    void create(const QString &path);
    // Opens an existing data file as open() does, then refuses every write made
    // through this connection (a dialog that only reads beside the main connection).
    void openReadOnly(const QString &path);
    // Connects to a database on a PostgreSQL server (a libpq connection string or
    // URI), as it is: nothing is checked or laid out (the commands that create the
    // books, and tests). Throws DbError naming the server and the reason when it
    // cannot be reached or refuses the login.
    void openServer(const QString &connection);
    // Connects to the books on a server, as open() opens a file: a database without
    // the program's tables, or written by a newer program, is refused (DbError with
    // the reason); one of an earlier layout is brought up to date.
    void openServerBooks(const QString &connection);
    // Lays the program's empty books out in an empty database of a server, in one
    // transaction; a database that already holds any of them is refused untouched.
    // `fill` runs in that same transaction (the rows of a copied file, a sample), so
    // a failure anywhere leaves the database as empty as it was.
    void createServer(const QString &connection, const std::function<void()> &fill = {});
    void close();
    bool isOpen() const { return m_engine != nullptr; }
    const QString &path() const { return m_path; }
    // The file, its folder or its medium cannot be written: everything is read,
    // every write is refused with a message saying so.
    bool isReadOnly() const { return m_readOnly; }
    // The books are on a server; path() names its database and host.
    bool isServer() const { return m_server; }
    // This open gave the file the triggers that keep its keys unique (a file of an
    // earlier layout): the keys it already repeats are to be named to the user.
    bool keyChecksAdded() const { return m_keyChecksAdded; }

    // The engine under the connection; null when closed.
    Engine *engine() const { return m_engine.get(); }
    // The SQL this connection's engine understands.
    const Dialect &dialect() const { return m_engine ? m_engine->dialect() : Dialect::sqlite(); }
    // Rows changed by this connection since it was opened; -1 when closed.
    qint64 totalChanges() const;
    // Rows changed by the last statement that wrote.
    int changes() const;
    // The identity of the row the last insert added.
    qint64 lastInsertId() const;

    // Moves on with every write committed to the books, through this connection or
    // another, and differs between two opens: what a cache of computed figures keys on.
    struct ChangeStamp {
        quint64 opening = 0;
        qint64 own = -1;
        qint64 others = -1;
        bool operator==(const ChangeStamp &) const = default;
    };
    ChangeStamp changeStamp();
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
    // What the last failure turned into a message by lastError() was; None if none.
    Failure lastFailure() const { return m_lastFailure; }

private:
    void attach();
    qint64 dataVersion();

    std::unique_ptr<Engine> m_engine;
    QString m_path;
    quint64 m_opening = 0; // which open of the program's this is
    int m_depth = 0;       // transactions begun and not yet ended, the outermost first
    qint64 m_openedDataVersion = -1;
    bool m_readOnly = false;
    bool m_server = false; // the books are on a server; m_path names it
    bool m_keyChecksAdded = false;
    mutable Failure m_lastFailure = Failure::None;
    mutable StatementCache m_statements{*this};
};
