#pragma once

#include "db/Engine.h"

#include <QHash>
#include <QSqlDatabase>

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

    // The category of a five-character SQLSTATE.
    static Failure category(const QString &sqlState);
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
    void clearFailure() { m_failure = {}; }
    QSqlDatabase &connection() { return m_db; }

private:
    QString m_connectionName;
    QSqlDatabase m_db;
    EngineFailure m_failure;
    QHash<QString, QString> m_identities; // identity column per table, once asked
    int m_changes = 0;
    qint64 m_totalChanges = 0;
    qint64 m_lastInsertId = -1;
};
