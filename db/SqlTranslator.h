#pragma once

#include "db/Schema.h"

class Dialect;

#include <QString>
#include <QStringList>
#include <QVector>

// A statement as the pages write it, made ready for the engine that the dialect
// names (what follows is the file's engine, SQLite; Dialect tells how a server
// engine does the same):
// - named parameters (":pNUMTIT", ":Param1", case-blind) become numbered ones, and
//   each learns the kind of the column it meets, so that a DD/MM/AAAA text compared
//   with or stored in a date column is bound as a date, "12,5" as a number;
// - text compared with "=" or sorted ignores case and accents (collation VODIRI),
//   LIKE does so through the connection's own like();
// - a key column (Schema::isKeyColumn) compared with "=" to a value is matched
//   through its NOCASE index against the folded value; where the file holds key
//   values that case folding alone cannot compare, the second form of the statement
//   looks those up through their partial index as well;
// - a date column matched with LIKE is matched through its DD/MM/AAAA text;
// - text in double quotes that names no column is a string literal.
// Everything this needs is registered on the connection, never stored in the file.
struct TranslatedSql {
    enum class Verb { Select, Insert, Update, Delete, Other };

    QString sql;
    Verb verb = Verb::Other;
    QStringList paramNames;         // distinct names, in order of first appearance
    QVector<ColumnKind> paramKinds; // same order; Text when nothing tells otherwise
    QStringList tables;             // tables named by the statement, in order
    // SELECT * over plain tables: the same statement selecting each table's rowid,
    // so a result can be kept as row identities and read on demand.
    QString rowIdSql;
    // The statement to read forward in the same order as rowIdSql lists the rows.
    QString cursorSql;
    QVector<ColumnInfo> resultColumns; // for SELECT: the columns of the result
    QVector<QString> resultTables;     // for SELECT: table of each result column, or empty

    // Parameters numbered after paramNames: each takes the folded text of the
    // parameter (index into paramNames) given here.
    QVector<int> foldedParams;
    // The key columns ("TABLE.COLUMN") compared by equality. When one of them holds a
    // value that only full folding matches (Schema::unfoldableCondition), the
    // statement runs as `unfoldedSql` / `unfoldedRowIdSql` instead; empty otherwise,
    // and always on an engine that folds keys in SQL (Dialect::hasUnfoldedForm).
    QStringList keyColumns;
    QString unfoldedSql;
    QString unfoldedRowIdSql;
    QString unfoldedCursorSql;
};

namespace SqlTranslator {
TranslatedSql translate(const QString &sql, const Dialect &dialect);
}
