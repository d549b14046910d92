// The server engine. Without a server it checks what needs none (the failure
// categories, the parameter marks, the connection strings); with the throwaway
// cluster that the test command starts (VODIRI_TEST_PG) it checks that values come
// back in the program's forms, that the server's failures reach the user as the
// program's sentences, and that writes take turns.

#include "ServerScratch.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/EngineMessage.h"
#include "db/Schema.h"
#include "db/SqlStatement.h"
#include "db/postgres/PgEngine.h"

#include <QDate>
#include <QUuid>
#include <QtTest>

#include <memory>

namespace {

// Runs one statement and returns the message of the DbError it throws, or an empty string when it
// runs without one. Callers check that sentence and then read db.lastFailure(), which the failed
// exec leaves set. Exceptions other than DbError pass through.
QString failureText(Database &db, const QString &sql)
{
    try {
        db.exec(sql);
    } catch (const DbError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

// The first four pairs of slots test pure functions of PgEngine and EngineMessage and need no
// server. Every slot after them except unreachableServerIsNamed opens a ServerScratch and checks
// it with NEED_SERVER before connecting.
class TestPgEngine : public QObject
{
    Q_OBJECT

private slots:
    void sqlStates_data();
    void sqlStates();
    void primaryMessages_data();
    void primaryMessages();
    void dollarParameters_data();
    void dollarParameters();
    void connectionStrings_data();
    void connectionStrings();

    void serverSentences_data();
    void serverSentences();
    void valuesInTheProgramsForms();
    void serverFailuresBecomeSentences_data();
    void serverFailuresBecomeSentences();
    void aFailedStepInsideAWriteIsRolledBack();
    void writersTakeTurns();
    void readOnlyConnectionRefusesWrites();
    void unreachableServerIsNamed();
    void serverLayoutKeepsTotalsAndCountsWrites();
};

// Each row pairs a five-character SQLSTATE with the Failure that PgEngine::category must return.
// Several states can share one category. An unlisted state and the empty state must both fall to
// Failure::Other. The category goes through an int column because the rows store it that way.
void TestPgEngine::sqlStates_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("category");
    const QList<std::pair<const char *, Failure>> rows = {
        {"55P03", Failure::Busy},        {"40P01", Failure::Conflict},
        {"40001", Failure::Conflict},    {"25006", Failure::ReadOnly},
        {"53100", Failure::Full},        {"53200", Failure::NoMemory},
        {"58030", Failure::Io},          {"XX001", Failure::Damage},
        {"XX002", Failure::Damage},      {"23514", Failure::Constraint},
        {"23505", Failure::Constraint},  {"22P02", Failure::Constraint},
        {"22007", Failure::Constraint},  {"22008", Failure::Constraint},
        {"22001", Failure::TooBig},      {"22003", Failure::TooBig},
        {"54000", Failure::TooBig},      {"57014", Failure::Interrupted},
        {"42501", Failure::Permission},  {"28P01", Failure::Permission},
        {"08006", Failure::Unreachable}, {"08001", Failure::Unreachable},
        {"57P01", Failure::Unreachable}, {"57P03", Failure::Unreachable},
        {"42703", Failure::Other},       {"", Failure::Other},
    };
    for (const auto &[state, category] : rows)
        QTest::newRow(*state ? state : "none") << QString::fromLatin1(state) << int(category);
}

void TestPgEngine::sqlStates()
{
    QFETCH(QString, state);
    QFETCH(int, category);
    // Failure is compared as int on both sides so that QCOMPARE needs no printer for the enum.
    QCOMPARE(int(PgEngine::category(state)), category);
}

// primaryMessage keeps only the server's first line of text. It drops a leading severity word such
// as "ERROR:" or "FATAL:" with the two spaces after it, every CONTEXT or DETAIL line after the
// first newline, and a trailing state in parentheses. A text with no severity word comes back
// unchanged, as in the last row.
void TestPgEngine::primaryMessages_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a trigger's refusal")
        << "ERROR:  Movimento recusado\nCONTEXT:  PL/pgSQL function refuse_tes310() line 1 at "
           "RAISE\n(23514)"
        << "Movimento recusado";
    QTest::newRow("a check")
        << "ERROR:  new row for relation \"cre200\" violates check constraint \"c\"\nDETAIL:  "
           "Failing row contains (x)."
        << "new row for relation \"cre200\" violates check constraint \"c\"";
    QTest::newRow("fatal") << "FATAL:  terminating connection due to administrator command"
                           << "terminating connection due to administrator command";
    QTest::newRow("no severity") << "server closed the connection unexpectedly"
                                 << "server closed the connection unexpectedly";
}

void TestPgEngine::primaryMessages()
{
    QFETCH(QString, server);
    QFETCH(QString, shown);
    QCOMPARE(PgEngine::primaryMessage(server), shown);
}

// dollarParameters rewrites the program's ?N marks into the server's $N marks. Numbered marks keep
// their number, even with two digits or repeated, and ?10 must not be read as ?1 followed by 0.
// Marks inside single-quoted text stay as they are, even after a doubled quote, and an existing $3
// passes through. Bare ? marks are numbered after the highest numbered mark: "A = ?2 OR B = ? OR C
// = ?1" gives the bare mark $3, and with no numbered marks the bare marks become $1, $2.
void TestPgEngine::dollarParameters_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::newRow("numbered") << "SELECT 1 FROM T WHERE A = ?1 AND B = ?2"
                              << "SELECT 1 FROM T WHERE A = $1 AND B = $2";
    QTest::newRow("two digits, repeated") << "?10 + ?1 + ?10"
                                          << "$10 + $1 + $10";
    QTest::newRow("inside quoted text") << "SELECT '?1', ?1, 'it''s ?2'"
                                        << "SELECT '?1', $1, 'it''s ?2'";
    QTest::newRow("already the server's") << "A = $3"
                                          << "A = $3";
    QTest::newRow("bare marks") << "INSERT INTO T (A, B) VALUES (?, ?)"
                                << "INSERT INTO T (A, B) VALUES ($1, $2)";
    QTest::newRow("bare after numbered") << "?2 + ? + '?'"
                                         << "$2 + $3 + '?'";
    QTest::newRow("bare marks beside quoted text")
        << "UPDATE T SET A = ? WHERE B = ? AND C = '?'"
        << "UPDATE T SET A = $1 WHERE B = $2 AND C = '?'";
    QTest::newRow("bare between numbered") << "A = ?2 OR B = ? OR C = ?1"
                                           << "A = $2 OR B = $3 OR C = $1";
}

void TestPgEngine::dollarParameters()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(PgEngine::dollarParameters(sql), expected);
}

// target splits a connection string in URI or key=value form. Host, port, database name and user
// come out as fields, port is -1 when none is given, and whatever remains stays in options. The
// URI's query stays as options. In the key=value row, host, dbname and user are all taken out,
// which leaves options empty, and the quoted 'livro caixa' loses its quotes. service= is kept as
// an option. describe names the database and the server, and uses "localhost" when no host was
// given.
void TestPgEngine::connectionStrings_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("described");

    QTest::newRow("URI") << "postgresql://ana@servidor:5433/vodiri?sslmode=require"
                         << "servidor" << 5433 << "vodiri"
                         << "ana"
                         << "sslmode=require"
                         << "banco \"vodiri\" no servidor \"servidor\"";
    QTest::newRow("key and value") << "host=/tmp/x dbname='livro caixa' user=postgres"
                                   << "/tmp/x" << -1 << "livro caixa"
                                   << "postgres"
                                   << ""
                                   << "banco \"livro caixa\" no servidor \"/tmp/x\"";
    QTest::newRow("service only") << "service=vodiri"
                                  << "" << -1 << ""
                                  << ""
                                  << "service=vodiri"
                                  << "banco \"\" no servidor \"localhost\"";
}

void TestPgEngine::connectionStrings()
{
    QFETCH(QString, connection);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, database);
    QFETCH(QString, user);
    QFETCH(QString, options);
    QFETCH(QString, described);
    const PgEngine::Target t = PgEngine::target(connection);
    QCOMPARE(t.host, host);
    QCOMPARE(t.port, port);
    QCOMPARE(t.database, database);
    QCOMPARE(t.user, user);
    QCOMPARE(t.options, options);
    QCOMPARE(PgEngine::describe(t), described);
}

// serverText builds the user's sentence from a category, the server's reason and the described
// target. The target is placed where the sentence names the database, and the reason closes the
// sentence in parentheses. Each row checks one category's full wording.
void TestPgEngine::serverSentences_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("in use") << int(Failure::Busy)
                            << "O registro está sendo gravado por outro usuário do banco \"b\" no "
                               "servidor \"s\"; tente de novo em instantes (motivo).";
    QTest::newRow("crossed writes")
        << int(Failure::Conflict)
        << "A gravação cruzou com a de outro usuário do banco \"b\" no servidor \"s\" e foi "
           "desfeita pelo servidor; nada foi gravado. Tente de novo em instantes (motivo).";
    QTest::newRow("lost connection")
        << int(Failure::Unreachable)
        << "A conexão com o banco \"b\" no servidor \"s\" foi perdida ou não pôde ser feita; "
           "verifique a rede e tente de novo. O que estava sendo digitado continua na tela "
           "(motivo).";
    QTest::newRow("permission") << int(Failure::Permission)
                                << "Sem permissão para usar o banco \"b\" no servidor \"s\" "
                                   "(motivo).";
}

void TestPgEngine::serverSentences()
{
    QFETCH(int, category);
    QFETCH(QString, sentence);
    QCOMPARE(EngineMessage::serverText(Failure(category), QStringLiteral("motivo"),
                                       QStringLiteral("banco \"b\" no servidor \"s\"")),
             sentence);
}

void TestPgEngine::valuesInTheProgramsForms()
{
    ServerScratch scratch;
    NEED_SERVER(scratch);
    Database db;
    db.openServer(scratch.connection());
    // The identity rowid gives the server a generated key, so lastInsertId has something to
    // report. The first insert is expected to get key 1.
    db.exec(QStringLiteral("CREATE TABLE T (D DATE, V NUMERIC(15,4), N BIGINT, S TEXT, "
                           "rowid bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY)"));
    {
        // Each ?N is cast, so the server knows the type of every parameter no matter how the value
        // is bound.
        SqlStatement insert(db, QStringLiteral("INSERT INTO T (D, V, N, S) VALUES "
                                               "(CAST(?1 AS date), CAST(?2 AS numeric), "
                                               "CAST(?3 AS bigint), CAST(?4 AS text))"));
        insert.bindAll({QStringLiteral("2016-03-10"), 1234.5, qint64(7), QStringLiteral("João")});
        // step() returns false for a statement that yields no rows. changes() then reports the one
        // row written.
        QVERIFY(!insert.step());
        QCOMPARE(db.changes(), 1);
        QCOMPARE(db.lastInsertId(), qint64(1));
        // reset() comes before rebinding the same prepared insert. The four null QVariants must
        // store SQL NULL in every column, which the second row read back confirms.
        insert.reset();
        insert.bindAll({QVariant(), QVariant(), QVariant(), QVariant()});
        QVERIFY(!insert.step());
    }
    // Raw values come back in the program's forms: the date as ISO text, NUMERIC as a double,
    // BIGINT as qint64 and text unchanged. text() then formats by ColumnKind: a Date becomes
    // day/month/year and an Amount gets a decimal comma. columnName keeps the upper-case "D" as
    // the statement wrote it, although the server folds unquoted names to lower case.
    SqlStatement read(db, QStringLiteral("SELECT D, V, N, S FROM T ORDER BY rowid"));
    QVERIFY(read.step());
    QCOMPARE(read.value(0), QVariant(QStringLiteral("2016-03-10")));
    QCOMPARE(read.value(1), QVariant(1234.5));
    QCOMPARE(read.value(2), QVariant(qint64(7)));
    QCOMPARE(read.value(3), QVariant(QStringLiteral("João")));
    QCOMPARE(read.text(0, ColumnKind::Date), QStringLiteral("10/03/2016"));
    QCOMPARE(read.text(1, ColumnKind::Amount), QStringLiteral("1234,5"));
    QCOMPARE(read.text(2, ColumnKind::Integer), QStringLiteral("7"));
    QCOMPARE(read.columnName(0), QStringLiteral("D"));
    QVERIFY(read.step());
    // The second row is the all-null insert. Each column must report null both through isNull and
    // through an invalid QVariant.
    for (int c = 0; c < 4; ++c) {
        QVERIFY(read.isNull(c));
        QVERIFY(read.value(c).isNull());
    }
    QVERIFY(!read.step());
}

// Each row holds a statement the server refuses against the table made in
// serverFailuresBecomeSentences, the category lastFailure must report, and a fragment the sentence
// must contain. '2013-02-30' is not a real day. 1e20 has 21 digits before the point, while
// NUMERIC(15,4) allows 11, so it must come out as TooBig rather than Constraint.
void TestPgEngine::serverFailuresBecomeSentences_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("check") << "INSERT INTO T (V) VALUES (-1)" << int(Failure::Constraint)
                           << "não aceita um dos valores";
    QTest::newRow("impossible date") << "INSERT INTO T (D) VALUES ('2013-02-30')"
                                     << int(Failure::Constraint) << "não aceita um dos valores";
    // Never taken month-first.
    QTest::newRow("day-first date") << "INSERT INTO T (D) VALUES ('10/03/2016')"
                                    << int(Failure::Constraint) << "não aceita um dos valores";
    QTest::newRow("too big") << "INSERT INTO T (V) VALUES (1e20)" << int(Failure::TooBig)
                             << "grande demais";
    // A failure the categories do not cover must still produce the generic "Erro no banco"
    // sentence and Failure::Other.
    QTest::newRow("unknown column")
        << "SELECT NAO_EXISTE FROM T" << int(Failure::Other) << "Erro no banco";
}

void TestPgEngine::serverFailuresBecomeSentences()
{
    QFETCH(QString, sql);
    QFETCH(int, category);
    QFETCH(QString, sentence);
    ServerScratch scratch;
    NEED_SERVER(scratch);
    Database db;
    db.openServer(scratch.connection());
    // A new scratch server and table are made for each row, so no row depends on what an earlier
    // row left behind. The CHECK supplies the refusal in the "check" row.
    db.exec(QStringLiteral("CREATE TABLE T (D DATE, V NUMERIC(15,4) CHECK (V >= 0))"));
    const QString text = failureText(db, sql);
    QVERIFY2(text.contains(sentence), qPrintable(text));
    // This passes automatically for any category other than Other. When the category is Other, the
    // sentence itself must contain "no servidor", so even the generic sentence has to name the
    // server.
    QVERIFY2(text.contains(QStringLiteral("no servidor")) || category != int(Failure::Other),
             qPrintable(text));
    QCOMPARE(int(db.lastFailure()), category);
}

void TestPgEngine::aFailedStepInsideAWriteIsRolledBack()
{
    ServerScratch scratch;
    NEED_SERVER(scratch);
    Database db;
    db.openServer(scratch.connection());
    db.exec(QStringLiteral("CREATE TABLE T (V NUMERIC CHECK (V >= 0))"));
    // The outer beginImmediate opens the transaction. After the inner one fails, the server
    // refuses every further statement in the transaction until it is rolled back. Rolling back
    // only to the savepoint keeps the row with 1. The result is two rows with a sum of 3, with
    // count(*) coming back as qint64 and the NUMERIC sum as a double.
    db.beginImmediate();
    db.exec(QStringLiteral("INSERT INTO T VALUES (1)"));
    db.beginImmediate(); // a step of its own: a savepoint
    QVERIFY(!failureText(db, QStringLiteral("INSERT INTO T VALUES (-1)")).isEmpty());
    db.rollback(); // back to the savepoint: the server takes statements again
    db.exec(QStringLiteral("INSERT INTO T VALUES (2)"));
    db.commit();
    // After the single commit no transaction may remain open. This shows that the inner rollback
    // closed only its own step and the commit closed the outer one.
    QVERIFY(!db.engine()->inTransaction());
    QCOMPARE(db.select(QStringLiteral("SELECT count(*), sum(V) FROM T")).value(0),
             (QVector<QVariant>{qint64(2), 3.0}));
}

void TestPgEngine::writersTakeTurns()
{
    ServerScratch scratch;
    NEED_SERVER(scratch);
    // Two separate connections to the same scratch server. The 200 ms lock_timeout on the second
    // one bounds how long its write waits before the server gives up.
    Database first;
    first.openServer(scratch.connection());
    Database second;
    second.openServer(scratch.connection());
    second.exec(QStringLiteral("SET lock_timeout = '200ms'"));
    first.beginImmediate();
    // While one writes, another's write waits, and fails as "in use" once it has
    // waited long enough; a reader is never held.
    QCOMPARE(second.select(QStringLiteral("SELECT 1")).value(0).value(0), QVariant(qint64(1)));
    try {
        second.beginImmediate();
        QFAIL("two writers at once");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("outro usuário")), qPrintable(e.message()));
    }
    // The refused begin must leave Busy in lastFailure. The second connection then rolls back its
    // failed attempt, so that once the first commits, the second can begin and commit a write of
    // its own.
    QCOMPARE(int(second.lastFailure()), int(Failure::Busy));
    second.rollback();
    first.commit();
    second.beginImmediate();
    second.commit();
}

void TestPgEngine::readOnlyConnectionRefusesWrites()
{
    ServerScratch scratch;
    NEED_SERVER(scratch);
    Database db;
    db.openServer(scratch.connection());
    db.exec(QStringLiteral("CREATE TABLE T (V NUMERIC)"));
    // The table is created before the switch, because afterwards the connection refuses writes.
    // The insert must then fail with the read-only sentence and Failure::ReadOnly.
    QVERIFY(db.engine()->setReadOnlyConnection());
    const QString text = failureText(db, QStringLiteral("INSERT INTO T VALUES (1)"));
    QVERIFY2(text.contains(QStringLiteral("só permite consulta")), qPrintable(text));
    QCOMPARE(int(db.lastFailure()), int(Failure::ReadOnly));
}

void TestPgEngine::unreachableServerIsNamed()
{
    // The host is an empty temporary directory. libpq takes a path as a socket directory, so no
    // server answers there, and connect_timeout=2 bounds the wait. This slot needs no scratch
    // server.
    QTemporaryDir nowhere;
    Database db;
    try {
        db.openServer(QStringLiteral("host=%1 dbname=vodiri user=postgres connect_timeout=2")
                          .arg(nowhere.path()));
        QFAIL("connected to no server");
    } catch (const DbError &e) {
        // The sentence must begin with the described target. A Database whose openServer threw
        // must not count as open.
        QVERIFY2(e.message().startsWith(
                     QStringLiteral("Não foi possível conectar ao banco \"vodiri\" no servidor")),
                 qPrintable(e.message()));
    }
    QVERIFY(!db.isOpen());
}

void TestPgEngine::serverLayoutKeepsTotalsAndCountsWrites()
{
    ServerScratch scratch;
    NEED_SERVER(scratch);
    Database db;
    db.openServer(scratch.connection());
    // The program's full server layout is created inside one transaction. The recorded version
    // must then match Schema::version.
    db.beginImmediate();
    for (const QString &sql : Schema::createStatements(Dialect::postgres()))
        db.exec(sql);
    db.commit();
    QCOMPARE(db.select(QStringLiteral("SELECT VERSAO FROM VODIRI_VERSAO")).value(0).value(0),
             QVariant(qint64(Schema::version)));

    // The other connection writes without any transaction of the program's, so only the tables'
    // triggers can keep RESUMO_DIA and move the change stamp. ChangeStamp is only compared with
    // ==, hence the negation.
    const Database::ChangeStamp before = db.changeStamp();
    {
        // Another program's writes, outside any transaction of the program's: the
        // tables' own triggers keep the totals and move the counter.
        Database other;
        other.openServer(scratch.connection());
        other.exec(QStringLiteral(
            "INSERT INTO TES310 (NUMCON, DATMOV, CREDEB, VLRMOV) VALUES "
            "('001', '2016-03-10', 'Crédito', 300000.00), ('001', '2016-03-10', 'Débito', 0.3), "
            "('002', '2016-03-11', 'Crédito', 12.3456), ('003', NULL, 'Crédito', 5)"));
        other.exec(QStringLiteral("UPDATE TES310 SET DATMOV = '2016-03-12' WHERE NUMCON = '002'"));
        other.exec(QStringLiteral("DELETE FROM TES310 WHERE VLRMOV = 0.3"));
    }
    QVERIFY(!(db.changeStamp() == before));

    // RESUMO_DIA counts ten-thousandths per day and situation, and the recount rebuilds the same
    // figures from TES310. Worked through the writes: 300000.00 on 2016-03-10 gives 3000000000
    // units. The 0.3 debit is deleted. Moving 12.3456 from 2016-03-11 to 2016-03-12 gives 123456
    // on the new day. The row with no date is left out. That leaves two rows, and the UNIDADES <>
    // 0 filter hides days that have been emptied.
    const auto totals = db.select(
        QStringLiteral("SELECT CAST(DIA AS text), SITUACAO, UNIDADES FROM RESUMO_DIA WHERE ORIGEM "
                       "= 'TES310' AND UNIDADES <> 0 ORDER BY 1, 2"));
    const auto recount = db.select(QStringLiteral(
        "SELECT CAST(DATMOV AS text), CREDEB, SUM(CAST(ROUND(VLRMOV * 10000) AS BIGINT)) FROM "
        "TES310 WHERE DATMOV IS NOT NULL GROUP BY 1, 2 ORDER BY 1, 2"));
    QCOMPARE(totals, recount);
    QCOMPARE(totals.size(), 2);
    // Three million units of a ten-thousandth: beyond a 32-bit integer.
    QCOMPARE(totals.value(0).value(2), QVariant(qint64(3000000000)));
}

QTEST_GUILESS_MAIN(TestPgEngine)
#include "tst_pgengine.moc"
