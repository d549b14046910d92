/*
 * Builds the SQL fragments that differ between the two engines, with each method branching on
 * isSqlite() and wrapping the expressions it is given without changing them. On SQLite, folding
 * and comparison rely on the VODIRI and NOCASE collations and on the vodiri_brdate, vodiri_numtext
 * and vodiri_prefix functions. On PostgreSQL, the same comparisons go through vodiri_fold(),
 * COLLATE "C" and built-in functions. Methods build on each other: like on likeSubject and
 * likePattern, which use dateText and numberText; keyEquals on keyOperand and keyValue;
 * unfoldedKeyEquals on unfoldableKey and keyEquals. The kind is the only state, and it is fixed
 * when one of the two instances is built.
 */
#include "db/Dialect.h"

// Built once on the first call; every call returns the same instance.
const Dialect &Dialect::sqlite()
{
    static const Dialect d(Kind::Sqlite);
    return d;
}

const Dialect &Dialect::postgres()
{
    static const Dialect d(Kind::Postgres);
    return d;
}

namespace {

// The PostgreSQL type a parameter is cast to; Text and any kind not listed fall through to text.
QString pgType(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Date:
        return QStringLiteral("date");
    case ColumnKind::Amount:
    case ColumnKind::Percent:
        return QStringLiteral("numeric");
    case ColumnKind::Integer:
        return QStringLiteral("bigint");
    case ColumnKind::Text:
        break;
    }
    return QStringLiteral("text");
}

// Wraps an expression in the server's folding function, used by every folded PostgreSQL form
// below.
QString fold(const QString &expr)
{
    return QStringLiteral("vodiri_fold(%1)").arg(expr);
}

} // namespace

QString Dialect::mark(int n) const
{
    // The numbered forms let the same parameter appear twice in a statement, e.g. mark(3) is "?3"
    // on SQLite and "$3" on PostgreSQL.
    return (isSqlite() ? QStringLiteral("?%1") : QStringLiteral("$%1")).arg(n);
}

QString Dialect::param(int n, ColumnKind kind) const
{
    if (isSqlite())
        return mark(n);
    // param(2, ColumnKind::Amount) on PostgreSQL gives "CAST($2 AS numeric)"; SQLite takes the
    // bare mark.
    return QStringLiteral("CAST(%1 AS %2)").arg(mark(n), pgType(kind));
}

QString Dialect::foldedOperand(const QString &column) const
{
    // On SQLite the collation is attached to the column side, and the comparison operator picks it
    // up from there, so the value side stays bare.
    return isSqlite() ? column + QStringLiteral(" COLLATE VODIRI") : fold(column);
}

QString Dialect::foldedValue(const QString &value) const
{
    return isSqlite() ? value : fold(value);
}

QString Dialect::textEquals(const QString &lhs, const QString &rhs) const
{
    if (isSqlite())
        return QStringLiteral("%1 = %2 COLLATE VODIRI").arg(lhs, rhs);
    // PostgreSQL has no such collation, so both sides are folded before they are compared.
    return QStringLiteral("%1 = %2").arg(fold(lhs), fold(rhs));
}

bool Dialect::hasUnfoldedForm() const
{
    return isSqlite();
}

QString Dialect::keyOperand(const QString &column) const
{
    // The PostgreSQL form folds the key and compares it in byte order, the same expression the
    // header says the key index holds, so lookups written with it can use that index.
    return isSqlite() ? column + QStringLiteral(" COLLATE NOCASE")
                      : fold(column) + QStringLiteral(" COLLATE \"C\"");
}

QString Dialect::keyValue(const QString &value) const
{
    return isSqlite() ? value : fold(value);
}

QString Dialect::keyEquals(const QString &lhs, const QString &rhs) const
{
    if (isSqlite())
        return QStringLiteral("%1 = %2 COLLATE NOCASE").arg(lhs, rhs);
    // On PostgreSQL this gives "vodiri_fold(lhs) COLLATE "C" = vodiri_fold(rhs)", with the value
    // folded in SQL; on SQLite the value must already be folded by the program.
    return QStringLiteral("%1 = %2").arg(keyOperand(lhs), keyValue(rhs));
}

QString Dialect::keyRange(const QString &column, const QString &low, const QString &high) const
{
    const QString key = keyOperand(column);
    // The key expression is repeated for both bounds: keyRange("K", "?1", "?2") on SQLite gives "K
    // COLLATE NOCASE >= ?1 AND K COLLATE NOCASE < ?2".
    return QStringLiteral("%1 >= %2 AND %1 < %3").arg(key, low, high);
}

QString Dialect::unfoldableKey(const QString &column) const
{
    // Anything but printable ASCII. A server's key index holds every key folded, so
    // no key needs a second look.
    if (isSqlite())
        return QStringLiteral("%1 GLOB '*[^ -~]*'").arg(column);
    // On PostgreSQL the condition matches nothing, so a second lookup form finds no rows.
    return QStringLiteral("false");
}

QString Dialect::unfoldedKeyEquals(const QString &column, const QString &folded,
                                   const QString &name, const QString &table,
                                   const QString &value) const
{
    // On PostgreSQL the single key form already compares folded, so the unfolded form is just
    // keyEquals.
    if (!isSqlite())
        return keyEquals(column, value);
    // On SQLite the column is matched, ignoring ASCII case, against the folded value plus every
    // stored name of `table` that holds characters outside printable ASCII and equals `value`
    // under VODIRI.
    return QStringLiteral("%1 COLLATE NOCASE IN (SELECT %2 UNION ALL SELECT %3 FROM %4 WHERE %5 "
                          "AND %3 = %6 COLLATE VODIRI)")
        .arg(column, folded, name, table, unfoldableKey(name), value);
}

QString Dialect::joinOperand(const QString &column) const
{
    // On PostgreSQL, lower() under the "C" collation lowers ASCII letters only, matching the
    // ASCII-only case folding of SQLite's NOCASE.
    return isSqlite() ? column + QStringLiteral(" COLLATE NOCASE")
                      : QStringLiteral("lower(%1 COLLATE \"C\")").arg(column);
}

QString Dialect::joinOther(const QString &column) const
{
    // On SQLite the collation on the left operand governs the comparison, so the other side is
    // left bare.
    return isSqlite() ? column : joinOperand(column);
}

QString Dialect::joinEquals(const QString &lhs, const QString &rhs) const
{
    if (isSqlite())
        return QStringLiteral("%1 = %2 COLLATE NOCASE").arg(lhs, rhs);
    return QStringLiteral("%1 = %2").arg(joinOperand(lhs), joinOther(rhs));
}

QString Dialect::likeSubject(const QString &column, ColumnKind kind) const
{
    // Dates and numbers are turned into the text the program shows before matching, so a pattern
    // such as "%/03/%" or "%,5" finds what the user sees.
    if (kind == ColumnKind::Date)
        return dateText(column);
    if (kind != ColumnKind::Text)
        return numberText(column, kind);
    // Text is left as it is on SQLite, where the connection's like() does the folding.
    return isSqlite() ? column : fold(column);
}

QString Dialect::likePattern(const QString &pattern, ColumnKind subjectKind) const
{
    // SQLite's like() takes no escape character unless told; PostgreSQL's LIKE
    // takes the backslash unless told otherwise.
    if (isSqlite())
        return pattern;
    // Only a text subject is folded, so only its pattern is folded too; ESCAPE '' switches
    // escaping off, so a backslash in the pattern is matched literally.
    return (subjectKind == ColumnKind::Text ? fold(pattern) : pattern) +
           QStringLiteral(" ESCAPE ''");
}

QString Dialect::like(const QString &column, ColumnKind kind, const QString &pattern) const
{
    return QStringLiteral("%1 LIKE %2").arg(likeSubject(column, kind), likePattern(pattern, kind));
}

QString Dialect::dateText(const QString &column) const
{
    if (isSqlite())
        return QStringLiteral("vodiri_brdate(%1)").arg(column);
    // PostgreSQL formats the date itself as DD/MM/YYYY.
    return QStringLiteral("to_char(%1, 'DD/MM/YYYY')").arg(column);
}

QString Dialect::numberText(const QString &column, ColumnKind kind) const
{
    if (isSqlite())
        return QStringLiteral("vodiri_numtext(%1)").arg(column);
    if (kind == ColumnKind::Integer)
        return QStringLiteral("%1::text").arg(column);
    // trim_scale drops trailing zeros and the point becomes a comma: 12.50 becomes "12,5".
    // Integers need only the cast.
    return QStringLiteral("replace(trim_scale(%1)::text, '.', ',')").arg(column);
}

QString Dialect::prefix(const QString &column, const QString &start) const
{
    if (isSqlite())
        return QStringLiteral("vodiri_prefix(%1, %2)").arg(column, start);
    // Both the column and the start are folded before starts_with compares them.
    return QStringLiteral("starts_with(%1, %2)").arg(fold(column), fold(start));
}

QString Dialect::orderText(const QString &column) const
{
    // PostgreSQL sorts the folded text in byte order under the "C" collation.
    return isSqlite() ? column + QStringLiteral(" COLLATE VODIRI")
                      : fold(column) + QStringLiteral(" COLLATE \"C\"");
}

QString Dialect::selectAll(const QStringList &refs, const QVector<const TableInfo *> &tables) const
{
    // SQLite's * already leaves out the rowid.
    if (isSqlite())
        return QStringLiteral("*");
    QStringList columns;
    for (int i = 0; i < tables.size(); ++i)
        for (const ColumnInfo &c : tables[i]->columns)
            columns << (tables.size() > 1 ? refs.value(i) + QLatin1Char('.') + c.name : c.name);
    return columns.join(QStringLiteral(", "));
}

QString Dialect::rowIdOrder(const QStringList &ids) const
{
    // On SQLite the unary "+" keeps the planner from walking the rowids of a join
    // in order: it keeps its join order and sorts only the rows found.
    if (isSqlite() && ids.size() > 1)
        return QStringLiteral(" ORDER BY +") + ids.join(QStringLiteral(", +"));
    // ids {"A.rowid", "B.rowid"} on SQLite give " ORDER BY +A.rowid, +B.rowid"; a single id, or
    // any list on PostgreSQL, is joined plainly.
    return QStringLiteral(" ORDER BY ") + ids.join(QStringLiteral(", "));
}

// "12.3456" becomes ROUND(123456.0), cast to the 64-bit integer type of each engine.
QString Dialect::unitsOf(const QString &expr) const
{
    // SQLite's INTEGER is 64-bit; PostgreSQL's is not, and the totals pass its
    // limit at R$ 214.748,37.
    return QStringLiteral("CAST(ROUND(%1 * 10000) AS %2)")
        .arg(expr, isSqlite() ? QStringLiteral("INTEGER") : QStringLiteral("BIGINT"));
}

QString Dialect::notIndexed() const
{
    return isSqlite() ? QStringLiteral(" NOT INDEXED") : QString();
}

QString Dialect::forUpdate() const
{
    return isSqlite() ? QString() : QStringLiteral(" FOR UPDATE");
}

QString Dialect::versionQuery() const
{
    // On PostgreSQL the version is kept in a table; COALESCE gives 0 when the table has no row.
    return isSqlite() ? QStringLiteral("PRAGMA user_version")
                      : QStringLiteral("SELECT COALESCE(MAX(VERSAO), 0) FROM VODIRI_VERSAO");
}

QStringList Dialect::setVersion(int version) const
{
    if (isSqlite())
        return {QStringLiteral("PRAGMA user_version = %1").arg(version)};
    // Run in this order, these statements leave the table with exactly one row, holding the new
    // version.
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS VODIRI_VERSAO (VERSAO INTEGER NOT NULL)"),
            QStringLiteral("DELETE FROM VODIRI_VERSAO"),
            QStringLiteral("INSERT INTO VODIRI_VERSAO (VERSAO) VALUES (%1)").arg(version)};
}

QString Dialect::countObjects(const QString &type, int names) const
{
    QStringList marks;
    for (int i = 1; i <= names; ++i)
        marks << mark(i);
    const QString ofType =
        type.isEmpty() ? QString() : QStringLiteral("type = '%1' AND ").arg(type);
    if (isSqlite())
        return QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE %1name IN (%2)")
            .arg(ofType, marks.join(QStringLiteral(", ")));
    // Unquoted names are kept in lower case by the server.
    return QStringLiteral(
               "SELECT count(*) FROM (SELECT 'table' AS type, upper(c.relname) AS name FROM "
               "pg_catalog.pg_class c WHERE c.relkind = 'r' AND c.relnamespace = "
               "current_schema()::regnamespace UNION ALL SELECT 'trigger', upper(t.tgname) FROM "
               "pg_catalog.pg_trigger t JOIN pg_catalog.pg_class c ON c.oid = t.tgrelid WHERE NOT "
               "t.tgisinternal AND c.relnamespace = current_schema()::regnamespace) AS o WHERE "
               "%1name IN (%2)")
        .arg(ofType, marks.join(QStringLiteral(", ")));
}

QString Dialect::tableExists(const QString &name) const
{
    if (isSqlite())
        return QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = %1")
            .arg(name);
    // PostgreSQL keeps unquoted names in lower case, so the name is raised to upper case to match
    // the upper-case name given.
    return QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = "
                          "current_schema() AND upper(table_name) = %1")
        .arg(name);
}

QStringList Dialect::analyze() const
{
    // A sample of each index is enough for SQLite's planner and takes a fraction of
    // a second on ten years of data.
    if (isSqlite())
        return {QStringLiteral("PRAGMA analysis_limit = 400"), QStringLiteral("ANALYZE")};
    // PostgreSQL gets a plain ANALYZE, with no sampling limit set.
    return {QStringLiteral("ANALYZE")};
}
