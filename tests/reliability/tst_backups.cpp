// The copies of the data file made once the program is up: one each time the file
// changed, each a complete file holding what the data file held at that start;
// the folder kept within its bound; a copy that cannot be made never stops the
// start; a copy killed or cancelled half-way never passes for one; a copy put
// back by `VODIri2 --restaurar`.

#include "ProgramStart.h"
#include "ScratchDir.h"
#include "ScriptedDialogs.h"
#include "ScriptedProgress.h"

#include "db/Backups.h"
#include "db/Schema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <sqlite3.h>

namespace {

// Lists the files in the working directory's backup folder, sorted by name. The timestamp in each
// copy's name makes this also the order in which the copies were made.
QStringList copies()
{
    return QDir(QStringLiteral("backup")).entryList(QDir::Files, QDir::Name);
}

// A missing or unreadable file gives an empty hash.
QByteArray hashOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Runs one program start with its clock fixed at when, so the copy made is named by that moment: a
// start at eight gives a name ending in 080000. With change set, a row named by the time is added
// after the copy. So after n changed starts the file holds n accounts, and the copy made at start
// i holds i.
void startAt(const QDateTime &when, ScriptedDialogs &dialogs, bool change = true)
{
    ProgramStart program;
    program.file.setClock([when] { return when; });
    QVERIFY2(program.run(), qPrintable(dialogs.log.join('\n')));
    // Something written after the copy: it must not be in it.
    if (change)
        program.db.exec(QStringLiteral("INSERT INTO TES300 (NUMCON) VALUES ('%1')")
                            .arg(when.toString(QStringLiteral("HHmmss"))));
}

// The layout version of the file a copy holds, read without opening it as the
// program does (which would bring it to the current one).
int layoutOf(const QString &copy)
{
    // The copy is extracted to a plain file, which replaces any plain file left by an earlier
    // call.
    const QString plain = QStringLiteral("conferida.mdb");
    QFile::remove(plain);
    Backups::extract(copy, plain);
    sqlite3 *h = nullptr;
    int version = -1;
    sqlite3_stmt *st = nullptr;
    // The copy is read read-only through SQLite itself, so its version stays what the copy held.
    // If any step fails, the result stays -1.
    if (sqlite3_open_v2("conferida.mdb", &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(h, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int(st, 0);
    // In SQLite, finalizing a null statement or closing a null handle does nothing, so these two
    // calls run on every path.
    sqlite3_finalize(st);
    sqlite3_close(h);
    return version;
}

// What a copy holds, read from the plain file it gives back.
qint64 accountsIn(const QString &copy)
{
    const QString plain = QStringLiteral("conferida.mdb");
    QFile::remove(plain);
    Backups::extract(copy, plain);
    Database db;
    db.open(plain);
    // A copy that fails the integrity check gives -1 instead of a count.
    if (db.select(QStringLiteral("PRAGMA integrity_check")).value(0).value(0) !=
        QVariant(QStringLiteral("ok")))
        return -1;
    return db.select(QStringLiteral("SELECT count(*) FROM TES300")).value(0).value(0).toLongLong();
}

// A data file of about `kb` kilobytes that does not compress to nothing.
void makeFile(int kb)
{
    Database db;
    db.create(Database::defaultPath());
    // Each row holds 480 hex characters made from random bytes, about half a kilobyte. So kb × 2
    // rows come to about kb kilobytes that compression cannot shrink much.
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                           "i < %1) INSERT INTO TES310 (NUMCON, DOCLAN, HISMOV) SELECT '1', i, "
                           "hex(randomblob(240)) FROM n")
                .arg(kb * 2));
}

} // namespace

// Each test runs in a fresh ScratchDir, so the data file and its backup folder sit in the working
// directory.
class TestBackups : public QObject
{
    Q_OBJECT

private slots:
    void eachStartMakesACopy_data();
    void eachStartMakesACopy();
    void keepingRule_data();
    void keepingRule();
    void startThinsOldCopies();
    void failingCopyDoesNotStopTheStart_data();
    void failingCopyDoesNotStopTheStart();
    void stoppedWhileCopying_data();
    void stoppedWhileCopying();
    void restore_data();
    void restore();
};

// The expected names follow from starts at eight, nine and ten o'clock on one day.
void TestBackups::eachStartMakesACopy_data()
{
    QTest::addColumn<bool>("change");
    QTest::addColumn<int>("layout"); // of the file before the first start
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("changed between starts")
        << true << Schema::version
        << QStringList{"VODIri2-20261209-080000.mdb.zst", "VODIri2-20261209-090000.mdb.zst",
                       "VODIri2-20261209-100000.mdb.zst"};
    // Nothing changes after the first copy, so the next two starts find the file as it was copied
    // and make no copy.
    QTest::newRow("unchanged since the copy")
        << false << Schema::version << QStringList{"VODIri2-20261209-080000.mdb.zst"};
    // The first start copies the file in its old layout and then brings it to the new one. That
    // changes the file, so the second start copies it again, and the third finds it unchanged.
    QTest::newRow("an older layout: copied as it was, then once brought to the new one")
        << false << Schema::version - 1
        << QStringList{"VODIri2-20261209-080000.mdb.zst", "VODIri2-20261209-090000.mdb.zst"};
}

void TestBackups::eachStartMakesACopy()
{
    QFETCH(bool, change);
    QFETCH(int, layout);
    QFETCH(QStringList, expected);
    ScratchDir dir;
    {
        Database db;
        db.create(Database::defaultPath());
        // The program compares user_version with Schema::version to tell the file's layout.
        db.exec(QStringLiteral("PRAGMA user_version = %1").arg(layout));
    }
    ScriptedDialogs dialogs;
    const QDateTime first(QDate(2026, 12, 9), QTime(8, 0, 0));
    for (int i = 0; i < 3; ++i)
        startAt(first.addSecs(i * 3600), dialogs, change);
    QVERIFY2(dialogs.log.isEmpty(), qPrintable(dialogs.log.join('\n')));
    const QStringList names = copies();
    QCOMPARE(names, expected);
    // Each copy is a data file of its own with what the file held at that start.
    for (int i = 0; i < names.size(); ++i) {
        const QString copy = QDir(QStringLiteral("backup")).absoluteFilePath(names[i]);
        // Only the first copy can hold the starting layout, because every later copy was made
        // after the upgrade.
        QCOMPARE(layoutOf(copy), i == 0 ? layout : Schema::version);
        // With changes, copy i holds the i accounts added by the starts before it; without
        // changes, it holds none.
        QCOMPARE(accountsIn(copy), qint64(change ? i : 0));
    }
}

void TestBackups::keepingRule_data()
{
    // Copies (name and size in kB) in the folder beside a data file of 100 kB, which
    // leaves room for 300 kB of them.
    QTest::addColumn<QStringList>("files");
    // Each entry in files is a name and a size separated by a space; kept holds names only.
    QTest::addColumn<QStringList>("kept");

    QStringList sameDay;
    for (int s = 0; s < 12; ++s)
        sameDay
            << QStringLiteral("VODIri2-20261209-1000%1.mdb.zst 30").arg(s, 2, 10, QLatin1Char('0'));
    QStringList sameDayKept = sameDay;
    // Twelve copies of 30 kB come to 360 kB against a bound of 300. Dropping the second and third
    // leaves ten copies, exactly 300 kB, and the first one stays.
    sameDayKept.remove(1, 2);
    for (QString &f : sameDayKept)
        f = f.section(' ', 0, 0);
    QTest::newRow("twelve copies in one day: the first of the month stays, the older go")
        << sameDay << sameDayKept;

    QStringList monthly;
    QStringList lastMonths;
    // Twenty-four monthly copies of 20 kB come to 480 kB. The fifteen newest make exactly 300 kB.
    for (QDate d(2024, 12, 15); d < QDate(2026, 12, 1); d = d.addMonths(1)) {
        const QString name =
            QStringLiteral("VODIri2-%1-120000.mdb.zst").arg(d.toString("yyyyMMdd"));
        monthly << name + QStringLiteral(" 20");
        if (d >= QDate(2025, 9, 1))
            lastMonths << name;
    }
    QTest::newRow("one copy a month for two years: the newest fifteen") << monthly << lastMonths;

    // Three copies of 100 kB come to exactly 300 kB, so a total equal to the bound is kept whole.
    QTest::newRow("within the bound nothing goes")
        << QStringList{"VODIri2-20260301-090000.mdb.zst 100", "VODIri2-20260302-090000.mdb.zst 100",
                       "VODIri2-20260401-090000.mdb.zst 100"}
        << QStringList{"VODIri2-20260301-090000.mdb.zst", "VODIri2-20260302-090000.mdb.zst",
                       "VODIri2-20260401-090000.mdb.zst"};

    // The files come to 375 kB. Dropping the second plain copy leaves 225 kB, while the earlier
    // plain copy, the first of its month, stays.
    QTest::newRow("older plain copies count and go first")
        << QStringList{"VODIri2-20260110-090000.mdb 150", "VODIri2-20260111-090000.mdb 150",
                       "VODIri2-20260201-090000.mdb.zst 25", "VODIri2-20260202-090000.mdb.zst 25",
                       "VODIri2-20260203-090000.mdb.zst 25"}
        << QStringList{"VODIri2-20260110-090000.mdb", "VODIri2-20260201-090000.mdb.zst",
                       "VODIri2-20260202-090000.mdb.zst", "VODIri2-20260203-090000.mdb.zst"};

    // The two copies come to 600 kB. Dropping the older one still leaves 400 kB, yet the newest
    // copy is kept.
    QTest::newRow("the newest stays even alone over the bound")
        << QStringList{"VODIri2-20260101-090000.mdb 200", "VODIri2-20260201-090000.mdb 400"}
        << QStringList{"VODIri2-20260201-090000.mdb"};

    // Only well-formed copy names count. The 500 kB files, with another name, month 13, a .part
    // suffix or another prefix, are neither counted nor removed. The two real copies come to 200
    // kB, so nothing goes.
    QTest::newRow("other files, and copies cut short, are left alone")
        << QStringList{"leia-me.txt 500",
                       "VODIri2.mdb 500",
                       "VODIri2-2015.mdb 500",
                       "VODIri2-20151301-000000.mdb 500",
                       "VODIri2-20150101-000000.mdb.zst.part 500",
                       "Outro-20150101-000000.mdb 500",
                       "VODIri2-20150101-000000.mdb.zst 100",
                       "VODIri2-20150102-000000.mdb.zst 100"}
        << QStringList{"Outro-20150101-000000.mdb",
                       "VODIri2-20150101-000000.mdb.zst",
                       "VODIri2-20150101-000000.mdb.zst.part",
                       "VODIri2-20150102-000000.mdb.zst",
                       "VODIri2-20151301-000000.mdb",
                       "VODIri2-2015.mdb",
                       "VODIri2.mdb",
                       "leia-me.txt"};
}

void TestBackups::keepingRule()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, kept);
    ScratchDir dir;
    // resize alone gives each file its size, so its contents are zeros.
    const auto write = [](const QString &path, qint64 kb) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.resize(kb * 1000);
    };
    QVERIFY(write(Database::defaultPath(), 100));
    QVERIFY(QDir().mkdir(QStringLiteral("backup")));
    for (const QString &file : files)
        QVERIFY(write(QStringLiteral("backup/") + file.section(' ', 0, 0),
                      file.section(' ', 1).toLongLong()));
    // thin takes the data file's path, and its size of 100 kB sets the 300 kB room the rows count
    // against.
    Backups::thin(Database::defaultPath());
    QStringList left = copies();
    // Both lists are sorted the same way, so the comparison does not depend on the order the
    // folder lists them in.
    std::sort(left.begin(), left.end());
    std::sort(kept.begin(), kept.end());
    QCOMPARE(left, kept);
}

void TestBackups::startThinsOldCopies()
{
    ScratchDir dir;
    // The file holds about 200 kB of data that does not compress well, so the new compressed copy
    // counts against the bound.
    makeFile(200);
    const qint64 size = QFileInfo(Database::defaultPath()).size();
    QVERIFY(QDir().mkdir(QStringLiteral("backup")));
    // Fifteen old copies of half the file's size: with the new one, five of them fit.
    for (int day = 1; day <= 15; ++day) {
        QFile f(QStringLiteral("backup/VODIri2-201901%1-120000.mdb").arg(day, 2, 10, QChar('0')));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(size / 2));
    }
    ScriptedDialogs dialogs;
    startAt(QDateTime(QDate(2026, 12, 9), QTime(8, 0, 0)), dialogs);
    // The expected list keeps the first copy of the month, the four newest old copies and the new
    // one.
    QStringList expected{QStringLiteral("VODIri2-20190101-120000.mdb")};
    for (int day = 12; day <= 15; ++day)
        expected << QStringLiteral("VODIri2-201901%1-120000.mdb").arg(day, 2, 10, QChar('0'));
    expected << QStringLiteral("VODIri2-20261209-080000.mdb.zst");
    QCOMPARE(copies(), expected);
}

void TestBackups::failingCopyDoesNotStopTheStart_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("a file named backup") << "file";
    QTest::newRow("a folder in the place of the copy") << "folder";
}

void TestBackups::failingCopyDoesNotStopTheStart()
{
    QFETCH(QString, obstacle);
    ScratchDir dir;
    {
        Database db;
        db.create(Database::defaultPath());
        db.exec(QStringLiteral("INSERT INTO TES300 (NUMCON) VALUES ('1')"));
    }
    const QDateTime when(QDate(2026, 12, 9), QTime(8, 0, 0));
    QString reason;
    // A plain file named backup keeps the folder from being created.
    if (obstacle == QLatin1String("file")) {
        QFile f(QStringLiteral("backup"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        reason = QStringLiteral("a pasta não pôde ser criada");
    } else {
        // A directory at the .part name that the copy writes first makes that write fail.
        QVERIFY(QDir().mkpath(QStringLiteral("backup/VODIri2-20261209-080000.mdb.zst.part/x")));
        reason = QStringLiteral("a pasta não permite gravação: Is a directory");
    }
    ScriptedDialogs dialogs;
    ProgramStart program;
    program.file.setClock([when] { return when; });
    // The start still succeeds even though the copy failed.
    QVERIFY(program.run());
    // Exactly one error is shown, naming the folder in native separators and giving the reason.
    QCOMPARE(
        dialogs.errors,
        QStringList{
            QStringLiteral("Não foi possível fazer a cópia de segurança do arquivo "
                           "\"VODIri2.mdb\" na pasta \"%1\" (%2). O sistema continua "
                           "normalmente; verifique o espaço livre no disco e se a pasta "
                           "permite gravação.")
                .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("backup"))), reason)});
    // The data sets are read in full, and the file still takes writes after the failed copy.
    QCOMPARE(program.data->ADOTable_TES300->recordCount(), 1);
    program.db.exec(QStringLiteral("INSERT INTO TES300 (NUMCON) VALUES ('2')"));
}

void TestBackups::stoppedWhileCopying_data()
{
    QTest::addColumn<bool>("kill"); // else "Cancelar" in the window at the close
    QTest::newRow("killed half-way") << true;
    QTest::newRow("cancelled at the close") << false;
}

void TestBackups::stoppedWhileCopying()
{
    QFETCH(bool, kill);
    ScratchDir dir;
    const QString path = Database::defaultPath();
    // About 8 MB of data, so the copy reports several progress steps before it ends.
    makeFile(8000);
    ScriptedDialogs dialogs;
    // This start makes the older copy and then adds a row, so the next start finds the file
    // changed and copies it again.
    startAt(QDateTime(QDate(2026, 12, 9), QTime(8, 0, 0)), dialogs);
    const QString older = Backups::newest(path)->path;
    const QByteArray olderHash = hashOf(older);
    const QByteArray fileHash = hashOf(path);

    if (!kill) {
        ScriptedProgress progress;
        // The copy is cancelled at its first progress step.
        progress.cancelAt = 1;
        ProgramStart program;
        QVERIFY(program.run());
        QCOMPARE(progress.begun, QStringList{"Fazendo a cópia de segurança… | VODIri2.mdb"});
        QVERIFY2(dialogs.log.isEmpty(), qPrintable(dialogs.log.join('\n')));
        // The cancelled copy leaves nothing behind, not even a .part file, and the older copy is
        // untouched.
        QCOMPARE(QDir(QStringLiteral("backup")).entryList(QDir::Files),
                 QStringList{QFileInfo(older).fileName()});
        QCOMPARE(hashOf(older), olderHash);
        return;
    }
    QProcess helper;
    // The helper runs Backups::copy and sleeps 20 ms after each step, which leaves time to kill it
    // in the middle of the copy.
    helper.start(QStringLiteral(HELPER_PATH), {QStringLiteral("copy"), path});
    QVERIFY(helper.waitForStarted());
    // Killed once it has written a few steps of the new copy.
    QByteArray output;
    while (!output.contains("step 3\n")) {
        // Each read waits up to 20 s, and a timeout shows the helper's error output.
        QVERIFY2(helper.waitForReadyRead(20000), qPrintable(helper.readAllStandardError()));
        output += helper.readAllStandardOutput();
    }
    helper.kill();
    QVERIFY(helper.waitForFinished(20000));
    // The helper never reached the end of the copy.
    QVERIFY(!output.contains("done"));

    QCOMPARE(hashOf(path), fileHash);
    QCOMPARE(hashOf(older), olderHash);
    const QStringList parts = QDir(QStringLiteral("backup")).entryList({QStringLiteral("*.part")});
    // The killed copy leaves exactly one .part file behind.
    QCOMPARE(parts.size(), 1);
    // Only the complete copy is offered; the one cut short is refused if named.
    QCOMPARE(Backups::copies(path).size(), 1);
    QCOMPARE(Backups::newest(path)->path, older);
    QProcess restore;
    restore.start(QStringLiteral(PROGRAM_PATH),
                  {QStringLiteral("--restaurar"), QStringLiteral("backup/") + parts.first()});
    QVERIFY(restore.waitForFinished(60000));
    // The program refuses the .part file with exit code 1, and the data file stays as it was.
    QCOMPARE(restore.exitCode(), 1);
    QVERIFY2(restore.readAllStandardError().contains("está incompleta"),
             qPrintable(restore.readAllStandardOutput()));
    QCOMPARE(hashOf(path), fileHash);
}

void TestBackups::restore_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("given"); // %A and %B: the older and the newer copy's names
    QTest::addColumn<QString>("said");  // on success the accounts the file then holds
    QTest::addColumn<int>("accounts");  // -1: refused, the file untouched

    // After the two starts, copy A holds no account and copy B holds one. So restoring B gives 1
    // account and restoring A gives 0.
    QTest::newRow("the newest copy by its name") << ""
                                                 << "%B"
                                                 << "posta no lugar" << 1;
    QTest::newRow("an older copy by its path") << ""
                                               << "backup/%A"
                                               << "posta no lugar" << 0;
    // The plain copy is taken of the file while it holds two accounts.
    QTest::newRow("a plain copy of an older version") << "plain"
                                                      << "VODIri2-20200101-000000.mdb"
                                                      << "posta no lugar" << 2;
    QTest::newRow("named by the damaged file's message") << "damaged file"
                                                         << "%B"
                                                         << "posta no lugar" << 1;
    // Sixteen bytes in the middle of the copy are overwritten.
    QTest::newRow("a damaged copy") << "damaged copy"
                                    << "%B"
                                    << "está danificada" << -1;
    // The copy is cut to half its size.
    QTest::newRow("a copy cut short") << "cut copy"
                                      << "%B"
                                      << "está incompleta" << -1;
    QTest::newRow("not a copy") << ""
                                << "leia-me.txt"
                                << "não é uma cópia" << -1;
    QTest::newRow("no such copy") << ""
                                  << "VODIri2-20300101-000000.mdb.zst"
                                  << "não foi encontrada" << -1;
    // Another connection holds a write lock on the data file.
    QTest::newRow("the file in use") << "in use"
                                     << "%B"
                                     << "está em uso" << -1;
}

void TestBackups::restore()
{
    QFETCH(QString, setup);
    QFETCH(QString, given);
    QFETCH(QString, said);
    QFETCH(int, accounts);
    ScratchDir dir;
    const QString path = Database::defaultPath();
    {
        Database db;
        db.create(path);
    }
    ScriptedDialogs dialogs;
    startAt(QDateTime(QDate(2026, 12, 9), QTime(8, 0, 0)), dialogs);
    startAt(QDateTime(QDate(2026, 12, 9), QTime(9, 0, 0)), dialogs);
    const QList<Backups::Copy> made = Backups::copies(path);
    QCOMPARE(made.size(), 2);
    // made lists the copies oldest first, which the row counts rely on.
    given.replace(QStringLiteral("%A"), QFileInfo(made[0].path).fileName());
    given.replace(QStringLiteral("%B"), QFileInfo(made[1].path).fileName());
    {
        // A file that is not a copy, placed in the working directory for the "not a copy" row.
        QFile text(QStringLiteral("leia-me.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("cópias da loja\n") > 0);
    }
    sqlite3 *other = nullptr;
    // Closes the other connection on every way out, a failed check included; closing a null handle
    // does nothing.
    const auto closeOther = qScopeGuard([&other] { sqlite3_close(other); });
    if (setup == QLatin1String("plain")) {
        QVERIFY(QFile::copy(path, QStringLiteral("backup/VODIri2-20200101-000000.mdb")));
        // The third start both copies the file and adds a row. The file then holds three accounts,
        // while the plain copy keeps two and is no longer the newest copy.
        startAt(QDateTime(QDate(2026, 12, 9), QTime(10, 0, 0)), dialogs);
    } else if (setup == QLatin1String("damaged copy") || setup == QLatin1String("cut copy")) {
        QFile f(made[1].path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        if (setup == QLatin1String("cut copy")) {
            QVERIFY(f.resize(f.size() / 2));
        } else {
            QVERIFY(f.seek(f.size() / 2));
            QVERIFY(f.write(QByteArray(16, '\x5a')) == 16);
        }
    } else if (setup == QLatin1String("damaged file")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite) && f.seek(16));
        QVERIFY(f.write(QByteArray("\x00\x07", 2)) == 2); // a page size that cannot be
        f.close();
        ProgramStart program;
        // The damaged header makes the program's start fail.
        QVERIFY(!program.run());
        // The message names the newest copy and the command that puts it back.
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY2(dialogs.errors.first().contains(QStringLiteral("VODIri2 --restaurar ") + given),
                 qPrintable(dialogs.errors.first()));
    }
    const QByteArray before = hashOf(path);
    // Taken after reading the file: closing any handle of it drops this process's locks.
    if (setup == QLatin1String("in use")) {
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes SQLite's reserved lock and holds it until this connection closes.
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }

    QProcess program;
    // Runs the real program with --restaurar, as a user would from the command line.
    program.start(QStringLiteral(PROGRAM_PATH), {QStringLiteral("--restaurar"), given});
    QVERIFY(program.waitForFinished(60000));
    const QString output =
        QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
    QVERIFY2(output.contains(said), qPrintable(output));
    // A restore sets the old file aside in the working directory under a name starting with
    // VODIri2-antes-.
    const QStringList aside = QDir().entryList({QStringLiteral("VODIri2-antes-*")}, QDir::Files);
    if (accounts < 0) {
        QCOMPARE(program.exitCode(), 1);
        // The connection is closed before hashing and set to null, so the guard does not close it
        // a second time.
        sqlite3_close(other);
        other = nullptr;
        QCOMPARE(hashOf(path), before);
        QCOMPARE(aside, QStringList());
        return;
    }
    QCOMPARE(program.exitCode(), 0);
    // The file that was there is kept as it was, under the name the command said.
    QCOMPARE(aside.size(), 1);
    QVERIFY2(output.contains(aside.first()), qPrintable(output));
    QCOMPARE(hashOf(aside.first()), before);
    // The log is cleared so that a failure shows only this start's messages.
    dialogs.clear();
    ProgramStart restored;
    QVERIFY2(restored.run(), qPrintable(dialogs.log.join('\n')));
    // A normal start on the restored file must find the number of accounts the row expects.
    QCOMPARE(restored.data->ADOTable_TES300->recordCount(), accounts);
}

QTEST_GUILESS_MAIN(TestBackups)
#include "tst_backups.moc"
