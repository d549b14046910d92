// The program killed while it saves: every save it acknowledged is in the file, the
// file is sound, and the next start opens it, rolling back the save that was cut
// short, as many times as it happens.

#include "ProgramStart.h"
#include "ScratchDir.h"
#include "ScriptedDialogs.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <QtTest>

#include <random>

namespace {

// SQLite keeps its rollback journal beside the database under the database name plus "-journal". A
// non-empty journal after a kill is the mark of a save that was cut short.
QString journalOf(const QString &path)
{
    return path + QStringLiteral("-journal");
}

// Runs a query whose one parameter is the account and gathers the first column as text into a set.
// Duplicates collapse and order is ignored, so the comparisons below are subset checks.
QSet<QString> column(Database &db, const QString &sql, const QString &account)
{
    QSet<QString> out;
    for (const auto &row : db.select(sql, {account}))
        out.insert(row.value(0).toString());
    return out;
}

} // namespace

class TestCrash : public QObject
{
    Q_OBJECT

private slots:
    void killedWhilePosting();
    void journalOfKilledTransactionRolledBack();
};

// Each round uses its own account (K0, K1, …), so rows from earlier rounds that stay in the same
// file never count toward a later round.
void TestCrash::killedWhilePosting()
{
    ScratchDir dir;
    const QString path = Database::defaultPath();
    {
        // The inner scope closes this connection before any helper opens the file.
        Database db;
        db.create(path);
    }
    // A fixed seed gives the same kill delays on every run, so a failing round can be repeated.
    std::mt19937 random(20261209);
    int journals = 0;
    const int kills = 50;
    for (int k = 0; k < kills; ++k) {
        const QString account = QStringLiteral("K%1").arg(k);
        QProcess helper;
        helper.start(QStringLiteral(HELPER_PATH), {QStringLiteral("post"), path, account});
        QVERIFY(helper.waitForStarted());
        // Killed at a random moment once it is saving.
        QVERIFY2(helper.waitForReadyRead(20000), qPrintable(helper.readAllStandardError()));
        // The pause is 0 to 39 999 microseconds, under 40 ms; for example, a draw of 123456 waits
        // 3456 µs before the kill.
        QThread::usleep(random() % 40000);
        // On Unix QProcess::kill sends SIGKILL, so the helper gets no chance to finish its save or
        // tidy up.
        helper.kill();
        QVERIFY(helper.waitForFinished(20000));
        QSet<QString> inserted;
        QSet<QString> edited;
        // A line "I <doc>" names a document whose insert the helper reported as saved, and "E
        // <doc>" one whose edit it reported; any other line is ignored.
        for (const QByteArray &line : helper.readAllStandardOutput().split('\n')) {
            if (line.startsWith("I "))
                inserted.insert(QString::fromLatin1(line.mid(2)));
            else if (line.startsWith("E "))
                edited.insert(QString::fromLatin1(line.mid(2)));
        }
        // At least one save must be acknowledged, else the round would check nothing.
        QVERIFY(!inserted.isEmpty());
        // This is only counted, not asserted: whether a kill lands inside a save depends on
        // timing.
        if (QFileInfo(journalOf(path)).size() > 0)
            ++journals;

        ScriptedDialogs dialogs;
        ProgramStart program;
        QVERIFY2(program.run(), qPrintable(dialogs.log.join('\n')));
        // Rolling back a cut save must not raise any dialog; the log is printed on failure.
        QVERIFY2(dialogs.log.isEmpty(), qPrintable(dialogs.log.join('\n')));
        QCOMPARE(program.db.select(QStringLiteral("PRAGMA integrity_check")).value(0).value(0),
                 QVariant(QStringLiteral("ok")));
        const QSet<QString> stored = column(
            program.db, QStringLiteral("SELECT DOCLAN FROM TES310 WHERE NUMCON = ?"), account);
        const QSet<QString> checked = column(
            program.db,
            QStringLiteral("SELECT DOCLAN FROM TES310 WHERE NUMCON = ? AND HISMOV = 'conferido'"),
            account);
        // Every acknowledged insert must be stored. Extra rows, committed but killed before they
        // were printed, are allowed.
        QVERIFY2(stored.contains(inserted), qPrintable(QStringLiteral("kill %1").arg(k)));
        // Each document reported as edited must carry HISMOV 'conferido'.
        QVERIFY2(checked.contains(edited), qPrintable(QStringLiteral("kill %1").arg(k)));
    }
    qInfo("%d of %d kills left an interrupted save behind", journals, kills);
}

// A process killed inside a large save leaves its journal beside the file; the
// start undoes that save and opens the file with the rows it had before.
void TestCrash::journalOfKilledTransactionRolledBack()
{
    ScratchDir dir;
    const QString path = Database::defaultPath();
    {
        Database db;
        db.create(path);
        // Two rows with HISMOV 'antes' are the state the start must return to.
        db.exec(QStringLiteral("INSERT INTO TES310 (NUMCON, DOCLAN, HISMOV) VALUES "
                               "('1', 'a', 'antes'), ('1', 'b', 'antes')"));
    }
    QProcess helper;
    helper.start(QStringLiteral(HELPER_PATH), {QStringLiteral("hold"), path});
    QVERIFY(helper.waitForReadyRead(20000));
    // The helper in "hold" mode must print exactly "inside" before it is killed.
    QCOMPARE(helper.readAllStandardOutput().trimmed(), QByteArray("inside"));
    helper.kill();
    QVERIFY(helper.waitForFinished(20000));
    // A non-empty journal proves the save was still open when the process died.
    QVERIFY(QFileInfo(journalOf(path)).size() > 0);

    ScriptedDialogs dialogs;
    ProgramStart program;
    QVERIFY2(program.run(), qPrintable(dialogs.log.join('\n')));
    QVERIFY2(dialogs.log.isEmpty(), qPrintable(dialogs.log.join('\n')));
    QCOMPARE(program.data->ADOTable_TES310->recordCount(), 2);
    // Both values are 'antes', so the unordered group_concat still gives one fixed string. Nothing
    // added or changed by the killed save survived.
    QCOMPARE(program.db.select(QStringLiteral("SELECT group_concat(HISMOV) FROM TES310"))
                 .value(0)
                 .value(0),
             QVariant(QStringLiteral("antes,antes")));
    QCOMPARE(program.db.select(QStringLiteral("PRAGMA integrity_check")).value(0).value(0),
             QVariant(QStringLiteral("ok")));
    // The rollback on opening removes the journal, so none is left beside the file.
    QVERIFY(!QFile::exists(journalOf(path)));
}

QTEST_GUILESS_MAIN(TestCrash)
#include "tst_crash.moc"
