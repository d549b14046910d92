#pragma once

#include "db/Engine.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <vector>

// The books on a PostgreSQL server, through Qt's QPSQL driver. Statements are
// prepared on the server with $n parameters and read buffered, so that several may
// be open at once on the connection as on the file. Values come back in the
// program's forms (dates as ISO text, whole numbers as qint64, amounts as double),
// and the server's SQLSTATE becomes one of the program's failure categories.
class PgEngine final : public Engine
{
public:
    // `connection` is a libpq connection string ("host=/tmp/x dbname=vodiri user=ana")
    // or URI ("postgresql://servidor/vodiri"). Throws DbError naming the server and
    // the reason when it cannot be reached or refuses the login.
    explicit PgEngine(const QString &connection);
    ~PgEngine() override;

    const Dialect &dialect() const override { return Dialect::postgres(); }
    std::unique_ptr<EngineStatement> prepare(const QString &sql) override;
    bool exec(const QString &sql) override;
    int changes() const override { return m_changes; }
    qint64 lastInsertId() const override { return m_lastInsertId; }
    qint64 totalChanges() const override { return m_totalChanges; }
    qint64 othersChangeStamp() override;
    bool beginWrite() override;
    bool inTransaction() const override;
    bool setReadOnlyConnection() override;
    EngineFailure lastFailure() const override { return m_failure; }
    bool connectionLost() const override { return m_lost; }
    bool reconnect() override;

    // The category of a five-character SQLSTATE.
    static Failure category(const QString &sqlState);
    // The server's message of a failure without its severity and context lines.
    static QString primaryMessage(const QString &serverText);
    // `?N` and bare `?` parameters (the file engine's) as `$N`, outside quoted text.
    static QString dollarParameters(const QString &sql);
    // The table (lower case) that `sql` inserts into; empty for any other statement
    // and for an insert that returns something already.
    static QString insertTarget(const QString &sql);
    // The identity column of `table` (rowid, the settlement record's ID), asked of
    // the server once per table; empty when it has none.
    QString identityColumn(const QString &table);
    // A connection string or URI as the driver's host, port, database, user and
    // password, plus the options it passes through (sslmode, service, ...).
    struct Target {
        QString host;
        int port = -1;
        QString database;
        QString user;
        QString password;
        QString options; // "key=value;key=value"
    };
    static Target target(const QString &connection);
    // What the messages call the server: "banco vodiri em servidor".
    static QString describe(const Target &t);

    // Bookkeeping of the statements.
    void noteFailure(const class QSqlError &error);
    void noteWrite(int rows, const QVariant &insertId);
    // Takes a statement's query as the statement goes; see release in the source.
    void release(QSqlQuery &&query);
    void clearFailure() { m_failure = {}; }
    // Fails as Unreachable, with the words of the loss, without touching the dead
    // connection.
    void noteLost();
    QSqlDatabase &connection() { return m_db; }
    // Moves on with every new connection: a statement prepared under an earlier one is
    // prepared again before it runs.
    quint64 generation() const { return m_generation; }

private:
    // Opens the connection and applies its settings; on failure the reason is the
    // user's sentence and nothing stays open.
    bool connect(QString &reason);
    void disconnect();
    void releaseHeld();

    Target m_target;
    QString m_connectionName;
    QSqlDatabase m_db;
    // Lost connections, closed but kept: a statement still reading the rows it had
    // read before the loss reads them through its own.
    QStringList m_retired;
    // Queries of statements gone while their transaction had failed, let go once it
    // has ended.
    std::vector<QSqlQuery> m_held;
    EngineFailure m_failure;
    QString m_lostText; // the server's or the library's words when the connection went
    quint64 m_generation = 0;
    bool m_lost = false;
    bool m_readOnlyConnection = false;
    QHash<QString, QString> m_identities; // identity column per table, once asked
    int m_changes = 0;
    qint64 m_totalChanges = 0;
    qint64 m_lastInsertId = -1;
};
