#pragma once

#include "db/Dataset.h"

#include <functional>

// A whole table in its stored order, for the entry pages: insert, edit, post,
// cancel, delete and refresh. A record is written back by its rowid, and only if
// nobody changed or removed the row since this program read it.
class TableDataset : public Dataset
{
    Q_OBJECT
public:
    TableDataset(Database &db, const QString &tableName, QObject *parent = nullptr);

    const TableInfo &table() const { return *m_table; }
    bool canModify() const override { return isActive(); }

    void open();
    void close();
    // Re-reads the table, staying on the same record when it still exists.
    void refresh() override;

    // The stored row of the current record (-1 without one or while inserting).
    qint64 currentRowId() const;
    // The row being written while a post runs its attached write (-1 otherwise):
    // what the write records as the row it belongs with.
    qint64 postingRowId() const { return m_postingRowId; }

protected:
    bool locateRow(const QVector<int> &columns, const QStringList &values, LocateOptions options,
                   int &row) override;
    void postRecord() override;
    void deleteRecord() override;

private:
    bool findRow(const QVector<int> &columns, const QStringList &values, LocateOptions options,
                 bool prefix, int &row);
    // `lock`: for a check that a write follows.
    QVector<QVariant> readStoredRow(qint64 id, bool lock = false) const;
    // Runs `write` in a transaction of its own, or as a step of the caller's. A write
    // of its own that the server undid for crossing another user's (a deadlock) is run
    // once more.
    void writeReplayable(const std::function<void()> &write);
    void checkUnchanged(qint64 id) const;
    int positionOf(qint64 id) const;

    const TableInfo *m_table;
    qint64 m_postingRowId = -1;
};
