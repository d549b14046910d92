// Several users on one server's books at once: processes of their own editing the
// same rows and settling the same titles, and what a post does when the row it checks
// is held or its write crosses another's. Skips without the throwaway server
// (VODIRI_TEST_PG).

#include "ServerScratch.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/TableDataset.h"
#include "db/TotalsSeal.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QtTest>

#include <future>
#include <memory>
#include <thread>

namespace {

// Every sentence the program may show a user whose write another user got in the way
// of: the optimistic check's, the settlement's, and the server failures' of that kind.
const QStringList refusalSentences = {
    QStringLiteral("O registro foi alterado por outro usuário"),
    QStringLiteral("O registro foi excluído por outro usuário"),
    QStringLiteral("Atenção!!! O Título ["),
    QStringLiteral("O título ["),
    QStringLiteral("O registro está sendo gravado por outro usuário"),
    QStringLiteral("A gravação cruzou com a de outro usuário"),
};

bool isProgramSentence(const QString &message)
{
    for (const QString &s : refusalSentences)
        if (message.startsWith(s))
            return true;
    return false;
}

// "0:12;1:7" as user → count.
QMap<int, int> counters(const QString &text)
{
    QMap<int, int> out;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList pair = part.split(QLatin1Char(':'));
        out[pair.value(0).toInt()] += pair.value(1).toInt();
    }
    return out;
}

struct Report {
    QMap<QString, int> edits;
    int settled = 0;
    int refusals = 0;
    QStringList titles;
    QStringList messages;
};

Report parse(const QString &output)
{
    Report r;
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString word = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        if (word == QLatin1String("edits"))
            r.edits[rest.section(QLatin1Char(' '), 0, 0)] =
                rest.section(QLatin1Char(' '), 1).toInt();
        else if (word == QLatin1String("settled"))
            r.settled = rest.toInt();
        else if (word == QLatin1String("refusals"))
            r.refusals = rest.toInt();
        else if (word == QLatin1String("title"))
            r.titles << rest;
        else if (word == QLatin1String("message"))
            r.messages << rest;
    }
    return r;
}

void fillBooks(Database &db, int parties, int titles)
{
    db.exec(QStringLiteral("INSERT INTO TES300 (NUMCON, DESCON, DATABE, SALINI) VALUES "
                           "('001', 'Caixa', '2026-01-01', 0)"));
    for (int p = 0; p < parties; ++p)
        db.exec(QStringLiteral("INSERT INTO PES085 (TIPEMP, CNPCPF, NOMEMP) VALUES "
                               "('Cliente', '%1', 'Cliente %1')")
                    .arg(p + 1, 3, 10, QLatin1Char('0')));
    for (int t = 0; t < titles; ++t)
        db.exec(QStringLiteral("INSERT INTO CRE200 (NUMTIT, CNPCPF, DATEMI, VLRTIT, DATVEN, "
                               "VLRJUR, VLRMUL, VLRABT, TIPTIT, SITTIT) VALUES ('T%1', '%2', "
                               "'2026-02-01', %3, '2026-03-%4', 0, 0, 0, 'Duplicata', 'Aberto')")
                    .arg(t + 1, 2, 10, QLatin1Char('0'))
                    .arg(t % parties + 1, 3, 10, QLatin1Char('0'))
                    .arg(100 + t * 10.25, 0, 'f', 2)
                    .arg(10 + t % 7));
}

} // namespace

class TestSharing : public QObject
{
    Q_OBJECT

private slots:
    void usersShareRowsAndTitles();
    void checkedRowIsHeldUntilTheWriteEnds();
    void postCrossedByADeadlockRunsAgain();
};

void TestSharing::usersShareRowsAndTitles()
{
    ServerScratch scratch;
    NEED_SERVER(scratch);
    const int users = 4;
    const int operations = 500;
    const int partyRows = 3;
    const int titleRows = 40;
    {
        Database db;
        db.openServer(scratch.connection());
        ServerScratch::createBooks(db);
        fillBooks(db, partyRows, titleRows);
    }

    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int u = 0; u < users; ++u) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(SHARER_PATH),
                 {scratch.connection(), QString::number(u), QString::number(operations),
                  QString::number(1000 + u)});
        QVERIFY(p->waitForStarted());
        processes.push_back(std::move(p));
    }
    QVector<Report> reports;
    for (auto &p : processes) {
        QVERIFY(p->waitForFinished(300000));
        const QString err = QString::fromUtf8(p->readAllStandardError());
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        // The last line says why a user gave up.
        QVERIFY2(p->exitCode() == 0, qPrintable(err.right(1500)));
        reports << parse(QString::fromUtf8(p->readAllStandardOutput()));
    }
    const qint64 elapsed = clock.elapsed();

    Database db;
    db.openServer(scratch.connection());

    // No lost update: each user's counter, summed over the rows, is what it posted.
    int refusals = 0;
    int edits = 0;
    int settled = 0;
    for (const auto &[table, field] :
         {std::pair{"PES085", "PESCT2"}, std::pair{"CRE200", "OBSTIT"}}) {
        QMap<int, int> sums;
        for (const auto &row : db.select(QStringLiteral("SELECT %1 FROM %2")
                                             .arg(QLatin1String(field), QLatin1String(table)))) {
            const auto c = counters(row.value(0).toString());
            for (auto it = c.cbegin(); it != c.cend(); ++it)
                sums[it.key()] += it.value();
        }
        for (int u = 0; u < users; ++u) {
            QCOMPARE(sums.value(u), reports[u].edits.value(QLatin1String(table)));
            edits += sums.value(u);
        }
    }

    // No double settlement: each title settled once at most, by one user, with one
    // movement; every settled title is one a user was told it settled.
    QStringList claimed;
    for (const Report &r : reports) {
        claimed << r.titles;
        settled += r.settled;
        refusals += r.refusals;
        QCOMPARE(r.titles.size(), r.settled);
        for (const QString &m : r.messages)
            QVERIFY2(isProgramSentence(m), qPrintable(m));
    }
    QCOMPARE(QSet<QString>(claimed.begin(), claimed.end()).size(), claimed.size());
    const auto stored = db.select(QStringLiteral(
        "SELECT NUMTIT, SITTIT, (SELECT count(*) FROM TES310 WHERE HISMOV = 'Recebimento do "
        "Título ' || NUMTIT), VLRREC, VLRTIT FROM CRE200 ORDER BY NUMTIT"));
    QCOMPARE(stored.size(), titleRows);
    int settledRows = 0;
    for (const auto &row : stored) {
        const bool isSettled = row[1].toString() == QLatin1String("Recebido");
        settledRows += isSettled;
        QCOMPARE(claimed.contains(row[0].toString()), isSettled);
        QCOMPARE(row[2].toLongLong(), qint64(isSettled ? 1 : 0));
        if (isSettled)
            QCOMPARE(row[3].toDouble(), row[4].toDouble());
    }
    QCOMPARE(settledRows, settled);
    QCOMPARE(db.select(QStringLiteral("SELECT count(*) FROM TES310")).value(0).value(0),
             QVariant(qint64(settled)));

    // The daily totals that the triggers kept are those of a recount of the rows.
    QVERIFY(TotalsSeal::totalsMatchRows(db));
    for (const char *table : {"TES310", "CRE200"}) {
        const bool movements = QLatin1String(table) == QLatin1String("TES310");
        const auto totals = db.select(
            QStringLiteral("SELECT CAST(DIA AS text), SITUACAO, UNIDADES FROM RESUMO_DIA WHERE "
                           "ORIGEM = '%1' AND UNIDADES <> 0 ORDER BY 1, 2")
                .arg(QLatin1String(table)));
        const auto recount =
            db.select(QStringLiteral("SELECT CAST(%1 AS text), %2, SUM(CAST(ROUND(%3 * 10000) AS "
                                     "BIGINT)) FROM %4 WHERE %1 IS NOT NULL GROUP BY 1, 2 HAVING "
                                     "SUM(%3) <> 0 ORDER BY 1, 2")
                          .arg(movements ? QStringLiteral("DATMOV") : QStringLiteral("DATVEN"),
                               movements ? QStringLiteral("CREDEB") : QStringLiteral("SITTIT"),
                               movements ? QStringLiteral("VLRMOV") : QStringLiteral("VLRTIT"),
                               QLatin1String(table)));
        QCOMPARE(totals, recount);
    }
    QVERIFY(edits > 0 && settled > 0);
    qInfo("%d users x %d operations: %d edits posted, %d titles settled, %d refusals, "
          "0 lost updates, 0 double settlements, %lld ms",
          users, operations, edits, settled, refusals, elapsed);
}

// Between the check that nobody changed the row and the end of the write, the row is
// the writer's: another user cannot take it, while the rows beside it stay free.
void TestSharing::checkedRowIsHeldUntilTheWriteEnds()
{
    ServerScratch scratch;
    NEED_SERVER(scratch);
    Database db;
    db.openServer(scratch.connection());
    ServerScratch::createBooks(db);
    fillBooks(db, 2, 0);
    Database other;
    other.openServer(scratch.connection());

    TableDataset parties(db, QStringLiteral("PES085"));
    parties.open();
    const qint64 held = parties.currentRowId();
    parties.moveTo(1);
    const qint64 free = parties.currentRowId();
    parties.moveTo(0);
    const auto take = [&other](qint64 id) {
        try {
            other.select(
                QStringLiteral("SELECT 1 FROM PES085 WHERE rowid = %1 FOR UPDATE NOWAIT").arg(id));
        } catch (const DbError &) {
            return other.lastFailure();
        }
        return Failure::None;
    };
    QVector<Failure> seen;
    // Nothing changed: no statement of the post's own writes the row, only its check
    // holds it.
    parties.edit();
    parties.attachWrite([&] { seen << take(held) << take(free); });
    parties.post();
    QCOMPARE(seen, (QVector<Failure>{Failure::Busy, Failure::None}));
    QCOMPARE(take(held), Failure::None);
}

// Another program holds the row the post checks and then waits for the writers' lock
// that the post holds: the server undoes the post to break the deadlock, and the post
// runs once more, after the other program, and succeeds.
void TestSharing::postCrossedByADeadlockRunsAgain()
{
    ServerScratch scratch;
    NEED_SERVER(scratch);
    Database db;
    db.openServer(scratch.connection());
    ServerScratch::createBooks(db);
    fillBooks(db, 1, 0);
    TableDataset parties(db, QStringLiteral("PES085"));
    parties.open();
    const qint64 id = parties.currentRowId();
    parties.edit();
    parties.setFieldText(QStringLiteral("NOMEMP"), QStringLiteral("Depois do impasse"));

    std::promise<void> rowTaken;
    bool sawPostAgain = false;
    QString otherError;
    std::thread other([&] {
        try {
            Database x;
            x.openServer(scratch.connection());
            // Never the one the server undoes.
            x.exec(QStringLiteral("SET deadlock_timeout = '60s'"));
            x.exec(QStringLiteral("BEGIN"));
            x.select(QStringLiteral("SELECT 1 FROM PES085 WHERE rowid = %1 FOR UPDATE").arg(id));
            rowTaken.set_value();
            const auto waiting = [&x](const char *kind) {
                for (int i = 0; i < 6000; ++i) {
                    if (x.select(QStringLiteral("SELECT count(*) FROM pg_locks WHERE NOT granted "
                                                "AND locktype = '%1'")
                                     .arg(QLatin1String(kind)))
                            .value(0)
                            .value(0)
                            .toLongLong() > 0)
                        return true;
                    QThread::msleep(10);
                }
                return false;
            };
            // The post waits for the row; then this one waits for the post's lock.
            if (waiting("transactionid") || waiting("tuple")) {
                x.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(serverWriterLock));
                // The post, undone, begins again and waits for the lock this one holds.
                sawPostAgain = waiting("advisory");
            }
            x.exec(QStringLiteral("COMMIT"));
        } catch (const DbError &e) {
            otherError = e.message();
        }
    });
    rowTaken.get_future().wait();
    QString refusal;
    try {
        parties.post();
    } catch (const DbError &e) {
        refusal = e.message();
    }
    other.join();
    QVERIFY2(otherError.isEmpty(), qPrintable(otherError));
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    QVERIFY(sawPostAgain);
    QCOMPARE(parties.state(), DatasetState::Browse);
    QCOMPARE(db.select(QStringLiteral("SELECT NOMEMP FROM PES085")).value(0).value(0),
             QVariant(QStringLiteral("Depois do impasse")));
}

QTEST_GUILESS_MAIN(TestSharing)
#include "tst_sharing.moc"
