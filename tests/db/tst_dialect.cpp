// The SQL each engine is given: the file's fragments answer on a file as the program
// compares, and the server's layout holds nothing that only SQLite understands while
// keeping the same tables, columns and triggers.

#include "db/AccountBalance.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Schema.h"
#include "db/SettlementHistory.h"

#include "TestWorkspace.h"

#include <QRegularExpression>
#include <QtTest>

#include <memory>

// Each slot ending in _data fills the rows that QtTest feeds, one at a time, to the slot of the
// same name without the suffix.
class TestDialect : public QObject
{
    Q_OBJECT

private slots:
    void sqliteFragmentsAnswer_data();
    void sqliteFragmentsAnswer();
    void fragments_data();
    void fragments();
    void serverLayoutHoldsNoFileSql_data();
    void serverLayoutHoldsNoFileSql();
    void serverColumnTypes_data();
    void serverColumnTypes();
    void serverTablesCarryTheirIdentity();
    void sameTotalsTriggersOnBothEngines();
};

namespace {

// The two dialects are bound once here, so every data function and lambda below builds its rows
// from the same pair.
const Dialect &lite = Dialect::sqlite();
const Dialect &pg = Dialect::postgres();

// The text is wrapped in single quotes but not escaped, so it must not hold a quote itself; none
// of the rows here do.
QString quoted(const char *text)
{
    return QLatin1Char('\'') + QString::fromUtf8(text) + QLatin1Char('\'');
}

// Every statement the server is given to create and fill its layout.
QStringList serverStatements()
{
    // Besides the CREATE statements, the daily totals refill and the account balance SQL are
    // added, so the scan for file-only SQL covers everything the server is given.
    QStringList out = Schema::createStatements(pg);
    out << Schema::dailyTotalsRefill(pg) << AccountBalance::sql(pg);
    return out;
}

// "TR_X AFTER INSERT ON T" for each trigger of the daily totals.
QStringList triggerEvents(const QStringList &statements)
{
    // Captures the trigger name and its event clause. The optional IF NOT EXISTS lets one pattern
    // read both engines' forms, and the optional OF list takes in update triggers on named
    // columns.
    static const QRegularExpression re(QStringLiteral(
        "TRIGGER (?:IF NOT EXISTS )?(TR_\\w+) (AFTER [A-Z]+(?: OF [A-Z, ]+)? ON \\w+)"));
    QStringList out;
    for (const QString &sql : statements) {
        // Only the first match in each statement is kept. The list keeps the statements' order,
        // which the comparison of the two engines relies on.
        const auto m = re.match(sql);
        if (m.hasMatch())
            out << m.captured(1) + QLatin1Char(' ') + m.captured(2).trimmed();
    }
    return out;
}

} // namespace

// Each row is an expression built by the file's dialect and the text the engine gives back for it.
// For a comparison, "1" is true and "0" is false.
void TestDialect::sqliteFragmentsAnswer_data()
{
    QTest::addColumn<QString>("expr");
    QTest::addColumn<QString>("expected");

    // Both case and accent are set aside here, so "JOÃO" and "joao" are equal.
    QTest::newRow("text equal, case and accents aside")
        << lite.textEquals(quoted("JOÃO"), quoted("joao")) << "1";
    QTest::newRow("text unequal") << lite.textEquals(quoted("João"), quoted("Joana")) << "0";
    QTest::newRow("key equal by ASCII case")
        << lite.keyEquals(quoted("nf-10"), quoted("NF-10")) << "1";
    // Accents are what the unfolded form is for.
    QTest::newRow("key leaves accents to the second form")
        << lite.keyEquals(quoted("AÇÃO"), quoted("acao")) << "0";
    // Reads 1 for a key with a letter outside ASCII. For "NF 10/2" it reads 0, because its space,
    // digits and slash are all ASCII.
    QTest::newRow("key that holds accents") << lite.unfoldableKey(quoted("Ação")) << "1";
    QTest::newRow("plain ASCII key") << lite.unfoldableKey(quoted("NF 10/2")) << "0";
    // Once case is folded, "nf100" is at least "nf1" because it has the same start and is longer.
    // It is below "nf2" because '1' sorts before '2', so it lies in the half-open range.
    QTest::newRow("key range") << lite.keyRange(quoted("NF100"), quoted("nf1"), quoted("nf2"))
                               << "1";
    QTest::newRow("join by ASCII case") << lite.joinEquals(quoted("abc"), quoted("ABC")) << "1";
    // Accents and case are folded before matching, so "%SAO%" finds "São Paulo".
    QTest::newRow("text LIKE folds")
        << lite.like(quoted("São Paulo"), ColumnKind::Text, quoted("%SAO%")) << "1";
    // The stored ISO date 2016-03-10 is matched as "10/03/2016", so the pattern is written the way
    // the user reads the date.
    QTest::newRow("date LIKE on its DD/MM/AAAA text")
        << lite.like(quoted("2016-03-10"), ColumnKind::Date, quoted("10/03/%")) << "1";
    // The amount goes in as a bare number, not quoted. 1234.5 is matched as "1234,5", so "%4,5"
    // finds it.
    QTest::newRow("amount LIKE on its decimal comma")
        << lite.like(QStringLiteral("1234.5"), ColumnKind::Amount, quoted("%4,5")) << "1";
    // An underscore stands for exactly one character, so "7_" matches the two-digit 77.
    QTest::newRow("whole number LIKE")
        << lite.like(QStringLiteral("77"), ColumnKind::Integer, quoted("7_")) << "1";
    // The prefix is folded like the text, so "alv" starts "Álvaro".
    QTest::newRow("prefix folds") << lite.prefix(quoted("Álvaro"), quoted("alv")) << "1";
    // The match is anchored at the start, so "var", which lies inside "Álvaro", gives 0.
    QTest::newRow("prefix is a start") << lite.prefix(quoted("Álvaro"), quoted("var")) << "0";
    // An amount becomes whole ten-thousandths: 1234.5678 × 10000 = 12345678.
    QTest::newRow("units of an amount") << lite.unitsOf(QStringLiteral("1234.5678")) << "12345678";
    // The sign is kept: -0.3 × 10000 = -3000.
    QTest::newRow("units of a debit") << lite.unitsOf(QStringLiteral("-0.3")) << "-3000";
    // With nothing bound, the parameter reads as NULL, and its text is the empty string.
    QTest::newRow("parameter mark") << QStringLiteral("(SELECT %1)").arg(lite.mark(1)) << "";
}

// Each fragment of the file's dialect, evaluated by the engine with the program's
// functions registered.
void TestDialect::sqliteFragmentsAnswer()
{
    // The expression is selected on its own through a fresh workspace. Its connection carries the
    // program's functions that the fragments call.
    QFETCH(QString, expr);
    QFETCH(QString, expected);
    TestWorkspace ws;
    const auto rows = ws.database().select(QStringLiteral("SELECT ") + expr);
    // The first value of the first row is compared as text, so numbers and booleans are checked by
    // their printed form.
    QCOMPARE(rows.value(0).value(0).toString(), expected);
}

// Each row holds the text one fragment takes on the file and on the server. The row name is the
// key that fragments() uses to look up the expected pair.
void TestDialect::fragments_data()
{
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("postgres");

    // The generic lambda calls make once per dialect, so both columns of a row come from the same
    // call with the same arguments.
    auto both = [](const char *name, auto make) { QTest::newRow(name) << make(lite) << make(pg); };
    both("text parameter", [](const Dialect &d) { return d.param(2, ColumnKind::Text); });
    both("date parameter", [](const Dialect &d) { return d.param(3, ColumnKind::Date); });
    both("percent parameter", [](const Dialect &d) { return d.param(1, ColumnKind::Percent); });
    both("untyped mark", [](const Dialect &d) { return d.mark(12); });
    // The column and operand are fixed words, so the expected texts below can be written out
    // whole.
    const QString c = QStringLiteral("NOMEMP");
    const QString p = QStringLiteral("P");
    both("text equality", [&](const Dialect &d) { return d.textEquals(c, p); });
    both("key equality", [&](const Dialect &d) { return d.keyEquals(c, p); });
    both("key range", [&](const Dialect &d) { return d.keyRange(c, p, QStringLiteral("Q")); });
    both("join", [&](const Dialect &d) { return d.joinEquals(c, p); });
    both("text LIKE", [&](const Dialect &d) { return d.like(c, ColumnKind::Text, p); });
    both("date LIKE", [&](const Dialect &d) { return d.like(c, ColumnKind::Date, p); });
    both("amount LIKE", [&](const Dialect &d) { return d.like(c, ColumnKind::Amount, p); });
    both("prefix", [&](const Dialect &d) { return d.prefix(c, p); });
    both("order", [&](const Dialect &d) { return d.orderText(c); });
    both("units", [](const Dialect &d) { return d.unitsOf(QStringLiteral("SUM(VLRMOV)")); });
    both("not indexed", [](const Dialect &d) { return d.notIndexed(); });
    both("for update", [](const Dialect &d) { return d.forUpdate(); });
    both("version", [](const Dialect &d) { return d.versionQuery(); });
    // Fragments made of several statements are joined with ';' so they compare as one string.
    both("set version", [](const Dialect &d) { return d.setVersion(5).join(QLatin1Char(';')); });
    both("analyze", [](const Dialect &d) { return d.analyze().join(QLatin1Char(';')); });
    // The table name is passed already quoted, as the dialect puts it into the statement as given.
    both("table exists", [](const Dialect &d) { return d.tableExists(QStringLiteral("'X'")); });
}

// The expected text of each fragment, side by side.
void TestDialect::fragments()
{
    QFETCH(QString, sqlite);
    QFETCH(QString, postgres);
    // The expected texts, keyed by row name: the first of each pair is the file's, the second the
    // server's.
    static const QHash<QString, QPair<QString, QString>> expected = {
        {"text parameter", {"?2", "CAST($2 AS text)"}},
        {"date parameter", {"?3", "CAST($3 AS date)"}},
        {"percent parameter", {"?1", "CAST($1 AS numeric)"}},
        {"untyped mark", {"?12", "$12"}},
        {"text equality", {"NOMEMP = P COLLATE VODIRI", "vodiri_fold(NOMEMP) = vodiri_fold(P)"}},
        {"key equality",
         {"NOMEMP = P COLLATE NOCASE", "vodiri_fold(NOMEMP) COLLATE \"C\" = vodiri_fold(P)"}},
        {"key range",
         {"NOMEMP COLLATE NOCASE >= P AND NOMEMP COLLATE NOCASE < Q",
          "vodiri_fold(NOMEMP) COLLATE \"C\" >= P AND vodiri_fold(NOMEMP) COLLATE \"C\" < Q"}},
        {"join",
         {"NOMEMP = P COLLATE NOCASE", "lower(NOMEMP COLLATE \"C\") = lower(P COLLATE \"C\")"}},
        {"text LIKE", {"NOMEMP LIKE P", "vodiri_fold(NOMEMP) LIKE vodiri_fold(P) ESCAPE ''"}},
        {"date LIKE",
         {"vodiri_brdate(NOMEMP) LIKE P", "to_char(NOMEMP, 'DD/MM/YYYY') LIKE P ESCAPE ''"}},
        {"amount LIKE",
         {"vodiri_numtext(NOMEMP) LIKE P",
          "replace(trim_scale(NOMEMP)::text, '.', ',') LIKE P ESCAPE ''"}},
        {"prefix",
         {"vodiri_prefix(NOMEMP, P)", "starts_with(vodiri_fold(NOMEMP), vodiri_fold(P))"}},
        {"order", {"NOMEMP COLLATE VODIRI", "vodiri_fold(NOMEMP) COLLATE \"C\""}},
        {"units",
         {"CAST(ROUND(SUM(VLRMOV) * 10000) AS INTEGER)",
          "CAST(ROUND(SUM(VLRMOV) * 10000) AS BIGINT)"}},
        {"not indexed", {" NOT INDEXED", ""}},
        {"for update", {"", " FOR UPDATE"}},
        {"version", {"PRAGMA user_version", "SELECT COALESCE(MAX(VERSAO), 0) FROM VODIRI_VERSAO"}},
        {"set version",
         {"PRAGMA user_version = 5",
          "CREATE TABLE IF NOT EXISTS VODIRI_VERSAO (VERSAO INTEGER NOT NULL);DELETE FROM "
          "VODIRI_VERSAO;INSERT INTO VODIRI_VERSAO (VERSAO) VALUES (5)"}},
        {"analyze", {"PRAGMA analysis_limit = 400;ANALYZE", "ANALYZE"}},
        {"table exists",
         {"SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'X'",
          "SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() AND "
          "upper(table_name) = 'X'"}},
    };
    // A row name missing from the table yields a pair of empty strings, so the row fails instead
    // of passing unchecked.
    const auto want = expected.value(QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(sqlite, want.first);
    QCOMPARE(postgres, want.second);
}

// Each row is a piece of SQL that only the file engine understands. "?1" catches file-style
// parameter marks, and "AS INTEGER)" catches the file's form of unitsOf.
void TestDialect::serverLayoutHoldsNoFileSql_data()
{
    QTest::addColumn<QString>("fragment");
    for (const char *f :
         {") STRICT", "WITHOUT ROWID", "GLOB", "COLLATE NOCASE", "COLLATE VODIRI", "vodiri_brdate",
          "vodiri_numtext", "vodiri_prefix", "PRAGMA", "sqlite_schema", "AS INTEGER)", "?1",
          "RAISE(", "INTEGER PRIMARY KEY", "ON CONFLICT DO"})
        QTest::newRow(f) << QString::fromLatin1(f);
}

void TestDialect::serverLayoutHoldsNoFileSql()
{
    QFETCH(QString, fragment);
    for (const QString &sql : serverStatements())
        QVERIFY2(!sql.contains(fragment, Qt::CaseInsensitive), qPrintable(sql));
}

// Each row names a table, one of its columns and the type that column must have in the server's
// CREATE TABLE.
void TestDialect::serverColumnTypes_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("type");
    QTest::newRow("amount") << "TES310"
                            << "VLRMOV"
                            << "NUMERIC(15,4)";
    QTest::newRow("date") << "CRE200"
                          << "DATVEN"
                          << "DATE";
    QTest::newRow("percent") << "PES085"
                             << "JURMES"
                             << "NUMERIC";
    QTest::newRow("whole number") << "CAP100"
                                  << "NUMPAR"
                                  << "BIGINT";
    QTest::newRow("text") << "TES300"
                          << "NUMCON"
                          << "TEXT";
    QTest::newRow("daily totals' units") << "RESUMO_DIA"
                                         << "UNIDADES"
                                         << "BIGINT";
    QTest::newRow("daily totals' day") << "RESUMO_DIA"
                                       << "DIA"
                                       << "DATE";
    QTest::newRow("settled amount") << "HISTORICO_BAIXA"
                                    << "VLRBAI_ANTES"
                                    << "NUMERIC(15,4)";
    QTest::newRow("settled title") << "HISTORICO_BAIXA"
                                   << "TITULO"
                                   << "BIGINT";
    QTest::newRow("bank line amount") << "EXTRATO_BANCO"
                                      << "VLRMOV"
                                      << "NUMERIC(15,4)";
}

void TestDialect::serverColumnTypes()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, type);
    // The name must be followed by " (", so TES310 does not also match a longer name that starts
    // the same way. If several statements match, the last one wins.
    const QRegularExpression re(QStringLiteral("^CREATE TABLE (IF NOT EXISTS )?%1 \\(").arg(table));
    QString create;
    for (const QString &sql : Schema::createStatements(pg))
        if (re.match(sql).hasMatch())
            create = sql;
    QVERIFY2(!create.isEmpty(), qPrintable(table));
    // The first pattern finds a column after a comma and a space; the second finds the first
    // column, which follows "(" with no space. The name must be followed by a space, and the
    // capture takes one upper-case word plus an optional precision, so "VLRMOV NUMERIC(15,4)"
    // yields "NUMERIC(15,4)".
    const QRegularExpression col(QStringLiteral("[(,] %1 ([A-Z]+(\\(\\d+,\\d+\\))?)").arg(column));
    const QRegularExpression first(QStringLiteral("\\(%1 ([A-Z]+(\\(\\d+,\\d+\\))?)").arg(column));
    auto m = col.match(create);
    if (!m.hasMatch())
        m = first.match(create);
    QVERIFY2(m.hasMatch(), qPrintable(create));
    QCOMPARE(m.captured(1), type);
}

// A server's table has no hidden row identity: the last column is it, and SELECT *
// is listed without it. The program's columns keep their order.
void TestDialect::serverTablesCarryTheirIdentity()
{
    const QStringList statements = Schema::createStatements(pg);
    for (const TableInfo &t : Schema::tables()) {
        // The head is matched exactly, without IF NOT EXISTS, so a table created in that form
        // would not be found here and the check fails.
        const QString head = QStringLiteral("CREATE TABLE %1 (").arg(t.name);
        QString create;
        for (const QString &sql : statements)
            if (sql.startsWith(head))
                create = sql;
        QVERIFY2(!create.isEmpty(), qPrintable(t.name));
        QVERIFY(create.endsWith(
            QStringLiteral(", rowid BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY)")));
        QStringList names;
        // Splitting on ", " gives one definition per column; a precision such as (15,4) has no
        // space after its comma, so it stays whole. The first word of each definition is the name:
        // "VLRMOV NUMERIC(15,4)" gives "VLRMOV".
        for (const QString &def : create.mid(head.size()).split(QStringLiteral(", ")))
            names << def.section(QLatin1Char(' '), 0, 0);
        // Drops the trailing rowid, checked just above, so the rest can be compared with the
        // program's columns.
        names.removeLast();
        QStringList expected;
        for (const ColumnInfo &c : t.columns)
            expected << c.name;
        QCOMPARE(names, expected);
        // On the server, the star is spelled out as the program's columns, joined by ", ". The
        // file's dialect keeps "*".
        QCOMPARE(pg.selectAll({t.name}, {&t}), expected.join(QStringLiteral(", ")));
        QCOMPARE(lite.selectAll({t.name}, {&t}), QStringLiteral("*"));
    }
}

// Whatever writes to a server, the same triggers keep the daily totals: same names,
// same events, and the function each runs is created first and told the conflict.
void TestDialect::sameTotalsTriggersOnBothEngines()
{
    const QStringList liteTriggers = triggerEvents(Schema::dailyTotalsStatements(lite));
    const QStringList pgStatements = Schema::dailyTotalsStatements(pg);
    // The file has nine triggers. The server's list must hold the same names and events in the
    // same order.
    QCOMPARE(liteTriggers.size(), 9);
    QCOMPARE(triggerEvents(pgStatements), liteTriggers);
    for (const Schema::TotalsSource &s : Schema::totalsSources) {
        // The function is named after the source table in lower case, so a source TES310 would
        // give vodiri_resumo_tes310.
        const QString function =
            QStringLiteral("vodiri_resumo_%1").arg(QString::fromLatin1(s.table).toLower());
        // The pattern must match the whole statement, hence the trailing .*.
        const int created = int(pgStatements.indexOf(QRegularExpression(
            QStringLiteral("^CREATE OR REPLACE FUNCTION %1\\(\\).*").arg(function))));
        // Greater than zero rules out -1 (not found) as well as the very first statement.
        QVERIFY2(created > 0, qPrintable(function));
        const QString body = pgStatements[created];
        QVERIFY(
            body.contains(QStringLiteral("ON CONFLICT (ORIGEM, DIA, SITUACAO) DO UPDATE SET "
                                         "UNIDADES = RESUMO_DIA.UNIDADES + excluded.UNIDADES")));
        // The amount becomes units at 10000 per unit, the same scale unitsOf uses.
        QVERIFY(body.contains(
            QStringLiteral("CAST(ROUND(NEW.%1 * 10000) AS BIGINT)").arg(QLatin1String(s.amount))));
        int uses = 0;
        // Only statements after the function's creation are counted. A trigger placed before the
        // function would not count, and the total would fall short of three.
        for (int i = created + 1; i < pgStatements.size(); ++i)
            uses += pgStatements[i].endsWith(QStringLiteral("EXECUTE FUNCTION %1()").arg(function));
        QCOMPARE(uses, 3);
    }
}

// QtTest's main runs without a GUI application.
QTEST_GUILESS_MAIN(TestDialect)
#include "tst_dialect.moc"
