#include "db/ServerCopy.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Money.h"
#include "db/Schema.h"
#include "db/SettlementHistory.h"
#include "db/SqlStatement.h"

#include <memory>

namespace ServerCopy {

namespace {

// Rows sent to the server in one statement: few round trips, and far below the
// server's limit on parameters.
constexpr int batchRows = 200;

struct Source {
    QString table;
    QStringList columns; // in the file's order
    QStringList amounts; // the columns whose sums are compared
    QString identity;    // the row identity copied along (empty: none)
};

QStringList columnsOf(Database &file, const QString &table)
{
    SqlStatement st(file, QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(table));
    st.step();
    QStringList out;
    for (int c = 0; c < st.columnCount(); ++c)
        out << st.columnName(c).toUpper();
    return out;
}

QVector<Source> sources(Database &file)
{
    QVector<Source> out;
    for (const TableInfo &t : Schema::tables()) {
        Source s{t.name, {}, {}, QStringLiteral("rowid")};
        for (const ColumnInfo &c : t.columns) {
            s.columns << c.name;
            if (c.kind == ColumnKind::Amount || c.kind == ColumnKind::Percent)
                s.amounts << c.name;
        }
        out << s;
    }
    // The records of the settlements and the bank's lines, which files of an earlier
    // layout may not have; the settlement record's ID is its row identity.
    for (const QString &table : {QString::fromLatin1(SettlementHistory::tableName),
                                 QString::fromLatin1(Schema::bankLinesTable)}) {
        if (file.select(file.dialect().tableExists(file.dialect().param(1, ColumnKind::Text)),
                        {table})
                .isEmpty())
            continue;
        Source s{table, columnsOf(file, table), {}, {}};
        for (const QString &c : s.columns)
            if (c.startsWith(QLatin1String("VLR")) || c.contains(QLatin1String("_VLR")))
                s.amounts << c;
        if (s.columns.contains(QStringLiteral("ID"))) {
            s.columns.removeAll(QStringLiteral("ID"));
            s.identity = QStringLiteral("ID");
        }
        out << s;
    }
    return out;
}

QStringList withIdentity(const Source &s)
{
    return s.identity.isEmpty() ? s.columns : QStringList(s.identity) + s.columns;
}

// The insert of `rows` rows on the server, numbered parameters row after row.
QString insertSql(const Database &server, const Source &s, int rows)
{
    const QStringList columns = withIdentity(s);
    QStringList tuples;
    int n = 0;
    for (int r = 0; r < rows; ++r) {
        QStringList marks;
        for (int c = 0; c < columns.size(); ++c)
            marks << server.dialect().mark(++n);
        tuples << QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return QStringLiteral("INSERT INTO %1 (%2)%3 VALUES %4")
        .arg(s.table, columns.join(QStringLiteral(", ")),
             s.identity.isEmpty() ? QString() : QStringLiteral(" OVERRIDING SYSTEM VALUE"),
             tuples.join(QStringLiteral(", ")));
}

// The rows of the table and the sum of each amount column in whole units, as each
// engine counts them.
QVector<qint64> figures(Database &db, const Source &s)
{
    QStringList parts{QStringLiteral("count(*)")};
    for (const QString &c : s.amounts)
        parts << QStringLiteral("COALESCE(sum(%1), 0)").arg(db.dialect().unitsOf(c));
    const QVector<QVariant> row =
        db.select(
              QStringLiteral("SELECT %1 FROM %2").arg(parts.join(QStringLiteral(", ")), s.table))
            .value(0);
    QVector<qint64> out;
    for (const QVariant &v : row)
        out << v.toLongLong();
    return out;
}

qint64 rowsOf(Database &db, const QString &table)
{
    return db.select(QStringLiteral("SELECT count(*) FROM %1").arg(table))
        .value(0)
        .value(0)
        .toLongLong();
}

void copyTable(Database &file, Database &server, const Source &s, qint64 &done, qint64 total,
               const std::function<void(qint64, qint64)> &progress)
{
    const QStringList columns = withIdentity(s);
    const QString order =
        s.identity.isEmpty() ? QString() : QStringLiteral(" ORDER BY %1").arg(s.identity);
    SqlStatement read(file, QStringLiteral("SELECT %1 FROM %2%3")
                                .arg(columns.join(QStringLiteral(", ")), s.table, order));
    std::unique_ptr<SqlStatement> full;
    QVector<QVariant> values;
    values.reserve(batchRows * columns.size());
    int pending = 0;
    const auto flush = [&] {
        if (pending == 0)
            return;
        std::unique_ptr<SqlStatement> partial;
        SqlStatement *insert = nullptr;
        if (pending == batchRows) {
            if (!full)
                full = std::make_unique<SqlStatement>(server, insertSql(server, s, batchRows));
            insert = full.get();
        } else {
            partial = std::make_unique<SqlStatement>(server, insertSql(server, s, pending));
            insert = partial.get();
        }
        insert->reset();
        insert->bindAll(values);
        try {
            insert->step();
        } catch (const DbError &e) {
            throw DbError(QStringLiteral("O servidor recusou um dos registros %1 a %2 da tabela "
                                         "%3, e nada foi copiado: %4")
                              .arg(done - pending + 1)
                              .arg(done)
                              .arg(s.table, e.message()));
        }
        values.clear();
        pending = 0;
        if (progress)
            progress(done, total);
    };
    while (read.step()) {
        for (int c = 0; c < columns.size(); ++c)
            values << read.value(c);
        ++pending;
        ++done;
        if (pending == batchRows)
            flush();
    }
    flush();
    // New rows typed on the server follow the copied ones.
    if (!s.identity.isEmpty())
        server.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), "
                                   "COALESCE((SELECT max(%2) FROM %1), 0) + 1, false)")
                        .arg(s.table.toLower(), s.identity.toLower()));
}

} // namespace

QVector<Table> copy(Database &file, Database &server,
                    const std::function<void(qint64, qint64)> &progress)
{
    const QVector<Source> all = sources(file);
    qint64 total = 0;
    for (const Source &s : all)
        total += rowsOf(file, s.table);
    QVector<Table> out;
    qint64 done = 0;
    server.beginImmediate();
    try {
        // The rows arrive as the file holds them: the triggers that judge each new
        // key and keep the daily totals row by row stand aside (a file of an earlier
        // layout may hold repeated keys, which it keeps, as it does), and the totals
        // are counted once at the end. The writers' lock is held by this write.
        for (const TableInfo &t : Schema::tables())
            server.exec(QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER USER").arg(t.name));
        for (const Source &s : all) {
            copyTable(file, server, s, done, total, progress);
            const QVector<qint64> mine = figures(file, s);
            const QVector<qint64> theirs = figures(server, s);
            if (mine.value(0) != theirs.value(0))
                throw DbError(QStringLiteral("A tabela %1 tem %2 registros no arquivo e %3 no "
                                             "servidor depois da cópia; nada foi copiado.")
                                  .arg(s.table)
                                  .arg(mine.value(0))
                                  .arg(theirs.value(0)));
            for (int a = 0; a < s.amounts.size(); ++a)
                if (mine.value(a + 1) != theirs.value(a + 1))
                    throw DbError(
                        QStringLiteral("A soma da coluna %1 da tabela %2 difere entre o arquivo "
                                       "(%3) e o servidor (%4) depois da cópia; nada foi copiado.")
                            .arg(s.amounts[a], s.table, Money::fromUnits(mine.value(a + 1)).text(),
                                 Money::fromUnits(theirs.value(a + 1)).text()));
            out << Table{s.table, mine.value(0), int(s.amounts.size())};
        }
        for (const TableInfo &t : Schema::tables())
            server.exec(QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER USER").arg(t.name));
        for (const QString &sql : Schema::dailyTotalsRefill(server.dialect()))
            server.exec(sql);
        server.exec(QStringLiteral("UPDATE VODIRI_ALTERACAO SET CONTADOR = CONTADOR + 1"));
        // The planner learns the tables' sizes now, not at the server's next round:
        // the searches' plans through the join indexes rest on them.
        for (const QString &sql : server.dialect().analyze())
            server.exec(sql);
        server.commit();
    } catch (...) {
        server.rollback();
        throw;
    }
    return out;
}

} // namespace ServerCopy
