/*
 * Keeps one row per settled title in a table of its own, built for SQLite or for a server dialect,
 * and reads back a title's settled columns and a movement's values. recordColumns fixes a single
 * column order: insert writes values in it and entriesOfMovement reads them back by position, so
 * the three must change together. recordSettlement needs the before states from openTitles, read
 * in the same transaction before the settlement statement ran, because the statement overwrites
 * those values. Times are stored as text in one format, and an empty text is written as NULL.
 */
#include "db/SettlementHistory.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Money.h"
#include "db/Schema.h"
#include "db/SqlStatement.h"
#include "db/TextFold.h"

#include <algorithm>

namespace SettlementHistory {

namespace {

// The record's own names for the settled columns, the same for both title tables.
const QStringList stateNames = {"SITTIT", "DATBAI", "VLRBAI", "NUMCON",
                                "DOCLAN", "VLRJUR", "VLRMUL", "VLRABT"};

// The one text form of BAIXADO_EM and ESTORNADO_EM, both written by timeText and parsed by
// entriesOfMovement; a stored text in any other form reads back as an invalid QDateTime.
const QString timeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Read from the schema of TES310 at each call, so the MOV_ columns, the values insert writes and
// the offsets entriesOfMovement reads all follow that table's layout, and movement() selects in
// the same order.
QStringList movementColumns()
{
    QStringList out;
    for (const ColumnInfo &c : Schema::table(QStringLiteral("TES310"))->columns)
        out << c.name;
    return out;
}

// Chosen by prefix alone: VLRJUR becomes REAL in SQLite and NUMERIC(15,4) on a server, DATBAI
// stays TEXT in SQLite but becomes DATE on a server, and any other name is TEXT.
QString typeOf(const Dialect &d, const QString &name)
{
    if (name.startsWith(QLatin1String("VLR")))
        return d.isSqlite() ? QStringLiteral("REAL") : QStringLiteral("NUMERIC(15,4)");
    if (!d.isSqlite() && name.startsWith(QLatin1String("DAT")))
        return QStringLiteral("DATE");
    return QStringLiteral("TEXT");
}

// Every column of the record, in its order, with its type.
QStringList recordColumns(const Dialect &d = Dialect::sqlite())
{
    const QString whole = d.isSqlite() ? QStringLiteral("INTEGER") : QStringLiteral("BIGINT");
    // The order is TABELA, TITULO, NUMTIT, eight _ANTES columns, eight _DEPOIS columns, MOVIMENTO,
    // one MOV_ column per TES310 column, then ORIGEM, BAIXADO_EM and ESTORNADO_EM; with M movement
    // columns that makes 23 + M columns after ID.
    QStringList out = {"TABELA TEXT NOT NULL", QStringLiteral("TITULO %1 NOT NULL").arg(whole),
                       "NUMTIT TEXT"};
    // Values match by position, so VLRBAI_ANTES and VLRBAI_DEPOIS hold the title's VLRREC or
    // VLRPAG, whichever settledColumns names third.
    for (const char *when : {"_ANTES", "_DEPOIS"})
        for (const QString &name : stateNames)
            out << name + QLatin1String(when) + QLatin1Char(' ') + typeOf(d, name);
    out << QStringLiteral("MOVIMENTO %1 NOT NULL").arg(whole);
    for (const QString &name : movementColumns())
        out << QStringLiteral("MOV_") + name + QLatin1Char(' ') + typeOf(d, name);
    out << QStringLiteral("ORIGEM TEXT NOT NULL") << QStringLiteral("BAIXADO_EM TEXT")
        << QStringLiteral("ESTORNADO_EM TEXT");
    return out;
}

// An invalid time gives an empty text, which orNull then stores as NULL.
QString timeText(const QDateTime &at)
{
    return at.isValid() ? at.toString(timeFormat) : QString();
}

QVariant orNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Selects rowid first and NUMTIT second; stateOf relies on this and takes everything from the
// third column on as the settled values.
QString selectState(const QString &table)
{
    return QStringLiteral("SELECT rowid, NUMTIT, %1 FROM %2")
        .arg(settledColumns(table).join(QStringLiteral(", ")), table);
}

TitleState stateOf(const QVector<QVariant> &row)
{
    return {row.value(0).toLongLong(), row.value(1).toString(), row.mid(2)};
}

} // namespace

QStringList createStatements()
{
    return createStatements(Dialect::sqlite());
}

QStringList createStatements(const Dialect &d)
{
    // In SQLite, ID INTEGER PRIMARY KEY is the rowid itself and STRICT enforces the declared
    // types; on a server the identity is always generated, so a row written with its own ID needs
    // OVERRIDING SYSTEM VALUE, as ServerCopy adds.
    const QString table =
        d.isSqlite()
            ? QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (ID INTEGER PRIMARY KEY, %2) STRICT")
            : QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (ID BIGINT GENERATED ALWAYS AS "
                             "IDENTITY PRIMARY KEY, %2)");
    // The MOVIMENTO index serves entriesOfMovement, and the (TABELA, TITULO) index serves
    // titleHasStandingEntry.
    return {table.arg(QLatin1String(tableName), recordColumns(d).join(QStringLiteral(", "))),
            QStringLiteral("CREATE INDEX IF NOT EXISTS %1_POR_MOVIMENTO ON %1 (MOVIMENTO)")
                .arg(QLatin1String(tableName)),
            QStringLiteral("CREATE INDEX IF NOT EXISTS %1_POR_TITULO ON %1 (TABELA, TITULO)")
                .arg(QLatin1String(tableName))};
}

bool exists(Database &db)
{
    const Dialect &d = db.dialect();
    return !db.select(d.tableExists(d.param(1, ColumnKind::Text)), {QLatin1String(tableName)})
                .isEmpty();
}

QStringList settledColumns(const QString &table)
{
    // Only CAP100 gets VLRPAG; any other table name gets VLRREC.
    return {"SITTIT", "DATBAI", table == QLatin1String("CAP100") ? "VLRPAG" : "VLRREC",
            "NUMCON", "DOCLAN", "VLRJUR",
            "VLRMUL", "VLRABT"};
}

QVector<TitleState> openTitles(Database &db, const QString &table, const QString &number)
{
    // The NOCASE index finds what case folding alone compares; a key holding
    // accents comes from its partial index and is compared as the program compares.
    const Dialect &d = db.dialect();
    const QString select = selectState(table);
    const QString numtit = QStringLiteral("NUMTIT");
    QVector<TitleState> out;
    // On a server a single comparison, with the number as given, finds every match.
    if (!d.hasUnfoldedForm()) {
        // The server's key index holds the numbers folded.
        for (const auto &row :
             db.select(QStringLiteral("%1 WHERE %2 AND SITTIT = 'Aberto'")
                           .arg(select, d.keyEquals(numtit, d.param(1, ColumnKind::Text))),
                       {number}))
            out << stateOf(row);
        // Sorted by rowid so both branches return the titles in the order they were entered.
        std::sort(out.begin(), out.end(),
                  [](const TitleState &a, const TitleState &b) { return a.rowId < b.rowId; });
        return out;
    }
    // UNION drops the row a title would give twice if both halves matched it, since each row
    // carries its rowid.
    const QString sql =
        QStringLiteral("%1 WHERE %2 AND SITTIT = 'Aberto' UNION %1 WHERE %3 AND %4 "
                       "AND SITTIT = 'Aberto'")
            .arg(select, d.keyEquals(numtit, d.param(1, ColumnKind::Text)), d.unfoldableKey(numtit),
                 d.textEquals(numtit, d.param(2, ColumnKind::Text)));
    // ?1 takes the folded number for the key comparison, and ?2 takes the number as typed for the
    // keys that folding cannot handle.
    for (const auto &row : db.select(sql, {TextFold::folded(number), number}))
        out << stateOf(row);
    // Put in order here: asked of the engine, the order by rowid had it walk the
    // whole table for the second half rather than the small partial index.
    std::sort(out.begin(), out.end(),
              [](const TitleState &a, const TitleState &b) { return a.rowId < b.rowId; });
    return out;
}

std::optional<TitleState> title(Database &db, const QString &table, qint64 rowId)
{
    const auto rows = db.select(selectState(table) + QStringLiteral(" WHERE rowid = ?1"), {rowId});
    // nullopt when the title's row no longer exists.
    if (rows.isEmpty())
        return std::nullopt;
    return stateOf(rows.first());
}

std::optional<QVector<QVariant>> movement(Database &db, qint64 rowId)
{
    const auto rows = db.select(QStringLiteral("SELECT %1 FROM TES310 WHERE rowid = ?1")
                                    .arg(movementColumns().join(QStringLiteral(", "))),
                                {rowId});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    // NULL and an empty text count as the same, so NULL against "" is true, while "" against 0 is
    // false because only one side is empty.
    const bool aEmpty = a.isNull() || (a.typeId() == QMetaType::QString && a.toString().isEmpty());
    const bool bEmpty = b.isNull() || (b.typeId() == QMetaType::QString && b.toString().isEmpty());
    if (aEmpty || bEmpty)
        return aEmpty == bEmpty;
    // When either side is text, both are compared by their text; only two numbers go through
    // Money's rounding.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    return Money::fromDouble(a.toDouble()) == Money::fromDouble(b.toDouble());
}

void recordSettlement(Database &db, const QString &table, const QVector<TitleState> &before,
                      qint64 movementRowId, const QString &origin)
{
    // Read once for every title; if the movement is gone, an empty vector is stored and its MOV_
    // columns are written as NULL.
    const auto paidBy = movement(db, movementRowId);
    // All titles of one settlement share this timestamp.
    const QDateTime now = QDateTime::currentDateTime();
    for (const TitleState &title : before) {
        const auto after = SettlementHistory::title(db, table, title.rowId);
        // A title deleted since openTitles read it gets no record.
        if (!after)
            continue;
        // The id -1 is never written, because the engine assigns ID; the invalid undone time is
        // stored as NULL, which marks the settlement as standing.
        insert(db, Entry{-1, table, title, after->values, movementRowId,
                         paidBy.value_or(QVector<QVariant>()), origin, now, QDateTime()});
    }
}

void insert(Database &db, const Entry &entry)
{
    // Only the first word of each column definition is kept, so the default SQLite form gives the
    // same names as any other dialect.
    QStringList names;
    for (const QString &c : recordColumns())
        names << c.section(QLatin1Char(' '), 0, 0);
    QVector<QVariant> values = {entry.table, entry.before.rowId, entry.before.number};
    const int settled = int(stateNames.size());
    // value(i) pads a short vector with nulls, so every column keeps its position even when the
    // vector is incomplete.
    for (int i = 0; i < settled; ++i)
        values << entry.before.values.value(i);
    for (int i = 0; i < settled; ++i)
        values << entry.after.value(i);
    values << entry.movementRowId;
    const int movementSize = int(movementColumns().size());
    for (int i = 0; i < movementSize; ++i)
        values << entry.movement.value(i);
    values << entry.origin << orNull(timeText(entry.settledAt)) << orNull(timeText(entry.undoneAt));
    QStringList marks;
    // One numbered ?N per value, bound in order by bindAll from 1.
    for (int i = 1; i <= values.size(); ++i)
        marks << QStringLiteral("?%1").arg(i);
    SqlStatement st(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(QLatin1String(tableName), names.join(QStringLiteral(", ")),
                                 marks.join(QStringLiteral(", "))));
    st.bindAll(values);
    st.step();
}

QVector<Entry> entriesOfMovement(Database &db, qint64 movementRowId)
{
    // The highest ID comes first; "*" repeats ID, so the record's columns start at position 2.
    const auto rows = db.select(QStringLiteral("SELECT ID, * FROM %1 WHERE MOVIMENTO = ?1 "
                                               "ORDER BY ID DESC")
                                    .arg(QLatin1String(tableName)),
                                {movementRowId});
    const int settled = int(stateNames.size());
    const int movementSize = int(movementColumns().size());
    QVector<Entry> out;
    for (const auto &row : rows) {
        // ID, then ID again and the columns in recordColumns() order.
        Entry e;
        e.id = row.value(0).toLongLong();
        // Each block advances c by its width, mirroring the order in which insert wrote the
        // values.
        int c = 2;
        e.table = row.value(c++).toString();
        e.before.rowId = row.value(c++).toLongLong();
        e.before.number = row.value(c++).toString();
        e.before.values = row.mid(c, settled);
        c += settled;
        e.after = row.mid(c, settled);
        c += settled;
        e.movementRowId = row.value(c++).toLongLong();
        e.movement = row.mid(c, movementSize);
        c += movementSize;
        e.origin = row.value(c++).toString();
        e.settledAt = QDateTime::fromString(row.value(c++).toString(), timeFormat);
        // A NULL reads as empty text and parses as an invalid time, so an invalid undoneAt means
        // the settlement still stands.
        e.undoneAt = QDateTime::fromString(row.value(c++).toString(), timeFormat);
        out << e;
    }
    return out;
}

bool titleHasStandingEntry(Database &db, const QString &table, qint64 titleRowId)
{
    // ESTORNADO_EM IS NULL marks a standing settlement; LIMIT 1 stops at the first match.
    return !db.select(QStringLiteral("SELECT 1 FROM %1 WHERE TABELA = ?1 AND TITULO = ?2 AND "
                                     "ESTORNADO_EM IS NULL LIMIT 1")
                          .arg(QLatin1String(tableName)),
                      {table, titleRowId})
                .isEmpty();
}

void markUndone(Database &db, qint64 id, const QVector<QVariant> &movement, const QDateTime &at)
{
    // ?1 holds the time, each MOV_ column takes the next number and the ID comes last: with 5
    // movement columns the update uses ?1 to ?6 and ends with WHERE ID = ?7.
    QStringList sets = {QStringLiteral("ESTORNADO_EM = ?1")};
    QVector<QVariant> values = {timeText(at)};
    const QStringList columns = movementColumns();
    for (int i = 0; i < columns.size(); ++i) {
        values << movement.value(i);
        sets << QStringLiteral("MOV_%1 = ?%2").arg(columns[i]).arg(values.size());
    }
    values << id;
    SqlStatement st(db, QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?%3")
                            .arg(QLatin1String(tableName), sets.join(QStringLiteral(", ")))
                            .arg(values.size()));
    st.bindAll(values);
    st.step();
}

} // namespace SettlementHistory
