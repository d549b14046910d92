#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class Database;
class Dialect;

enum class ColumnKind { Text, Date, Amount, Percent, Integer };

struct ColumnInfo {
    QString name;
    ColumnKind kind = ColumnKind::Text;
    QString caption; // what the user sees, for messages naming the field
    // An amount that cannot be below zero (the value of a title): a negative one is
    // refused when it is stored.
    bool nonNegative = false;
};

struct TableInfo {
    QString name;
    QVector<ColumnInfo> columns;

    int indexOf(const QString &column) const; // case-insensitive, -1 if absent
    // "A, B, C": the columns named, in their order, where `*` would also bring what
    // an engine keeps beside them (a server's row identity).
    QString columnList() const;
};

// The six tables of the file, their columns in their binding order.
namespace Schema {

// The layout version (Dialect::versionQuery) this program writes. Version 2 added the indexes of
// the reports, the treasury and the key lookups; version 3 the daily totals below;
// version 4 the triggers that keep the keys unique (SchemaKeys); version 5 widened
// the date indexes and the movements' account index with the kind and the amount,
// and added the record of the settlements (SettlementHistory) and the lines of
// imported bank statements. An older file gains them on open.
constexpr int version = 5;

// Daily totals that the engine keeps by itself: for each day, the movements per
// credit/debit text (TES310 by DATMOV) and the titles per situation (CRE200 and
// CAP100 by DATVEN), in whole ten-thousandths, rounded row by row as Money rounds.
// Triggers on the three tables keep them on every insert, update and delete, so a
// balance over ten years reads a few thousand rows instead of a million. A row
// without a date is not counted. Another program can still leave them wrong while
// it writes: by writing with a trigger dropped, or by replacing a row on a
// connection without recursive triggers, which removes the old row without its
// delete trigger. The next open finds that another program wrote the file and
// checks every day against the rows (TotalsSeal); a dropped trigger is created
// again and the totals computed afresh.
inline constexpr char dailyTotalsTable[] = "RESUMO_DIA";
// One source of the daily totals: the table, its date, the text that tells the rows
// apart (credit or debit, the situation) and the amount.
struct TotalsSource {
    const char *table;
    const char *day;
    const char *kind;
    const char *amount;
};
inline constexpr TotalsSource totalsSources[] = {
    {"TES310", "DATMOV", "CREDEB", "VLRMOV"},
    {"CRE200", "DATVEN", "SITTIT", "VLRTIT"},
    {"CAP100", "DATVEN", "SITTIT", "VLRTIT"},
};
// The statements that create the table and its triggers ("IF NOT EXISTS"); each
// amount counts as Dialect::unitsOf gives it.
QStringList dailyTotalsStatements(const Dialect &dialect);
// Whether the file has the table and every one of its triggers: totals that no
// trigger keeps any more are not to be read.
bool hasDailyTotals(Database &db);
// The statements that compute the table afresh from the rows.
QStringList dailyTotalsRefill(const Dialect &dialect);

// The lines of bank statements already imported, one row per bank account and line
// id (the bank's FITID, or a hash of the line where the bank gives none), so that no
// line is imported twice; the row of an account with an empty FITID names the
// account of TES300 that the bank's account was given the first time. The six
// tables keep their layout.
inline constexpr char bankLinesTable[] = "EXTRATO_BANCO";
QStringList bankLinesStatements(const Dialect &dialect);

const QVector<TableInfo> &tables();
const TableInfo *table(const QString &name); // case-insensitive
// Statements that create an empty database: STRICT tables (the engine refuses a
// value of the wrong type) and plain indexes. Nothing in them needs this
// program's own functions, so any SQLite tool reads and writes the file.
QStringList createStatements(const Dialect &dialect);
QStringList createStatements(); // the file's, SQLite
// The indexes of the current layout, each "CREATE INDEX IF NOT EXISTS", so that a
// file of an earlier layout can be given the missing ones.
QStringList indexStatements(const Dialect &dialect);
QStringList indexStatements(); // the file's, SQLite

// Brings an open file of an earlier layout up to this one (indexes, daily totals, the
// key triggers and the record of the settlements). Returns true when this open gave the file its
// key triggers (an older file, or one whose triggers a tool dropped): the keys it repeats from
// before are then to be named to the user, once.
bool upgrade(Database &db);

// Key columns: codes that the program looks up by equality and by prefix. Each has a
// NOCASE index, and a small partial index over the values holding anything but
// printable ASCII, so that a lookup ignoring accents stays an index search.

bool isKeyColumn(const QString &table, const QString &column);
// The partial index's condition over a key column's values: true for a value that
// case folding alone cannot compare (the file's; Dialect::unfoldableKey).
QString unfoldableCondition(const QString &column);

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
