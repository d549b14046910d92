// The daily totals the file keeps by itself: after any insert, update or delete on
// the movements and titles they equal the totals computed afresh from the rows, and
// the cash projection read from them says what the sums over the rows say.

#include "DbTestSupport.h"
#include "TestWorkspace.h"

#include "db/AccountBalance.h"
#include "db/Schema.h"
#include "db/TableDataset.h"
#include "db/TotalsSeal.h"
#include "db/Values.h"
#include "reports/CashProjection.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtTest>

using DbTest::ScratchDir;

namespace {

// Every date in these tests is an offset from this day. The random writes fall from 60 days before
// it to 119 days after it, and the projections are sampled from 40 days before it to 100 days
// after it.
const QDate base(2026, 3, 15);

QString day(int offset)
{
    // Returns a quoted SQL literal of the ISO date, ready to drop into a statement. For example,
    // day(0) quotes the ISO text of 15 March 2026.
    return QStringLiteral("'%1'").arg(Values::isoFromDate(base.addDays(offset)));
}

// Rows with what a hand-edited or older file may hold: texts in other cases, no
// date, no amount, amounts with four decimals, negative amounts.
QStringList randomWrites(quint32 seed, int count)
{
    // The generator is seeded, so a given seed yields the same statements on every run, and a
    // failing row can be replayed exactly.
    QRandomGenerator r(seed);
    // The kinds include a lower-case spelling and NULL. The kept totals and the refill from the
    // rows must therefore treat case and a missing kind the same way.
    const QStringList kinds = {"'Crédito'", "'Débito'", "'crédito'", "NULL"};
    // The title situations mix three spellings of the open state with two settled ones and NULL.
    const QStringList situations = {"'Aberto'", "'aberto'",   "'ABERTO'",
                                    "'Pago'",   "'Recebido'", "NULL"};
    const QStringList tables = {"TES310", "CRE200", "CAP100"};
    auto date = [&] {
        // One date in eight is NULL. The rest are offsets drawn from -60 up to 119, because
        // bounded excludes its upper end.
        return r.bounded(8) == 0 ? QStringLiteral("NULL") : day(r.bounded(-60, 120));
    };
    auto amount = [&] {
        // One amount in ten is NULL. Otherwise an integer from -100000 to 9999999 is divided by
        // 10000 and printed with four decimals. For example, 12345 gives 1.2345, and the range
        // runs from -10.0000 to 999.9999.
        return r.bounded(10) == 0 ? QStringLiteral("NULL")
                                  : QString::number(r.bounded(-100000, 10000000) / 10000.0, 'f', 4);
    };
    QStringList out;
    for (int i = 0; i < count; ++i) {
        const QString table = tables[r.bounded(3)];
        // Movements keep their date, kind and amount in DATMOV, CREDEB and VLRMOV. Both title
        // tables keep them in DATVEN, SITTIT and VLRTIT.
        const bool movement = table == QLatin1String("TES310");
        const QString dateColumn = movement ? "DATMOV" : "DATVEN";
        const QString kindColumn = movement ? "CREDEB" : "SITTIT";
        const QString amountColumn = movement ? "VLRMOV" : "VLRTIT";
        const QString kind =
            movement ? kinds[r.bounded(kinds.size())] : situations[r.bounded(situations.size())];
        // Picks one random existing row. On an empty table the subquery yields NULL, `rowid =
        // NULL` matches nothing, and the update or delete changes no row.
        const QString someRow =
            QStringLiteral("rowid = (SELECT rowid FROM %1 ORDER BY random() LIMIT 1)").arg(table);
        // Three of the six outcomes insert, so the tables tend to grow while updates and deletes
        // keep touching existing rows.
        switch (r.bounded(6)) {
        case 0:
        case 1:
        case 2:
            out << QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (%5, %6, %7)")
                       .arg(table, dateColumn, kindColumn, amountColumn, date(), kind, amount());
            break;
        case 3:
            // Changes the kind and the date together, so a row moves between both a day and a
            // situation in the totals.
            out << QStringLiteral("UPDATE %1 SET %2 = %3, %4 = %5 WHERE %6")
                       .arg(table, kindColumn, kind, dateColumn, date(), someRow);
            break;
        case 4:
            out << QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4")
                       .arg(table, amountColumn, amount(), someRow);
            break;
        default:
            out << QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, someRow);
        }
    }
    return out;
}

// Lists the summary rows as "ORIGEM DIA SITUACAO UNIDADES", sorted, so two states can be compared
// as plain lists. Rows whose units are zero are left out, so a day whose rows all left compares
// equal whether or not its row lingers.
QStringList totals(Database &db)
{
    QStringList out;
    for (const auto &row : db.select(QStringLiteral("SELECT ORIGEM, DIA, SITUACAO, UNIDADES FROM "
                                                    "RESUMO_DIA WHERE UNIDADES <> 0 ORDER BY 1, "
                                                    "2, 3")))
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(row[0].toString(), row[1].toString(), row[2].toString(), row[3].toString());
    return out;
}

// Inside a transaction that is then dropped, so that the books stay as they were.
QStringList totalsAfresh(Database &db)
{
    // The refill runs inside a write transaction that is rolled back afterwards. The kept totals
    // therefore stay exactly as the triggers left them for the next write.
    db.beginImmediate();
    // Schema::dailyTotalsRefill gives, for this connection's dialect, the statements that
    // recompute RESUMO_DIA from the rows.
    for (const QString &sql : Schema::dailyTotalsRefill(db.dialect()))
        db.exec(sql);
    const QStringList out = totals(db);
    db.rollback();
    return out;
}

// Removes every trigger that DbTest::triggers reports. After this the totals no longer follow
// writes, and, as the mending test shows, Schema::hasDailyTotals stops holding.
void dropTriggers(Database &db)
{
    for (const auto &[name, table] : DbTest::triggers(db))
        DbTest::dropTrigger(db, name, table);
}

// The projection over a window of days, from whatever the file holds.
QStringList projections(Database &db)
{
    QStringList out;
    // The offsets run -40, -33, … up to 100: 21 days, each giving one message.
    for (int offset = -40; offset <= 100; offset += 7)
        out << CashProjection::message(CashProjection::firstShortfall(db, base.addDays(offset)));
    return out;
}

// The same projection summed over the rows, as a file without totals gives it.
QStringList projectionsOverRows(Database &db)
{
    // The triggers are dropped inside a transaction, so the projection runs against a layout
    // without totals. The rollback then restores the triggers.
    db.beginImmediate();
    dropTriggers(db);
    const QStringList out = projections(db);
    db.rollback();
    return out;
}

} // namespace

class TestDailyTotals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { VODIRI_NEED_ENGINE(); }
    // Each data row is a sequence of SQL writes. The check runs after every single one of them.
    void totalsFollowEveryWrite_data()
    {
        QTest::addColumn<QStringList>("writes");
        // In this template, %1 is the date, %2 the kind and %3 the amount, each already an SQL
        // literal.
        const QString mov = QStringLiteral("INSERT INTO TES310 (NUMCON, DATMOV, CREDEB, VLRMOV) "
                                           "VALUES ('1', %1, %2, %3)");
        // %3 serves both as the number's suffix and as the amount, so each payable is numbered P
        // plus its amount. For example, an amount of 100 gives 'P100'.
        const QString pay =
            QStringLiteral("INSERT INTO CAP100 (NUMTIT, DATVEN, SITTIT, VLRTIT) VALUES ('P%3', "
                           "%1, %2, %3)");
        // The HISMOV update touches no column the totals group or sum by. It must leave them
        // unchanged.
        QTest::newRow("movement in, changed, out")
            << QStringList{mov.arg(day(0), "'Crédito'", "10.12345"),
                           mov.arg(day(0), "'Débito'", "3"),
                           "UPDATE TES310 SET VLRMOV = 7.5 WHERE CREDEB = 'Crédito'",
                           "UPDATE TES310 SET CREDEB = 'Débito' WHERE VLRMOV = 7.5",
                           "UPDATE TES310 SET DATMOV = " + day(9) + " WHERE VLRMOV = 3",
                           "UPDATE TES310 SET HISMOV = 'só o histórico'",
                           "DELETE FROM TES310 WHERE VLRMOV = 7.5"};
        // NULL in the date, the kind and the amount, each filled in later, then a date emptied
        // again and everything deleted.
        QTest::newRow("no date, no amount, no text")
            << QStringList{mov.arg("NULL", "'Crédito'", "5"),
                           mov.arg(day(1), "NULL", "NULL"),
                           "UPDATE TES310 SET DATMOV = " + day(2) + " WHERE DATMOV IS NULL",
                           "UPDATE TES310 SET VLRMOV = 4 WHERE VLRMOV IS NULL",
                           "UPDATE TES310 SET DATMOV = NULL",
                           "DELETE FROM TES310"};
        // Titles in two spellings of the open state are settled, reopened and moved. The INSERT …
        // SELECT copies them into CRE200, so both title origins hold rows before the deletes.
        QTest::newRow("title settled, reopened, moved, deleted")
            << QStringList{pay.arg(day(5), "'Aberto'", "100"),
                           pay.arg(day(5), "'aberto'", "1"),
                           "UPDATE CAP100 SET SITTIT = 'Pago' WHERE VLRTIT = 100",
                           "UPDATE CAP100 SET SITTIT = 'Aberto', DATVEN = " + day(-3),
                           "UPDATE CAP100 SET VLRTIT = VLRTIT * 2",
                           "INSERT INTO CRE200 (NUMTIT, DATVEN, SITTIT, VLRTIT) SELECT NUMTIT, "
                           "DATVEN, SITTIT, VLRTIT FROM CAP100",
                           "DELETE FROM CAP100 WHERE VLRTIT = 2",
                           "DELETE FROM CRE200"};
        QTest::newRow("600 random writes") << randomWrites(7, 600);
    }

    void totalsFollowEveryWrite()
    {
        QFETCH(QStringList, writes);
        // TestWorkspace gives each data row a fresh database, so rows do not see each other's
        // writes.
        TestWorkspace ws;
        Database &db = ws.database();
        for (const QString &sql : writes) {
            db.exec(sql);
            // Comparing after each statement makes the first write that leaves the totals wrong
            // fail the test, instead of a later sum hiding it.
            QCOMPARE(totals(db), totalsAfresh(db));
        }
        // This guards against a vacuous pass: the totals must hold something unless the sequence
        // ended with a delete.
        QVERIFY(!totals(db).isEmpty() || writes.last().startsWith(QLatin1String("DELETE")));
    }

    // Totals that lost a trigger (a tool that rebuilt a table drops them) went stale;
    // the next open computes them again and keeps them from then on.
    void lostTriggersAreMendedOnOpen_data()
    {
        QTest::addColumn<QStringList>("damage");
        QTest::newRow("delete trigger dropped") << QStringList{"DROP TRIGGER TR_TES310_RESUMO_DEL"};
        QTest::newRow("update trigger dropped") << QStringList{"DROP TRIGGER TR_CAP100_RESUMO_UPD"};
        QStringList all;
        // Three tables times three events gives nine triggers. This row drops all of them and then
        // the summary table itself.
        for (const char *table : {"TES310", "CRE200", "CAP100"})
            for (const char *event : {"INS", "DEL", "UPD"})
                all << QStringLiteral("DROP TRIGGER TR_%1_RESUMO_%2").arg(table, event);
        QTest::newRow("table and triggers dropped") << (all << "DROP TABLE RESUMO_DIA");
    }

    void lostTriggersAreMendedOnOpen()
    {
        QFETCH(QStringList, damage);
        VODIRI_FILE_ONLY("a connection to a server does not mend the daily totals' layout on "
                         "open yet");
        ScratchDir dir;
        const QString path = dir.filePath(QStringLiteral("VODIri2.mdb"));
        {
            Database db;
            db.create(path);
            // Writes before the damage fill the totals. Writes after it leave them stale, so the
            // mended totals must differ from what was kept.
            for (const QString &sql : randomWrites(3, 200) + damage + randomWrites(5, 200))
                db.exec(sql);
            QVERIFY(!Schema::hasDailyTotals(db));
        }
        Database db;
        db.open(path);
        // The open itself must put the layout back.
        QVERIFY(Schema::hasDailyTotals(db));
        QCOMPARE(totals(db), totalsAfresh(db));
        // These writes check that the triggers were restored too, not only the totals recomputed
        // once.
        for (const QString &sql : randomWrites(9, 100))
            db.exec(sql);
        QCOMPARE(totals(db), totalsAfresh(db));
    }

    // Another program wrote the file since this one sealed it at close: the next
    // open finds the totals that the write left wrong and computes them afresh.
    void outsideWritesAreFoundOnOpen_data()
    {
        QTest::addColumn<QString>("script"); // run by the sqlite3 tool on the sealed file
        QTest::addColumn<bool>("sealed");    // the seal still holds on the next open
        // An empty script skips the tool altogether, and the seal must still hold.
        QTest::newRow("nothing written") << "" << true;
        // REPLACE deletes and reinserts rows with the same values. The sums stay the same, yet the
        // seal must still be found broken.
        QTest::newRow("REPLACE of a movement")
            << "REPLACE INTO TES310 (rowid, NUMCON, DATMOV, CREDEB, VLRMOV) SELECT rowid, "
               "NUMCON, DATMOV, CREDEB, VLRMOV FROM TES310 WHERE VLRMOV IS NOT NULL LIMIT 3;"
            << false;
        // <drop> and <restore> are replaced below with the DROP statements and the CREATE texts of
        // every trigger. The writes between them therefore leave the totals untouched.
        QTest::newRow("UPDATE with the triggers dropped and restored")
            << "<drop>UPDATE TES310 SET VLRMOV = VLRMOV + 1; UPDATE CRE200 SET SITTIT = "
               "'Recebido';<restore>"
            << false;
        // An amount below the four-decimal unit, written straight into the file.
        QTest::newRow("a title's amount with five decimals")
            << "<drop>UPDATE CAP100 SET VLRTIT = 0.00015;<restore>" << false;
        // Only the day changes: every sum over the whole table stays the same.
        QTest::newRow("movements and titles moved to another day")
            << "<drop>UPDATE TES310 SET DATMOV = date(DATMOV, '+1 day'); UPDATE CRE200 SET "
               "DATVEN = date(DATVEN, '-3 day');<restore>"
            << false;
    }

    void outsideWritesAreFoundOnOpen()
    {
        QFETCH(QString, script);
        QFETCH(bool, sealed);
        VODIRI_FILE_ONLY("the seal and the sqlite3 tool are the file's; a server's totals are "
                         "kept by its own triggers for every client");
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (tool.isEmpty())
            QSKIP("the sqlite3 command-line tool is not installed");
        ScratchDir dir;
        const QString path = dir.filePath(QStringLiteral("VODIri2.mdb"));
        QString drop, restore;
        {
            Database db;
            db.create(path);
            // An opening balance of 3000 on one account gives the projection something to run
            // short of.
            db.exec(QStringLiteral("INSERT INTO TES300 (NUMCON, SALINI) VALUES ('1', 3000)"));
            for (const QString &sql : randomWrites(13, 300))
                db.exec(sql);
            // Collects the name and the CREATE text of every trigger in the file for the <drop>
            // and <restore> markers.
            for (const auto &row : db.select(QStringLiteral("SELECT name, sql FROM sqlite_schema "
                                                            "WHERE type = 'trigger'"))) {
                drop += QStringLiteral("DROP TRIGGER %1;").arg(row[0].toString());
                restore += row[1].toString() + QLatin1Char(';');
            }
            TotalsSeal::seal(db);
            QVERIFY(TotalsSeal::isSealed(db));
        }
        if (!script.isEmpty()) {
            QProcess p;
            // The script is passed as the sqlite3 tool's second argument, which runs it against
            // the file given first.
            p.start(tool, {path, script.replace(QLatin1String("<drop>"), drop)
                                     .replace(QLatin1String("<restore>"), restore)});
            // Waits up to 30 seconds.
            QVERIFY(p.waitForFinished(30000));
            // Any message from the tool means the script itself failed, so it is treated as a test
            // failure, not as damage.
            QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QString());
        }
        Database db;
        db.open(path);
        QCOMPARE(TotalsSeal::isSealed(db), sealed);
        QVERIFY(Schema::hasDailyTotals(db));
        // Whether or not the seal held, the totals read after the open must equal a refill from
        // the rows.
        QCOMPARE(totals(db), totalsAfresh(db));
        // The projection from the kept totals must match the one summed over the rows.
        QCOMPARE(projections(db), projectionsOverRows(db));
    }

    // An account's balance read through the account index equals the movements
    // summed one by one, whatever the accounts' case, accents or missing values.
    void accountBalanceEqualsTheRows_data()
    {
        // Each pattern is passed to LIKE on the account number.
        QTest::addColumn<QString>("pattern");
        QTest::newRow("one account") << "%001%";
        // '%001' ends with 001, so it matches '001' but not '0010'.
        QTest::newRow("a prefix of two accounts") << "%001";
        QTest::newRow("case and accents") << "%ABC%";
        QTest::newRow("a wildcard inside") << "%x_y%";
        QTest::newRow("every account") << "%";
        QTest::newRow("none") << "%(Todos)%";
    }

    void accountBalanceEqualsTheRows()
    {
        QFETCH(QString, pattern);
        TestWorkspace ws;
        Database &db = ws.database();
        // The accounts include a prefix of another, case and accent variants, a LIKE wildcard
        // character used as data, the empty text and NULL.
        const QStringList accounts = {"'001'", "'0010'", "'abc'", "'ABC'", "'Ábc'",
                                      "'xzy'", "'x_y'",  "''",    "NULL"};
        QRandomGenerator r(7);
        for (int i = 0; i < 400; ++i) {
            // One date in ten is NULL and one in twenty of the rest is 1899-12-31, just before the
            // first period's 1900-01-01 start, so those rows must count nowhere.
            const QString date = r.bounded(10) == 0   ? QStringLiteral("NULL")
                                 : r.bounded(20) == 0 ? QStringLiteral("'1899-12-31'")
                                                      : day(r.bounded(-60, 120));
            db.exec(QStringLiteral("INSERT INTO TES310 (NUMCON, DATMOV, CREDEB, VLRMOV) VALUES "
                                   "(%1, %2, %3, %4)")
                        .arg(accounts[r.bounded(accounts.size())], date,
                             r.bounded(2) ? "'Crédito'" : "'Débito'",
                             r.bounded(10) == 0
                                 ? QStringLiteral("NULL")
                                 : QString::number(r.bounded(0, 10000000) / 10000.0, 'f', 4)));
        }
        // The first period covers every dated row up to 30 days after base. The second is a window
        // of 21 days around base.
        for (const auto &[from, to] : {std::pair{QDate(1900, 1, 1), base.addDays(30)},
                                       std::pair{base.addDays(-10), base.addDays(10)}}) {
            Money expected;
            // The reference sum reads the rows one by one. The dialect's notIndexed() is added
            // after the table name, and the same dialect builds the LIKE and the date parameters
            // that AccountBalance::moved is compared with.
            for (const auto &row : db.select(
                     QStringLiteral("SELECT CREDEB, VLRMOV FROM TES310%1 WHERE %2 AND DATMOV >= "
                                    "%3 AND DATMOV <= %4")
                         .arg(db.dialect().notIndexed(),
                              db.dialect().like(QStringLiteral("NUMCON"), ColumnKind::Text,
                                                db.dialect().mark(1)),
                              db.dialect().param(2, ColumnKind::Date),
                              db.dialect().param(3, ColumnKind::Date)),
                     {pattern, Values::isoFromDate(from), Values::isoFromDate(to)})) {
                // A NULL amount counts as zero.
                const Money value =
                    row[1].isNull() ? Money() : Money::fromDouble(row[1].toDouble());
                // Only 'Crédito' adds. Every other kind, including NULL, subtracts.
                expected += row[0].toString() == QStringLiteral("Crédito") ? value : -value;
            }
            // Comparing texts compares the Money values as the program shows them.
            QCOMPARE(AccountBalance::moved(db, pattern, from, to).text(), expected.text());
        }
    }

    // What the user types with more decimals than a currency column holds is stored
    // rounded as Money rounds it, so the file, Money and the totals agree.
    void amountsAreStoredWithFourDecimals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<qint64>("units");
        // Units are the amount times 10000. 0,00015 rounds to 0.0002, which is 2 units. 10,12344
        // rounds down to 101234 units. 0,12345 rounds half up to 1235 units.
        QTest::newRow("half a unit up") << "0,00015"
                                        << "0.0002" << qint64(2);
        QTest::newRow("below half a unit") << "10,12344"
                                           << "10.1234" << qint64(101234);
        QTest::newRow("the last half rounds up") << "0,12345"
                                                 << "0.1235" << qint64(1235);
    }

    void amountsAreStoredWithFourDecimals()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(qint64, units);
        TestWorkspace ws;
        Database &db = ws.database();
        // The value goes through a table dataset, as the titles page posts it.
        TableDataset titles(db, QStringLiteral("CAP100"));
        titles.open();
        titles.insert();
        titles.setFieldText(QStringLiteral("NUMTIT"), QStringLiteral("P1"));
        titles.setFieldText(QStringLiteral("DATVEN"), QStringLiteral("15/03/2026"));
        titles.setFieldText(QStringLiteral("SITTIT"), QStringLiteral("Aberto"));
        titles.setFieldText(QStringLiteral("VLRTIT"), typed);
        titles.post();
        // The file must hold the rounded number, not what was typed.
        QCOMPARE(
            db.select(QStringLiteral("SELECT VLRTIT FROM CAP100")).value(0).value(0).toDouble(),
            stored.toDouble());
        QCOMPARE(titles.money(QStringLiteral("VLRTIT"))->units(), units);
        // With one title in CAP100 there is a single summary row for that origin, and its units
        // must match the Money's.
        QCOMPARE(db.select(QStringLiteral("SELECT UNIDADES FROM RESUMO_DIA WHERE ORIGEM = "
                                          "'CAP100'"))
                     .value(0)
                     .value(0)
                     .toLongLong(),
                 units);
    }

    // A file of an older layout opened read-only has no totals; the projection then
    // sums the rows and must say the same on every day.
    void projectionWithoutTotalsSaysTheSame()
    {
        TestWorkspace ws;
        Database &db = ws.database();
        // A single account. Its opening balance is changed below for each pass.
        db.exec(QStringLiteral("INSERT INTO TES300 (NUMCON, SALINI) VALUES ('1', 0)"));
        for (const QString &sql : randomWrites(11, 400))
            db.exec(sql);
        // Several opening balances, so that some days run short and some do not.
        auto projections = [&] {
            QStringList out;
            for (const char *opening : {"0", "3000", "6000.0001", "12000"}) {
                db.exec(QStringLiteral("UPDATE TES300 SET SALINI = %1").arg(opening));
                for (int offset = -40; offset <= 100; offset += 7)
                    out << CashProjection::message(
                        CashProjection::firstShortfall(db, base.addDays(offset)));
            }
            return out;
        };
        const QStringList withTotals = projections();
        // Both answers must occur often, so the comparison below covers days that run short and
        // days that do not.
        QVERIFY(withTotals.filter(QStringLiteral("negativo")).size() > 5);
        QVERIFY(withTotals.filter(QStringLiteral("positivo")).size() > 5);

        // Without triggers or the summary table, the projection can only sum the rows, and its
        // answers must match those taken from the totals.
        dropTriggers(db);
        db.exec(QStringLiteral("DROP TABLE RESUMO_DIA"));
        QCOMPARE(projections(), withTotals);
    }
};

QTEST_GUILESS_MAIN(TestDailyTotals)
#include "tst_dailytotals.moc"
