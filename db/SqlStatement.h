#pragma once

#include "db/Engine.h"
#include "db/Schema.h"

#include <QString>
#include <QVariant>

#include <memory>

class Database;

// A prepared statement of the connection's engine, reset when it goes out of scope
// so that no read lock outlives its use. Every failure becomes a DbError carrying
// the user's message.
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
    // Releases the engine's statement; later steps fail with an error.
    void finalize();
    int columnCount() const;
    QString columnName(int column) const;
    // How many parameters the statement names.
    int parameterCount() const;
    QVariant value(int column) const;
    qint64 int64(int column) const;
    // A column as the text a grid shows (dates DD/MM/AAAA, numbers with comma), read
    // straight from the engine.
    QString text(int column, ColumnKind kind) const;
    bool isNull(int column) const;
    // A number as shown (Values::formatNumber), quicker for whole cents.
    static QString numberText(double value);
    // Rows changed by the connection's last statement that wrote.
    int changes() const;

private:
    const Database &m_db;
    std::unique_ptr<EngineStatement> m_stmt;
};
