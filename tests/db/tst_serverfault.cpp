// The server goes away while a user types, and comes back: the post is refused with
// the program's sentence, what was typed stays, and the same post succeeds once the
// server is back, without opening the books again. Runs on the throwaway server that
// the test command starts, which it stops and starts (VODIRI_TEST_PG_DIR); skips
// without it.

#include "ServerScratch.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/TableDataset.h"

#include <QProcess>
#include <QtTest>

namespace {

// Stops or starts the throwaway server; true when it did.
bool serverCommand(const QString &command)
{
    QProcess p;
    p.start(QStringLiteral("bash"),
            {QStringLiteral(PG_THROWAWAY), command, qEnvironmentVariable("VODIRI_TEST_PG_DIR")});
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Starts the server again however the test ends.
struct ServerBack {
    ~ServerBack()
    {
        if (halted)
            serverCommand(QStringLiteral("resume"));
    }
    bool halted = false;
};

QString postFailure(Dataset &d)
{
    try {
        d.post();
    } catch (const DbError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

class TestServerFault : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void typedRecordOutlivesTheServer_data();
    void typedRecordOutlivesTheServer();
    void writeOpenAtTheLossIsGone();
};

void TestServerFault::init()
{
    if (qEnvironmentVariable("VODIRI_TEST_PG_DIR").isEmpty())
        QSKIP("VODIRI_TEST_PG_DIR is not set: no throwaway server to stop");
}

void TestServerFault::typedRecordOutlivesTheServer_data()
{
    QTest::addColumn<bool>("inserting");
    QTest::newRow("a record being changed") << false;
    QTest::newRow("a new record") << true;
}

void TestServerFault::typedRecordOutlivesTheServer()
{
    QFETCH(bool, inserting);
    ServerScratch scratch;
    NEED_SERVER(scratch);
    Database db;
    db.openServer(scratch.connection());
    ServerScratch::createBooks(db);
    db.exec(QStringLiteral("INSERT INTO PES085 (TIPEMP, CNPCPF, NOMEMP) VALUES ('Cliente', "
                           "'001', 'Papelaria Central'), ('Cliente', '002', 'Oficina Sul')"));
    TableDataset parties(db, QStringLiteral("PES085"));
    parties.open();
    // One post first: the statements it prepared are kept, and must work again on
    // the connection made after the loss.
    parties.moveTo(1);
    parties.edit();
    parties.setFieldText(QStringLiteral("FONEMP"), QStringLiteral("3333-0000"));
    parties.post();

    if (inserting) {
        parties.insert();
        parties.setFieldText(QStringLiteral("TIPEMP"), QStringLiteral("Fornecedor"));
        parties.setFieldText(QStringLiteral("CNPCPF"), QStringLiteral("003"));
    } else {
        parties.moveTo(0);
        parties.edit();
    }
    parties.setFieldText(QStringLiteral("NOMEMP"), QStringLiteral("João & Filhos"));
    parties.setFieldText(QStringLiteral("PESCT1"), QStringLiteral("Ana"));
    const DatasetState typing = parties.state();

    ServerBack back;
    QVERIFY(serverCommand(QStringLiteral("halt")));
    back.halted = true;
    // Refused twice while the server is away: the second time the connection is
    // tried again and still cannot be made.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QString refusal = postFailure(parties);
        QVERIFY2(refusal.startsWith(QStringLiteral("A conexão com o banco")) &&
                     refusal.contains(QStringLiteral("foi perdida")),
                 qPrintable(refusal));
        QCOMPARE(int(db.lastFailure()), int(Failure::Unreachable));
        QCOMPARE(parties.state(), typing);
        QCOMPARE(parties.fieldText(QStringLiteral("NOMEMP")), QStringLiteral("João & Filhos"));
        QCOMPARE(parties.fieldText(QStringLiteral("PESCT1")), QStringLiteral("Ana"));
        QVERIFY(!db.inWrite());
    }

    QVERIFY(serverCommand(QStringLiteral("resume")));
    back.halted = false;
    parties.post();
    QCOMPARE(parties.state(), DatasetState::Browse);
    parties.refresh();
    QCOMPARE(parties.recordCount(), inserting ? 3 : 2);

    Database fresh;
    fresh.openServer(scratch.connection());
    const auto rows = fresh.select(
        QStringLiteral("SELECT CNPCPF, NOMEMP, PESCT1, FONEMP FROM PES085 ORDER BY rowid"));
    QCOMPARE(rows.size(), inserting ? 3 : 2);
    const auto &typed = inserting ? rows[2] : rows[0];
    QCOMPARE(typed[0].toString(), inserting ? QStringLiteral("003") : QStringLiteral("001"));
    QCOMPARE(typed[1].toString(), QStringLiteral("João & Filhos"));
    QCOMPARE(typed[2].toString(), QStringLiteral("Ana"));
    QCOMPARE(rows[1][1].toString(), QStringLiteral("Oficina Sul"));
    QCOMPARE(rows[1][3].toString(), QStringLiteral("3333-0000"));
}

// A write of several steps that the loss cut in two is gone: none of it is on the
// server, the connection is no longer inside it, and the next write begins afresh.
void TestServerFault::writeOpenAtTheLossIsGone()
{
    ServerScratch scratch;
    NEED_SERVER(scratch);
    Database db;
    db.openServer(scratch.connection());
    db.exec(QStringLiteral("CREATE TABLE T (V NUMERIC)"));
    db.beginImmediate();
    db.exec(QStringLiteral("INSERT INTO T VALUES (1)"));
    db.beginImmediate(); // a step of its own: a savepoint

    ServerBack back;
    QVERIFY(serverCommand(QStringLiteral("halt")));
    back.halted = true;
    QVERIFY_THROWS_EXCEPTION(DbError, db.exec(QStringLiteral("INSERT INTO T VALUES (2)")));
    QCOMPARE(int(db.lastFailure()), int(Failure::Unreachable));
    QVERIFY(serverCommand(QStringLiteral("resume")));
    back.halted = false;
    // Until the write is ended by its own code, nothing of it runs on a new
    // connection.
    QVERIFY_THROWS_EXCEPTION(DbError, db.exec(QStringLiteral("INSERT INTO T VALUES (3)")));
    db.rollback();
    QVERIFY(db.inWrite());
    QVERIFY_THROWS_EXCEPTION(DbError, db.commit());
    db.rollback();
    QVERIFY(!db.inWrite());

    db.beginImmediate();
    db.exec(QStringLiteral("INSERT INTO T VALUES (4)"));
    db.commit();
    QCOMPARE(db.select(QStringLiteral("SELECT count(*), sum(V) FROM T")).value(0),
             (QVector<QVariant>{qint64(1), 4.0}));
}

QTEST_GUILESS_MAIN(TestServerFault)
#include "tst_serverfault.moc"
