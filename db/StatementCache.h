#pragma once

#include <QString>

#include <memory>
#include <vector>

class Database;
class SqlStatement;

// Prepared statements kept for reuse on one connection: a statement run again and
// again with new parameters (a day walk, a locate) is prepared once. A statement
// handed out is not handed out again until its holder lets it go; each comes back
// reset, so no read lock outlives its use.
class StatementCache
{
public:
    explicit StatementCache(const Database &db) : m_db(db) {}
    ~StatementCache();
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // A prepared statement for `sql`, reset and without bindings.
    std::shared_ptr<SqlStatement> acquire(const QString &sql);
    // Finalizes every statement, also those still held (before the connection closes).
    void clear();

private:
    struct Entry {
        QString sql;
        std::shared_ptr<SqlStatement> statement;
        quint64 used = 0;
    };
    const Database &m_db;
    std::vector<Entry> m_entries;
    quint64 m_clock = 0;
};
