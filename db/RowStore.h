#pragma once

#include "db/Schema.h"

#include <QHash>
#include <QVariant>
#include <QVector>

#include <vector>

class Database;

// The rows of a dataset's snapshot. A result of SELECT * over tables is kept as
// the rowids of each table's row, and the contents are read from the file a block
// at a time as they are shown or walked, so a million rows cost a few megabytes.
// Other results (a column list, an expression) are kept as values.
class RowStore
{
public:
    explicit RowStore(const Database &db) : m_db(db) {}

    // Rows by identity: the columns are each table's columns in turn.
    void setRowIds(const QVector<const TableInfo *> &tables, std::vector<qint64> rowIds);
    // Rows by value.
    void setValues(QVector<QVector<QVariant>> rows);
    void clear();

    int count() const;
    bool byRowId() const { return !m_tables.isEmpty(); }
    // Table that holds a column (by rowid only), or nullptr.
    const TableInfo *tableOf(int column) const;
    qint64 rowId(int row, int table = 0) const;
    // The rowids of a one-table store, in order; the owner keeps them sorted.
    std::vector<qint64> &rowIds() { return m_rowIds; }

    QVector<QVariant> row(int row, int columnCount) const;
    QVariant cell(int row, int column) const;
    // Replaces what is known of a table's row (after this program wrote it).
    void remember(int table, qint64 rowId, const QVector<QVariant> &values);

private:
    void fetchBlock(int table, int row) const;
    const QVector<QVariant> &cached(int table, int row) const;

    const Database &m_db;
    QVector<const TableInfo *> m_tables;
    QVector<int> m_columnTable;  // table of each column
    QVector<int> m_columnOffset; // column's position within its table
    std::vector<qint64> m_rowIds; // row-major, one per table
    QVector<QVector<QVariant>> m_values;
    mutable QVector<QHash<qint64, QVector<QVariant>>> m_cache;
};
