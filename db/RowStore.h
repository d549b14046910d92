#pragma once

#include "db/Schema.h"

#include <QHash>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class Database;
class SqlStatement;

// The rows of a dataset's snapshot. A result of SELECT * over tables is kept as
// the rowids of each table's row, and the contents are read from the file a block
// at a time as they are shown or walked, so a million rows cost a few megabytes.
// Other results (a column list, an expression) are kept as values.
// A walk from the first row to the last can instead read straight from the running
// statement (a cursor): only the row under it is readable, columns are read as they
// are asked for, and nothing is kept. Any other access turns the cursor into a
// snapshot first, through the function given with it.
//
// The rowids of a whole table are read once for every store that asks for them
// while nothing is written to the file (tableRowIds): the table's dataset and a
// query listing the whole table, opened together, hold one snapshot. A store that
// changes its rowids (an insert, a delete) copies a snapshot another still holds.
class RowStore
{
public:
    explicit RowStore(const Database &db);
    ~RowStore() { releaseCursor(); }
    RowStore(const RowStore &) = delete;
    RowStore &operator=(const RowStore &) = delete;

    // Rows by identity: the columns are each table's columns in turn.
    void setRowIds(const QVector<const TableInfo *> &tables, std::vector<qint64> rowIds);
    // The same for one table, with rowids from tableRowIds that other stores may hold.
    void setRowIds(const TableInfo *table, std::shared_ptr<const std::vector<qint64>> rowIds);
    // Every rowid of `table`, in order. While nothing is written to the file, through
    // this connection or another, every caller gets the one snapshot read first.
    static std::shared_ptr<const std::vector<qint64>> tableRowIds(Database &db,
                                                                  const TableInfo &table);
    // Rows by value.
    void setValues(QVector<QVector<QVariant>> rows);
    void clear();
    // Rows read forward from `statement`, already bound and not yet stepped.
    // `snapshot` installs the same rows as a snapshot (setRowIds or setValues).
    // `tables` as for setRowIds when the rows are whole rows of tables, else empty.
    void setCursor(std::shared_ptr<SqlStatement> statement,
                   const QVector<const TableInfo *> &tables, std::function<void()> snapshot);
    bool isCursor() const { return m_cursor != nullptr; }
    // Whether `row` exists, making it the cursor's row when it is the next one (or
    // the first again: the statement restarts). Other rows need the snapshot.
    bool advanceTo(int row);
    // The cursor's statement when `row` is the row under it, else nullptr.
    const SqlStatement *cursorAt(int row) const;
    // Turns a cursor into a snapshot of the same rows.
    void takeSnapshot() const;

    int count() const; // a cursor is turned into a snapshot to count
    bool isEmpty() const;
    bool byRowId() const { return !m_tables.isEmpty() && !m_cursor; }
    // Table that holds a column (by rowid only), or nullptr.
    const TableInfo *tableOf(int column) const; // also for a cursor
    qint64 rowId(int row, int table = 0) const;
    // The rowids of a one-table store, in order.
    const std::vector<qint64> &rowIds() const { return *m_rowIds; }
    // The same, to be changed in place by the owner, who keeps them sorted; a
    // snapshot that other stores may hold is copied first.
    std::vector<qint64> &ownRowIds();

    QVector<QVariant> row(int row, int columnCount) const;
    QVariant cell(int row, int column) const;
    // Replaces what is known of a table's row (after this program wrote it).
    void remember(int table, qint64 rowId, const QVector<QVariant> &values);

private:
    void setTables(const QVector<const TableInfo *> &tables);
    void fetchBlock(int table, int row) const;
    void releaseCursor() const;
    const QVector<QVariant> &cached(int table, int row) const;

    const Database &m_db;
    QVector<const TableInfo *> m_tables;
    QVector<int> m_columnTable;  // table of each column
    QVector<int> m_columnOffset; // column's position within its table
    // Row-major, one per table; never null. `m_ownIds` is the same vector when this
    // store alone may change it, else null.
    std::shared_ptr<const std::vector<qint64>> m_rowIds;
    std::vector<qint64> *m_ownIds = nullptr;
    QVector<QVector<QVariant>> m_values;
    mutable QVector<QHash<qint64, QVector<QVariant>>> m_cache;
    // The row read last, so that its cells are found without a lookup each.
    // Where a walk in row order of each table is expected next, and the rows its
    // last block asked for.
    struct Walk {
        int next = -1;
        int size = 16;
    };
    mutable QHash<int, Walk> m_walks;
    mutable const QVector<QVariant> *m_last = nullptr;
    mutable int m_lastTable = -1;
    mutable qint64 m_lastId = -1;
    mutable std::shared_ptr<SqlStatement> m_cursor;
    mutable std::function<void()> m_snapshot;
    int m_cursorRow = -1; // row under the cursor; -1 before the first step
    bool m_cursorDone = false;
};
