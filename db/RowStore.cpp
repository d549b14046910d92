#include "db/RowStore.h"

#include "db/Database.h"
#include "db/SqlStatement.h"

#include <QStringList>

namespace {
constexpr int blockRows = 64;     // rows read per trip to the engine
constexpr int cacheLimit = 16384; // rows kept per table before the cache starts over
} // namespace

void RowStore::setRowIds(const QVector<const TableInfo *> &tables, std::vector<qint64> rowIds)
{
    clear();
    m_tables = tables;
    for (int t = 0; t < tables.size(); ++t)
        for (int c = 0; c < tables[t]->columns.size(); ++c) {
            m_columnTable.append(t);
            m_columnOffset.append(c);
        }
    m_rowIds = std::move(rowIds);
    m_cache = QVector<QHash<qint64, QVector<QVariant>>>(tables.size());
}

void RowStore::setValues(QVector<QVector<QVariant>> rows)
{
    clear();
    m_values = std::move(rows);
}

void RowStore::clear()
{
    m_tables.clear();
    m_columnTable.clear();
    m_columnOffset.clear();
    m_rowIds.clear();
    m_values.clear();
    m_cache.clear();
}

int RowStore::count() const
{
    if (!byRowId())
        return int(m_values.size());
    return int(m_rowIds.size() / size_t(m_tables.size()));
}

const TableInfo *RowStore::tableOf(int column) const
{
    if (!byRowId() || column < 0 || column >= m_columnTable.size())
        return nullptr;
    return m_tables[m_columnTable[column]];
}

qint64 RowStore::rowId(int row, int table) const
{
    return m_rowIds[size_t(row) * size_t(m_tables.size()) + size_t(table)];
}

void RowStore::remember(int table, qint64 id, const QVector<QVariant> &values)
{
    if (table < m_cache.size())
        m_cache[table].insert(id, values);
}

void RowStore::fetchBlock(int table, int row) const
{
    auto &cache = m_cache[table];
    if (cache.size() > cacheLimit)
        cache.clear();
    const int rows = count();
    QStringList ids;
    for (int r = row; r < rows && r < row + blockRows; ++r) {
        const qint64 id = rowId(r, table);
        if (!cache.contains(id))
            ids << QString::number(id);
    }
    if (ids.isEmpty())
        return;
    const TableInfo *t = m_tables[table];
    SqlStatement st(m_db, QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid IN (%2)")
                              .arg(t->name, ids.join(QLatin1Char(','))));
    while (st.step()) {
        QVector<QVariant> values;
        values.reserve(t->columns.size());
        for (int c = 0; c < t->columns.size(); ++c)
            values.append(st.value(c + 1));
        cache.insert(st.int64(0), values);
    }
    // A row removed meanwhile by another program reads as empty.
    for (const QString &id : ids)
        if (!cache.contains(id.toLongLong()))
            cache.insert(id.toLongLong(), QVector<QVariant>());
}

const QVector<QVariant> &RowStore::cached(int table, int row) const
{
    const qint64 id = rowId(row, table);
    auto it = m_cache[table].constFind(id);
    if (it == m_cache[table].constEnd()) {
        fetchBlock(table, row);
        it = m_cache[table].constFind(id);
    }
    return *it;
}

QVector<QVariant> RowStore::row(int row, int columnCount) const
{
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
    if (row < 0 || row >= count())
        return QVariant();
    if (!byRowId())
        return m_values[row].value(column);
    if (column < 0 || column >= m_columnTable.size())
        return QVariant();
    return cached(m_columnTable[column], row).value(m_columnOffset[column]);
}
