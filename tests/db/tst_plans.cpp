// How the statements run: every statement the program prepares is checked with
// EXPLAIN QUERY PLAN for a full scan of the large tables where an index serves its
// condition; an older file gains the indexes on open with nothing lost; and the
// quick paths (key equalities through the NOCASE indexes, the forward walk) give
// the rows and texts of the plain forms.

#include "db/DbError.h"
#include "db/MainDatasets.h"
#include "db/QueryDataset.h"
#include "db/Schema.h"
#include "db/SettlementHistory.h"
#include "db/SqlStatement.h"
#include "db/TableDataset.h"
#include "db/Values.h"
#include "db/sqlite/SqliteEngine.h"
#include "registers/PartySearch.h"
#include "titles/TitleSearch.h"
#include "treasury/MovementSearch.h"
#include "treasury/TitleSettlement.h"

#include "DbTestSupport.h"
#include "TestWorkspace.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <sqlite3.h>

namespace {

// The report statements, composed as the reports compose them.
QStringList reportStatements()
{
    // Title conditions are combined with both title tables and two orders. Conditions on CLAGAS
    // are skipped for CRE200, which gives 8 receivable and 12 payable joined statements. With the
    // fixed statements below, the list holds 36 in all.
    QStringList out;
    const QStringList titleConditions = {
        " WHERE TIPTIT LIKE :Param1 AND SITTIT like :Param2 AND DATVEN >= :Param3 AND DATVEN <= "
        ":Param4",
        " WHERE SITTIT like :Param1 AND DATVEN >= :Param2 AND DATVEN <= :Param3",
        " WHERE TIPTIT LIKE :Param1 AND DATVEN >= :Param2 AND DATVEN <= :Param3",
        " WHERE DATVEN >= :Param1 AND DATVEN <= :Param2",
        " WHERE TIPTIT LIKE :Param1 AND CLAGAS like :Param2 AND SITTIT like :Param3 AND DATVEN >= "
        ":Param4 AND DATVEN <= :Param5",
        " WHERE CLAGAS LIKE :Param1 AND DATVEN >= :Param2 AND DATVEN <= :Param3"};
    for (const QString table : {"CRE200", "CAP100"})
        for (const QString &condition : titleConditions) {
            if (table == QLatin1String("CRE200") && condition.contains(QLatin1String("CLAGAS")))
                continue;
            for (const QString order : {" Order By PES085.NOMEMP,DATVEN", " Order By DATVEN"})
                out << QStringLiteral("SELECT * FROM %1, PES085%2 AND PES085.CNPCPF = %1.CNPCPF%3")
                           .arg(table, condition, order);
        }
    out << "SELECT * FROM PES085 WHERE CIDEND LIKE :Param1 AND SIGUFS = :Param2 Order By NOMEMP"
        << "SELECT SALINI, NUMCON FROM TES300 WHERE NUMCON LIKE :PARAM1 ORDER BY NUMCON"
        << "SELECT CREDEB,VLRMOV FROM TES310 WHERE NUMCON LIKE :PARAM1 AND DATMOV >= :Param2 AND "
           "DATMOV <= :Param3"
        << "SELECT * FROM TES310, TES300 WHERE TES310.NUMCON LIKE :Param1 AND DATMOV >= :Param2 "
           "AND DATMOV <= :Param3 AND TES300.NUMCON = TES310.NUMCON AND CONMOV = \"Não\"  Order "
           "By DATMOV"
        << "SELECT * FROM TES310, TES300 WHERE DATMOV >= :Param1 AND DATMOV <= :Param2 AND "
           "TES300.NUMCON = TES310.NUMCON Order By DATMOV";
    for (const QString table : {"CRE200", "CAP100"}) {
        // The settled status differs by table: "Recebido" for receivables and "Pago" for payables.
        // Each table gets an open-only day query and an open-or-settled one.
        const QString settled = table == QLatin1String("CRE200") ? "Recebido" : "Pago";
        out << QStringLiteral("SELECT * FROM %1 WHERE DATVEN = :Param1 AND (SITTIT = \"Aberto\")  "
                              "And TIPTIT = \"Real\"  Order By DATVEN")
                   .arg(table)
            << QStringLiteral("SELECT * FROM %1 WHERE DATVEN = :Param1 AND ((SITTIT = \"Aberto\") "
                              "OR (SITTIT = \"%2\")) Order By DATVEN")
                   .arg(table, settled);
    }
    out << "SELECT * FROM CRE200 WHERE DATVEN >= :Param1 AND DATVEN <= :Param2 AND ((SITTIT = "
           "\"Aberto\") OR (SITTIT = \"Recebido\"))"
        << "SELECT * FROM TES310 WHERE DATMOV >= :Param1 AND DATMOV <= :Param2 AND TIPMOV = "
           "\"Recebimento Diversos\""
        << "SELECT * FROM CAP100 WHERE DATVEN >= :Param1 AND DATVEN <= :Param2 AND CLAGAS = "
           "\"Custo Operacional (Direto)\" AND ((SITTIT = \"Aberto\") OR (SITTIT = \"Pago\"))"
        << "SELECT * FROM TES310 WHERE DATMOV >= :Param1 AND DATMOV <= :Param2 AND ((TIPMOV = "
           "\"Pagamentos Diversos\") or (TIPMOV = \"Cheque Avulso\")) "
        << "SELECT * FROM TES310 WHERE DATMOV >= :Param1 AND DATMOV <= :Param2 AND TIPMOV = "
           "\"Tarifas e Outros Débitos Financeiros\"";
    // The settlement's search for a title and the titles' duplicate check.
    out << "SELECT NUMTIT FROM CRE200 WHERE NUMTIT = :pNUMTIT"
        << "SELECT * FROM TES310, CAP100 WHERE TES310.NUMCON = CAP100.NUMCON AND TES310.DOCLAN = "
           "CAP100.DOCLAN AND TES310.DATMOV >= :Param1 AND TES310.DATMOV <= :Param2";
    return out;
}

// A value of the right form for each parameter, by its name.
void assignSamples(QueryDataset &q)
{
    // Values are chosen by the upper-cased parameter name. A name containing VLR gets "1", checked
    // first, so it wins over DAT. A name containing DAT or starting with PARAM gets the day-first
    // date "01/01/2020". Anything else, such as :pNUMTIT, gets "X".
    for (int i = 0; i < q.paramCount(); ++i) {
        const QString name = q.paramName(i).toUpper();
        q.setParamText(i, name.contains(QLatin1String("VLR"))       ? QStringLiteral("1")
                          : name.contains(QLatin1String("DAT"))     ? QStringLiteral("01/01/2020")
                          : name.startsWith(QLatin1String("PARAM")) ? QStringLiteral("01/01/2020")
                                                                    : QStringLiteral("X"));
    }
}

// This is the sqlite3_trace_v2 callback. For SQLITE_TRACE_STMT the statement argument is the
// sqlite3_stmt about to run, and the context is the QSet given at registration. sqlite3_sql gives
// the statement's text as prepared, and the set keeps one copy of statements that run many times.
int traceStatement(unsigned, void *context, void *statement, void *)
{
    const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
    if (sql)
        static_cast<QSet<QString> *>(context)->insert(QString::fromUtf8(sql));
    return 0;
}

// Runs what the program runs: the named datasets, every search, the settlements,
// the reports' statements and the locates, collecting each statement prepared.
void runEverything(TestWorkspace &ws, QSet<QString> &seen)
{
    // The trace is set on the workspace's raw handle and removed by the last line of this
    // function. Without that removal, later statements would keep writing into the caller's set.
    sqlite3_trace_v2(SqliteEngine::handleOf(ws.database()), SQLITE_TRACE_STMT, traceStatement,
                     &seen);
    MainDatasets &data = ws.data();
    // Every title search choice is run for both kinds, with the sample texts "a" and "01".
    for (const TitleKind kind : {TitleKind::Receivable, TitleKind::Payable}) {
        QueryDataset &q =
            kind == TitleKind::Receivable ? *data.ADOQuery_CRE200 : *data.ADOQuery_CAP100;
        for (const QString &choice : titleSearchChoices(kind))
            runTitleSearch(q, kind, choice, QStringLiteral("a"), QStringLiteral("01"));
    }
    for (const QString &choice : partySearchChoices())
        runPartySearch(*data.ADOQuery_PES085, choice, QStringLiteral("a"));
    for (const TitleKind kind : {TitleKind::Payable, TitleKind::Receivable}) {
        QueryDataset *update =
            kind == TitleKind::Payable ? data.ADOQuery_CAP100_Update : data.ADOQuery_CRE200_Update;
        update->setSql(TitleSettlement::statementSql(kind));
        assignSamples(*update);
        update->execSql();
    }
    // The settlement's record reads the titles it is about to change.
    for (const char *table : {"CRE200", "CAP100"})
        SettlementHistory::openTitles(ws.database(), QLatin1String(table), QStringLiteral("NF1"));
    for (const QString &choice : movementSearchChoices())
        runMovementSearch(*data.ADOQuery_TES310_Pes, choice, QStringLiteral("1"),
                          QStringLiteral("N"));
    QueryDataset q(ws.database());
    // Each report statement runs twice. It is opened once normally, then reopened under
    // ControlsDisabled so the forward-walk path runs too. Reading the first field of every row
    // makes the walk step through its results.
    for (const QString &sql : reportStatements()) {
        // The query is closed before setSql because the previous statement left it open.
        q.close();
        q.setSql(sql);
        assignSamples(q);
        q.open();
        ControlsDisabled quiet(q);
        q.close();
        q.open();
        for (q.first(); !q.eof(); q.next())
            q.fieldText(0);
    }
    // The locates vary their options on purpose: case-insensitive and partial, partial only, and
    // none. TES310's three-field key is located twice, once with a whole date and once with
    // "10/03", which is only part of one.
    const LocateOptions both = LocateOption::CaseInsensitive | LocateOption::PartialKey;
    data.ADOTable_CRE200->locate(QStringLiteral("NUMTIT"), {"NF1"}, both);
    data.ADOTable_CAP100->locate(QStringLiteral("NUMTIT"), {"NF1"}, LocateOption::PartialKey);
    data.ADOTable_PES085->locate(QStringLiteral("CNPCPF"), {"123"}, LocateOptions());
    data.ADOTable_TES310->locate(QStringLiteral("NUMCON;DATMOV;DOCLAN"),
                                 {"001", "10/03/2016", "DOC"}, both);
    data.ADOTable_TES310->locate(QStringLiteral("NUMCON;DATMOV;DOCLAN"), {"001", "10/03", "DOC"},
                                 both);
    sqlite3_trace_v2(SqliteEngine::handleOf(ws.database()), 0, nullptr, nullptr);
}

} // namespace

class TestPlans : public QObject
{
    Q_OBJECT

private slots:
    void noScanWhereAnIndexServes_data();
    void noScanWhereAnIndexServes();
    void olderFileGainsIndexes_data();
    void olderFileGainsIndexes();
    void quickPathsGiveTheSameRows_data();
    void quickPathsGiveTheSameRows();
    void numbersShownAsBefore_data();
    void numbersShownAsBefore();
    void noReadLockAfterAWalk_data();
    void noReadLockAfterAWalk();

private:
    // This holds the file built in the _data function. It is kept so that each row's statement is
    // explained against the same file whose run produced it.
    std::unique_ptr<TestWorkspace> m_plansFile;
};

void TestPlans::noScanWhereAnIndexServes_data()
{
    QTest::addColumn<QString>("sql");
    m_plansFile = std::make_unique<TestWorkspace>();
    Database &db = m_plansFile->database();
    using DbTest::insertRow;
    insertRow(db, "TES310", {{"NUMCON", "001"}, {"DATMOV", "2016-03-10"}, {"DOCLAN", "DOC1"}});
    QSet<QString> seen;
    runEverything(*m_plansFile, seen);
    // Once more with key values that case folding alone cannot compare, so that the
    // statements' unfolded forms and the locates' second look-ups run too.
    insertRow(db, "PES085", {{"CNPCPF", "Ç1"}});
    for (const char *table : {"CRE200", "CAP100"})
        insertRow(db, table,
                  {{"NUMTIT", "Ñ1"}, {"CNPCPF", "Ç1"}, {"NUMCON", "Ú"}, {"DOCLAN", "É"}});
    insertRow(db, "TES300", {{"NUMCON", "Ú"}});
    insertRow(db, "TES310", {{"NUMCON", "Ú"}, {"DATMOV", "2016-03-10"}, {"DOCLAN", "É"}});
    // refresh() makes the TES310 table dataset read the rows inserted above before the second run.
    m_plansFile->data().ADOTable_TES310->refresh();
    runEverything(*m_plansFile, seen);
    // QSet order is unspecified, so the statements are sorted to keep the row order stable. Each
    // row is named by the first 150 characters of the simplified text, and the full text goes into
    // the column.
    QStringList all = seen.values();
    all.sort();
    for (const QString &sql : all)
        QTest::newRow(qPrintable(sql.simplified().left(150))) << sql;
}

void TestPlans::noScanWhereAnIndexServes()
{
    QFETCH(QString, sql);
    // These columns of the large tables are the ones the test treats as indexed. A scan of a table
    // that has none of them in a condition is not checked.
    static const QHash<QString, QStringList> indexed = {
        {"CRE200", {"NUMTIT", "CNPCPF", "DATVEN", "NUMCON"}},
        {"CAP100", {"NUMTIT", "CNPCPF", "DATVEN", "NUMCON"}},
        {"TES310", {"NUMCON", "DATMOV", "DOCLAN"}}};
    const QByteArray explain = "EXPLAIN QUERY PLAN " + sql.toUtf8();
    sqlite3_stmt *st = nullptr;
    QCOMPARE(sqlite3_prepare_v2(SqliteEngine::handleOf(m_plansFile->database()),
                                explain.constData(), -1, &st, nullptr),
             SQLITE_OK);
    QStringList plan;
    // Column 3 of an EXPLAIN QUERY PLAN row is its detail text, such as "SCAN X" or "SEARCH X
    // USING INDEX ...".
    while (sqlite3_step(st) == SQLITE_ROW)
        plan << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    for (auto it = indexed.begin(); it != indexed.end(); ++it) {
        // A condition an index serves: an indexed column compared with a value
        // (equality, range or IN; an empty text excepted, as a locate writes it for a
        // null-or-empty key). A join's column-to-column condition leaves the planner
        // to choose which table it searches.
        bool served = false;
        for (const QString &column : it.value()) {
            // The pattern looks for the column, which must not follow a dot or a word character,
            // with an optional table prefix and an optional COLLATE name. After it comes IN, or a
            // comparison followed by a parameter, a digit, or a quote that is not doubled. So
            // "TES310.DATMOV >= ?1" counts, while "TES310.NUMCON = CAP100.NUMCON" and "= ''" do
            // not.
            const QRegularExpression condition(
                QStringLiteral("(^|[^.\\w])(%1\\.)?%2\\s*(COLLATE \\w+\\s*)?"
                               "((=|>=|<=|<|>)\\s*(\\?|'(?!')|\\d)|IN\\b)")
                    .arg(it.key(), column),
                QRegularExpression::CaseInsensitiveOption);
            served = served || condition.match(sql).hasMatch();
        }
        // The table's name is only looked for somewhere in the text. A served column whose table
        // the statement never mentions therefore leads to no check.
        if (!served || !sql.contains(it.key(), Qt::CaseInsensitive))
            continue;
        for (const QString &line : plan) {
            // A SCAN line for this table fails unless it ends in "_UNFOLDED". SEARCH lines always
            // pass. On failure, the whole plan is printed joined by " | ".
            const bool scan = line.startsWith(QStringLiteral("SCAN ") + it.key() + ' ') ||
                              line == QStringLiteral("SCAN ") + it.key();
            QVERIFY2(!scan || line.endsWith(QLatin1String("_UNFOLDED")),
                     qPrintable(plan.join(QLatin1String(" | "))));
        }
    }
}

void TestPlans::olderFileGainsIndexes_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("first layout") << 1;
    QTest::newRow("no version recorded") << 0;
}

void TestPlans::olderFileGainsIndexes()
{
    QFETCH(int, version);
    ScratchDir dir;
    const QString path = dir.filePath(QStringLiteral("VODIri2.mdb"));
    QStringList created;
    {
        Database db;
        db.create(path);
        using DbTest::insertRow;
        insertRow(db, "TES310",
                  {{"NUMCON", "001"},
                   {"DATMOV", "2016-03-10"},
                   {"DOCLAN", "D"},
                   {"CREDEB", "Débito"},
                   {"VLRMOV", 2.5}});
        insertRow(
            db, "CRE200",
            {{"NUMTIT", "NF1"}, {"VLRTIT", 12.5}, {"DATVEN", "2016-04-01"}, {"SITTIT", "Aberto"}});
        // The file as an older program left it: no daily totals, only the first indexes.
        for (const auto &row : db.select("SELECT name FROM sqlite_master WHERE type = 'trigger'"))
            db.exec(QStringLiteral("DROP TRIGGER ") + row.value(0).toString());
        db.exec(QStringLiteral("DROP TABLE RESUMO_DIA"));
        for (const auto &row : db.select("SELECT name FROM sqlite_master WHERE type = 'index' "
                                         "AND name NOT IN ('IX_PES085_CNPCPF', "
                                         "'IX_CRE200_NUMTIT', 'IX_CRE200_CNPCPF', "
                                         "'IX_CRE200_DATVEN', 'IX_CAP100_NUMTIT', "
                                         "'IX_CAP100_CNPCPF', 'IX_CAP100_DATVEN', "
                                         "'IX_TES300_NUMCON', 'IX_TES310_NUMCON', "
                                         "'IX_TES310_DATMOV')"))
            db.exec(QStringLiteral("DROP INDEX ") + row.value(0).toString());
        db.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
    }
    // UNION ALL needs matching column counts, so the CRE200 half is padded with NULLs. Reading it
    // back shows the one movement and both titles survived the upgrade.
    const QString rows = QStringLiteral("SELECT * FROM TES310 UNION ALL SELECT NUMTIT, VLRTIT, "
                                        "NULL, NULL, NULL, NULL, NULL, NULL, NULL FROM CRE200");
    Database db;
    db.open(path);
    // Opening must raise user_version to Schema::version whether the file recorded 1 or nothing at
    // all.
    QCOMPARE(db.select(QStringLiteral("PRAGMA user_version")).value(0).value(0).toInt(),
             Schema::version);
    QStringList expected;
    // The index name is taken as the sixth space-separated word of each statement in
    // Schema::indexStatements, so this relies on that word order.
    for (const QString &sql : Schema::indexStatements())
        expected << sql.section(QLatin1Char(' '), 5, 5);
    expected.sort();
    QStringList indexes;
    // ESCAPE makes the underscore in 'IX\_' literal, so only names that start with "IX_" are
    // compared.
    for (const auto &row : db.select("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                     "name LIKE 'IX\\_%' ESCAPE '\\' ORDER BY name"))
        indexes << row.value(0).toString();
    indexes.sort();
    QCOMPARE(indexes, expected);
    // The daily totals are computed from the rows, and kept from then on.
    insertRow(db, "CRE200",
              {{"NUMTIT", "NF2"}, {"VLRTIT", 1.0}, {"DATVEN", "2016-04-01"}, {"SITTIT", "Aberto"}});
    QStringList totals;
    for (const auto &row : db.select("SELECT ORIGEM, DIA, SITUACAO, UNIDADES FROM RESUMO_DIA "
                                     "ORDER BY 1, 2, 3"))
        totals << QStringList{row.value(0).toString(), row.value(1).toString(),
                              row.value(2).toString(), row.value(3).toString()}
                      .join(QLatin1Char(' '));
    // RESUMO_DIA is rebuilt from the rows on open and kept by the restored triggers afterwards.
    // Traced: NF1 12.5 plus NF2 1.0 is 13.5, or 135000 ten-thousandths, and the 2.5 debit is
    // 25000.
    QCOMPARE(totals,
             QStringList({"CRE200 2016-04-01 Aberto 135000", "TES310 2016-03-10 Débito 25000"}));
    const auto content = db.select(rows);
    QCOMPARE(content.size(), 3);
    QCOMPARE(content[0].value(2).toString(), QStringLiteral("D"));
    QCOMPARE(content[1].value(0).toString(), QStringLiteral("NF1"));
    QCOMPARE(content[1].value(1).toDouble(), 12.5);
}

// Each statement is run three ways on the same file: the snapshot a grid uses, the
// forward walk, and the plain form that compares every text fully folded
// (COLLATE VODIRI), read with the program's conversions of old.
void TestPlans::quickPathsGiveTheSameRows_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("plain");   // the same rows, plainly; ?1... for the params
    QTest::addColumn<bool>("unfoldable"); // the file holds a key with an accent

    // Every row is built twice, and the second copy gets the suffix and unfoldable set to true.
    // The lambda returns a pointer so that each `*row(...) << ...` chain feeds that row. Where
    // rows can tie, the plain forms add rowid to the order, so both sides come out in one fixed
    // order.
    for (const bool accents : {false, true}) {
        const char *suffix = accents ? ", key with an accent in the file" : "";
        auto row = [&](const char *name) {
            return &QTest::newRow(qPrintable(QString::fromUtf8(name) + QString::fromUtf8(suffix)));
        };
        *row("account, other case")
            << "SELECT * FROM TES310 WHERE NUMCON = :p ORDER BY DATMOV" << QStringList{"cx-1"}
            << "SELECT * FROM TES310 WHERE NUMCON = ?1 COLLATE VODIRI ORDER "
               "BY DATMOV, rowid"
            << accents;
        *row("account typed with an accent")
            << "SELECT * FROM TES310 WHERE NUMCON = :p" << QStringList{"CONTA Ú"}
            << "SELECT * FROM TES310 WHERE NUMCON = ?1 COLLATE VODIRI ORDER BY rowid" << accents;
        *row("account typed without the accent")
            << "SELECT * FROM TES310 WHERE NUMCON = :p" << QStringList{"conta u"}
            << "SELECT * FROM TES310 WHERE NUMCON = ?1 COLLATE VODIRI ORDER BY rowid" << accents;
        *row("title by number") << "SELECT * FROM CRE200 WHERE NUMTIT = :pNUMTIT"
                                << QStringList{"nf10"}
                                << "SELECT * FROM CRE200 WHERE NUMTIT = ?1 COLLATE VODIRI ORDER BY "
                                   "rowid"
                                << accents;
        *row("literal key") << "SELECT * FROM CRE200 WHERE CNPCPF = \"abc\"" << QStringList{}
                            << "SELECT * FROM CRE200 WHERE CNPCPF = 'abc' COLLATE VODIRI ORDER BY "
                               "rowid"
                            << accents;
        *row("day walk") << "SELECT * FROM CRE200 WHERE DATVEN = :Param1 AND ((SITTIT = "
                            "\"Aberto\") OR (SITTIT = \"Recebido\")) Order By DATVEN"
                         << QStringList{"10/03/2016"}
                         // The collation stands by the column, as the program writes it:
                         // the engine turns "c = 'a' COLLATE X OR c = 'b' COLLATE X" into
                         // an IN that an index of c answers by its own collation.
                         << "SELECT * FROM CRE200 WHERE DATVEN = '2016-03-10' AND ((SITTIT "
                            "COLLATE VODIRI = 'Aberto') OR (SITTIT COLLATE VODIRI = "
                            "'Recebido')) ORDER BY DATVEN, rowid"
                         << accents;
        *row("movements matched to titles")
            << "SELECT * FROM TES310, CRE200 WHERE TES310.NUMCON = CRE200.NUMCON AND "
               "TES310.DOCLAN = CRE200.DOCLAN"
            << QStringList{}
            << "SELECT * FROM TES310, CRE200 WHERE TES310.NUMCON = CRE200.NUMCON COLLATE NOCASE "
               "AND TES310.DOCLAN = CRE200.DOCLAN COLLATE NOCASE ORDER BY TES310.rowid, "
               "CRE200.rowid"
            << accents;
        *row("column list") << "SELECT CREDEB,VLRMOV FROM TES310 WHERE NUMCON LIKE :PARAM1"
                            << QStringList{"%x%"}
                            << "SELECT CREDEB, VLRMOV FROM TES310 WHERE NUMCON LIKE ?1" << accents;
    }
}

void TestPlans::quickPathsGiveTheSameRows()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, params);
    QFETCH(QString, plain);
    QFETCH(bool, unfoldable);

    // Dropping the key triggers lets "NF10" and "nf10" be stored side by side. The movements and
    // titles mix case, spaces and accents, so that the NOCASE paths and the fully folded forms
    // must agree.
    TestWorkspace ws;
    Database &db = ws.database();
    using DbTest::insertRow;
    // Titles "NF10" and "nf10", as a file from before the keys were checked holds them.
    DbTest::dropKeyTriggers(db);
    const QVector<QStringList> movements = {{"CX-1", "2016-03-11", "D1"},
                                            {"cx-1", "2016-03-10", "d2"},
                                            {"CX-10", "2016-03-10", "D1"},
                                            {"Conta U", "2016-03-12", "NF10"},
                                            {"X", "2016-03-10", "nf10"}};
    for (const QStringList &m : movements)
        insertRow(db, "TES310",
                  {{"NUMCON", m[0]},
                   {"DATMOV", m[1]},
                   {"DOCLAN", m[2]},
                   {"CREDEB", "Crédito"},
                   {"VLRMOV", 1234.5},
                   {"HISMOV", "Recebimento NF"}});
    const QVector<QStringList> titles = {{"NF10", "ABC", "Aberto", "X", "nf10"},
                                         {"NF100/1", "abc", "Recebido", "cx-1", "D1"},
                                         {"nf10", "Abc ", "Pago", "CX-1", "d2"},
                                         {"NF11", "ÁBC", "aberto", "conta u", "NF10"}};
    for (const QStringList &t : titles)
        insertRow(db, "CRE200",
                  {{"NUMTIT", t[0]},
                   {"CNPCPF", t[1]},
                   {"DATVEN", "2016-03-10"},
                   {"SITTIT", t[2]},
                   {"NUMCON", t[3]},
                   {"DOCLAN", t[4]},
                   {"VLRTIT", 0.1 + 0.2},
                   {"NUMNFE", 7}});
    // With unfoldable set, the file also holds "conta ú" and a title "NF10É" in place of "NF12".
    // These are keys that case folding alone cannot compare.
    if (unfoldable)
        insertRow(db, "TES310", {{"NUMCON", "conta ú"}, {"DATMOV", "2016-03-09"}, {"DOCLAN", "É"}});
    insertRow(db, "CRE200",
              {{"NUMTIT", unfoldable ? "NF10É" : "NF12"},
               {"CNPCPF", "ABÇ"},
               {"DATVEN", "2016-03-10"},
               {"SITTIT", "ABERTO"},
               {"NUMCON", "Conta Ú"}});

    // The plain form, with the conversions of old.
    QVector<QVariant> bound;
    // Parameters are bound only when the plain form has a ?, so a literal-only statement gets
    // nothing bound.
    for (const QString &p : params)
        if (plain.contains(QLatin1Char('?')))
            bound << p;
    QStringList expected;
    // The translation gives the result columns' kinds, so each expected cell is converted the way
    // the dataset converts it. A null becomes empty text, a date turns from ISO to day-first, a
    // double goes through formatNumber, an amount stored as an integer is formatted as a number,
    // and anything else goes through toString.
    const TranslatedSql t = SqlTranslator::translate(sql, Dialect::sqlite());
    for (const auto &r : db.select(plain, bound)) {
        QStringList cells;
        for (int c = 0; c < r.size(); ++c) {
            const QVariant &v = r[c];
            const ColumnKind kind = t.resultColumns.value(c).kind;
            cells << (v.isNull()                        ? QString()
                      : kind == ColumnKind::Date        ? Values::brFromIso(v.toString())
                      : v.typeId() == QMetaType::Double ? Values::formatNumber(v.toDouble())
                      : kind == ColumnKind::Amount && v.typeId() == QMetaType::LongLong
                          ? Values::formatNumber(v.toDouble())
                          : v.toString());
        }
        expected << cells.join(QLatin1Char('|'));
    }
    // Every statement except the LIKE one must find rows, so the comparison below cannot pass on
    // two empty lists.
    QVERIFY(!expected.isEmpty() || sql.contains(QLatin1String("LIKE")));

    QueryDataset q(db);
    // The first pass opens the snapshot a grid uses. The second opens under ControlsDisabled,
    // which takes the forward walk. Both must give exactly the plain form's rows, cell for cell.
    for (const bool forward : {false, true}) {
        q.close();
        q.setSql(sql);
        for (int i = 0; i < params.size(); ++i)
            q.setParamText(i, params[i]);
        QStringList got;
        QSignalSpy moves(&q, &Dataset::currentChanged);
        {
            std::unique_ptr<ControlsDisabled> quiet;
            if (forward)
                quiet = std::make_unique<ControlsDisabled>(q);
            q.open();
            for (q.first(); !q.eof(); q.next()) {
                QStringList cells;
                for (int c = 0; c < q.fieldCount(); ++c)
                    cells << q.fieldText(c);
                got << cells.join(QLatin1Char('|'));
            }
            // The controls hear nothing of the walk while disabled.
            QCOMPARE(moves.isEmpty(), forward);
        }
        // Once ControlsDisabled is destroyed at the end of the block, the controls must have heard
        // at least one move, even after a silent walk.
        QCOMPARE(moves.isEmpty(), false);
        QCOMPARE(got, expected);
        // After the walk the rows stay readable, as a snapshot.
        QCOMPARE(q.recordCount(), expected.size());
    }
}

void TestPlans::numbersShownAsBefore_data()
{
    QTest::addColumn<double>("value");
    // The values include binary near-misses such as 0.1 + 0.2 and 1.005, as well as tiny, negative
    // and twelve-digit values. Naming the rows with 17 significant digits gives distinct doubles
    // distinct names.
    for (const double v : {0.0, 1.0, -1.0, 0.05, -0.05, 12.5, 1234.56, 0.1 + 0.2, 1e-7, 1.005,
                           999999999999.99, 1e12 + 0.25, 33.3333, 100.0, 2.0 / 3.0, -7.1})
        QTest::newRow(qPrintable(QString::number(v, 'g', 17))) << v;
}

void TestPlans::numbersShownAsBefore()
{
    QFETCH(double, value);
    // numberText must produce the same text as Values::formatNumber for every value.
    QCOMPARE(SqlStatement::numberText(value), Values::formatNumber(value));
}

void TestPlans::noReadLockAfterAWalk_data()
{
    QTest::addColumn<QString>("end"); // how the walk ends
    QTest::newRow("walked to the end") << "eof";
    QTest::newRow("controls enabled half-way") << "enable";
    QTest::newRow("query closed half-way") << "close";
    QTest::newRow("query destroyed half-way") << "destroy";
}

// Another program must be able to write once a walk is over, however it ends.
void TestPlans::noReadLockAfterAWalk()
{
    QFETCH(QString, end);
    // Three movements are inserted, and the walk is left after one next(). How it then ends is
    // chosen by the row: it walks to eof, re-enables the controls, closes, or destroys the
    // dataset.
    TestWorkspace ws;
    for (int i = 0; i < 3; ++i)
        DbTest::insertRow(ws.database(), "TES310", {{"NUMCON", QString::number(i)}});
    auto q = std::make_unique<QueryDataset>(ws.database());
    q->setSql(QStringLiteral("SELECT * FROM TES310"));
    // disableControls comes before open so that the query takes the forward walk, whose reading
    // keeps the file in a read.
    q->disableControls();
    q->open();
    q->next();
    if (end == QLatin1String("eof"))
        while (!q->eof())
            q->next();
    else if (end == QLatin1String("enable"))
        q->enableControls();
    else if (end == QLatin1String("close"))
        q->close();
    else
        q.reset();

    // A second, independent sqlite3 connection writes to the same file. It sets no busy timeout,
    // so any lock the walk still held would make the insert fail at once instead of waiting.
    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(ws.dataFile()).constData(), &other,
                             SQLITE_OPEN_READWRITE, nullptr),
             SQLITE_OK);
    const int rc =
        sqlite3_exec(other, "INSERT INTO TES310 (NUMCON) VALUES ('9')", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    QCOMPARE(rc, SQLITE_OK);
    // After re-enabling, the dataset still holds the three rows it had, not the fourth one just
    // written. The current row is still the one reached by the single next(), whose NUMCON is "1".
    if (end == QLatin1String("enable")) {
        // The rows stay readable, as they were when the controls came back.
        QCOMPARE(q->recordCount(), 3);
        QCOMPARE(q->recNo(), 1);
        QCOMPARE(q->fieldText(QStringLiteral("NUMCON")), QStringLiteral("1"));
    }
}

QTEST_MAIN(TestPlans)
#include "tst_plans.moc"
