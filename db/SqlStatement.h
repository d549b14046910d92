#pragma once

#include <QString>
#include <QVariant>

class Database;
struct sqlite3_stmt;

// A prepared statement on the connection's handle, reset when it goes out of scope
// so that no read lock outlives its use.
class SqlStatement
{
public:
    SqlStatement(const Database &db, const QString &sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    void bind(int index, const QVariant &value); // 1-based
    void bindAll(const QVector<QVariant> &values);
    // Next row; false at the end. Throws DbError on failure.
    bool step();
    void reset();
    int columnCount() const;
    QVariant value(int column) const;
    qint64 int64(int column) const;
    int changes() const;

    sqlite3_stmt *raw() const { return m_stmt; }

private:
    const Database &m_db;
    sqlite3_stmt *m_stmt = nullptr;
};
