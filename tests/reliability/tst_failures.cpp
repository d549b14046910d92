// Files that a crash, a disk or another program spoilt, met at the program's start,
// and failures of the engine met while saving: each ends in a message in
// Portuguese naming the file (and, for a damaged file, where the copies are) with
// the engine's own text in parentheses, and the file is left as it was.

#include "ProgramStart.h"
#include "ScratchDir.h"
#include "ScriptedDialogs.h"
#include "TestRows.h"

#include "db/Backups.h"
#include "db/TableDataset.h"
#include "db/sqlite/SqliteEngine.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <sqlite3.h>

namespace {

// Returns the SHA-256 of the whole file, used to show that a refused file is byte for byte as it
// was. An unopenable file gives an empty array, which never equals a 32-byte hash.
QByteArray hashOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

void overwrite(const QString &path, qint64 offset, const QByteArray &bytes)
{
    // The file is opened ReadWrite so it is patched in place without truncation; the write must
    // place every byte.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(offset));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A data file with enough movements to fill several pages of their table.
void makeFile(const QString &path)
{
    Database db;
    db.create(path);
    // The recursive CTE counts 1 to 400, giving one row per i for account '1'. SQLite's printf
    // with precision 100 on %c repeats 'h' 100 times, so about 40 kB of text spans many pages.
    db.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
        "INSERT INTO TES310 (NUMCON, DOCLAN, HISMOV) SELECT '1', i, printf('%.100c', 'h') FROM n"));
}

int pageOfTable(const QString &path, const QString &table)
{
    Database db;
    db.open(path);
    // rootpage in sqlite_schema is the 1-based number of the table's first b-tree page.
    return db.select(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = ?"), {table})
        .value(0)
        .value(0)
        .toInt();
}

// Kills a process in the middle of a large save, leaving its journal behind.
void leaveInterruptedSave(const QString &path)
{
    QProcess helper;
    helper.start(QStringLiteral(HELPER_PATH), {QStringLiteral("hold"), path});
    // The helper's first output means its save is under way, so the kill leaves that save's
    // journal; the size check makes sure one was left.
    QVERIFY(helper.waitForReadyRead(20000));
    helper.kill();
    QVERIFY(helper.waitForFinished(20000));
    QVERIFY(QFileInfo(path + QStringLiteral("-journal")).size() > 0);
}

QString damagedMessage(const QString &engineText)
{
    // %BACKUP% stays literal here because the data rows are built before the scratch folder
    // exists; the test body puts in the real backup folder.
    return QStringLiteral("O arquivo \"VODIri2.mdb\" está danificado e não pode ser usado (%1). "
                          "Não há cópias de segurança na pasta \"%2\".")
        .arg(engineText, QStringLiteral("%BACKUP%"));
}

} // namespace

class TestFailures : public QObject
{
    Q_OBJECT

private slots:
    void badFileAtStart_data();
    void badFileAtStart();
    void engineFailure_data();
    void engineFailure();

private:
    // Runs the helper on a disk of its own, mounted for it alone: `sizeKb` of
    // memory, read-only if asked, holding copies of `files`. Empty with
    // `skipReason` set when this machine does not allow it.
    QStringList onOwnDisk(int sizeKb, bool readOnly, const QStringList &files, const QString &mode,
                          QString &skipReason);
};

void TestFailures::badFileAtStart_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error"); // empty: the start goes on

    // Only the journal case lets the start go on, rolling the cut save back. The three damaged
    // cases stop with a message quoting the engine's text.
    QTest::newRow("interrupted save (hot journal)") << "journal" << QString();
    QTest::newRow("damaged page of a table")
        << "page" << damagedMessage("database disk image is malformed");
    QTest::newRow("damaged header") << "header" << damagedMessage("file is not a database");
    QTest::newRow("cut short") << "cut" << damagedMessage("database disk image is malformed");
}

void TestFailures::badFileAtStart()
{
    QFETCH(QString, kind);
    QFETCH(QString, error);
    ScratchDir dir;
    const QString path = Database::defaultPath();
    makeFile(path);
    if (kind == QLatin1String("journal")) {
        leaveInterruptedSave(path);
    } else if (kind == QLatin1String("page")) {
        const int page = pageOfTable(path, QStringLiteral("TES310"));
        // This rules out 0 (table not found) and page 1, which holds the file header and schema.
        QVERIFY(page > 1);
        // Pages are numbered from 1 and taken as 4096 bytes, so rootpage 3 gives offset 8192,
        // whose first 8 bytes become 0xFF.
        overwrite(path, (page - 1) * 4096, QByteArray(8, '\xff'));
    } else if (kind == QLatin1String("header")) {
        overwrite(path, 16, QByteArray("\x00\x07", 2)); // a page size that cannot be
    } else {
        QFile f(path);
        // Integer division keeps the first third: a 90 000-byte file keeps 30 000, so pages the
        // file still expects are missing.
        QVERIFY(f.resize(f.size() / 3));
    }
    // The hash is taken after the damage, so the later comparison shows the start changed nothing
    // further.
    const QByteArray before = hashOf(path);

    ScriptedDialogs dialogs;
    ProgramStart program;
    const bool started = program.run();
    error.replace(QStringLiteral("%BACKUP%"), QDir::toNativeSeparators(Backups::folderOf(path)));
    // There must be exactly one error dialog with the expected text, or none when the start should
    // go on.
    QCOMPARE(dialogs.errors, error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(started, error.isEmpty());
    if (started) {
        // The save that was cut short is undone; what was there before is read.
        QCOMPARE(program.data->ADOTable_TES310->recordCount(), 400);
        QCOMPARE(program.db.select("PRAGMA integrity_check").value(0).value(0),
                 QVariant(QStringLiteral("ok")));
    } else {
        // A refused file must stay byte for byte as it was after the damage.
        QCOMPARE(hashOf(path), before);
        // No copy of a damaged file takes the place of a good one.
        QCOMPARE(QDir(QStringLiteral("backup")).entryList(QDir::Files), QStringList());
    }
}

void TestFailures::engineFailure_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("expected"); // lines met in this order

    QTest::newRow("lock held by another program")
        << "lock"
        << QStringList{"error: O arquivo \"VODIri2.mdb\" está em uso por outro programa e não "
                       "pôde ser usado agora; tente de novo em instantes (database is locked)."};
    QTest::newRow("full disk while saving")
        << "full"
        << QStringList{"error: O disco está cheio e a alteração não foi gravada no arquivo "
                       "\"VODIri2.mdb\". Libere espaço no disco e tente de novo (database or "
                       "disk is full).",
                       "integrity: ok"};
    // %1 stands for the mount folder's absolute path, which the test body puts in.
    QTest::newRow("full disk, no room for the copy")
        << "fullCopy"
        << QStringList{"error: Não foi possível fazer a cópia de segurança do arquivo "
                       "\"VODIri2.mdb\" na pasta \"%1/backup\" (o disco está cheio: No space "
                       "left on device). O sistema continua normalmente; verifique o espaço livre "
                       "no disco e se a pasta permite gravação.",
                       "started"};
    // A read-only medium still starts, only for consulting: a message, then the start, then an
    // error when a save is tried.
    QTest::newRow("read-only medium")
        << "readOnly"
        << QStringList{"message: O arquivo \"VODIri2.mdb\" da pasta \"%1\" está protegido contra "
                       "gravação (o arquivo, a pasta ou a mídia não permitem gravar). O sistema "
                       "vai abri-lo somente para consulta: nenhuma alteração poderá ser gravada.",
                       "started",
                       "error: O arquivo \"VODIri2.mdb\" não pode ser gravado: o arquivo, a pasta "
                       "ou a mídia estão protegidos contra gravação. Nada foi gravado (attempt to "
                       "write a readonly database)."};
    // A journal that cannot be rolled back on a read-only medium makes the program end after the
    // error instead of starting.
    QTest::newRow("read-only medium with an interrupted save")
        << "readOnlyJournal"
        << QStringList{"error: O arquivo \"VODIri2.mdb\" tem uma gravação interrompida que "
                       "precisa ser desfeita, mas o arquivo, a pasta ou a mídia estão protegidos "
                       "contra gravação. Copie o arquivo \"VODIri2.mdb\" junto com o arquivo "
                       "\"VODIri2.mdb-journal\" para uma pasta que permita gravação e abra o "
                       "sistema nela (attempt to write a readonly database).",
                       "ended"};
}

void TestFailures::engineFailure()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, expected);
    ScratchDir dir;
    const QString path = Database::defaultPath();
    // Only this case needs rows and a hot journal; the others need just a freshly created file.
    if (kind == QLatin1String("readOnlyJournal")) {
        makeFile(path);
        leaveInterruptedSave(path);
    } else {
        Database db;
        db.create(path);
    }
    QStringList output;
    QString skipReason;
    const QString disk = QDir::current().absoluteFilePath(QStringLiteral("disco"));
    // Two connections in one process: the dataset's own, and a raw sqlite3 handle holding an
    // exclusive lock. The post meets the lock after the 100 ms wait.
    if (kind == QLatin1String("lock")) {
        Database db;
        db.open(path);
        // The program waits 10 s for a lock; the test does not.
        sqlite3_busy_timeout(SqliteEngine::handleOf(db), 100);
        TableDataset movements(db, QStringLiteral("TES310"));
        movements.open();
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
        // The exclusive lock is held until other is closed after the attempt.
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        try {
            movements.insert();
            movements.setFieldText(QStringLiteral("NUMCON"), QStringLiteral("1"));
            // If the post does not throw, output stays empty and the comparison at the end fails.
            movements.post();
        } catch (const DbError &e) {
            output << QStringLiteral("error: ") + e.message();
        }
        sqlite3_close(other);
    } else if (kind == QLatin1String("full")) {
        // The helper runs in "fill" mode on a 256 kB tmpfs holding a copy of the file; its
        // expected lines are an error, then "integrity: ok".
        output = onOwnDisk(256, false, {path}, QStringLiteral("fill"), skipReason);
        // Every save acknowledged before the disk filled up is in the file.
        QString acknowledged = output.filter(QStringLiteral("acknowledged: ")).value(0);
        // With no acknowledged line, the only acceptable reason is a skip.
        QVERIFY2(!acknowledged.isEmpty() || !skipReason.isEmpty(), qPrintable(output.join('\n')));
        if (!acknowledged.isEmpty())
            QVERIFY(output.contains(
                acknowledged.replace(QStringLiteral("acknowledged"), QStringLiteral("rows"))));
    } else if (kind == QLatin1String("fullCopy")) {
        // Room for the file but not for a copy of it, which compression cannot shrink
        // to nothing.
        {
            Database db;
            db.open(path);
            // hex(randomblob(200)) gives 400 random hex characters per row.
            db.exec(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                "INSERT INTO TES310 (NUMCON, DOCLAN, HISMOV) SELECT '1', i, "
                "hex(randomblob(200)) FROM n"));
        }
        // The disk is the file's size in whole kB plus 12: a 180 000-byte file gives 175 + 12 =
        // 187 kB.
        const int sizeKb = int(QFileInfo(path).size() / 1024) + 12;
        output = onOwnDisk(sizeKb, false, {path}, QStringLiteral("start"), skipReason);
    } else {
        const QStringList files = kind == QLatin1String("readOnlyJournal")
                                      ? QStringList{path, path + QStringLiteral("-journal")}
                                      : QStringList{path};
        // This uses a 4096 kB read-only tmpfs. In the journal case the journal is copied beside
        // the file so the start finds the interrupted save.
        output = onOwnDisk(4096, true, files, QStringLiteral("start"), skipReason);
    }
    // The skip is checked only after the helper ran, since onOwnDisk learns it from the mount
    // attempt.
    if (!skipReason.isEmpty())
        QSKIP(qPrintable(skipReason));
    // %1 becomes the same absolute folder that onOwnDisk mounts on.
    for (QString &line : expected)
        line.replace(QStringLiteral("%1"), disk);
    // Output lines not in the expected list are dropped, so the helper may print more. The rest
    // must equal the list in order, and a repeated expected line also fails.
    QStringList met;
    for (const QString &line : output)
        if (expected.contains(line))
            met << line;
    QVERIFY2(met == expected, qPrintable(output.join('\n')));
}

QStringList TestFailures::onOwnDisk(int sizeKb, bool readOnly, const QStringList &files,
                                    const QString &mode, QString &skipReason)
{
    // Without unshare no private mount can be made, so a skip reason is set and no output is
    // returned.
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty()) {
        skipReason = QStringLiteral("unshare is not installed, so no small or read-only disk can "
                                    "be mounted for the test");
        return {};
    }
    const QString disk = QDir::current().absoluteFilePath(QStringLiteral("disco"));
    // The mount point must exist before the script mounts on it.
    QDir().mkpath(disk);
    // A mount namespace of the helper's own: the disk disappears with it.
    const QString script =
        QStringLiteral("disk=$1; size=$2; ro=$3; helper=$4; mode=$5; shift 5\n"
                       "mount -t tmpfs -o size=${size}k tmpfs \"$disk\" || exit 90\n"
                       "cp \"$@\" \"$disk\"/ || exit 91\n"
                       "cd \"$disk\" || exit 91\n"
                       "if [ \"$ro\" = 1 ]; then mount -o remount,ro \"$disk\" || exit 90; fi\n"
                       "exec \"$helper\" \"$mode\"\n");
    QProcess p;
    // -r maps the user to root in a new user namespace and -m gives a new mount namespace, which
    // lets an unprivileged user mount tmpfs.
    p.start(unshare, QStringList{QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                                 script, QStringLiteral("sh"), disk, QString::number(sizeKb),
                                 readOnly ? "1" : "0", QStringLiteral(HELPER_PATH), mode} +
                         files);
    p.waitForFinished(120000);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // Exit 90, or a failure whose error mentions unshare, means the machine refuses the namespace
    // or mount; that is a skip, not a failure. Exit 91 falls through as output.
    if (p.exitCode() == 90 || (p.exitCode() != 0 && err.contains(QLatin1String("unshare")))) {
        skipReason = QStringLiteral("this machine does not let the test mount a disk of its own "
                                    "in a user namespace (%1)")
                         .arg(err.trimmed());
        return {};
    }
    const QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    // On any other non-zero exit the error text is added as a last line so the failure report
    // shows it.
    if (p.exitCode() != 0)
        return out + QStringList{err};
    return out;
}

QTEST_GUILESS_MAIN(TestFailures)
#include "tst_failures.moc"
