#pragma once

#include "db/Schema.h"

#include <QString>
#include <QStringList>

// The SQL that the program's C++ writes, in the form one engine understands. Every
// fragment that differs between engines comes from here: the file's engine (SQLite,
// with the program's functions and collation registered on the connection) and a
// server engine (PostgreSQL, with the same comparisons written as SQL functions).
//
// Each method returns a piece of SQL built around the expressions it is given, which
// it writes out unchanged. "Folded" means compared ignoring case and accents, as
// TextFold compares: through the collation VODIRI and the connection's like() on
// SQLite, through vodiri_fold() on PostgreSQL.
// The advisory lock that every write to a server's books takes for its transaction:
// one writer at a time, as on the file.
inline constexpr qint64 serverWriterLock = 0x564F44497269; // "VODIri"

class Dialect
{
public:
    enum class Kind { Sqlite, Postgres };

    static const Dialect &sqlite();
    static const Dialect &postgres();

    Kind kind() const { return m_kind; }
    bool isSqlite() const { return m_kind == Kind::Sqlite; }

    // Parameters. `n` counts from 1 and may repeat within a statement.
    // The n-th parameter where the engine infers its type from what it meets.
    QString mark(int n) const;
    // The n-th parameter as a value of the column kind given: on PostgreSQL a
    // parameter whose type the context does not tell is refused, so it is cast.
    QString param(int n, ColumnKind kind) const;

    // Text compared folded. The operand forms keep a statement's own spacing: the
    // column side becomes foldedOperand(col), the value side foldedValue(value),
    // whatever the operator.
    QString foldedOperand(const QString &column) const;
    QString foldedValue(const QString &value) const;
    QString textEquals(const QString &lhs, const QString &rhs) const;

    // Key columns (Schema::isKeyColumn) compared by equality through their index.
    // On SQLite the index folds ASCII case only: the value is folded by the program
    // before it is bound (keyValue leaves it as it is), and the keys holding anything
    // else are looked up in a second, "unfolded" form through their partial index
    // (unfoldableKey). On PostgreSQL the index holds the folded key, so one form
    // serves every key and the value is folded in SQL.
    bool hasUnfoldedForm() const;
    QString keyOperand(const QString &column) const;
    QString keyValue(const QString &value) const;
    QString keyEquals(const QString &lhs, const QString &rhs) const;
    // The keys of a key range (a prefix looked up through the key's index); `low`
    // and `high` are folded bounds.
    QString keyRange(const QString &column, const QString &low, const QString &high) const;
    // True for a stored key that case folding alone cannot compare (SQLite only).
    QString unfoldableKey(const QString &column) const;
    // The unfolded form of "column = value" over a key of `table`: the keys equal to
    // `folded` by case, plus the keys of the partial index equal to `value` folded.
    QString unfoldedKeyEquals(const QString &column, const QString &folded, const QString &name,
                              const QString &table, const QString &value) const;

    // Column against column, as in a join of titles to parties: ASCII case aside,
    // which the key indexes serve.
    QString joinOperand(const QString &column) const;
    QString joinOther(const QString &column) const;
    QString joinEquals(const QString &lhs, const QString &rhs) const;

    // LIKE. The subject is the text matched: a text column folded, a date as its
    // DD/MM/AAAA text, a number as the program writes it (decimal comma). The
    // pattern has no escape character, on every engine.
    QString likeSubject(const QString &column, ColumnKind kind) const;
    QString likePattern(const QString &pattern, ColumnKind subjectKind) const;
    QString like(const QString &column, ColumnKind kind, const QString &pattern) const;
    QString dateText(const QString &column) const;
    QString numberText(const QString &column, ColumnKind kind) const;
    // Folded "starts with".
    QString prefix(const QString &column, const QString &start) const;

    // A text column in an ORDER BY or GROUP BY, folded and in code-point order.
    QString orderText(const QString &column) const;

    // SELECT * over the given tables (each as named in the statement: the table or
    // its alias), without the row identity a server table carries as a column.
    QString selectAll(const QStringList &refs, const QVector<const TableInfo *> &tables) const;
    // The order of the rows of a SELECT * kept by row identity, given those
    // identities ("CRE200.rowid", ...), with its leading " ORDER BY ".
    QString rowIdOrder(const QStringList &ids) const;

    // An amount as whole ten-thousandths, rounded half away from zero as Money
    // rounds; a value that is not a number counts as 0, a missing one stays NULL.
    QString unitsOf(const QString &expr) const;
    // Keeps the engine off a table's indexes where a plain scan is quicker (with a
    // leading blank; empty where the planner is left to decide).
    QString notIndexed() const;
    // Locks the rows read until the transaction ends (with a leading blank; empty
    // where one writer at a time is the engine's own rule).
    QString forUpdate() const;

    // The layout version of the database.
    QString versionQuery() const;
    QStringList setVersion(int version) const;
    // Counts how many of the objects named are in the database; `type` is "table",
    // "trigger" or empty for either. The names are bound from 1 on, upper-case.
    QString countObjects(const QString &type, int names) const;
    // One row when the table named by `name` (a parameter or a literal, upper-case)
    // exists.
    QString tableExists(const QString &name) const;
    // Refreshes what the planner knows of the tables' sizes and indexes.
    QStringList analyze() const;

private:
    explicit Dialect(Kind kind) : m_kind(kind) {}
    Kind m_kind;
};
