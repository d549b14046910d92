#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

enum class ColumnKind { Text, Date, Amount, Percent, Integer };

struct ColumnInfo
{
    QString name;
    ColumnKind kind = ColumnKind::Text;
    QString caption; // what the user sees, for messages naming the field
};

struct TableInfo
{
    QString name;
    QVector<ColumnInfo> columns;

    int indexOf(const QString &column) const; // case-insensitive, -1 if absent
};

// The six tables of the file, their columns in their binding order.
namespace Schema {

constexpr int version = 1; // PRAGMA user_version of files this program writes

const QVector<TableInfo> &tables();
const TableInfo *table(const QString &name); // case-insensitive
// Statements that create an empty database: STRICT tables (the engine refuses a
// value of the wrong type) and plain indexes. Nothing in them needs this
// program's own functions, so any SQLite tool reads and writes the file.
QStringList createStatements();

// Value sets offered by the pages, in their order.
QStringList companyTypes();
QStringList states();
QStringList titleTypes();
QStringList receivableSituations();
QStringList payableSituations();
QStringList expenseClasses();
QStringList movementTypes();
QStringList creditDebit();
QStringList yesNo();

} // namespace Schema
