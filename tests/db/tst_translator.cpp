// The statements of the pages made ready for SQLite: parameters, the kind each one
// takes from its column, literals in double quotes, and SELECT * over joins; and the
// same statements as a PostgreSQL server is to be given them, as text.

#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/MainDatasets.h"
#include "db/QueryDataset.h"
#include "db/SqlTranslator.h"
#include "treasury/TitleSettlement.h"

#include "DbTestSupport.h"
#include "TestWorkspace.h"

#include <QtTest>

#include <memory>

namespace {

// One letter per parameter kind: T text, D date, A amount, P percent, I integer.
QString kindLetters(const QVector<ColumnKind> &kinds)
{
    // Letters are appended in the order of the kinds, so the string reads parameter by parameter.
    // For example, {Text, Date, Amount} gives "TDA", which the data rows below spell out as their
    // expected kinds.
    QString out;
    for (ColumnKind k : kinds) {
        switch (k) {
        case ColumnKind::Text:
            out += QLatin1Char('T');
            break;
        case ColumnKind::Date:
            out += QLatin1Char('D');
            break;
        case ColumnKind::Amount:
            out += QLatin1Char('A');
            break;
        case ColumnKind::Percent:
            out += QLatin1Char('P');
            break;
        case ColumnKind::Integer:
            out += QLatin1Char('I');
            break;
        }
    }
    return out;
}

} // namespace

// QtTest calls init before each test and cleanup after it, so each test starts on a freshly seeded
// workspace. Each slot ending in _data supplies the rows that the slot of the same name reads with
// QFETCH.
class TestTranslator : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void parameters_data();
    void parameters();
    void literalsAndIdentifiers_data();
    void literalsAndIdentifiers();
    void joinResultColumns_data();
    void joinResultColumns();
    void explicitColumnsKeepTheirForm_data();
    void explicitColumnsKeepTheirForm();
    void bothDialects_data();
    void bothDialects();
    void rowFormsInBothDialects_data();
    void rowFormsInBothDialects();
    void keyEqualityForms();

private:
    // Binds params by position and returns the sorted first column; see the definition below.
    QStringList run(const QString &sql, const QStringList &params);

    // Owned here and rebuilt by init, so rows written by one test never reach another.
    std::unique_ptr<TestWorkspace> m_ws;
};

void TestTranslator::init()
{
    // The rows inserted below are the only data that the tests run against: two parties and four
    // titles.
    m_ws = std::make_unique<TestWorkspace>();
    Database &db = m_ws->database();
    using DbTest::insertRow;
    // The parties are 111 and 222. T4 later refers to party 999, which has no row here, so any
    // join between titles and parties drops T4.
    insertRow(db, "PES085", {{"CNPCPF", "111"}, {"NOMEMP", "JOÃO DA SILVA"}});
    insertRow(db, "PES085", {{"CNPCPF", "222"}, {"NOMEMP", "Maria Souza"}});
    // T1 has SITTIT "Aberto", an OBSTIT holding embedded double quotes for the doubled-quote test,
    // DATVEN 2016-03-10, VLRTIT 1234.5 and the only NUMNFE, 77.
    insertRow(db, "CRE200",
              {{"NUMTIT", "T1"},
               {"CNPCPF", "111"},
               {"SITTIT", "Aberto"},
               {"OBSTIT", "diz \"oi\""},
               {"DATVEN", "2016-03-10"},
               {"VLRTIT", 1234.5},
               {"NUMNFE", 77}});
    // T2 has an apostrophe in OBSTIT and the latest date, 2016-03-31, which falls outside the
    // BETWEEN ranges used below.
    insertRow(db, "CRE200",
              {{"NUMTIT", "T2"},
               {"CNPCPF", "222"},
               {"SITTIT", "Recebido"},
               {"OBSTIT", "d'água"},
               {"DATVEN", "2016-03-31"},
               {"VLRTIT", 10.0}});
    // T3 differs from T1's SITTIT only in case ("aberto"), so every case-insensitive match on that
    // value returns both. Its date, 2015-12-31, sits just before the year boundary that the date
    // comparisons test.
    insertRow(db, "CRE200",
              {{"NUMTIT", "T3"},
               {"CNPCPF", "111"},
               {"SITTIT", "aberto"},
               {"DATVEN", "2015-12-31"},
               {"VLRTIT", 0.3}});
    // T4's party 999 is absent from PES085, so T4 appears in single-table queries but never in the
    // joins.
    insertRow(db, "CRE200",
              {{"NUMTIT", "T4"},
               {"CNPCPF", "999"},
               {"SITTIT", "Cancelado"},
               {"DATVEN", "2016-01-01"},
               {"VLRTIT", 5.0}});
}

void TestTranslator::cleanup()
{
    // Destroys the workspace and its database before the next test's init builds a new one.
    m_ws.reset();
}

// Runs a SELECT through a query dataset and returns its first column, sorted.
QStringList TestTranslator::run(const QString &sql, const QStringList &params)
{
    // Parameter i is bound to the i-th entry of params. The list must therefore follow the order
    // in which distinct parameter names first appear in the statement, not the count of their
    // occurrences.
    QueryDataset q(m_ws->database());
    q.setSql(sql);
    for (int i = 0; i < params.size(); ++i)
        q.setParamText(i, params[i]);
    q.open();
    QStringList out;
    // Only column 0 is read, so the statements passed here put the column under test first.
    for (q.first(); !q.eof(); q.next())
        out << q.fieldText(0);
    // Sorting makes the comparison independent of the order in which the database returns rows.
    out.sort();
    return out;
}

// Each row pairs a statement with the parameter names the translator should report, in
// first-appearance order, and their kinds encoded as kindLetters letters.
void TestTranslator::parameters_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("kinds");

    // Nine parameters. Their kinds come from the columns each one is compared with or assigned to,
    // giving one date (DATMOV) and one amount (VLRMOV) among texts.
    QTest::newRow("movement insert")
        << MainDatasets::movementInsertSql()
        << QStringList{"pNUMCON", "pDATMOV", "pDOCLAN", "pTIPMOV", "pCREDEB",
                       "pVLRMOV", "pHISMOV", "pCONMOV", "pEMICHE"}
        << "TDTTTATTT";
    // Dates, amounts and texts follow the columns that each parameter sets or compares in the
    // settlement statement.
    QTest::newRow("payable settlement") << TitleSettlement::statementSql(TitleKind::Payable)
                                        << QStringList{"pDATBAI", "pVLRPAG", "pNUMCON", "pDOCLAN",
                                                       "pVLRJUR", "pVLRMUL", "pVLRABT", "pNUMTIT"}
                                        << "DATTAAAT";
    // The received amount reaches VLRREC through the parameter named pVLRPAG.
    QTest::newRow("receivable settlement")
        << TitleSettlement::statementSql(TitleKind::Receivable)
        << QStringList{"pDATBAI", "pVLRPAG", "pNUMCON", "pDOCLAN",
                       "pVLRJUR", "pVLRMUL", "pVLRABT", "pNUMTIT"}
        << "DATTAAAT";
    QTest::newRow("account query")
        << "SELECT * FROM TES300 WHERE NUMCON = :PARAM1" << QStringList{"PARAM1"} << "T";
    // :Param1 and :PARAM1 collapse into one parameter. The name keeps its first spelling, and the
    // kind comes from DATVEN, the first column it meets, giving the single letter "D".
    QTest::newRow("one name in two cases")
        << "SELECT * FROM CRE200 WHERE DATVEN >= :Param1 AND DATPRO >= :PARAM1"
        << QStringList{"Param1"} << "D";
    // Qualified columns still give their kinds: two DATVEN bounds are dates, and the LIKE on
    // NOMEMP is text.
    QTest::newRow("title search by period and name")
        << "SELECT * FROM CAP100, PES085 WHERE CAP100.DATVEN >= :Param1 AND CAP100.DATVEN <= "
           ":Param2 AND PES085.NOMEMP LIKE :Param3 AND PES085.CNPCPF = CAP100.CNPCPF ORDER BY "
           "CAP100.DATVEN"
        << QStringList{"Param1", "Param2", "Param3"} << "DDT";
    // LIKE makes a parameter text even against a date or amount column, so both letters are T
    // rather than D and A.
    QTest::newRow("date matched by LIKE takes text")
        << "SELECT * FROM TES310 WHERE DATMOV LIKE :Param1 AND VLRMOV LIKE :Param2"
        << QStringList{"Param1", "Param2"} << "TT";
    // With the parameter as the left operand, its kind is still taken from the column on the
    // right.
    QTest::newRow("parameter on the left")
        << "SELECT * FROM TES310 WHERE :Param1 <= DATMOV" << QStringList{"Param1"} << "D";
    // Operators without surrounding spaces are still split from the parameter: VLRTIT>= gives A
    // and DATVEN<> gives D.
    QTest::newRow("no blanks around the operator")
        << "SELECT * FROM CRE200 WHERE VLRTIT>=:Param1 AND DATVEN<>:Param2"
        << QStringList{"Param1", "Param2"} << "AD";
    QTest::newRow("parcel insert")
        << "INSERT INTO CRE200 (NUMTIT, CNPCPF, DATEMI, VLRTIT, NUMNFE, NUMPAR, DTNEMI)\nVALUES "
           "(:pNUMTIT, :pCNPCPF, :pDATEMI, :pVLRTIT, :pNUMNFE, :pNUMPAR, :pDTNEMI)"
        << QStringList{"pNUMTIT", "pCNPCPF", "pDATEMI", "pVLRTIT", "pNUMNFE", "pNUMPAR", "pDTNEMI"}
        << "TTDAIID";
    // Assignments in SET give kinds too: JURMES and MULEMP are percents, and the WHERE key is
    // text.
    QTest::newRow("percent in SET")
        << "UPDATE PES085 SET JURMES = :pJUR, MULEMP = :pMUL WHERE CNPCPF = :pCNPCPF"
        << QStringList{"pJUR", "pMUL", "pCNPCPF"} << "PPT";
    // Colons inside the single-quoted and double-quoted literals do not start parameters, so only
    // Param1 is reported.
    QTest::newRow("colon inside literals")
        << "SELECT * FROM TES310 WHERE HISMOV = 'às 10:30' AND OBS = \"x:y\" AND DOCLAN = :Param1"
        << QStringList{"Param1"} << "T";
    // Both bounds of BETWEEN take the kind of the column before it.
    QTest::newRow("date range written with BETWEEN")
        << "SELECT * FROM CRE200 WHERE DATVEN BETWEEN :Param1 AND :Param2 AND VLRTIT BETWEEN "
           ":Param3 AND :Param4"
        << QStringList{"Param1", "Param2", "Param3", "Param4"} << "DDAA";
    QTest::newRow("delete by key")
        << "DELETE FROM TES310 WHERE NUMCON = :pNUMCON AND DATMOV = :pDATMOV"
        << QStringList{"pNUMCON", "pDATMOV"} << "TD";
}

// Only translation is checked, with no database opened; the SQLite dialect decides the kinds.
void TestTranslator::parameters()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, names);
    QFETCH(QString, kinds);
    const TranslatedSql t = SqlTranslator::translate(sql, Dialect::sqlite());
    QCOMPARE(t.paramNames, names);
    QCOMPARE(kindLetters(t.paramKinds), kinds);
}

// The expected list is the sorted NUMTIT values that run returns from the seeded titles.
void TestTranslator::literalsAndIdentifiers_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QStringList>("expected");

    // The double-quoted "Aberto" is read as a literal and compared without case, so it matches T1
    // "Aberto" and T3 "aberto".
    QTest::newRow("double-quoted literal, any case")
        << "SELECT NUMTIT FROM CRE200 WHERE SITTIT = \"Aberto\"" << QStringList()
        << QStringList{"T1", "T3"};
    // The same quotes serve as identifiers around the column names and as a literal around ABERTO,
    // still giving T1 and T3.
    QTest::newRow("double-quoted identifiers")
        << "SELECT \"NUMTIT\" FROM CRE200 WHERE \"SITTIT\" = \"ABERTO\"" << QStringList()
        << QStringList{"T1", "T3"};
    // Inequality also ignores case, so it excludes both T1 and T3 and leaves T2 and T4.
    QTest::newRow("not equal ignores case")
        << "SELECT NUMTIT FROM CRE200 WHERE SITTIT <> \"aberto\"" << QStringList()
        << QStringList{"T2", "T4"};
    // A doubled "" inside a double-quoted literal stands for one quote, matching T1's OBSTIT
    // value, diz "oi".
    QTest::newRow("doubled quote inside")
        << "SELECT NUMTIT FROM CRE200 WHERE OBSTIT = \"diz \"\"oi\"\"\"" << QStringList()
        << QStringList{"T1"};
    QTest::newRow("apostrophe inside double quotes")
        << "SELECT NUMTIT FROM CRE200 WHERE OBSTIT = \"d'água\"" << QStringList()
        << QStringList{"T2"};
    // The single-quoted RECEBIDO matches T2's "Recebido" because the comparison ignores case.
    QTest::newRow("single-quoted literal") << "SELECT NUMTIT FROM CRE200 WHERE SITTIT = 'RECEBIDO'"
                                           << QStringList() << QStringList{"T2"};
    // A DD/MM/YYYY literal matches the stored 2016-03-10.
    QTest::newRow("date literal in double quotes")
        << "SELECT NUMTIT FROM CRE200 WHERE DATVEN = \"10/03/2016\"" << QStringList()
        << QStringList{"T1"};
    // The comparison is by date: T1, T2 and T4 fall on or after 2016-01-01, and T3, dated
    // 2015-12-31, is excluded.
    QTest::newRow("date literal compared by date")
        << "SELECT NUMTIT FROM CRE200 WHERE DATVEN >= '01/01/2016'" << QStringList()
        << QStringList{"T1", "T2", "T4"};
    // One bound value serves both ends, so only T1's 2016-03-10 fits between 10/03/2016 and
    // itself. A single entry in params is enough because both spellings are one parameter.
    QTest::newRow("one parameter used twice")
        << "SELECT NUMTIT FROM CRE200 WHERE DATVEN >= :Param1 AND DATVEN <= :PARAM1"
        << QStringList{"10/03/2016"} << QStringList{"T1"};
    // Newlines do not stop parsing. DATVEN <= 01/01/2016 keeps T3 and T4, and the SITTIT match
    // then keeps only T3.
    QTest::newRow("statement over lines")
        << "SELECT NUMTIT FROM CRE200 WHERE\nDATVEN <= :Param1\nAND SITTIT = \"Aberto\""
        << QStringList{"01/01/2016"} << QStringList{"T3"};
    // The text "9,5" is read as 9.5. T1 (1234.5) and T2 (10.0) exceed it, while T3 (0.3) and T4
    // (5.0) do not.
    QTest::newRow("amount parameter with comma")
        << "SELECT NUMTIT FROM CRE200 WHERE VLRTIT > :Param1" << QStringList{"9,5"}
        << QStringList{"T1", "T2"};
    // Only T1 has a NUMNFE, and its value is 77.
    QTest::newRow("integer parameter") << "SELECT NUMTIT FROM CRE200 WHERE NUMNFE = :Param1"
                                       << QStringList{"77"} << QStringList{"T1"};
    // The inclusive range keeps T4 (2016-01-01) and T1 (2016-03-10). T2 (2016-03-31) is later and
    // T3 is in 2015.
    QTest::newRow("BETWEEN compares dates across years")
        << "SELECT NUMTIT FROM CRE200 WHERE DATVEN BETWEEN :Param1 AND :Param2"
        << QStringList{"01/01/2016", "10/03/2016"} << QStringList{"T1", "T4"};
}

void TestTranslator::literalsAndIdentifiers()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, params);
    QFETCH(QStringList, expected);
    QCOMPARE(run(sql, params), expected);
}

// Each row names the expected table order, a position in the SELECT * result, the column name at
// that position and that column's sorted values over the joined rows.
void TestTranslator::joinResultColumns_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QStringList>("values"); // that column, sorted

    // The test binds "%" to Param1, so every name matches. The three titles with a party (T1, T2,
    // T3) form the rows, and T4 is dropped.
    const QString titles =
        "SELECT * FROM CRE200, PES085 WHERE CRE200.CNPCPF=PES085.CNPCPF AND PES085.NOMEMP LIKE "
        ":Param1";
    // PES085 columns start at 21, after the title columns, and NOMEMP sits at offset 2. T1 and T3
    // both belong to 111, so the name of party 111 appears twice.
    QTest::newRow("party name after the title columns")
        << titles << QStringList{"CRE200", "PES085"} << 21 + 2 << "NOMEMP"
        << QStringList{"JOÃO DA SILVA", "JOÃO DA SILVA", "Maria Souza"};
    QTest::newRow("title number first") << titles << QStringList{"CRE200", "PES085"} << 0
                                        << "NUMTIT" << QStringList{"T1", "T2", "T3"};
    // The result keeps both CNPCPF columns: CRE200's own and PES085's at 21 + 1.
    QTest::newRow("party key of the second table")
        << titles << QStringList{"CRE200", "PES085"} << 21 + 1 << "CNPCPF"
        << QStringList{"111", "111", "222"};
    // With PES085 first, its 19 columns come first, so CRE200's NUMTIT moves from position 0 to
    // 19.
    QTest::newRow("tables in the other order")
        << "SELECT * FROM PES085, CRE200 WHERE PES085.CNPCPF = CRE200.CNPCPF AND "
           "PES085.NOMEMP LIKE :Param1"
        << QStringList{"PES085", "CRE200"} << 19 << "NUMTIT" << QStringList{"T1", "T2", "T3"};
}

// The searches, the settlement and the reports read the results of SELECT * over
// two tables by position: the first table's columns, then the second's.
void TestTranslator::joinResultColumns()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, tables);
    QFETCH(int, position);
    QFETCH(QString, column);
    QFETCH(QStringList, values);

    // Translation alone reports the tables and the result columns, before any database work.
    const TranslatedSql t = SqlTranslator::translate(sql, Dialect::sqlite());
    QCOMPARE(t.tables, tables);
    // SELECT * over the two tables yields 21 + 19 = 40 columns, and the shared CNPCPF is not
    // merged.
    QCOMPARE(t.resultColumns.size(), 21 + 19);
    QCOMPARE(t.resultColumns[position].name, column);
    // A SELECT * gets row-identity SQL; rowFormsInBothDialects checks its exact text.
    QVERIFY(!t.rowIdSql.isEmpty());

    QueryDataset q(m_ws->database());
    q.setSql(sql);
    q.setParamText(0, QStringLiteral("%"));
    q.open();
    // The opened dataset must agree with the translator's column count, or reads by position would
    // land on the wrong column.
    QCOMPARE(q.fieldCount(), 21 + 19);
    QStringList got;
    for (q.first(); !q.eof(); q.next())
        got << q.fieldText(position);
    got.sort();
    QCOMPARE(got, values);
}

// Named columns come back in the program's display form: dates as DD/MM/YYYY and amounts with a
// decimal comma. An empty column means "read field 0 by position".
void TestTranslator::explicitColumnsKeepTheirForm_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("expected");
    const QString where = " WHERE NUMTIT = 'T1'";
    // The stored value 2016-03-10 is read back as 10/03/2016.
    QTest::newRow("date as DD/MM/AAAA") << "SELECT NUMTIT, DATVEN FROM CRE200" + where << "DATVEN"
                                        << "10/03/2016";
    // The stored value 1234.5 is read back as 1234,5.
    QTest::newRow("amount with comma") << "SELECT VLRTIT, NUMTIT FROM CRE200" + where << "VLRTIT"
                                       << "1234,5";
    QTest::newRow("qualified column") << "SELECT CRE200.DATVEN FROM CRE200" + where << "DATVEN"
                                      << "10/03/2016";
    // The alias P still resolves NOMEMP, which is read by name through the join.
    QTest::newRow("join with alias")
        << "SELECT T.DATVEN, P.NOMEMP FROM CRE200 T, PES085 P WHERE T.CNPCPF = P.CNPCPF AND "
           "T.NUMTIT = 'T1'"
        << "NOMEMP"
        << "JOÃO DA SILVA";
    // 'aberto' matches T1 and T3, so the sum is 1234.5 + 0.3 = 1234.8, shown with a comma. The
    // unnamed aggregate is read by position, so column is empty.
    QTest::newRow("sum of amounts") << "SELECT SUM(VLRTIT) FROM CRE200 WHERE SITTIT = 'aberto'"
                                    << ""
                                    << "1234,8";
}

void TestTranslator::explicitColumnsKeepTheirForm()
{
    QFETCH(QString, sql);
    QFETCH(QString, column);
    QFETCH(QString, expected);
    QueryDataset q(m_ws->database());
    q.setSql(sql);
    q.open();
    // Each statement yields exactly one row: the T1 filter or a single aggregate.
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(column.isEmpty() ? q.fieldText(0) : q.fieldText(column), expected);
}

// Each row fixes the exact SQL text produced for SQLite and for PostgreSQL from the same source
// statement.
void TestTranslator::bothDialects_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("postgres");

    // SQLite receives numbered ?N placeholders. PostgreSQL receives $N wrapped in a CAST to each
    // parameter's kind: numeric for the amount, date for the date and bigint for the integer.
    QTest::newRow("typed parameters")
        << "SELECT NUMTIT FROM CRE200 WHERE VLRTIT>=:Param1 AND DATVEN<>:Param2 AND NUMNFE = :N"
        << "SELECT NUMTIT FROM CRE200 WHERE VLRTIT>=?1 AND DATVEN<>?2 AND NUMNFE = ?3"
        << "SELECT NUMTIT FROM CRE200 WHERE VLRTIT>=CAST($1 AS numeric) AND DATVEN<>CAST($2 AS "
           "date) AND NUMNFE = CAST($3 AS bigint)";
    // Both spellings share one number in each dialect, and the CAST is repeated at each use.
    QTest::newRow("one parameter used twice, on the left")
        << "SELECT NUMCON FROM TES310 WHERE :Param1 <= DATMOV AND DATMOV < :PARAM1"
        << "SELECT NUMCON FROM TES310 WHERE ?1 <= DATMOV AND DATMOV < ?1"
        << "SELECT NUMCON FROM TES310 WHERE CAST($1 AS date) <= DATMOV AND DATMOV < CAST($1 AS "
           "date)";
    // INSERT values are cast to the kinds of the columns they fill, by position.
    QTest::newRow("insert values take their columns' kinds")
        << "INSERT INTO CRE200 (NUMTIT, DATEMI, VLRTIT, NUMPAR) VALUES (:a, :b, :c, :d)"
        << "INSERT INTO CRE200 (NUMTIT, DATEMI, VLRTIT, NUMPAR) VALUES (?1, ?2, ?3, ?4)"
        << "INSERT INTO CRE200 (NUMTIT, DATEMI, VLRTIT, NUMPAR) VALUES (CAST($1 AS text), CAST($2 "
           "AS date), CAST($3 AS numeric), CAST($4 AS bigint))";
    // The key comparison on SQLite uses ?3, a number past the two declared parameters, which holds
    // the value folded by the program (see keyEqualityForms). PostgreSQL instead folds $2 in SQL.
    QTest::newRow("percent assigned, key compared")
        << "UPDATE PES085 SET JURMES = :pJUR WHERE CNPCPF = :pCNPCPF"
        << "UPDATE PES085 SET JURMES = ?1 WHERE CNPCPF COLLATE NOCASE = ?3"
        << "UPDATE PES085 SET JURMES = CAST($1 AS numeric) WHERE vodiri_fold(CNPCPF) COLLATE "
           "\"C\" = vodiri_fold(CAST($2 AS text))";
    // For non-key text, SQLite sets the VODIRI collation on the column and rewrites the
    // double-quoted literal in single quotes, while PostgreSQL wraps both sides in vodiri_fold.
    QTest::newRow("text equality folds")
        << "SELECT NUMTIT FROM CRE200 WHERE SITTIT = \"Aberto\" AND OBSTIT <> :o"
        << "SELECT NUMTIT FROM CRE200 WHERE SITTIT COLLATE VODIRI = 'Aberto' AND OBSTIT COLLATE "
           "VODIRI <> ?1"
        << "SELECT NUMTIT FROM CRE200 WHERE vodiri_fold(SITTIT) = vodiri_fold('Aberto') AND "
           "vodiri_fold(OBSTIT) <> vodiri_fold(CAST($1 AS text))";
    // On SQLite the key literal is folded in the text itself, 'NF-Ação' becoming 'nf-acao' under
    // NOCASE. PostgreSQL folds it in SQL and compares under the "C" collation.
    QTest::newRow("key literal folded")
        << "SELECT DATVEN FROM CRE200 WHERE NUMTIT = 'NF-Ação'"
        << "SELECT DATVEN FROM CRE200 WHERE NUMTIT COLLATE NOCASE = 'nf-acao'"
        << "SELECT DATVEN FROM CRE200 WHERE vodiri_fold(NUMTIT) COLLATE \"C\" = "
           "vodiri_fold('NF-Ação')";
    // Key-to-key equality folds only case: NOCASE on SQLite, and lower() of both sides under "C"
    // on PostgreSQL.
    QTest::newRow("join folds ASCII case")
        << "SELECT T.DATVEN FROM CRE200 T, PES085 P WHERE T.CNPCPF=P.CNPCPF"
        << "SELECT T.DATVEN FROM CRE200 T, PES085 P WHERE T.CNPCPF COLLATE NOCASE=P.CNPCPF"
        << "SELECT T.DATVEN FROM CRE200 T, PES085 P WHERE lower(T.CNPCPF COLLATE "
           "\"C\")=lower(P.CNPCPF COLLATE \"C\")";
    // SQLite's LIKE is left as written. PostgreSQL folds both operands and adds ESCAPE '' so that
    // a backslash in the pattern is not taken as an escape.
    QTest::newRow("text LIKE, NOT LIKE")
        << "SELECT CNPCPF FROM PES085 WHERE NOMEMP LIKE :a AND CIDEND NOT LIKE '%São%'"
        << "SELECT CNPCPF FROM PES085 WHERE NOMEMP LIKE ?1 AND CIDEND NOT LIKE '%São%'"
        << "SELECT CNPCPF FROM PES085 WHERE vodiri_fold(NOMEMP) LIKE vodiri_fold(CAST($1 AS "
           "text)) ESCAPE '' AND vodiri_fold(CIDEND) NOT LIKE vodiri_fold('%São%') ESCAPE ''";
    // An escape the statement already names is kept, and no ESCAPE '' is added.
    QTest::newRow("LIKE with its own escape")
        << "SELECT NUMTIT FROM CRE200 WHERE OBSTIT LIKE :o ESCAPE '!'"
        << "SELECT NUMTIT FROM CRE200 WHERE OBSTIT LIKE ?1 ESCAPE '!'"
        << "SELECT NUMTIT FROM CRE200 WHERE vodiri_fold(OBSTIT) LIKE vodiri_fold(CAST($1 AS "
           "text)) ESCAPE '!'";
    // When a column holds the pattern, both operands are still folded and the parameter stays on
    // the left.
    QTest::newRow("column holding the pattern")
        << "SELECT NUMCON FROM TES310 WHERE :h LIKE HISMOV"
        << "SELECT NUMCON FROM TES310 WHERE ?1 LIKE HISMOV"
        << "SELECT NUMCON FROM TES310 WHERE vodiri_fold(CAST($1 AS text)) LIKE vodiri_fold(HISMOV) "
           "ESCAPE ''";
    // Dates and amounts are turned into display text before matching, so a '%,5' pattern can match
    // an amount ending in .5. SQLite does this with vodiri_brdate and vodiri_numtext, PostgreSQL
    // with to_char and trim_scale with the dot replaced by a comma. The patterns themselves are
    // not folded.
    QTest::newRow("date and numbers matched as text")
        << "SELECT NUMCON FROM TES310 WHERE DATMOV LIKE :d AND VLRMOV LIKE '%,5'"
        << "SELECT NUMCON FROM TES310 WHERE vodiri_brdate(DATMOV) LIKE ?1 AND "
           "vodiri_numtext(VLRMOV) LIKE '%,5'"
        << "SELECT NUMCON FROM TES310 WHERE to_char(DATMOV, 'DD/MM/YYYY') LIKE CAST($1 AS text) "
           "ESCAPE '' AND replace(trim_scale(VLRMOV)::text, '.', ',') LIKE '%,5' ESCAPE ''";
    QTest::newRow("whole number matched as text")
        << "SELECT NUMTIT FROM CAP100 WHERE NUMNFE LIKE :n"
        << "SELECT NUMTIT FROM CAP100 WHERE vodiri_numtext(NUMNFE) LIKE ?1"
        << "SELECT NUMTIT FROM CAP100 WHERE NUMNFE::text LIKE CAST($1 AS text) ESCAPE ''";
    // All three BETWEEN operands are compared folded: through the collation on SQLite and through
    // vodiri_fold on PostgreSQL.
    QTest::newRow("BETWEEN over text and dates")
        << "SELECT CNPCPF FROM PES085 WHERE NOMEMP BETWEEN 'A' AND :z"
        << "SELECT CNPCPF FROM PES085 WHERE NOMEMP COLLATE VODIRI BETWEEN 'A' AND ?1"
        << "SELECT CNPCPF FROM PES085 WHERE vodiri_fold(NOMEMP) BETWEEN vodiri_fold('A') AND "
           "vodiri_fold(CAST($1 AS text))";
    // Both dialects receive the date literals converted to ISO form in single quotes, whichever
    // quotes they were written in.
    QTest::newRow("date literal as ISO text")
        << "SELECT NUMTIT FROM CRE200 WHERE DATVEN BETWEEN '01/01/2016' AND \"10/03/2016\""
        << "SELECT NUMTIT FROM CRE200 WHERE DATVEN BETWEEN '2016-01-01' AND '2016-03-10'"
        << "SELECT NUMTIT FROM CRE200 WHERE DATVEN BETWEEN '2016-01-01' AND '2016-03-10'";
    // Only the text sort key is folded; JURMES is left as it is.
    QTest::newRow("text order folded, code point order")
        << "SELECT NOMEMP FROM PES085 ORDER BY NOMEMP, JURMES LIMIT 5"
        << "SELECT NOMEMP FROM PES085 ORDER BY NOMEMP COLLATE VODIRI, JURMES LIMIT 5"
        << "SELECT NOMEMP FROM PES085 ORDER BY vodiri_fold(NOMEMP) COLLATE \"C\", JURMES LIMIT 5";
    // Both dialects append TES300.rowid as the last sort key, so rows with equal DESCON keep a
    // fixed order. On PostgreSQL the star is spelled out as TES300's five columns.
    QTest::newRow("SELECT * lists the columns where a row carries its identity")
        << "SELECT * FROM TES300 ORDER BY DESCON"
        << "SELECT * FROM TES300 ORDER BY DESCON COLLATE VODIRI, TES300.rowid"
        << "SELECT NUMCON, DESCON, DATABE, SALINI, OBSCON FROM TES300 ORDER BY vodiri_fold(DESCON) "
           "COLLATE \"C\", TES300.rowid";
}

// The SQLite form is the one the suite runs on; the PostgreSQL form is pinned here
// until a server runs it.
void TestTranslator::bothDialects()
{
    QFETCH(QString, sql);
    QFETCH(QString, sqlite);
    QFETCH(QString, postgres);
    QCOMPARE(SqlTranslator::translate(sql, Dialect::sqlite()).sql, sqlite);
    QCOMPARE(SqlTranslator::translate(sql, Dialect::postgres()).sql, postgres);
}

// rowIdSql selects only the row identities in a fixed order; cursorSql reads the rows back in that
// same order.
void TestTranslator::rowFormsInBothDialects_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("postgres");
    QTest::addColumn<QString>("rowIdSql");
    QTest::addColumn<QString>("cursorSql");

    const QString one = "SELECT * FROM TES300 WHERE DATABE >= :d";
    // For one table, the cursor reads the rows whose rowid is in the identity subquery, ordered by
    // rowid.
    QTest::newRow("one table, sqlite")
        << one << false
        << "SELECT TES300.rowid FROM TES300 WHERE DATABE >= ?1 ORDER BY TES300.rowid"
        << "SELECT * FROM TES300 WHERE rowid IN (SELECT TES300.rowid FROM TES300 WHERE DATABE >= "
           "?1) ORDER BY rowid";
    QTest::newRow("one table, postgres")
        << one << true
        << "SELECT TES300.rowid FROM TES300 WHERE DATABE >= CAST($1 AS date) ORDER BY TES300.rowid"
        << "SELECT NUMCON, DESCON, DATABE, SALINI, OBSCON FROM TES300 WHERE rowid IN (SELECT "
           "TES300.rowid FROM TES300 WHERE DATABE >= CAST($1 AS date)) ORDER BY rowid";
    // The unary "+" is SQLite's way to keep the join order it chose.
    const QString join = "SELECT * FROM TES300, TES310 WHERE TES300.NUMCON = TES310.NUMCON";
    // For a join, both statements repeat the whole join with the same +rowid order instead of
    // using an IN over the identities.
    QTest::newRow("join, sqlite")
        << join << false
        << "SELECT TES300.rowid, TES310.rowid FROM TES300, TES310 WHERE TES300.NUMCON COLLATE "
           "NOCASE = TES310.NUMCON ORDER BY +TES300.rowid, +TES310.rowid"
        << "SELECT * FROM TES300, TES310 WHERE TES300.NUMCON COLLATE NOCASE = TES310.NUMCON ORDER "
           "BY +TES300.rowid, +TES310.rowid";
    // PostgreSQL omits the unary +, and it qualifies every listed column with its table because
    // NUMCON occurs in both.
    QTest::newRow("join, postgres")
        << join << true
        << "SELECT TES300.rowid, TES310.rowid FROM TES300, TES310 WHERE lower(TES300.NUMCON "
           "COLLATE \"C\") = lower(TES310.NUMCON COLLATE \"C\") ORDER BY TES300.rowid, TES310.rowid"
        << "SELECT TES300.NUMCON, TES300.DESCON, TES300.DATABE, TES300.SALINI, TES300.OBSCON, "
           "TES310.NUMCON, TES310.DATMOV, TES310.DOCLAN, TES310.TIPMOV, TES310.CREDEB, "
           "TES310.VLRMOV, TES310.HISMOV, TES310.CONMOV, TES310.EMICHE FROM TES300, TES310 WHERE "
           "lower(TES300.NUMCON COLLATE \"C\") = lower(TES310.NUMCON COLLATE \"C\") ORDER BY "
           "TES300.rowid, TES310.rowid";
}

// A SELECT * is kept as row identities and read forward in their order.
void TestTranslator::rowFormsInBothDialects()
{
    QFETCH(QString, sql);
    QFETCH(bool, postgres);
    QFETCH(QString, rowIdSql);
    QFETCH(QString, cursorSql);
    const TranslatedSql t =
        SqlTranslator::translate(sql, postgres ? Dialect::postgres() : Dialect::sqlite());
    QCOMPARE(t.rowIdSql, rowIdSql);
    QCOMPARE(t.cursorSql, cursorSql);
}

// On SQLite a key is found through its NOCASE index by the value the program folds
// (a parameter of its own), and the keys with accents by a second form; a server
// folds in SQL, so its statement has neither.
void TestTranslator::keyEqualityForms()
{
    // NUMTIT is a key and SITTIT is ordinary text, so the two equalities are translated
    // differently.
    const QString sql = "SELECT DATVEN FROM CRE200 WHERE NUMTIT = :n AND SITTIT = :s";
    const TranslatedSql lite = SqlTranslator::translate(sql, Dialect::sqlite());
    // ?2 is :s. The key is compared with ?3, a third number beyond the two declared parameters.
    QCOMPARE(lite.sql, QStringLiteral("SELECT DATVEN FROM CRE200 WHERE NUMTIT COLLATE NOCASE = ?3 "
                                      "AND SITTIT COLLATE VODIRI = ?2"));
    // Parameter 0 (:n) is the one whose folded value the program binds to ?3.
    QCOMPARE(lite.foldedParams, QVector<int>{0});
    QCOMPARE(lite.keyColumns, QStringList{"CRE200.NUMTIT"});
    // The fallback form matches the folded ?3 and also any NUMTIT that has a character outside the
    // space-to-tilde range and equals the raw ?1 under VODIRI.
    QCOMPARE(lite.unfoldedSql,
             QStringLiteral("SELECT DATVEN FROM CRE200 WHERE NUMTIT COLLATE NOCASE IN (SELECT ?3 "
                            "UNION ALL SELECT NUMTIT FROM CRE200 WHERE NUMTIT GLOB '*[^ -~]*' AND "
                            "NUMTIT = ?1 COLLATE VODIRI)   AND SITTIT COLLATE VODIRI = ?2"));

    const TranslatedSql pg = SqlTranslator::translate(sql, Dialect::postgres());
    QCOMPARE(pg.sql, QStringLiteral("SELECT DATVEN FROM CRE200 WHERE vodiri_fold(NUMTIT) COLLATE "
                                    "\"C\" = vodiri_fold(CAST($1 AS text)) AND vodiri_fold(SITTIT) "
                                    "= vodiri_fold(CAST($2 AS text))"));
    // The server statement already folds in SQL, so it needs no folded parameter, key column list
    // or fallback form.
    QVERIFY(pg.foldedParams.isEmpty());
    QVERIFY(pg.keyColumns.isEmpty());
    QVERIFY(pg.unfoldedSql.isEmpty());
    // Both dialects report the same parameter names, since only placeholders and casts differ.
    QCOMPARE(pg.paramNames, lite.paramNames);
}

// Generates a main that runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestTranslator)
#include "tst_translator.moc"
