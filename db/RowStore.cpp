#include "db/RowStore.h"

#include "db/Database.h"
#include "db/SqlStatement.h"

#include <QStringList>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace {
constexpr int blockRows = 64;                   // rows read per trip to the engine
constexpr int walkRows = 1024;                  // the most a walk in row order reads per trip
constexpr int cacheLimit = 16384;               // rows kept per table before the cache starts over
constexpr qint64 maxReserved = qint64(1) << 24; // room made at most, in rowids, before a read

const std::shared_ptr<const std::vector<qint64>> &noRowIds()
{
    static const std::shared_ptr<const std::vector<qint64>> none =
        std::make_shared<std::vector<qint64>>();
    return none;
}

// The table snapshots that some store still holds, by the open they were read in
// (every open of any connection is a new one) and the table's name. A store that
// changes a snapshot nobody else holds takes it over, and it is no longer kept.
struct KeptRowIds {
    Database::ChangeStamp stamp;
    std::weak_ptr<std::vector<qint64>> rowIds;
};
std::mutex keptMutex;
std::map<std::pair<quint64, QString>, KeptRowIds> kept;

// A stamp that says nothing was written since it was taken, once it is taken again
// equal: outside a transaction of this connection's (whose writes may yet be
// rolled back, leaving its counts where they are) and with both counts known.
std::optional<Database::ChangeStamp> stableStamp(Database &db)
{
    if (db.inWrite())
        return std::nullopt;
    const Database::ChangeStamp stamp = db.changeStamp();
    if (stamp.own < 0 || stamp.others < 0)
        return std::nullopt;
    return stamp;
}

std::vector<qint64> readTableRowIds(const Database &db, const TableInfo &table)
{
    std::vector<qint64> ids;
    // Room for every rowid between the least and the greatest, found through the
    // table's key at once: room grown as they come would take twice the memory at
    // its peak, and copies. A table whose rowids are spread far apart grows instead.
    SqlStatement span(db, QStringLiteral("SELECT (SELECT max(rowid) FROM %1) - "
                                         "(SELECT min(rowid) FROM %1) + 1")
                              .arg(table.name));
    if (span.step() && !span.isNull(0)) {
        const qint64 n = span.int64(0);
        if (n > 0 && n <= maxReserved)
            ids.reserve(size_t(n));
    }
    span.reset();
    // From the table's own pages, in their order: a damaged page of the table is
    // found when the table is opened (at the start), not when its row is first shown.
    // A smaller index read and sorted is a little quicker, but leaves the table's
    // pages unread.
    SqlStatement st(db, QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(table.name));
    while (st.step())
        ids.push_back(st.int64(0));
    return ids;
}

} // namespace

RowStore::RowStore(const Database &db) : m_db(db), m_rowIds(noRowIds()) {}

std::shared_ptr<const std::vector<qint64>> RowStore::tableRowIds(Database &db,
                                                                 const TableInfo &table)
{
    const std::optional<Database::ChangeStamp> before = stableStamp(db);
    const std::pair<quint64, QString> key{before ? before->opening : 0, table.name};
    if (before) {
        const std::lock_guard lock(keptMutex);
        for (auto it = kept.begin(); it != kept.end();)
            it = it->second.rowIds.expired() ? kept.erase(it) : std::next(it);
        const auto it = kept.find(key);
        if (it != kept.end() && it->second.stamp == *before)
            if (auto shared = it->second.rowIds.lock())
                return shared;
    }
    auto ids = std::make_shared<std::vector<qint64>>(readTableRowIds(db, table));
    // Kept only when nothing was written while they were read.
    const std::optional<Database::ChangeStamp> after = stableStamp(db);
    if (before && after && *before == *after) {
        const std::lock_guard lock(keptMutex);
        kept[key] = KeptRowIds{*before, ids};
    }
    return ids;
}

void RowStore::setTables(const QVector<const TableInfo *> &tables)
{
    m_tables = tables;
    for (int t = 0; t < tables.size(); ++t)
        for (int c = 0; c < tables[t]->columns.size(); ++c) {
            m_columnTable.append(t);
            m_columnOffset.append(c);
        }
}

void RowStore::setRowIds(const QVector<const TableInfo *> &tables, std::vector<qint64> rowIds)
{
    clear();
    setTables(tables);
    auto own = std::make_shared<std::vector<qint64>>(std::move(rowIds));
    m_ownIds = own.get();
    m_rowIds = std::move(own);
    m_cache = QVector<QHash<qint64, QVector<QVariant>>>(tables.size());
    m_walks.clear();
    m_last = nullptr;
}

void RowStore::setRowIds(const TableInfo *table, std::shared_ptr<const std::vector<qint64>> rowIds)
{
    clear();
    setTables({table});
    m_rowIds = rowIds ? std::move(rowIds) : noRowIds();
    m_cache = QVector<QHash<qint64, QVector<QVariant>>>(1);
    m_walks.clear();
    m_last = nullptr;
}

std::vector<qint64> &RowStore::ownRowIds()
{
    if (m_ownIds)
        return *m_ownIds;
    {
        const std::lock_guard lock(keptMutex);
        // A kept snapshot is handed to another store only under this lock: one that
        // this store alone holds is taken over without a copy, and kept no more.
        if (m_rowIds.use_count() == 1) {
            for (auto it = kept.begin(); it != kept.end();) {
                const auto &other = it->second.rowIds;
                const bool same = !other.owner_before(m_rowIds) && !m_rowIds.owner_before(other);
                it = same || other.expired() ? kept.erase(it) : std::next(it);
            }
            // Every snapshot is made changeable (see tableRowIds), only handed out
            // as read-only.
            m_ownIds = std::const_pointer_cast<std::vector<qint64>>(m_rowIds).get();
            return *m_ownIds;
        }
    }
    auto own = std::make_shared<std::vector<qint64>>(*m_rowIds);
    m_ownIds = own.get();
    m_rowIds = std::move(own);
    return *m_ownIds;
}

void RowStore::setValues(QVector<QVector<QVariant>> rows)
{
    clear();
    m_values = std::move(rows);
}

void RowStore::clear()
{
    releaseCursor();
    m_tables.clear();
    m_columnTable.clear();
    m_columnOffset.clear();
    m_rowIds = noRowIds();
    m_ownIds = nullptr;
    m_values.clear();
    m_cache.clear();
    m_walks.clear();
    m_last = nullptr;
}

void RowStore::setCursor(std::shared_ptr<SqlStatement> statement,
                         const QVector<const TableInfo *> &tables, std::function<void()> snapshot)
{
    clear();
    setTables(tables);
    m_cursor = std::move(statement);
    m_snapshot = std::move(snapshot);
}

void RowStore::releaseCursor() const
{
    if (m_cursor)
        m_cursor->reset();
    m_cursor.reset();
    m_snapshot = nullptr;
    auto *self = const_cast<RowStore *>(this);
    self->m_cursorRow = -1;
    self->m_cursorDone = false;
}

void RowStore::takeSnapshot() const
{
    if (!m_cursor)
        return;
    // The function installs the rows through setRowIds/setValues, which end the
    // cursor; it is moved out first so that it outlives its own call.
    const std::function<void()> snapshot = std::move(m_snapshot);
    releaseCursor();
    if (snapshot)
        snapshot();
}

bool RowStore::advanceTo(int row)
{
    if (!m_cursor)
        return row >= 0 && row < count();
    if (row == m_cursorRow && !m_cursorDone)
        return true;
    if (row == 0 && m_cursorRow > 0) {
        m_cursor->reset();
        m_cursorRow = -1;
        m_cursorDone = false;
    }
    if (row == m_cursorRow + 1 && !m_cursorDone) {
        if (m_cursor->step()) {
            ++m_cursorRow;
            return true;
        }
        // Past the last row the statement is reset at once, so that no read lock
        // is held by a finished walk.
        m_cursor->reset();
        m_cursorDone = true;
        return false;
    }
    if (m_cursorDone && row > m_cursorRow)
        return false;
    takeSnapshot();
    return row >= 0 && row < count();
}

const SqlStatement *RowStore::cursorAt(int row) const
{
    return m_cursor && !m_cursorDone && row >= 0 && row == m_cursorRow ? m_cursor.get() : nullptr;
}

bool RowStore::isEmpty() const
{
    if (m_cursor)
        return m_cursorRow < 0 && !const_cast<RowStore *>(this)->advanceTo(0);
    return count() == 0;
}

int RowStore::count() const
{
    takeSnapshot();
    if (!byRowId())
        return int(m_values.size());
    return int(m_rowIds->size() / size_t(m_tables.size()));
}

const TableInfo *RowStore::tableOf(int column) const
{
    if (m_tables.isEmpty() || column < 0 || column >= m_columnTable.size())
        return nullptr;
    return m_tables[m_columnTable[column]];
}

qint64 RowStore::rowId(int row, int table) const
{
    return (*m_rowIds)[size_t(row) * size_t(m_tables.size()) + size_t(table)];
}

void RowStore::remember(int table, qint64 id, const QVector<QVariant> &values)
{
    m_last = nullptr;
    if (table < m_cache.size())
        m_cache[table].insert(id, values);
}

void RowStore::fetchBlock(int table, int row) const
{
    m_last = nullptr;
    auto &cache = m_cache[table];
    if (cache.size() > cacheLimit)
        cache.clear();
    const int rows = count();
    // A walk through the rows in order (a report, a grid scrolled down) asks for
    // the row after the last block each time: its blocks grow, so that a server is
    // asked a few times rather than once every 64 rows. Any other row starts small.
    Walk &walk = m_walks[table];
    const int size = row == walk.next ? std::min(walk.size * 4, walkRows) : blockRows;
    std::vector<qint64> ids;
    int r = row;
    for (; r < rows && int(ids.size()) < size; ++r) {
        const qint64 id = rowId(r, table);
        if (!cache.contains(id))
            ids.push_back(id);
    }
    walk = Walk{r, size};
    if (ids.empty())
        return;
    // One statement per table and size, prepared once: the places left over take
    // null.
    const TableInfo *t = m_tables[table];
    const auto marks = [](int count) {
        QStringList m;
        for (int i = 1; i <= count; ++i)
            m << QStringLiteral("?%1").arg(i);
        return m.join(QLatin1Char(','));
    };
    static const QString small = marks(blockRows);
    static const QString large = marks(walkRows);
    const int places = int(ids.size()) <= blockRows ? blockRows : walkRows;
    const std::shared_ptr<SqlStatement> st = m_db.statements().acquire(
        QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid IN (%3)")
            .arg(t->columnList(), t->name, places == blockRows ? small : large));
    for (size_t i = 0; i < ids.size(); ++i)
        st->bind(int(i) + 1, QVariant(ids[i]));
    const int columns = int(t->columns.size());
    try {
        while (st->step()) {
            QVector<QVariant> values;
            values.reserve(columns);
            for (int c = 0; c < columns; ++c)
                values.append(st->value(c + 1));
            cache.insert(st->int64(0), std::move(values));
        }
    } catch (...) {
        st->reset();
        throw;
    }
    st->reset();
    // A row removed meanwhile by another program reads as empty.
    for (const qint64 id : ids)
        if (!cache.contains(id))
            cache.insert(id, QVector<QVariant>());
}

const QVector<QVariant> &RowStore::cached(int table, int row) const
{
    // A grid or a walk reads the cells of one row in turn.
    const qint64 id = rowId(row, table);
    if (m_last && m_lastTable == table && m_lastId == id)
        return *m_last;
    auto it = m_cache[table].constFind(id);
    if (it == m_cache[table].constEnd()) {
        fetchBlock(table, row);
        it = m_cache[table].constFind(id);
    }
    m_last = &*it;
    m_lastTable = table;
    m_lastId = id;
    return *it;
}

QVector<QVariant> RowStore::row(int row, int columnCount) const
{
    if (const SqlStatement *st = cursorAt(row)) {
        QVector<QVariant> out(columnCount);
        for (int c = 0; c < columnCount && c < st->columnCount(); ++c)
            out[c] = st->value(c);
        return out;
    }
    if (row < 0 || row >= count())
        return QVector<QVariant>(columnCount);
    if (!byRowId())
        return m_values[row];
    QVector<QVariant> out(m_columnTable.size());
    for (int t = 0; t < m_tables.size(); ++t) {
        const QVector<QVariant> &part = cached(t, row);
        for (int c = 0; c < m_columnTable.size(); ++c)
            if (m_columnTable[c] == t && m_columnOffset[c] < part.size())
                out[c] = part[m_columnOffset[c]];
    }
    return out;
}

QVariant RowStore::cell(int row, int column) const
{
    if (const SqlStatement *st = cursorAt(row))
        return column >= 0 && column < st->columnCount() ? st->value(column) : QVariant();
    if (row < 0 || row >= count())
        return QVariant();
    if (!byRowId())
        return m_values[row].value(column);
    if (column < 0 || column >= m_columnTable.size())
        return QVariant();
    return cached(m_columnTable[column], row).value(m_columnOffset[column]);
}
