/*
 * Hands out prepared statements keyed by their SQL text, reusing one only when the cache holds its
 * sole reference. A clock stamps each use. Once 48 entries are kept, the least recently used free
 * one gives way, and if every entry is held the new statement is returned without being kept.
 */
#include "db/StatementCache.h"

#include "db/SqlStatement.h"

#include <algorithm>

namespace {
constexpr size_t capacity = 48;
}

StatementCache::~StatementCache()
{
    clear();
}

std::shared_ptr<SqlStatement> StatementCache::acquire(const QString &sql)
{
    ++m_clock;
    for (Entry &e : m_entries)
        if (e.statement.use_count() == 1 && e.sql == sql) {
            e.used = m_clock;
            // Reset before reuse drops the previous run's bindings and position.
            e.statement->reset();
            return e.statement;
        }
    auto statement = std::make_shared<SqlStatement>(m_db, sql);
    if (m_entries.size() >= capacity) {
        // The least recently used statement that nobody holds makes room.
        auto oldest = m_entries.end();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->statement.use_count() == 1 &&
                (oldest == m_entries.end() || it->used < oldest->used))
                oldest = it;
        if (oldest == m_entries.end())
            return statement; // every one is in use: this one is not kept
        m_entries.erase(oldest);
    }
    m_entries.push_back(Entry{sql, statement, m_clock});
    return statement;
}

void StatementCache::clear()
{
    for (Entry &e : m_entries)
        e.statement->finalize();
    m_entries.clear();
}
