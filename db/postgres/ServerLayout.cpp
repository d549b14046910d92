/*
 * Decides whether a server database holds the program's tables in a layout this program can use,
 * by reading information_schema for the current schema. presentTables upper-cases the server's
 * table names and keeps those of programTables, in the program's order; check and requireEmpty
 * both start from that list. check refuses a database with none of the tables, then compares each
 * Schema table's columns in ordinal order, then compares the stored version with Schema::version.
 * requireEmpty refuses any database that already has one of the tables.
 */
#include "db/postgres/ServerLayout.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/SettlementHistory.h"

namespace ServerLayout {

namespace {

// The tables of the books, those the pages read and those the program keeps beside
// them (the settlement record, the bank's lines, the daily totals).
QStringList programTables()
{
    // The three side tables count as present tables too, so a database holding only one of them is
    // neither empty for requireEmpty nor without tables for check.
    QStringList out;
    for (const TableInfo &t : Schema::tables())
        out << t.name;
    out << QLatin1String(SettlementHistory::tableName) << QLatin1String(Schema::bankLinesTable)
        << QLatin1String(Schema::dailyTotalsTable);
    return out;
}

// The columns of `table` in their order, the row identity aside.
QStringList columnsOf(Database &db, const QString &table)
{
    QStringList out;
    // The argument is compared with upper(table_name), so it must be passed in upper case to
    // match.
    const auto rows =
        db.select(QStringLiteral("SELECT upper(column_name) FROM information_schema.columns WHERE "
                                 "table_schema = current_schema() AND upper(table_name) = $1 AND "
                                 "lower(column_name) <> 'rowid' ORDER BY ordinal_position"),
                  {table});
    for (const auto &row : rows)
        out << row.value(0).toString();
    return out;
}

QString refusal(Database &db, const QString &why)
{
    return QStringLiteral("O %1 não é um banco de dados do VODIri: %2.").arg(db.path(), why);
}

} // namespace

QStringList presentTables(Database &db)
{
    QStringList present;
    const auto rows =
        db.select(QStringLiteral("SELECT upper(table_name) FROM information_schema.tables WHERE "
                                 "table_schema = current_schema()"));
    QStringList names;
    for (const auto &row : rows)
        names << row.value(0).toString();
    // contains() is case-sensitive, so a match needs programTables' names in upper case; walking
    // programTables drops the server's other tables.
    for (const QString &t : programTables())
        if (names.contains(t))
            present << t;
    return present;
}

void check(Database &db)
{
    const QStringList present = presentTables(db);
    // An empty list gets its own message pointing to the creation and copy commands rather than a
    // first missing table.
    if (present.isEmpty())
        throw DbError(QStringLiteral("O %1 não tem as tabelas do VODIri. Para criá-las, use "
                                     "\"VODIri2 --criar-banco CONEXAO\"; para levar a ele o "
                                     "arquivo %2 de uma pasta, \"VODIri2 --copiar-para "
                                     "CONEXAO\" nessa pasta.")
                          .arg(db.path(), Database::fileName()));
    for (const TableInfo &t : Schema::tables()) {
        if (!present.contains(t.name))
            throw DbError(refusal(db, QStringLiteral("a tabela %1 não existe").arg(t.name)));
        QStringList expected;
        for (const ColumnInfo &c : t.columns)
            expected << c.name;
        // The comparison is exact and ordered: a missing, extra or reordered column refuses.
        // Example: expected A,B against A,B,C is refused.
        if (columnsOf(db, t.name) != expected)
            throw DbError(refusal(
                db, QStringLiteral("a tabela %1 não tem as colunas esperadas").arg(t.name)));
    }
    const Dialect &d = db.dialect();
    // Without the version table the version reads as 0; only a version above Schema::version is
    // refused, so older and equal ones pass.
    const bool versioned =
        !db.select(d.tableExists(d.param(1, ColumnKind::Text)), {QStringLiteral("VODIRI_VERSAO")})
             .isEmpty();
    // An empty result yields an empty row whose value reads as 0.
    const int version = versioned ? db.select(d.versionQuery()).value(0).value(0).toInt() : 0;
    if (version > Schema::version)
        throw DbError(refusal(db, QStringLiteral("o banco foi gravado por uma versão mais nova do "
                                                 "VODIri")));
}

void requireEmpty(Database &db)
{
    const QStringList present = presentTables(db);
    if (!present.isEmpty())
        throw DbError(QStringLiteral("O %1 já tem tabelas do VODIri (%2). As tabelas só são "
                                     "criadas, e um arquivo só é copiado, num banco vazio; nada "
                                     "foi alterado.")
                          .arg(db.path(), present.join(QStringLiteral(", "))));
}

} // namespace ServerLayout
