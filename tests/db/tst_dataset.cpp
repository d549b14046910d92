// Datasets on a real file: the table layout, the record states and moves of the
// entry pages, locate, values refused on post, query datasets with their
// parameters and comparisons, fixed statements, and two connections on one file.

#include "db/DbError.h"
#include "db/MainDatasets.h"
#include "db/QueryDataset.h"
#include "db/TableDataset.h"
#include "treasury/TitleSettlement.h"

#include "DbTestSupport.h"
#include "TestWorkspace.h"

#include <QSemaphore>
#include <QtTest>

#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <thread>

// Registers LocateOptions as a metatype so it can be a QTest data column.
Q_DECLARE_METATYPE(LocateOptions)

namespace {

// Gives readable state names for the comparisons' failure output. A value outside the switch gives
// the empty text.
QString stateName(DatasetState s)
{
    switch (s) {
    case DatasetState::Inactive:
        return QStringLiteral("Inactive");
    case DatasetState::Browse:
        return QStringLiteral("Browse");
    case DatasetState::Edit:
        return QStringLiteral("Edit");
    case DatasetState::Insert:
        return QStringLiteral("Insert");
    }
    return QString();
}

// Runs a script of dataset operations separated by "|":
// edit, insert, post, cancel, delete, first, next, prior, last, refresh,
// set:FIELD=TEXT, locate:FIELD=TEXT (case-blind prefix).
void runScript(Dataset &ds, const QString &script)
{
    // Steps are separated by "|" and empty steps are skipped, so an empty script runs nothing.
    for (const QString &op : script.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        if (op == QLatin1String("edit"))
            ds.edit();
        else if (op == QLatin1String("insert"))
            ds.insert();
        else if (op == QLatin1String("post"))
            ds.post();
        else if (op == QLatin1String("cancel"))
            ds.cancel();
        else if (op == QLatin1String("delete"))
            ds.remove();
        else if (op == QLatin1String("first"))
            ds.first();
        else if (op == QLatin1String("next"))
            ds.next();
        else if (op == QLatin1String("prior"))
            ds.prior();
        else if (op == QLatin1String("last"))
            ds.last();
        else if (op == QLatin1String("refresh"))
            ds.refresh();
        else if (op.startsWith(QLatin1String("set:"))) {
            // Splits at the first '='. "set:DESCON=" therefore sets the empty text, and the value
            // may itself contain '='.
            const QString rest = op.mid(4);
            const int eq = int(rest.indexOf(QLatin1Char('=')));
            ds.setFieldText(rest.left(eq), rest.mid(eq + 1));
        } else if (op.startsWith(QLatin1String("locate:"))) {
            const QString rest = op.mid(7);
            const int eq = int(rest.indexOf(QLatin1Char('=')));
            // Every scripted locate is a case-blind prefix search with a single key.
            ds.locate(rest.left(eq), {rest.mid(eq + 1)},
                      LocateOption::CaseInsensitive | LocateOption::PartialKey);
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + op));
        }
    }
}

// Every row of a table as one text, to see that nothing at all changed.
QString tableDump(Database &db, const QString &table)
{
    // The dump includes the rowid and shows NULL as <null>. It tells a NULL from an empty text and
    // catches a row replaced under the same values.
    QStringList rows;
    for (const auto &row :
         db.select(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(table))) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
}

// Visits each record from the first until eof and leaves the dataset past the end. Callers that
// need the position move again afterwards.
QStringList walk(Dataset &ds, const QString &field)
{
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.fieldText(field);
    return out;
}

} // namespace

class TestDataset : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { VODIRI_NEED_ENGINE(); }
    void init();
    void cleanup();

    // The file
    void tableLayout_data();
    void tableLayout();
    void engineRefusesWrongType_data();
    void engineRefusesWrongType();
    void namedDatasetsOpenAtStart_data();
    void namedDatasetsOpenAtStart();

    // Table datasets
    void navigation_data();
    void navigation();
    void navigationOnEmptyTable_data();
    void navigationOnEmptyTable();
    void fieldTextByNameAndPosition_data();
    void fieldTextByNameAndPosition();
    void stateTransitions_data();
    void stateTransitions();
    void writeOutsideEditRefused_data();
    void writeOutsideEditRefused();
    void editOnEmptyTableStartsRecord_data();
    void editOnEmptyTableStartsRecord();
    void locate_data();
    void locate();
    void locateExactFirst_data();
    void locateExactFirst();
    void badValueRefusedOnPost_data();
    void badValueRefusedOnPost();
    void valuesStoredInTheirForm_data();
    void valuesStoredInTheirForm();

    // Query datasets and statements
    void paramsByPositionAndName_data();
    void paramsByPositionAndName();
    void queryComparisons_data();
    void queryComparisons();
    void orderByName();
    void joinReadByPosition();
    void unassignedParameterRefused_data();
    void unassignedParameterRefused();
    void badParameterRefused_data();
    void badParameterRefused();
    void querySnapshotUntilRefresh();
    void queryIsReadOnly_data();
    void queryIsReadOnly();
    void settlementStatement_data();
    void settlementStatement();
    void movementInsertStatement_data();
    void movementInsertStatement();

    // Two connections on one file
    void otherConnectionSeesRowsAfterRefresh_data();
    void otherConnectionSeesRowsAfterRefresh();
    void rowChangedByOtherConnection_data();
    void rowChangedByOtherConnection();
    void insertAfterOtherRemovedLastRow();
    void writeWaitsForOtherWriter_data();
    void writeWaitsForOtherWriter();

    // One table read by two datasets
    void tableRowIdsReusedWhileUnwritten_data();
    void tableRowIdsReusedWhileUnwritten();
    void wholeTableQueryBesideTable_data();
    void wholeTableQueryBesideTable();
    void writeSeenByTheOtherAfterRefresh_data();
    void writeSeenByTheOtherAfterRefresh();

private:
    Database &db() { return m_ws->database(); }
    void seedAccounts(); // TES300: 1 Caixa, 2 Banco, 3 Itaú
    void seedTitles();   // PES085 and CRE200 for the searches

    // init creates this before each data row and cleanup resets it after, so every row starts on
    // an empty set of books.
    std::unique_ptr<TestWorkspace> m_ws;
};

void TestDataset::init()
{
    m_ws = std::make_unique<TestWorkspace>();
}

void TestDataset::cleanup()
{
    m_ws.reset();
}

// Account 2 gets 0.1 + 0.2, a double that is not exactly 0.3, to test how it is shown. Account 3
// has no opening date or balance.
void TestDataset::seedAccounts()
{
    using DbTest::insertRow;
    insertRow(db(), "TES300",
              {{"NUMCON", "1"}, {"DESCON", "Caixa"}, {"DATABE", "2016-01-05"}, {"SALINI", 1234.5}});
    insertRow(
        db(), "TES300",
        {{"NUMCON", "2"}, {"DESCON", "Banco"}, {"DATABE", "2016-02-01"}, {"SALINI", 0.1 + 0.2}});
    insertRow(db(), "TES300", {{"NUMCON", "3"}, {"DESCON", "Itaú"}});
}

// Party names differ only in case and accents. Due dates straddle the turn of the year. T3 has an
// empty observation and the others besides T1 have none.
void TestDataset::seedTitles()
{
    using DbTest::insertRow;
    insertRow(db(), "PES085", {{"CNPCPF", "111"}, {"NOMEMP", "JOÃO DA SILVA"}});
    insertRow(db(), "PES085", {{"CNPCPF", "222"}, {"NOMEMP", "Maria Souza"}});
    insertRow(db(), "PES085", {{"CNPCPF", "333"}, {"NOMEMP", "joão pedro"}});
    insertRow(db(), "PES085", {{"CNPCPF", "444"}, {"NOMEMP", "Joao Sem Acento"}});
    insertRow(db(), "PES085", {{"CNPCPF", "555"}, {"NOMEMP", "Álvaro"}});
    insertRow(db(), "CRE200",
              {{"NUMTIT", "T1"},
               {"CNPCPF", "111"},
               {"DATVEN", "2016-03-01"},
               {"OBSTIT", "parcela"},
               {"VLRTIT", 100.0}});
    insertRow(db(), "CRE200",
              {{"NUMTIT", "T2"}, {"CNPCPF", "222"}, {"DATVEN", "2016-03-31"}, {"VLRTIT", 200.0}});
    insertRow(db(), "CRE200",
              {{"NUMTIT", "T3"},
               {"CNPCPF", "333"},
               {"DATVEN", "2016-04-01"},
               {"OBSTIT", ""},
               {"VLRTIT", 300.0}});
    insertRow(db(), "CRE200",
              {{"NUMTIT", "T4"}, {"CNPCPF", "444"}, {"DATVEN", "2015-12-31"}, {"VLRTIT", 400.0}});
    insertRow(db(), "CRE200",
              {{"NUMTIT", "T5"}, {"CNPCPF", "555"}, {"DATVEN", "2016-01-01"}, {"VLRTIT", 500.0}});
    // A title whose party is not registered.
    insertRow(db(), "CRE200",
              {{"NUMTIT", "T6"}, {"CNPCPF", "999"}, {"DATVEN", "2016-03-15"}, {"VLRTIT", 600.0}});
}

// ---------------------------------------------------------------------------------
// The file

void TestDataset::tableLayout_data()
{
    // Each expected column is written as "NAME TYPE", in the order the program binds them.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns"); // "NAME TYPE", in the binding order
    QTest::addColumn<bool>("ordered");

    // The company's column order is free; every other table is read by position.
    QTest::newRow("EMP001") << "EMP001" << QStringList{"CNPCPF TEXT", "NOMEMP TEXT", "TIPEMP TEXT",
                                                       "ENDEMP TEXT", "NUMEND TEXT", "CEPLOC TEXT",
                                                       "BAIEND TEXT", "CIDEND TEXT", "SIGUFS TEXT",
                                                       "EMAEMP TEXT", "FONEMP TEXT", "JURMES REAL",
                                                       "MULEMP REAL", "USUSIS TEXT", "SENUSU TEXT"}
                            << false;
    QTest::newRow("PES085") << "PES085" << QStringList{"TIPEMP TEXT", "CNPCPF TEXT", "NOMEMP TEXT",
                                                       "CEPLOC TEXT", "ENDEMP TEXT", "NUMEND TEXT",
                                                       "BAIEND TEXT", "CIDEND TEXT", "SIGUFS TEXT",
                                                       "EMAEMP TEXT", "FONEMP TEXT", "JURMES REAL",
                                                       "MULEMP REAL", "PESCT1 TEXT", "FONCT1 TEXT",
                                                       "EMACT1 TEXT", "PESCT2 TEXT", "FONCT2 TEXT",
                                                       "EMACT2 TEXT"}
                            << true;
    // CRE200 and CAP100 share this head and the tail below. Both come to 21 columns, so in a join
    // with PES085 the party's columns start at position 21.
    const QStringList head{"NUMTIT TEXT", "CNPCPF TEXT", "DATEMI TEXT", "VLRTIT REAL",
                           "DATVEN TEXT", "DATPRO TEXT", "JURDIA REAL", "VLRJUR REAL",
                           "VLRMUL REAL", "VLRABT REAL", "OBSTIT TEXT", "TIPTIT TEXT",
                           "SITTIT TEXT"};
    const QStringList tail{"NUMCON TEXT", "DOCLAN TEXT",    "DATMOV TEXT",
                           "DTNEMI TEXT", "NUMNFE INTEGER", "NUMPAR INTEGER"};
    QTest::newRow("CRE200") << "CRE200" << head + QStringList{"DATBAI TEXT", "VLRREC REAL"} + tail
                            << true;
    QTest::newRow("CAP100") << "CAP100"
                            << head + QStringList{"CLAGAS TEXT", "DATBAI TEXT", "VLRPAG REAL"} +
                                   tail
                            << true;
    QTest::newRow("TES300") << "TES300"
                            << QStringList{"NUMCON TEXT", "DESCON TEXT", "DATABE TEXT",
                                           "SALINI REAL", "OBSCON TEXT"}
                            << true;
    QTest::newRow("TES310") << "TES310" << QStringList{"NUMCON TEXT", "DATMOV TEXT", "DOCLAN TEXT",
                                                       "TIPMOV TEXT", "CREDEB TEXT", "VLRMOV REAL",
                                                       "HISMOV TEXT", "CONMOV TEXT", "EMICHE TEXT"}
                            << true;
}

void TestDataset::tableLayout()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QFETCH(bool, ordered);

    // Only the column names are compared against a server, with the ROWID column expected last.
    if (m_ws->isServer()) {
        // A server keeps its own types (NUMERIC, DATE, BIGINT): the order and the names
        // are what the program reads by, and the row identity is a column of its own.
        QStringList names;
        for (const QString &c : columns)
            names << c.section(QLatin1Char(' '), 0, 0);
        names << QStringLiteral("ROWID");
        QStringList actual;
        for (const QString &c : DbTest::layout(db(), table))
            actual << c.section(QLatin1Char(' '), 0, 0);
        // Only the company table may have its columns in any order, so both lists are sorted
        // before the comparison.
        if (!ordered) {
            actual.sort();
            names.sort();
        }
        QCOMPARE(actual, names);
        return;
    }
    QStringList actual = DbTest::layout(db(), table);
    if (!ordered) {
        actual.sort();
        columns.sort();
    }
    QCOMPARE(actual, columns);

    // In SQLite's table_list, column 5 is the strict flag. The table must be strict for the engine
    // to refuse wrongly typed values.
    const auto list = db().select(QStringLiteral("PRAGMA table_list(%1)").arg(table));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].value(5).toInt(), 1); // strict
}

void TestDataset::engineRefusesWrongType_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("literal");
    // What a server keeps instead of refusing, read back in the program's form; empty
    // where it refuses as the file does. Its column types convert what they can.
    QTest::addColumn<QString>("serverKeeps");

    QTest::newRow("text in an amount") << "CRE200"
                                       << "VLRTIT"
                                       << "'abc'" << QString();
    // Against a server, 12.5 goes into the integer column rounded to 13 rather than refused.
    QTest::newRow("fraction in an integer") << "CRE200"
                                            << "NUMNFE"
                                            << "12.5"
                                            << "13";
    QTest::newRow("Brazilian date text") << "TES310"
                                         << "DATMOV"
                                         << "'10/03/2016'" << QString();
    // A server turns '2016-3-1' into a full date, shown back as 2016-03-01.
    QTest::newRow("short ISO date") << "TES310"
                                    << "DATMOV"
                                    << "'2016-3-1'"
                                    << "2016-03-01";
    QTest::newRow("date as a number") << "TES300"
                                      << "DATABE"
                                      << "20160301" << QString();
}

// Another tool writing into the file cannot leave values the program cannot read.
void TestDataset::engineRefusesWrongType()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, literal);
    QFETCH(QString, serverKeeps);
    if (m_ws->isServer() && !serverKeeps.isEmpty()) {
        db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, column, literal));
        QCOMPARE(DbTest::columnValues(db(), table, column), QStringList{serverKeeps});
        return;
    }
    // Against the file, the insert must throw, and no row may be left behind.
    QVERIFY_THROWS_EXCEPTION(
        DbError,
        db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, column, literal)));
    QCOMPARE(DbTest::countRows(db(), table), 0);
}

void TestDataset::namedDatasetsOpenAtStart_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("records");

    // The expected counts follow the seed below: one company, five parties, six receivables, two
    // payables, three accounts and one movement.
    QTest::newRow("ADOTable_EMP001") << "ADOTable_EMP001" << true << 1;
    QTest::newRow("ADOTable_PES085") << "ADOTable_PES085" << true << 5;
    QTest::newRow("ADOQuery_PES085") << "ADOQuery_PES085" << true << 5;
    QTest::newRow("ADOTable_CRE200") << "ADOTable_CRE200" << true << 6;
    QTest::newRow("ADOQuery_CRE200") << "ADOQuery_CRE200" << true << 6;
    QTest::newRow("ADOTable_CAP100") << "ADOTable_CAP100" << true << 2;
    QTest::newRow("ADOQuery_CAP100") << "ADOQuery_CAP100" << true << 2;
    QTest::newRow("ADOTable_TES300") << "ADOTable_TES300" << true << 3;
    QTest::newRow("ADOTable_TES310") << "ADOTable_TES310" << true << 1;
    QTest::newRow("ADOQuery_TES310_Pes") << "ADOQuery_TES310_Pes" << true << 1;
    // Opened with an empty account number, so without rows.
    QTest::newRow("ADOQuery_TES300") << "ADOQuery_TES300" << true << 0;
    // ADOQuery_TES310 and the two update queries are statements run with execSql, so they stay
    // closed at start.
    QTest::newRow("ADOQuery_TES310") << "ADOQuery_TES310" << false << 0;
    QTest::newRow("ADOQuery_CAP100_Update") << "ADOQuery_CAP100_Update" << false << 0;
    QTest::newRow("ADOQuery_CRE200_Update") << "ADOQuery_CRE200_Update" << false << 0;
}

void TestDataset::namedDatasetsOpenAtStart()
{
    QFETCH(QString, name);
    QFETCH(bool, active);
    QFETCH(int, records);

    seedAccounts();
    seedTitles();
    DbTest::insertRow(db(), "EMP001", {{"NOMEMP", "Minha Empresa"}});
    DbTest::insertRow(db(), "CAP100", {{"NUMTIT", "P1"}});
    DbTest::insertRow(db(), "CAP100", {{"NUMTIT", "P2"}});
    DbTest::insertRow(db(), "TES310", {{"NUMCON", "1"}, {"DATMOV", "2016-03-01"}});

    MainDatasets sets(db());
    Dataset *ds = nullptr;
    // Looks the dataset up by its object name.
    for (Dataset *d : sets.all())
        if (d->objectName() == name)
            ds = d;
    QVERIFY(ds);
    QCOMPARE(ds->isActive(), active);
    QCOMPARE(ds->recordCount(), records);
    // recNo is 0 on the first record and -1 when there is none.
    QCOMPARE(ds->recNo(), records > 0 ? 0 : -1);
    if (records > 0) {
        QVERIFY(ds->bof());
        QVERIFY(!ds->eof());
    }
}

// ---------------------------------------------------------------------------------
// Table datasets

void TestDataset::navigation_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("bof");
    QTest::addColumn<bool>("eof");
    QTest::addColumn<QString>("descon");

    // As the expected flags show, first sets bof and last sets eof while a record is still
    // current. A next past the end keeps the last record.
    QTest::newRow("opened") << "" << 0 << true << false << "Caixa";
    QTest::newRow("next") << "next" << 1 << false << false << "Banco";
    QTest::newRow("last") << "last" << 2 << false << true << "Itaú";
    QTest::newRow("past the last") << "last|next" << 2 << false << true << "Itaú";
    QTest::newRow("next up to the end") << "next|next|next" << 2 << false << true << "Itaú";
    QTest::newRow("back from the last") << "last|prior" << 1 << false << false << "Banco";
    QTest::newRow("before the first") << "first|prior" << 0 << true << false << "Caixa";
    QTest::newRow("first after last") << "last|first" << 0 << true << false << "Caixa";
    QTest::newRow("back to the first") << "last|prior|prior|prior" << 0 << true << false << "Caixa";
}

void TestDataset::navigation()
{
    QFETCH(QString, script);
    QFETCH(int, row);
    QFETCH(bool, bof);
    QFETCH(bool, eof);
    QFETCH(QString, descon);

    seedAccounts();
    TableDataset t(db(), "TES300");
    t.open();
    runScript(t, script);
    QCOMPARE(t.recNo(), row);
    QCOMPARE(t.bof(), bof);
    QCOMPARE(t.eof(), eof);
    QCOMPARE(t.fieldText("DESCON"), descon);
    QCOMPARE(t.recordCount(), 3);
}

void TestDataset::navigationOnEmptyTable_data()
{
    QTest::addColumn<QString>("script");
    // On an empty table every move and a refresh keep the same empty state, and an insert that is
    // cancelled leaves nothing behind.
    QTest::newRow("opened") << "";
    QTest::newRow("first") << "first";
    QTest::newRow("next") << "next";
    QTest::newRow("prior") << "prior";
    QTest::newRow("last") << "last";
    QTest::newRow("refresh") << "refresh";
    QTest::newRow("insert and cancel") << "insert|set:DESCON=x|cancel";
}

void TestDataset::navigationOnEmptyTable()
{
    QFETCH(QString, script);
    TableDataset t(db(), "TES300");
    t.open();
    runScript(t, script);
    QCOMPARE(t.recordCount(), 0);
    QCOMPARE(t.recNo(), -1);
    QVERIFY(t.bof());
    QVERIFY(t.eof());
    QCOMPARE(t.fieldText("DESCON"), QString());
    QCOMPARE(t.state(), DatasetState::Browse);
}

void TestDataset::fieldTextByNameAndPosition_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("expected");

    QTest::newRow("text") << 0 << "DESCON" << 1 << "Caixa";
    // Field names are matched case-blind and with the surrounding blanks ignored.
    QTest::newRow("name in lower case") << 0 << "descon" << 1 << "Caixa";
    QTest::newRow("blanks around the name") << 0 << " NUMCON " << 0 << "1";
    // Dates are shown as DD/MM/AAAA.
    QTest::newRow("date as DD/MM/AAAA") << 0 << "DATABE" << 2 << "05/01/2016";
    QTest::newRow("amount with comma") << 0 << "SALINI" << 3 << "1234,5";
    // The stored 0.1 + 0.2 must show as 0,3, with no trailing binary noise.
    QTest::newRow("amount without noise") << 1 << "SALINI" << 3 << "0,3";
    QTest::newRow("accented text") << 2 << "DESCON" << 1 << "Itaú";
    // A missing date or amount shows as the empty text.
    QTest::newRow("empty date") << 2 << "DATABE" << 2 << "";
    QTest::newRow("empty amount") << 2 << "SALINI" << 3 << "";
}

void TestDataset::fieldTextByNameAndPosition()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(int, position);
    QFETCH(QString, expected);

    seedAccounts();
    TableDataset t(db(), "TES300");
    t.open();
    t.moveTo(row);
    QCOMPARE(t.fieldText(name), expected);
    QCOMPARE(t.fieldText(position), expected);
    // cellText reads by row and position without moving the current record.
    QCOMPARE(t.cellText(row, position), expected);
    // The same text in the edit buffer, so editing another field keeps this one.
    t.edit();
    QCOMPARE(t.fieldText(name), expected);
    t.cancel();
}

void TestDataset::stateTransitions_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("stored"); // DESCON of the file, in table order
    QTest::addColumn<QString>("current");    // DESCON of the current record
    QTest::addColumn<int>("records");

    // The stored order is the table order of the three seeded accounts.
    const QStringList original{"Caixa", "Banco", "Itaú"};
    QTest::newRow("edit and post")
        << "edit|set:DESCON=Nova|post"
        << "Browse" << QStringList{"Nova", "Banco", "Itaú"} << "Nova" << 3;
    QTest::newRow("edit pending") << "edit|set:DESCON=Nova"
                                  << "Edit" << original << "Nova" << 3;
    QTest::newRow("edit and cancel") << "edit|set:DESCON=Nova|cancel"
                                     << "Browse" << original << "Caixa" << 3;
    // A second edit while already editing keeps the pending change, and the post writes it.
    QTest::newRow("edit twice") << "edit|set:DESCON=Nova|edit|post"
                                << "Browse" << QStringList{"Nova", "Banco", "Itaú"} << "Nova" << 3;
    // Emptying a field stores NULL, which the dump shows as <null>, and the page shows it as the
    // empty text.
    QTest::newRow("emptied field") << "next|edit|set:DESCON=|post"
                                   << "Browse" << QStringList{"Caixa", "<null>", "Itaú"} << "" << 3;
    QTest::newRow("insert pending") << "insert|set:DESCON=Poupança"
                                    << "Insert" << original << "Poupança" << 3;
    QTest::newRow("insert and post")
        << "insert|set:NUMCON=4|set:DESCON=Poupança|post"
        << "Browse" << QStringList{"Caixa", "Banco", "Itaú", "Poupança"} << "Poupança" << 4;
    // Cancelling an insert goes back to the record that was current before it.
    QTest::newRow("insert and cancel") << "next|insert|set:DESCON=Poupança|cancel"
                                       << "Browse" << original << "Banco" << 3;
    QTest::newRow("delete") << "next|delete"
                            << "Browse" << QStringList{"Caixa", "Itaú"} << "Itaú" << 2;
    QTest::newRow("delete the last") << "last|delete"
                                     << "Browse" << QStringList{"Caixa", "Banco"} << "Banco" << 2;
    QTest::newRow("delete every row") << "delete|delete|delete"
                                      << "Browse" << QStringList() << "" << 0;
    // Deleting while editing removes the record being edited and loses the change. Banco then
    // becomes current.
    QTest::newRow("delete while editing drops the edit")
        << "edit|set:DESCON=Nova|delete"
        << "Browse" << QStringList{"Banco", "Itaú"} << "Banco" << 2;
    // Deleting during an insert only cancels the insert. No stored row is removed.
    QTest::newRow("delete while inserting cancels") << "insert|set:DESCON=Poupança|delete"
                                                    << "Browse" << original << "Caixa" << 3;
    QTest::newRow("post and cancel in browse") << "post|cancel"
                                               << "Browse" << original << "Caixa" << 3;
    // Moving to another record while editing posts the pending changes first.
    QTest::newRow("next posts the edit")
        << "edit|set:DESCON=Nova|next"
        << "Browse" << QStringList{"Nova", "Banco", "Itaú"} << "Banco" << 3;
    QTest::newRow("prior posts the edit")
        << "last|edit|set:DESCON=Nova|prior"
        << "Browse" << QStringList{"Caixa", "Banco", "Nova"} << "Banco" << 3;
    // The posted insert is appended after the existing rows, and first then goes to Caixa.
    QTest::newRow("first posts the insert")
        << "insert|set:DESCON=Poupança|first"
        << "Browse" << QStringList{"Caixa", "Banco", "Itaú", "Poupança"} << "Caixa" << 4;
    QTest::newRow("last posts the edit")
        << "edit|set:DESCON=Nova|last"
        << "Browse" << QStringList{"Nova", "Banco", "Itaú"} << "Itaú" << 3;
    QTest::newRow("locate posts the edit")
        << "edit|set:DESCON=Nova|locate:NUMCON=3"
        << "Browse" << QStringList{"Nova", "Banco", "Itaú"} << "Itaú" << 3;
    // The refresh posts the edit first and keeps Banco's row current.
    QTest::newRow("refresh posts the edit")
        << "next|edit|set:DESCON=Nova|refresh"
        << "Browse" << QStringList{"Caixa", "Nova", "Itaú"} << "Nova" << 3;
    QTest::newRow("insert posts the edit")
        << "edit|set:DESCON=Nova|insert|set:DESCON=Poupança|post"
        << "Browse" << QStringList{"Nova", "Banco", "Itaú", "Poupança"} << "Poupança" << 4;
}

void TestDataset::stateTransitions()
{
    QFETCH(QString, script);
    QFETCH(QString, state);
    QFETCH(QStringList, stored);
    QFETCH(QString, current);
    QFETCH(int, records);

    seedAccounts();
    TableDataset t(db(), "TES300");
    t.open();
    runScript(t, script);
    // State, current text and count are checked before the file is compared.
    QCOMPARE(stateName(t.state()), state);
    QCOMPARE(t.fieldText("DESCON"), current);
    QCOMPARE(t.recordCount(), records);
    QCOMPARE(DbTest::columnValues(db(), "TES300", "DESCON"), stored);

    // What this dataset shows after a refresh is what the file holds.
    t.cancel();
    // Any pending edit is cancelled before the refresh so that only stored rows are walked.
    t.refresh();
    QStringList shown = walk(t, "DESCON");
    // Empty shown texts are mapped to <null> to match the form columnValues uses for stored NULLs.
    for (QString &s : shown)
        if (s.isEmpty())
            s = QStringLiteral("<null>");
    QCOMPARE(shown, stored);
}

void TestDataset::writeOutsideEditRefused_data()
{
    QTest::addColumn<QString>("script");
    QTest::newRow("just opened") << "";
    QTest::newRow("after a post") << "edit|set:DESCON=Nova|post";
    QTest::newRow("after a cancel") << "edit|cancel";
    QTest::newRow("after an insert cancelled") << "insert|cancel";
    QTest::newRow("after a move that posted") << "edit|set:DESCON=Nova|next";
    QTest::newRow("after a delete") << "delete";
}

void TestDataset::writeOutsideEditRefused()
{
    QFETCH(QString, script);
    seedAccounts();
    TableDataset t(db(), "TES300");
    t.open();
    runScript(t, script);
    const QString before = tableDump(db(), "TES300");
    const QString shown = t.fieldText("DESCON");
    // The write must throw, keep the browse state, leave the shown text as it was and write
    // nothing to the file.
    try {
        t.setFieldText("DESCON", "Outra");
        QFAIL("a field was written in browse state");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), QStringLiteral("Dataset not in edit or insert mode"));
    }
    QCOMPARE(t.state(), DatasetState::Browse);
    QCOMPARE(t.fieldText("DESCON"), shown);
    QCOMPARE(tableDump(db(), "TES300"), before);
}

void TestDataset::editOnEmptyTableStartsRecord_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    // The company page: the first edit on an empty file creates the company.
    QTest::newRow("company") << "EMP001"
                             << "NOMEMP";
    QTest::newRow("accounts") << "TES300"
                              << "DESCON";
}

void TestDataset::editOnEmptyTableStartsRecord()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    // Editing an empty table switches to Insert, so the first save creates the only row.
    TableDataset t(db(), table);
    t.open();
    t.edit();
    QCOMPARE(t.state(), DatasetState::Insert);
    t.setFieldText(field, QStringLiteral("Padaria São João"));
    t.post();
    QCOMPARE(t.state(), DatasetState::Browse);
    QCOMPARE(t.recordCount(), 1);
    QCOMPARE(t.fieldText(field), QStringLiteral("Padaria São João"));
    QCOMPARE(DbTest::columnValues(db(), table, field), QStringList{"Padaria São João"});
}

void TestDataset::locate_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<LocateOptions>("options");
    QTest::addColumn<int>("found"); // row; -1: not found

    // Both options together: case-blind and prefix.
    const LocateOptions both = LocateOption::CaseInsensitive | LocateOption::PartialKey;
    // PES085 rows: 0 "1234", 1 "123", 2 null, 3 "", 4 "55" (CNPCPF).
    QTest::newRow("prefix: first in table order") << "PES085"
                                                  << "CNPCPF" << QStringList{"12"} << both << 0;
    // "1234" comes first and also starts with "123", but the whole value at row 1 is preferred.
    QTest::newRow("prefix: the whole value wins") << "PES085"
                                                  << "CNPCPF" << QStringList{"123"} << both << 1;
    QTest::newRow("whole value") << "PES085"
                                 << "CNPCPF" << QStringList{"123"}
                                 << LocateOptions(LocateOption::CaseInsensitive) << 1;
    QTest::newRow("longer than any value") << "PES085"
                                           << "CNPCPF" << QStringList{"12345"} << both << -1;
    QTest::newRow("nothing matches") << "PES085"
                                     << "CNPCPF" << QStringList{"999"} << both << -1;
    // With the prefix option every text starts with "", yet the empty key matches only the empty
    // values. The NULL at row 2 comes first, ahead of the empty text at row 3.
    QTest::newRow("empty matches only empty") << "PES085"
                                              << "CNPCPF" << QStringList{""} << both << 2;
    QTest::newRow("lower-case name with blanks") << "PES085"
                                                 << " cnpcpf " << QStringList{"55"} << both << 4;
    // "joão" finds "JOÃO DA SILVA" regardless of case.
    QTest::newRow("name, case and accent") << "PES085"
                                           << "NOMEMP" << QStringList{"joão"} << both << 0;
    // "JOAO P" finds "joão pedro" through both case and accent folding.
    QTest::newRow("name without accent") << "PES085"
                                         << "NOMEMP" << QStringList{"JOAO P"} << both << 4;
    // "alvaro" finds "Álvaro Lima" across the initial accent.
    QTest::newRow("name with initial accent") << "PES085"
                                              << "NOMEMP" << QStringList{"alvaro"} << both << 1;
    // Without the case-blind option, "jo" skips "JOÃO DA SILVA" and finds "joão pedro".
    QTest::newRow("case kept when asked")
        << "PES085"
        << "NOMEMP" << QStringList{"jo"} << LocateOptions(LocateOption::PartialKey) << 4;
    QTest::newRow("exact, case kept")
        << "PES085"
        << "NOMEMP" << QStringList{"joão pedro"} << LocateOptions() << 4;
    // An exact search that keeps case does not find the upper-case spelling.
    QTest::newRow("exact, case kept, other case")
        << "PES085"
        << "NOMEMP" << QStringList{"JOÃO PEDRO"} << LocateOptions() << -1;

    // TES310 rows: 0 001/10-03/DOC1, 1 001/10-03/DOC2, 2 002/10-03/DOC2, 3 repeats row 1.
    QTest::newRow("three columns")
        << "TES310"
        << "NUMCON;DATMOV;DOCLAN" << QStringList{"001", "10/03/2016", "DOC2"} << both << 1;
    QTest::newRow("three columns with blanks")
        << "TES310"
        << " NUMCON ; DATMOV ;DOCLAN " << QStringList{"002", "10/03/2016", "doc2"} << both << 2;
    // The date key is matched against the shown DD/MM/AAAA text, so "10/03" is a prefix of it.
    QTest::newRow("three columns, date prefix")
        << "TES310"
        << "NUMCON;DATMOV;DOCLAN" << QStringList{"001", "10/03", "DOC2"} << both << 1;
    QTest::newRow("three columns, exact")
        << "TES310"
        << "NUMCON;DATMOV;DOCLAN" << QStringList{"001", "10/03/2016", "doc2"}
        << LocateOptions(LocateOption::CaseInsensitive) << 1;
    QTest::newRow("three columns, other date")
        << "TES310"
        << "NUMCON;DATMOV;DOCLAN" << QStringList{"001", "11/03/2016", "DOC2"} << both << -1;
    // An amount is matched against its shown form, "12,5".
    QTest::newRow("amount column") << "TES310"
                                   << "VLRMOV" << QStringList{"12,5"} << both << 2;
}

void TestDataset::locate()
{
    QFETCH(QString, table);
    QFETCH(QString, keys);
    QFETCH(QStringList, values);
    QFETCH(LocateOptions, options);
    QFETCH(int, found);

    using DbTest::insertRow;
    if (table == QLatin1String("PES085")) {
        insertRow(db(), "PES085", {{"CNPCPF", "1234"}, {"NOMEMP", "JOÃO DA SILVA"}});
        insertRow(db(), "PES085", {{"CNPCPF", "123"}, {"NOMEMP", "Álvaro Lima"}});
        insertRow(db(), "PES085", {{"NOMEMP", "Sem documento"}});
        insertRow(db(), "PES085", {{"CNPCPF", ""}, {"NOMEMP", "Documento vazio"}});
        insertRow(db(), "PES085", {{"CNPCPF", "55"}, {"NOMEMP", "joão pedro"}});
    } else {
        insertRow(
            db(), "TES310",
            {{"NUMCON", "001"}, {"DATMOV", "2016-03-10"}, {"DOCLAN", "DOC1"}, {"VLRMOV", 1.0}});
        insertRow(
            db(), "TES310",
            {{"NUMCON", "001"}, {"DATMOV", "2016-03-10"}, {"DOCLAN", "DOC2"}, {"VLRMOV", 2.0}});
        insertRow(
            db(), "TES310",
            {{"NUMCON", "002"}, {"DATMOV", "2016-03-10"}, {"DOCLAN", "DOC2"}, {"VLRMOV", 12.5}});
        insertRow(
            db(), "TES310",
            {{"NUMCON", "001"}, {"DATMOV", "2016-03-10"}, {"DOCLAN", "DOC2"}, {"VLRMOV", 3.0}});
    }
    TableDataset t(db(), table);
    t.open();
    // The search starts from the last record, so a miss can be seen to leave the position
    // unchanged.
    t.last();
    const int start = t.recNo();
    // locate returns whether it found a row. It moves only on success, and never leaves browse.
    QCOMPARE(t.locate(keys, values, options), found >= 0);
    QCOMPARE(t.recNo(), found >= 0 ? found : start);
    QCOMPARE(t.state(), DatasetState::Browse);
}

void TestDataset::locateExactFirst_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<LocateOptions>("options");
    QTest::addColumn<int>("found"); // row; -1: not found

    // In this test an exact match wins over an earlier prefix match whenever the options allow
    // prefixes.
    const LocateOptions both = LocateOption::CaseInsensitive | LocateOption::PartialKey;
    const LocateOptions folded = LocateOption::CaseInsensitive;
    const LocateOptions partial = LocateOption::PartialKey;
    // CRE200 NUMTIT: 0 "NF100/1", 1 "NF10", 2 "123", 3 "NÚM-1", 4 "num-1x", 5 "nf10/2".
    QTest::newRow("exact wins over an earlier prefix")
        << "CRE200"
        << "NUMTIT" << QStringList{"NF10"} << both << 1;
    QTest::newRow("exact, other case") << "CRE200"
                                       << "NUMTIT" << QStringList{"nf10"} << both << 1;
    // With no exact match, the first prefix in table order wins. "NF100/1" comes before "NF10" and
    // "nf10/2".
    QTest::newRow("no exact: first prefix") << "CRE200"
                                            << "NUMTIT" << QStringList{"NF1"} << both << 0;
    QTest::newRow("no exact: digits") << "CRE200"
                                      << "NUMTIT" << QStringList{"12"} << both << 2;
    QTest::newRow("exact only") << "CRE200"
                                << "NUMTIT" << QStringList{"NF10"} << folded << 1;
    QTest::newRow("exact only, no prefix") << "CRE200"
                                           << "NUMTIT" << QStringList{"NF1"} << folded << -1;
    QTest::newRow("exact without the accent") << "CRE200"
                                              << "NUMTIT" << QStringList{"num-1"} << both << 3;
    // Folding works both ways: the accent typed in the key matches the unaccented "num-1x".
    QTest::newRow("exact with an accent typed") << "CRE200"
                                                << "NUMTIT" << QStringList{"NÚM-1X"} << both << 4;
    QTest::newRow("prefix across the accent") << "CRE200"
                                              << "NUMTIT" << QStringList{"Num"} << both << 3;
    QTest::newRow("case kept: exact") << "CRE200"
                                      << "NUMTIT" << QStringList{"NF10"} << partial << 1;
    // Keeping case, "nf1" skips the upper-case "NF" rows and finds "nf10/2".
    QTest::newRow("case kept: prefix") << "CRE200"
                                       << "NUMTIT" << QStringList{"nf1"} << partial << 5;
    QTest::newRow("case kept: no match")
        << "CRE200"
        << "NUMTIT" << QStringList{"nf10"} << LocateOptions() << -1;
    // TES310: 0 0010/10-03/DOC1, 1 001/10-03/DOC12, 2 001/10-03/DOC1, 3 "Conta Ú"/11-03/Doc1.
    QTest::newRow("three keys: exact wins")
        << "TES310"
        << "NUMCON;DATMOV;DOCLAN" << QStringList{"001", "10/03/2016", "DOC1"} << both << 2;
    // "001" is a prefix of "0010" and "DOC" of "DOC1", so row 0 matches every key as a prefix and,
    // being first, wins when nothing matches exactly.
    QTest::newRow("three keys: one key only a prefix")
        << "TES310"
        << "NUMCON;DATMOV;DOCLAN" << QStringList{"001", "10/03/2016", "DOC"} << both << 0;
    // "conta u" matches "Conta Ú", and "doc1" matches "Doc1".
    QTest::newRow("three keys: accents and case")
        << "TES310"
        << "NUMCON;DATMOV;DOCLAN" << QStringList{"conta u", "11/03/2016", "doc1"} << both << 3;
    QTest::newRow("three keys: date prefix")
        << "TES310"
        << "NUMCON;DATMOV;DOCLAN" << QStringList{"001", "10/03", "DOC12"} << both << 1;
    // With exact matching only, the prefix "DOC" finds nothing.
    QTest::newRow("three keys: exact only")
        << "TES310"
        << "NUMCON;DATMOV;DOCLAN" << QStringList{"001", "10/03/2016", "DOC"} << folded << -1;
}

// The same rows found by a table (through the key indexes) and by a query on the
// same table (row by row).
void TestDataset::locateExactFirst()
{
    QFETCH(QString, table);
    QFETCH(QString, keys);
    QFETCH(QStringList, values);
    QFETCH(LocateOptions, options);
    QFETCH(int, found);

    using DbTest::insertRow;
    if (table == QLatin1String("CRE200")) {
        for (const char *number : {"NF100/1", "NF10", "123", "NÚM-1", "num-1x", "nf10/2"})
            insertRow(db(), "CRE200", {{"NUMTIT", QString::fromUtf8(number)}});
    } else {
        insertRow(db(), "TES310",
                  {{"NUMCON", "0010"}, {"DATMOV", "2016-03-10"}, {"DOCLAN", "DOC1"}});
        insertRow(db(), "TES310",
                  {{"NUMCON", "001"}, {"DATMOV", "2016-03-10"}, {"DOCLAN", "DOC12"}});
        insertRow(db(), "TES310",
                  {{"NUMCON", "001"}, {"DATMOV", "2016-03-10"}, {"DOCLAN", "DOC1"}});
        insertRow(db(), "TES310",
                  {{"NUMCON", "Conta Ú"}, {"DATMOV", "2016-03-11"}, {"DOCLAN", "Doc1"}});
    }
    TableDataset t(db(), table);
    t.open();
    QueryDataset q(db());
    q.setSql(QStringLiteral("SELECT * FROM ") + table);
    q.open();
    // The table and a whole-table query over the same rows must give the same answer from the same
    // starting point.
    for (Dataset *ds : {static_cast<Dataset *>(&t), static_cast<Dataset *>(&q)}) {
        ds->last();
        const int start = ds->recNo();
        QCOMPARE(ds->locate(keys, values, options), found >= 0);
        QCOMPARE(ds->recNo(), found >= 0 ? found : start);
    }
}

void TestDataset::badValueRefusedOnPost_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("inserting");

    // Each case runs twice, once while editing and once while inserting, which makes 14 rows.
    struct Case {
        const char *name, *table, *field, *text, *caption;
    };
    const Case cases[] = {
        {"31 February", "TES310", "DATMOV", "31/02/2016", "Data do Movimento"},
        {"ISO date", "TES310", "DATMOV", "2016-03-01", "Data do Movimento"},
        {"two-digit year", "TES300", "DATABE", "10/05/24", "Data de Abertura"},
        {"thousands separator", "TES310", "VLRMOV", "1.234,50", "Valor do Movimento"},
        {"letters in an amount", "CRE200", "VLRTIT", "R$ 10", "Valor do Título"},
        {"fraction in an integer", "CRE200", "NUMNFE", "12,5", "NF de Origem"},
        {"percent sign", "PES085", "JURMES", "2%", "Juros Mês"},
    };
    for (const Case &c : cases) {
        QTest::addRow("%s, edit", c.name) << c.table << c.field << c.text << c.caption << false;
        QTest::addRow("%s, insert", c.name) << c.table << c.field << c.text << c.caption << true;
    }
}

void TestDataset::badValueRefusedOnPost()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(bool, inserting);

    // One row with a text column set, to edit.
    const QString textColumn = table == QLatin1String("TES310")   ? "DOCLAN"
                               : table == QLatin1String("TES300") ? "DESCON"
                               : table == QLatin1String("PES085") ? "NOMEMP"
                                                                  : "NUMTIT";
    DbTest::insertRow(db(), table, {{textColumn, "antes"}});
    const QString before = tableDump(db(), table);

    TableDataset t(db(), table);
    t.open();
    // Editing an empty table would start a record, so an existing row is seeded first.
    inserting ? t.insert() : t.edit();
    t.setFieldText(textColumn, QStringLiteral("depois"));
    t.setFieldText(field, text);
    // Whatever state the post is tried from, the dataset must stay in it.
    const DatasetState state = t.state();
    try {
        t.post();
        QFAIL("a bad value was posted");
    } catch (const DbError &e) {
        // The message must name the field's caption and repeat the text the user typed.
        QVERIFY2(e.message().contains(caption), qPrintable(e.message()));
        QVERIFY2(e.message().contains(text), qPrintable(e.message()));
    }
    QCOMPARE(t.state(), state);
    QCOMPARE(t.fieldText(field), text);
    QCOMPARE(t.fieldText(textColumn), QStringLiteral("depois"));
    // Nothing reached the file.
    QCOMPARE(tableDump(db(), table), before);

    // A move tries the post too, and stays where it is.
    QVERIFY_THROWS_EXCEPTION(DbError, t.first());
    // The failed post inside the move keeps the record pending.
    QCOMPARE(t.state(), state);

    // Corrected, the record posts.
    t.setFieldText(field, QString());
    // An emptied field is accepted, and the row posts with its text change.
    t.post();
    QCOMPARE(t.state(), DatasetState::Browse);
    QCOMPARE(DbTest::countRows(db(), table, textColumn + " = 'depois'"), 1);
}

void TestDataset::valuesStoredInTheirForm_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("storedType");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("date") << "DATVEN"
                          << "29/02/2016"
                          << "text"
                          << "'2016-02-29'"
                          << "29/02/2016";
    // A one-digit day and month are stored padded and shown padded.
    QTest::newRow("date with one-digit day") << "DATVEN"
                                             << "1/3/2016"
                                             << "text"
                                             << "'2016-03-01'"
                                             << "01/03/2016";
    QTest::newRow("amount") << "VLRTIT"
                            << "1234,56"
                            << "real"
                            << "1234.56"
                            << "1234,56";
    // A whole amount is stored as the real 100.0 and shown without decimals.
    QTest::newRow("whole amount") << "VLRTIT"
                                  << "100"
                                  << "real"
                                  << "100.0"
                                  << "100";
    // Leading zeros are lost in an integer column.
    QTest::newRow("integer") << "NUMNFE"
                             << "000123"
                             << "integer"
                             << "123"
                             << "123";
    // Free text keeps its blanks and its comma exactly as typed.
    QTest::newRow("text kept as typed") << "OBSTIT"
                                        << "  ação 1,5 "
                                        << "text"
                                        << "'  ação 1,5 '"
                                        << "  ação 1,5 ";
}

// Dates go into the file as ISO text (compared chronologically by any tool),
// amounts as numbers; the page shows them back in the user's form.
void TestDataset::valuesStoredInTheirForm()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, storedType);
    QFETCH(QString, stored);
    QFETCH(QString, shown);

    TableDataset t(db(), "CRE200");
    t.open();
    t.insert();
    t.setFieldText("NUMTIT", "1");
    t.setFieldText(field, text);
    t.post();
    // The file's stored forms; a server's columns have a type each.
    if (!m_ws->isServer()) {
        // typeof and quote show the stored class and the literal form of the single row's value.
        const auto rows =
            db().select(QStringLiteral("SELECT typeof(%1), quote(%1) FROM CRE200").arg(field));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][0].toString(), storedType);
        QCOMPARE(rows[0][1].toString(), stored);
    }
    QCOMPARE(t.fieldText(field), shown);

    // A dataset opened afresh must show the same text, so the shown form comes from the file and
    // not from the edit buffer.
    TableDataset again(db(), "CRE200");
    again.open();
    QCOMPARE(again.fieldText(field), shown);
}

// ---------------------------------------------------------------------------------
// Query datasets and statements

void TestDataset::paramsByPositionAndName_data()
{
    // A key that parses as a number sets the parameter by position. Any other key sets it by name.
    QTest::addColumn<QString>("first"); // a number: by position; otherwise by name
    QTest::addColumn<QString>("second");

    QTest::newRow("by position") << "0"
                                 << "1";
    QTest::newRow("by name") << "Param1"
                             << "Param2";
    QTest::newRow("by name, other case") << "PARAM1"
                                         << "param2";
    QTest::newRow("by name with colon") << ":Param1"
                                        << ":Param2";
    QTest::newRow("mixed") << "0"
                           << "PARAM2";
}

void TestDataset::paramsByPositionAndName()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    DbTest::insertRow(db(), "TES310", {{"NUMCON", "001"}, {"DOCLAN", "DOC1"}});
    DbTest::insertRow(db(), "TES310", {{"NUMCON", "001"}, {"DOCLAN", "DOC2"}});
    DbTest::insertRow(db(), "TES310", {{"NUMCON", "002"}, {"DOCLAN", "DOC2"}});

    QueryDataset q(db());
    q.setSql("SELECT * FROM TES310 WHERE NUMCON = :Param1 AND DOCLAN = :Param2");
    // The statement has two named parameters, counted from its text.
    QCOMPARE(q.paramCount(), 2);
    auto set = [&q](const QString &key, const QString &value) {
        bool isIndex = false;
        const int index = key.toInt(&isIndex);
        isIndex ? q.setParamText(index, value) : q.setParamText(key, value);
    };
    set(first, "001");
    set(second, "DOC2");
    q.open();
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.fieldText("NUMCON"), QStringLiteral("001"));
    QCOMPARE(q.fieldText("DOCLAN"), QStringLiteral("DOC2"));
    // An unknown name and position 2, past the last parameter, are both refused.
    QVERIFY_THROWS_EXCEPTION(DbError, q.setParamText("Param3", "x"));
    QVERIFY_THROWS_EXCEPTION(DbError, q.setParamText(2, "x"));
}

void TestDataset::queryComparisons_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("expected");

    const QString byName = "SELECT * FROM PES085 WHERE NOMEMP LIKE :Param1";
    // LIKE folds case and accents in both the pattern and the data.
    QTest::newRow("LIKE ignores case and accents")
        << byName << QStringList{"%joão%"} << "NOMEMP"
        << QStringList{"JOÃO DA SILVA", "joão pedro", "Joao Sem Acento"};
    QTest::newRow("LIKE upper, plain")
        << byName << QStringList{"%JOAO%"} << "NOMEMP"
        << QStringList{"JOÃO DA SILVA", "joão pedro", "Joao Sem Acento"};
    QTest::newRow("LIKE at the start")
        << byName << QStringList{"ál%"} << "NOMEMP" << QStringList{"Álvaro"};
    QTest::newRow("equal ignores case")
        << "SELECT * FROM PES085 WHERE NOMEMP = :Param1" << QStringList{"joão da silva"} << "NOMEMP"
        << QStringList{"JOÃO DA SILVA"};
    QTest::newRow("equal on the party key") << "SELECT * FROM CRE200 WHERE CNPCPF = :Param1"
                                            << QStringList{"333"} << "NUMTIT" << QStringList{"T3"};

    const QString byDue = "SELECT * FROM CRE200 WHERE DATVEN LIKE :Param1";
    // LIKE on a date column is matched against the DD/MM/AAAA text. "%03/2016%" finds the three
    // March titles T1, T2 and T6.
    QTest::newRow("date LIKE month and year")
        << byDue << QStringList{"%03/2016%"} << "NUMTIT" << QStringList{"T1", "T2", "T6"};
    QTest::newRow("date LIKE year")
        << byDue << QStringList{"%2016%"} << "NUMTIT" << QStringList{"T1", "T2", "T3", "T5", "T6"};
    // "01/%" finds the titles due on the first of any month: T1, T3 and T5.
    QTest::newRow("date LIKE day")
        << byDue << QStringList{"01/%"} << "NUMTIT" << QStringList{"T1", "T3", "T5"};
    // Comparisons on dates are chronological. 31/12/2015 excludes T4 itself and includes
    // everything in 2016.
    QTest::newRow("date after, across years")
        << "SELECT * FROM CRE200 WHERE DATVEN > :Param1" << QStringList{"31/12/2015"} << "NUMTIT"
        << QStringList{"T1", "T2", "T3", "T5", "T6"};
    QTest::newRow("date before, across years")
        << "SELECT * FROM CRE200 WHERE DATVEN < :Param1" << QStringList{"01/01/2016"} << "NUMTIT"
        << QStringList{"T4"};
    QTest::newRow("date period")
        << "SELECT * FROM CRE200 WHERE DATVEN >= :Param1 AND DATVEN <= :Param2"
        << QStringList{"31/12/2015", "01/01/2016"} << "NUMTIT" << QStringList{"T4", "T5"};
    QTest::newRow("date equal, one-digit day")
        << "SELECT * FROM CRE200 WHERE DATVEN = :Param1" << QStringList{"1/3/2016"} << "NUMTIT"
        << QStringList{"T1"};
    // "%%" matches T1's text and T3's empty text, but not the NULL observations of the others.
    QTest::newRow("empty pattern skips nulls")
        << "SELECT * FROM CRE200 WHERE OBSTIT LIKE :Param1" << QStringList{"%%"} << "NUMTIT"
        << QStringList{"T1", "T3"};
    // "450,5" is compared as a number, so only 500 and 600 pass.
    QTest::newRow("amount compared as number")
        << "SELECT * FROM CRE200 WHERE VLRTIT >= :Param1" << QStringList{"450,5"} << "NUMTIT"
        << QStringList{"T5", "T6"};
    // T6's party is not registered, so the join leaves it out even with "%".
    QTest::newRow("title search by name, party required")
        << "SELECT * FROM CRE200, PES085 WHERE CRE200.CNPCPF=PES085.CNPCPF AND PES085.NOMEMP "
           "LIKE :Param1"
        << QStringList{"%"} << "NUMTIT" << QStringList{"T1", "T2", "T3", "T4", "T5"};
    QTest::newRow("title search by name fragment")
        << "SELECT * FROM CRE200, PES085 WHERE CRE200.CNPCPF=PES085.CNPCPF AND PES085.NOMEMP "
           "LIKE :Param1"
        << QStringList{"%joão%"} << "NUMTIT" << QStringList{"T1", "T3", "T4"};
    QTest::newRow("join condition written last")
        << "SELECT * FROM CRE200, PES085 WHERE CRE200.DATVEN LIKE :Param1 AND PES085.CNPCPF = "
           "CRE200.CNPCPF"
        << QStringList{"%03/2016%"} << "NOMEMP" << QStringList{"JOÃO DA SILVA", "Maria Souza"};
}

void TestDataset::queryComparisons()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, params);
    QFETCH(QString, column);
    QFETCH(QStringList, expected);

    seedTitles();
    QueryDataset q(db());
    q.setSql(sql);
    for (int i = 0; i < params.size(); ++i)
        q.setParamText(i, params[i]);
    q.open();
    // The statements have no ORDER BY, so both lists are sorted before the comparison.
    QStringList got = walk(q, column);
    got.sort();
    expected.sort();
    QCOMPARE(got, expected);
}

void TestDataset::orderByName()
{
    seedTitles();
    QueryDataset q(db());
    q.setSql("SELECT * FROM PES085 ORDER BY NOMEMP");
    q.open();
    // ORDER BY NOMEMP sorts by the case- and accent-folded text: "alvaro", then "joao da silva",
    // "joao pedro" and "joao sem acento", then "maria souza".
    QCOMPARE(walk(q, "NOMEMP"), (QStringList{"Álvaro", "JOÃO DA SILVA", "joão pedro",
                                             "Joao Sem Acento", "Maria Souza"}));

    q.setSql("SELECT * FROM CRE200, PES085 WHERE PES085.CNPCPF = CRE200.CNPCPF ORDER BY "
             "PES085.NOMEMP DESC, CRE200.DATVEN");
    q.open();
    // By name descending, the order is Maria (T2), Joao Sem Acento (T4), joão pedro (T3), JOÃO DA
    // SILVA (T1), Álvaro (T5). T6 has no party and is not listed.
    QCOMPARE(walk(q, "NUMTIT"), (QStringList{"T2", "T4", "T3", "T1", "T5"}));
}

void TestDataset::joinReadByPosition()
{
    seedTitles();
    QueryDataset q(db());
    q.setSql("SELECT * FROM CRE200, PES085 WHERE CRE200.CNPCPF=PES085.CNPCPF AND PES085.NOMEMP "
             "LIKE :Param1");
    q.setParamText(0, "%maria%");
    q.open();
    QCOMPARE(q.recordCount(), 1);
    // Positions 0, 3 and 4 of CRE200 are NUMTIT, VLRTIT and DATVEN. PES085's CNPCPF and NOMEMP
    // follow at 21 + 1 and 21 + 2.
    QCOMPARE(q.fieldText(0), QStringLiteral("T2"));
    QCOMPARE(q.fieldText(4), QStringLiteral("31/03/2016"));
    QCOMPARE(q.fieldText(3), QStringLiteral("200"));
    QCOMPARE(q.fieldText(21 + 1), QStringLiteral("222"));
    QCOMPARE(q.fieldText(21 + 2), QStringLiteral("Maria Souza"));
    // A name qualified by its table also reaches the joined column.
    QCOMPARE(q.fieldText("PES085.NOMEMP"), QStringLiteral("Maria Souza"));
    QCOMPARE(q.cellText(0, 21 + 2), QStringLiteral("Maria Souza"));
}

void TestDataset::unassignedParameterRefused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("assigned");
    QTest::newRow("none assigned")
        << "SELECT * FROM TES300 WHERE NUMCON = :Param1" << QStringList();
    QTest::newRow("second missing")
        << "SELECT * FROM TES300 WHERE NUMCON = :Param1 AND DESCON LIKE :Param2"
        << QStringList{"Param1"};
}

// A search that forgot a parameter must not run as if it were empty or null.
void TestDataset::unassignedParameterRefused()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, assigned);
    seedAccounts();
    QueryDataset q(db());
    q.setSql(sql);
    for (const QString &name : assigned)
        q.setParamText(name, "1");
    // The open must throw and leave the query closed and without rows.
    QVERIFY_THROWS_EXCEPTION(DbError, q.open());
    QVERIFY(!q.isActive());
    QCOMPARE(q.recordCount(), 0);
}

void TestDataset::badParameterRefused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("value");
    // Parameters take the user's form: a date that does not exist, an ISO date and an amount with
    // a decimal point are all refused, and the message repeats the value.
    QTest::newRow("31 February") << "SELECT * FROM CRE200 WHERE DATVEN >= :Param1"
                                 << "31/02/2016";
    QTest::newRow("ISO date") << "SELECT * FROM CRE200 WHERE DATVEN >= :Param1"
                              << "2016-02-01";
    QTest::newRow("amount with point") << "SELECT * FROM CRE200 WHERE VLRTIT > :Param1"
                                       << "1.5";
}

void TestDataset::badParameterRefused()
{
    QFETCH(QString, sql);
    QFETCH(QString, value);
    seedTitles();
    QueryDataset q(db());
    q.setSql(sql);
    q.setParamText(0, value);
    try {
        q.open();
        QFAIL("a bad parameter was taken");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(value), qPrintable(e.message()));
    }
    QVERIFY(!q.isActive());
}

void TestDataset::querySnapshotUntilRefresh()
{
    seedAccounts();
    QueryDataset q(db());
    q.setSql("SELECT * FROM TES300 ORDER BY NUMCON");
    q.open();
    // The query stands on Itaú when the table adds a row.
    q.last();
    TableDataset t(db(), "TES300");
    t.open();
    t.insert();
    t.setFieldText("NUMCON", "4");
    t.setFieldText("DESCON", "Poupança");
    t.post();
    // The query keeps its snapshot of three rows and its current record until it is refreshed.
    QCOMPARE(q.recordCount(), 3);
    QCOMPARE(q.fieldText("DESCON"), QStringLiteral("Itaú"));
    q.refresh();
    QCOMPARE(q.recordCount(), 4);
    QCOMPARE(walk(q, "DESCON"), (QStringList{"Caixa", "Banco", "Itaú", "Poupança"}));
}

void TestDataset::queryIsReadOnly_data()
{
    QTest::addColumn<QString>("script");
    QTest::newRow("edit") << "edit";
    QTest::newRow("insert") << "insert";
    QTest::newRow("delete") << "delete";
}

void TestDataset::queryIsReadOnly()
{
    QFETCH(QString, script);
    seedAccounts();
    const QString before = tableDump(db(), "TES300");
    QueryDataset q(db());
    q.setSql("SELECT * FROM TES300");
    q.open();
    // Each scripted write on a query must throw, leave it in browse and leave the file unchanged.
    QVERIFY_THROWS_EXCEPTION(DbError, runScript(q, script));
    QCOMPARE(q.state(), DatasetState::Browse);
    QCOMPARE(tableDump(db(), "TES300"), before);
}

void TestDataset::settlementStatement_data()
{
    QTest::addColumn<bool>("payable");
    QTest::newRow("receivable") << false;
    QTest::newRow("payable") << true;
}

// Two titles with the same number, in a file from before the keys were checked, are
// both settled: the statement selects by number alone. Text parameters reach date and
// amount columns in their form.
void TestDataset::settlementStatement()
{
    QFETCH(bool, payable);
    const QString table = payable ? "CAP100" : "CRE200";
    const QString paid = payable ? "VLRPAG" : "VLRREC";
    using DbTest::insertRow;
    // Dropping the key triggers lets two titles share the number NF-10.
    DbTest::dropKeyTriggers(db());
    insertRow(db(), table, {{"NUMTIT", "NF-10"}, {"SITTIT", "Aberto"}, {"VLRTIT", 100.0}});
    insertRow(db(), table, {{"NUMTIT", "NF-11"}, {"SITTIT", "Aberto"}, {"VLRTIT", 50.0}});
    insertRow(db(), table, {{"NUMTIT", "NF-10"}, {"SITTIT", "Aberto"}, {"VLRTIT", 70.0}});

    MainDatasets sets(db());
    QueryDataset *st = payable ? sets.ADOQuery_CAP100_Update : sets.ADOQuery_CRE200_Update;
    st->setSql(TitleSettlement::statementSql(payable ? TitleKind::Payable : TitleKind::Receivable));
    // Assigned by position. As the checks below show, these fill the settlement date, the amount
    // paid, the account, the document, the interest, the fine and the abatement (the empty text
    // gives NULL), and the title number selects the rows.
    const QStringList values{"05/04/2016", "100,3", "001", "DOC 7", "0,3", "0", "", "NF-10"};
    for (int i = 0; i < values.size(); ++i)
        st->setParamText(i, values[i]);
    // execSql returns the number of rows changed: both NF-10 titles.
    QCOMPARE(st->execSql(), 2);

    // Alongside the values, the stored kind of the paid column is read, so the check below can
    // tell a number from a text that holds the amount.
    const auto rows =
        db().select(QStringLiteral("SELECT NUMTIT, SITTIT, DATBAI, %1, %3, NUMCON, DOCLAN, VLRJUR, "
                                   "VLRMUL, VLRABT FROM %2 ORDER BY rowid")
                        .arg(paid, table, DbTest::storedKind(db(), paid)));
    QCOMPARE(rows.size(), 3);
    for (int r : {0, 2}) {
        QCOMPARE(rows[r][1].toString(),
                 payable ? QStringLiteral("Pago") : QStringLiteral("Recebido"));
        QCOMPARE(rows[r][2].toString(), QStringLiteral("2016-04-05"));
        QCOMPARE(rows[r][3].toDouble(), 100.3);
        QCOMPARE(rows[r][4].toString(), DbTest::numberKind(db()));
        QCOMPARE(rows[r][5].toString(), QStringLiteral("001"));
        QCOMPARE(rows[r][6].toString(), QStringLiteral("DOC 7"));
        QCOMPARE(rows[r][7].toDouble(), 0.3);
        QCOMPARE(rows[r][8].toDouble(), 0.0);
        QVERIFY(rows[r][9].isNull());
    }
    // NF-11 keeps its open state and has no settlement date.
    QCOMPARE(rows[1][1].toString(), QStringLiteral("Aberto"));
    QVERIFY(rows[1][2].isNull());

    // The title table shows the settlement once refreshed.
    TableDataset *titles = payable ? sets.ADOTable_CAP100 : sets.ADOTable_CRE200;
    // The table dataset shows the settlement only after a refresh, and its first record is the
    // first NF-10.
    titles->refresh();
    QCOMPARE(titles->fieldText("DATBAI"), QStringLiteral("05/04/2016"));
    QCOMPARE(titles->fieldText(paid), QStringLiteral("100,3"));
}

void TestDataset::movementInsertStatement_data()
{
    QTest::addColumn<bool>("again");
    QTest::newRow("as opened") << false;
    // The statement text put back on the object, with pEMICHE set to the empty text
    // again (setting the text drops the values of the parameters).
    QTest::newRow("text put back") << true;
}

void TestDataset::movementInsertStatement()
{
    QFETCH(bool, again);
    seedAccounts();
    MainDatasets sets(db());
    QueryDataset *ins = sets.ADOQuery_TES310;
    if (again) {
        // The insert statement is reused as a search and then given its own text back, as the
        // transfer page does.
        ins->setSql("SELECT * FROM TES310, TES300 WHERE TES310.NUMCON = TES300.NUMCON AND "
                    "TES310.NUMCON = :Param1");
        ins->setParamText(0, "1");
        ins->open();
        ins->close();
        ins->setSql(MainDatasets::movementInsertSql());
        // Setting the text dropped every parameter value, so running it now is refused.
        QVERIFY_THROWS_EXCEPTION(DbError, ins->execSql()); // nothing assigned yet
        ins->setParamText("pEMICHE", QString());
    }
    // By position: account, date, document, movement type, credit or debit, amount, history and
    // the fourth-from-last value "Não".
    const QStringList values{
        "1",      "10/03/2016",           "TRF 1", "Transferências (Entre Contas)", "Débito",
        "250,75", "Transferência para 2", "Não"};
    for (int i = 0; i < values.size(); ++i)
        ins->setParamText(i, values[i]);
    QCOMPARE(ins->execSql(), 1);

    const auto rows = db().select(
        QStringLiteral("SELECT NUMCON, DATMOV, DOCLAN, TIPMOV, CREDEB, VLRMOV, %1, HISMOV, "
                       "CONMOV, EMICHE, %2 FROM TES310")
            .arg(DbTest::storedKind(db(), "VLRMOV"), DbTest::storedKind(db(), "EMICHE")));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0][1].toString(), QStringLiteral("2016-03-10"));
    QCOMPARE(rows[0][3].toString(), values[3]);
    QCOMPARE(rows[0][5].toDouble(), 250.75);
    QCOMPARE(rows[0][6].toString(), DbTest::numberKind(db()));
    QCOMPARE(rows[0][7].toString(), values[6]);
    QCOMPARE(rows[0][8].toString(), QStringLiteral("Não"));
    // An empty EMICHE is stored as an empty text, not as NULL.
    QCOMPARE(rows[0][9].toString(), QString());
    QCOMPARE(rows[0][10].toString(), DbTest::textKind());

    // The movement table shows it after a refresh, as the transfer does.
    QCOMPARE(sets.ADOTable_TES310->recordCount(), 0);
    // The movement table held no rows when it was opened and sees the new one only after this
    // refresh.
    sets.ADOTable_TES310->refresh();
    QCOMPARE(sets.ADOTable_TES310->fieldText("VLRMOV"), QStringLiteral("250,75"));
    QCOMPARE(sets.ADOTable_TES310->fieldText("DATMOV"), QStringLiteral("10/03/2016"));
}

// ---------------------------------------------------------------------------------
// Two connections on one file

void TestDataset::otherConnectionSeesRowsAfterRefresh_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("table refresh") << "refresh";
    QTest::newRow("table reopened") << "reopen";
    QTest::newRow("query refresh") << "query";
}

void TestDataset::otherConnectionSeesRowsAfterRefresh()
{
    QFETCH(QString, how);
    seedAccounts();
    Database other;
    // A second connection on the same books, standing in for another copy of the program.
    m_ws->openOther(other);

    TableDataset mine(db(), "TES300");
    mine.open();
    mine.last(); // on Itaú
    QueryDataset query(other);
    query.setSql("SELECT * FROM TES300");
    query.open();
    TableDataset theirs(other, "TES300");
    theirs.open();

    // The insert and the edit both go through this connection. The other one must not see either
    // yet.
    mine.insert();
    mine.setFieldText("NUMCON", "4");
    mine.setFieldText("DESCON", "Poupança");
    mine.post();
    mine.first();
    mine.edit();
    mine.setFieldText("DESCON", "Caixa Geral");
    mine.post();

    Dataset &seen = how == QLatin1String("query") ? static_cast<Dataset &>(query) : theirs;
    seen.last();
    // The other dataset still shows its own three rows, ending with Itaú, before it is refreshed
    // or reopened.
    QCOMPARE(seen.recordCount(), 3);
    QCOMPARE(seen.fieldText("DESCON"), QStringLiteral("Itaú"));
    if (how == QLatin1String("reopen")) {
        theirs.close();
        theirs.open();
    } else {
        seen.refresh();
    }
    QCOMPARE(seen.recordCount(), 4);
    // After the refresh or reopen the other dataset sees both the insert and the renamed Caixa.
    QCOMPARE(walk(seen, "DESCON"), (QStringList{"Caixa Geral", "Banco", "Itaú", "Poupança"}));

    // A locate sees the other program's row only once it is in the snapshot.
    TableDataset late(other, "TES300");
    late.open();
    mine.insert();
    mine.setFieldText("NUMCON", "5");
    mine.post();
    // The dataset named late was opened before account 5 was posted, so a locate searches only its
    // snapshot and misses it.
    QVERIFY(!late.locate("NUMCON", {"5"}, LocateOption::CaseInsensitive));
    late.refresh();
    QVERIFY(late.locate("NUMCON", {"5"}, LocateOption::CaseInsensitive));
    // After the refresh the new account is the fifth record.
    QCOMPARE(late.recNo(), 4);
}

void TestDataset::rowChangedByOtherConnection_data()
{
    QTest::addColumn<QString>("change"); // what the other program did to the last row
    QTest::addColumn<QString>("action"); // what this one then tries on it
    QTest::addColumn<QStringList>("stored");

    const QStringList changed{"Caixa", "Banco", "Itaú S.A."};
    const QStringList removed{"Caixa", "Banco"};
    // Removed, and a new row took the freed rowid.
    const QStringList replaced{"Caixa", "Banco", "Aplicação"};
    QTest::newRow("changed, then posted") << "change"
                                          << "post" << changed;
    QTest::newRow("changed, then deleted") << "change"
                                           << "delete" << changed;
    QTest::newRow("removed, then posted") << "remove"
                                          << "post" << removed;
    QTest::newRow("removed, then deleted") << "remove"
                                           << "delete" << removed;
    QTest::newRow("replaced, then posted") << "replace"
                                           << "post" << replaced;
    QTest::newRow("replaced, then deleted") << "replace"
                                            << "delete" << replaced;
}

// A record read before another program changed or removed it is never written over:
// the post or delete fails with a message, and the other rows stay as they are.
void TestDataset::rowChangedByOtherConnection()
{
    QFETCH(QString, change);
    QFETCH(QString, action);
    QFETCH(QStringList, stored);

    seedAccounts();
    TableDataset mine(db(), "TES300");
    mine.open();
    QCOMPARE(walk(mine, "DESCON"), (QStringList{"Caixa", "Banco", "Itaú"}));
    // This connection's view still holds Itaú as read, as the last record.
    mine.last();

    Database other;
    m_ws->openOther(other);
    if (change == QLatin1String("change")) {
        other.exec("UPDATE TES300 SET DESCON = 'Itaú S.A.' WHERE NUMCON = '3'");
    } else {
        other.exec("DELETE FROM TES300 WHERE NUMCON = '3'");
        if (change == QLatin1String("replace"))
            other.exec("INSERT INTO TES300 (NUMCON, DESCON) VALUES ('9', 'Aplicação')");
    }

    if (action == QLatin1String("post")) {
        mine.edit();
        mine.setFieldText("OBSCON", "conta principal");
        // The refused post keeps the edit and its pending text for the user, and it is then
        // cancelled.
        QVERIFY_THROWS_EXCEPTION(DbError, mine.post());
        QCOMPARE(mine.state(), DatasetState::Edit);
        QCOMPARE(mine.fieldText("OBSCON"), QStringLiteral("conta principal"));
        mine.cancel();
    } else {
        // The refused delete keeps all three records shown.
        QVERIFY_THROWS_EXCEPTION(DbError, mine.remove());
        QCOMPARE(mine.recordCount(), 3);
    }
    QCOMPARE(DbTest::columnValues(db(), "TES300", "DESCON"), stored);
    // Neither refusal wrote anything anywhere in the table.
    QCOMPARE(DbTest::countRows(db(), "TES300", "OBSCON IS NOT NULL"), 0);

    // Refreshed, the record shows what the file holds and can be changed.
    mine.refresh();
    // After the refresh the walk shows exactly what the other connection left.
    QStringList shown = walk(mine, "DESCON");
    QCOMPARE(shown, stored);
    mine.last();
    mine.edit();
    mine.setFieldText("OBSCON", "conta principal");
    // The post now goes through because the record matches the file again.
    mine.post();
    QCOMPARE(DbTest::countRows(db(), "TES300", "OBSCON = 'conta principal'"), 1);
}

// The other program removed the last row; this one inserts and may get the same
// rowid back. The old row must not turn into the new one in this snapshot.
void TestDataset::insertAfterOtherRemovedLastRow()
{
    seedAccounts();
    TableDataset mine(db(), "TES300");
    mine.open();
    QCOMPARE(walk(mine, "DESCON"), (QStringList{"Caixa", "Banco", "Itaú"}));

    Database other;
    m_ws->openOther(other);
    other.exec("DELETE FROM TES300 WHERE NUMCON = '3'");

    mine.insert();
    mine.setFieldText("NUMCON", "4");
    mine.setFieldText("DESCON", "Poupança");
    mine.post();
    // The new record is current, and the snapshot holds it once, not also in place of the removed
    // Itaú.
    QCOMPARE(mine.fieldText("DESCON"), QStringLiteral("Poupança"));
    const QStringList shown = walk(mine, "DESCON");
    QCOMPARE(shown.count(QStringLiteral("Poupança")), 1);

    // Deleting what is shown as the new record removes that one and nothing else.
    QVERIFY(mine.locate("DESCON", {"Poupança"}, LocateOption::CaseInsensitive));
    // Deleting the current record removes only the new account, leaving Caixa and Banco.
    mine.remove();
    QCOMPARE(DbTest::columnValues(db(), "TES300", "DESCON"), (QStringList{"Caixa", "Banco"}));
}

void TestDataset::writeWaitsForOtherWriter_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("edit") << "edit|set:DESCON=Nova|post"
                          << QStringList{"Nova", "Banco", "Itaú", "Outro programa"};
    QTest::newRow("delete") << "delete" << QStringList{"Banco", "Itaú", "Outro programa"};
    QTest::newRow("insert") << "insert|set:DESCON=Poupança|post"
                            << QStringList{"Caixa", "Banco", "Itaú", "Outro programa", "Poupança"};
}

// Another copy of the program is in the middle of its own write: this one waits for
// it and then writes, instead of failing with "database is locked". An edit or a
// delete reads the row before writing, the case where a plain BEGIN cannot wait.
void TestDataset::writeWaitsForOtherWriter()
{
    QFETCH(QString, script);
    QFETCH(QStringList, stored);
    seedAccounts();
    TableDataset mine(db(), "TES300");
    mine.open();
    // The walk reads every row, so the dataset has read its snapshot before the other connection
    // takes the lock.
    walk(mine, "DESCON");
    mine.first();

    // The other copy: its own connection on the same books, from its own thread,
    // holding the writers' lock (the file's, or the server's advisory lock).
    QSemaphore locked;
    QString otherError;
    std::thread other([this, &locked, &otherError] {
        try {
            Database db;
            m_ws->openOther(db);
            db.beginImmediate();
            db.exec(QStringLiteral(
                "INSERT INTO TES300 (NUMCON, DESCON) VALUES ('8', 'Outro programa')"));
            locked.release();
            // The lock is held for 300 ms, long enough that this connection's write has to wait
            // for the commit.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            db.commit();
        } catch (const DbError &e) {
            otherError = e.message();
            locked.release();
        }
    });
    // Joins the thread even when a failed check returns early, since destroying a joinable
    // std::thread terminates the program.
    struct Join {
        std::thread &t;
        ~Join()
        {
            if (t.joinable())
                t.join();
        }
    } join{other};
    locked.acquire();

    QString error;
    try {
        // Runs only after the lock is taken. The write must wait for the commit instead of
        // throwing.
        runScript(mine, script);
    } catch (const DbError &e) {
        error = e.message();
    }
    QCOMPARE(error, QString());
    other.join();
    QCOMPARE(otherError, QString());
    QCOMPARE(mine.state(), DatasetState::Browse);
    // The other program's row appears in the file before any row this connection inserted.
    QCOMPARE(DbTest::columnValues(db(), "TES300", "DESCON"), stored);
}

// ---------------------------------------------------------------------------------
// One table read by two datasets

namespace {

QVector<qint64> storedRowIds(Database &db, const QString &table)
{
    QVector<qint64> ids;
    for (const auto &row :
         db.select(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(table)))
        ids << row.value(0).toLongLong();
    return ids;
}

QVector<qint64> asVector(const std::vector<qint64> &ids)
{
    return QVector<qint64>(ids.begin(), ids.end());
}

// The second column of every row, first to last.
QStringList secondColumn(Dataset &ds)
{
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.fieldText(1);
    return out;
}

} // namespace

void TestDataset::tableRowIdsReusedWhileUnwritten_data()
{
    QTest::addColumn<QString>("between"); // what happens between the two reads
    QTest::addColumn<bool>("reused");

    // Reading the row ids twice with nothing written between must return the same shared list, not
    // an equal copy.
    QTest::newRow("nothing") << "nothing" << true;
    QTest::newRow("a row inserted") << "insert" << false;
    QTest::newRow("a row removed") << "delete" << false;
    QTest::newRow("an insert rolled back") << "rollback" << false;
    // Read while a write of this connection's is open: the rows it had added are gone
    // once it is rolled back, though the connection's count of changes stays.
    QTest::newRow("read inside a write rolled back") << "read in rollback" << false;
    QTest::newRow("another connection's insert") << "other insert" << false;
    QTest::newRow("another connection's delete") << "other delete" << false;
}

void TestDataset::tableRowIdsReusedWhileUnwritten()
{
    QFETCH(QString, between);
    QFETCH(bool, reused);
    seedAccounts();
    Database other;
    m_ws->openOther(other);
    // Schema::table is dereferenced directly, so TES300 must be in the schema.
    const TableInfo &table = *Schema::table("TES300");

    std::shared_ptr<const std::vector<qint64>> first;
    if (between == QLatin1String("read in rollback")) {
        // The list read inside the write holds four ids, including the row the rollback then
        // removes.
        db().beginImmediate();
        DbTest::insertRow(db(), "TES300", {{"NUMCON", "9"}, {"DESCON", "Desfeita"}});
        first = RowStore::tableRowIds(db(), table);
        QCOMPARE(first->size(), size_t(4));
        db().rollback();
    } else {
        first = RowStore::tableRowIds(db(), table);
        QCOMPARE(asVector(*first), storedRowIds(db(), "TES300"));
    }
    if (between == QLatin1String("insert"))
        DbTest::insertRow(db(), "TES300", {{"NUMCON", "4"}});
    else if (between == QLatin1String("delete"))
        db().exec("DELETE FROM TES300 WHERE NUMCON = '2'");
    else if (between == QLatin1String("rollback")) {
        db().beginImmediate();
        DbTest::insertRow(db(), "TES300", {{"NUMCON", "4"}});
        db().rollback();
    } else if (between == QLatin1String("other insert"))
        DbTest::insertRow(other, "TES300", {{"NUMCON", "4"}});
    else if (between == QLatin1String("other delete"))
        other.exec("DELETE FROM TES300 WHERE NUMCON = '1'");

    // The list is compared by pointer, so reused means the same object was returned. It must also
    // equal the ids stored now.
    const auto second = RowStore::tableRowIds(db(), table);
    QCOMPARE(second == first, reused);
    QCOMPARE(asVector(*second), storedRowIds(db(), "TES300"));
}

void TestDataset::wholeTableQueryBesideTable_data()
{
    QTest::addColumn<QString>("sql");
    // The three ways differ in which dataset opens first and in whether the query's count is taken
    // while it is read forward.
    QTest::addColumn<QString>("how"); // "table first", "query first", "read forward"
    QTest::addColumn<QStringList>("rows");

    const QStringList stored{"Caixa", "Banco", "Itaú"};
    QTest::newRow("whole table after the table") << "SELECT * FROM TES300"
                                                 << "table first" << stored;
    QTest::newRow("whole table before the table") << "SELECT * FROM TES300"
                                                  << "query first" << stored;
    QTest::newRow("whole table, counted while read forward") << "SELECT * FROM TES300"
                                                             << "read forward" << stored;
    // Lower case and a trailing semicolon must not change the rows.
    QTest::newRow("lower case, semicolon") << "select * from tes300 ;"
                                           << "table first" << stored;
    QTest::newRow("ordered by name") << "SELECT * FROM TES300 ORDER BY DESCON"
                                     << "table first" << QStringList{"Banco", "Caixa", "Itaú"};
    QTest::newRow("ordered backwards") << "SELECT * FROM TES300 ORDER BY NUMCON DESC"
                                       << "query first" << QStringList{"Itaú", "Banco", "Caixa"};
    QTest::newRow("with a condition") << "SELECT * FROM TES300 WHERE NUMCON <> '2'"
                                      << "table first" << QStringList{"Caixa", "Itaú"};
    QTest::newRow("with a parameter") << "SELECT * FROM TES300 WHERE NUMCON = :N"
                                      << "table first" << QStringList{"Banco"};
    // An empty table gives an empty query beside the TES300 table.
    QTest::newRow("another table") << "SELECT * FROM PES085"
                                   << "table first" << QStringList();
}

void TestDataset::wholeTableQueryBesideTable()
{
    QFETCH(QString, sql);
    QFETCH(QString, how);
    QFETCH(QStringList, rows);
    seedAccounts();
    TableDataset table(db(), "TES300");
    QueryDataset query(db());
    query.setSql(sql);
    // Only the parameterised row has a parameter. It selects account 2.
    if (query.paramCount() > 0)
        query.setParamText(0, "2");
    if (how == QLatin1String("query first")) {
        query.open();
        table.open();
    } else {
        table.open();
        if (how == QLatin1String("read forward")) {
            // The query is opened and moved while its controls are disabled, and its count must
            // already be the full one after a single next.
            ControlsDisabled quiet(query);
            query.open();
            query.next();
            QCOMPARE(query.recordCount(), int(rows.size()));
            QCOMPARE(query.fieldText(1), rows.value(1));
        } else {
            query.open();
        }
    }
    QCOMPARE(query.recordCount(), int(rows.size()));
    QCOMPARE(secondColumn(query), rows);
    // The table dataset shows its own three rows whatever the query beside it read.
    QCOMPARE(secondColumn(table), (QStringList{"Caixa", "Banco", "Itaú"}));
}

void TestDataset::writeSeenByTheOtherAfterRefresh_data()
{
    QTest::addColumn<QString>("write");
    // Before their refresh: a row removed meanwhile reads as empty.
    QTest::addColumn<QStringList>("tableBefore");
    QTest::addColumn<QStringList>("queryBefore");
    QTest::addColumn<QStringList>("after"); // both, once refreshed

    const QStringList stored{"Caixa", "Banco", "Itaú"};
    const QStringList added{"Caixa", "Banco", "Itaú", "Poupança"};
    QTest::newRow("insert through the table") << "table insert" << added << stored << added;
    // The table dropped the row it deleted from its own list. The query still lists it, now empty.
    QTest::newRow("delete through the table")
        << "table delete" << QStringList{"Banco", "Itaú"} << QStringList{"", "Banco", "Itaú"}
        << QStringList{"Banco", "Itaú"};
    QTest::newRow("two deletes through the table")
        << "table delete twice" << QStringList{"Itaú"} << QStringList{"", "", "Itaú"}
        << QStringList{"Itaú"};
    // A statement's insert is seen by neither dataset until each is refreshed.
    QTest::newRow("insert by a statement") << "statement insert" << stored << stored << added;
    // Another connection's delete leaves an empty entry in both the table and the query.
    QTest::newRow("delete by another connection")
        << "other delete" << QStringList{"Caixa", "", "Itaú"} << QStringList{"Caixa", "", "Itaú"}
        << QStringList{"Caixa", "Itaú"};
}

void TestDataset::writeSeenByTheOtherAfterRefresh()
{
    QFETCH(QString, write);
    QFETCH(QStringList, tableBefore);
    QFETCH(QStringList, queryBefore);
    QFETCH(QStringList, after);
    seedAccounts();
    Database other;
    m_ws->openOther(other);
    TableDataset table(db(), "TES300");
    table.open();
    QueryDataset query(db());
    query.setSql("SELECT * FROM TES300");
    query.open();

    if (write == QLatin1String("table insert")) {
        table.insert();
        table.setFieldText("NUMCON", "4");
        table.setFieldText("DESCON", "Poupança");
        table.post();
    } else if (write.startsWith(QLatin1String("table delete"))) {
        table.first();
        table.remove();
        if (write.endsWith(QLatin1String("twice")))
            table.remove();
    } else if (write == QLatin1String("statement insert")) {
        QueryDataset insert(db());
        insert.setSql("INSERT INTO TES300 (NUMCON, DESCON) VALUES ('4', 'Poupança')");
        QCOMPARE(insert.execSql(), 1);
    } else if (write == QLatin1String("other delete")) {
        other.exec("DELETE FROM TES300 WHERE NUMCON = '2'");
    }

    // Each keeps the rows it read until it is refreshed, whoever wrote.
    QCOMPARE(secondColumn(table), tableBefore);
    QCOMPARE(secondColumn(query), queryBefore);
    // The query and then the table are refreshed, and each must show what the file holds.
    query.refresh();
    QCOMPARE(secondColumn(query), after);
    table.refresh();
    QCOMPARE(secondColumn(table), after);
    // Refreshed again with nothing written in between, they still show the same.
    query.refresh();
    table.refresh();
    QCOMPARE(secondColumn(query), after);
    QCOMPARE(secondColumn(table), after);
}

QTEST_GUILESS_MAIN(TestDataset)
#include "tst_dataset.moc"
