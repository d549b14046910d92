#pragma once

#include "db/Engine.h"

#include <QSqlDatabase>

struct sqlite3;
class Database;

// The data file's engine: SQLite, opened through Qt's driver, every statement run on
// the driver's own handle. The comparisons the program needs (case- and accent-blind
// LIKE, the VODIRI collation, the date and number texts) are registered on the
// connection, never stored in the file, so any SQLite tool opens it.
class SqliteEngine final : public Engine
{
public:
    // Checks a file before the engine is let near it: refuses, without writing, a
    // file that is not a SQLite database or lacks the program's tables, or that a
    // newer version wrote (DbError). Rolls back a save a crash interrupted. Returns
    // true when the file, its folder or its medium cannot be written.
    static bool checkFile(const QString &path);

    // Opens (creating it if missing) the file at `path`. Throws DbError.
    SqliteEngine(const QString &path, bool readOnly);
    ~SqliteEngine() override;

    const Dialect &dialect() const override { return Dialect::sqlite(); }
    std::unique_ptr<EngineStatement> prepare(const QString &sql) override;
    bool exec(const QString &sql) override;
    int changes() const override;
    qint64 lastInsertId() const override;
    qint64 totalChanges() const override;
    qint64 othersChangeStamp() override;
    bool beginWrite() override;
    bool inTransaction() const override;
    bool setReadOnlyConnection() override;
    EngineFailure lastFailure() const override;
    void setProgress(std::function<bool()> goOn) override;

    // The category of one of the engine's (extended) result codes.
    static Failure category(int code);
    // The raw handle of a database on this engine, for tests and the bench that
    // compare the program with stock SQLite; null for another engine.
    static sqlite3 *handleOf(const Database &db);
    sqlite3 *handle() const { return m_handle; }

private:
    void checkSameEngine();
    void registerFunctions();

    QString m_connectionName;
    QSqlDatabase m_db;
    sqlite3 *m_handle = nullptr;
    std::function<bool()> m_goOn;
};
