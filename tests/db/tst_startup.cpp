// Opening the data file at start: files that are not the program's are refused and
// left exactly as they were; a created file is plain SQLite that other tools read;
// two copies of the program write to one file without losing a row.

#include "db/Database.h"
#include "db/DbError.h"
#include "db/MainDatasets.h"
#include "db/TableDataset.h"
#include "db/TotalsSeal.h"

#include "DbTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <sqlite3.h>

namespace {

// Runs statements on a file with the stock engine, outside the program.
bool rawExec(const QString &path, const QString &sql)
{
    // The handle is closed whatever happened, since sqlite3_open can hand one back even when it
    // fails. sqlite3_open also creates a missing file, which is how the "foreign" case gets its
    // file. The script runs statement by statement and stops at the first error, so a false result
    // may follow statements that already took effect.
    sqlite3 *h = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(path).constData(), &h) == SQLITE_OK;
    ok = ok && sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(h);
    return ok;
}

QStringList folderEntries(const QString &path)
{
    // Hidden files count too, and names are sorted, so two listings compare equal only when
    // nothing was added beside the data file or taken from it.
    return QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Adds one row to TES300 through the program's own dataset, with only the number and description
// set. This gives a file real content before it is reopened, refused or compared.
void postAccount(Database &db, const QString &number, const QString &description)
{
    TableDataset t(db, QStringLiteral("TES300"));
    t.open();
    t.insert();
    t.setFieldText(QStringLiteral("NUMCON"), number);
    t.setFieldText(QStringLiteral("DESCON"), description);
    t.post();
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void openRefusesForeignFile_data();
    void openRefusesForeignFile();
    void openRefusesFileLockedByAnotherProgram();
    void createRefusesExistingFile_data();
    void createRefusesExistingFile();
    void createdFileOpensWithItsData();
    void fileOfTheWorkingDirectory();
    void readableBySqliteTool_data();
    void readableBySqliteTool();
    void rowsWrittenBySqliteToolAreRead();
    void sqliteToolKeepsTheKeys_data();
    void sqliteToolKeepsTheKeys();
    void twoProcessesPostToOneFile();
    void totalsCheckShowsProgressAndCanBeStopped_data();
    void totalsCheckShowsProgressAndCanBeStopped();
};

// Each kind names how the file at the default path is prepared before the open is tried; "missing"
// leaves no file at all.
void TestStartup::openRefusesForeignFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("empty file") << "empty";
    QTest::newRow("text file") << "text";
    QTest::newRow("other SQLite database") << "foreign";
    QTest::newRow("a table missing") << "tableMissing";
    QTest::newRow("columns in another order") << "columnOrder";
    QTest::newRow("written by a newer version") << "newer";
}

void TestStartup::openRefusesForeignFile()
{
    QFETCH(QString, kind);
    // While the scratch folder lives, the default path lies inside it, as
    // fileOfTheWorkingDirectory checks, so every case works on a file of its own.
    DbTest::ScratchDir dir;
    QVERIFY(dir.isValid());
    const QString path = Database::defaultPath();

    // A write-only QFile creates the file even when nothing is written, so "empty" leaves a
    // zero-byte file. The QFile closes when the branch ends, before the hash below is taken.
    if (kind == QLatin1String("empty") || kind == QLatin1String("text")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (kind == QLatin1String("text"))
            f.write("NUMTIT;CNPCPF;VLRTIT\r\n1;123;10,50\r\n");
    } else if (kind == QLatin1String("foreign")) {
        QVERIFY(
            rawExec(path, "CREATE TABLE clientes (nome TEXT); INSERT INTO clientes VALUES ('x')"));
    } else if (kind != QLatin1String("missing")) {
        {
            Database db;
            db.create(path);
        }
        if (kind == QLatin1String("tableMissing"))
            QVERIFY(rawExec(path, "DROP TABLE TES310"));
        else if (kind == QLatin1String("columnOrder"))
            QVERIFY(rawExec(path, "DROP TABLE TES300; CREATE TABLE TES300 (DESCON TEXT, NUMCON "
                                  "TEXT, DATABE TEXT, SALINI REAL, OBSCON TEXT)"));
        else if (kind == QLatin1String("newer"))
            QVERIFY(rawExec(path, "PRAGMA user_version = 99"));
    }
    // Both snapshots are taken after the file is prepared and before the open, so anything the
    // open writes or leaves beside the file shows up as a difference.
    const QStringList entries = folderEntries(dir.path());
    const QByteArray hash = DbTest::fileHash(path);

    Database db;
    try {
        db.open(path);
        QFAIL("the file was taken");
    } catch (const DbError &e) {
        // The refusal must name the file, matched on the bare file name rather than the full path.
        QVERIFY2(e.message().contains(Database::fileName()), qPrintable(e.message()));
    }
    // A refused open must leave the Database closed, not half open.
    QVERIFY(!db.isOpen());
    // Nothing written, nothing created beside it (a missing file stays missing).
    QCOMPARE(folderEntries(dir.path()), entries);
    QCOMPARE(DbTest::fileHash(path), hash);
}

// Another program holds the file exclusively: the start gives up with the engine's
// reason after a short wait, rather than hanging.
void TestStartup::openRefusesFileLockedByAnotherProgram()
{
    DbTest::ScratchDir dir;
    const QString path = Database::defaultPath();
    {
        Database db;
        db.create(path);
    }
    // The second connection is the stock engine, outside the program. BEGIN EXCLUSIVE takes the
    // file's lock at once and holds it until the ROLLBACK below.
    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const QByteArray hash = DbTest::fileHash(path);

    QElapsedTimer timer;
    timer.start();
    QString error;
    try {
        Database db;
        db.open(path);
        // The datasets are built inside the try as well, so a refusal counts whether it comes from
        // the open or from the first reads.
        MainDatasets sets(db);
    } catch (const DbError &e) {
        error = e.message();
    }
    const qint64 waited = timer.elapsed();
    // The lock is released before any check, because a failing check returns at once and would
    // otherwise leave the raw connection open.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    QVERIFY2(error.contains(QLatin1String("locked")), qPrintable(error));
    // It is the program's file, only busy: the message must not say otherwise.
    QVERIFY2(!error.contains(QStringLiteral("não é um banco de dados")), qPrintable(error));
    QVERIFY2(waited < 30000, qPrintable(QString::number(waited)));
    QCOMPARE(DbTest::fileHash(path), hash);
}

void TestStartup::createRefusesExistingFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a data file with rows") << "data";
    QTest::newRow("an empty file") << "empty";
    QTest::newRow("a text file") << "text";
}

void TestStartup::createRefusesExistingFile()
{
    QFETCH(QString, kind);
    DbTest::ScratchDir dir;
    const QString path = Database::defaultPath();
    // In the "data" case the Database ends with its branch, so the hash below is of a closed file
    // that has one row.
    if (kind == QLatin1String("data")) {
        Database db;
        db.create(path);
        postAccount(db, "1", "Caixa");
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (kind == QLatin1String("text"))
            f.write("anotações");
    }
    const QByteArray hash = DbTest::fileHash(path);
    Database db;
    // create must refuse any existing file, even a zero-byte one, rather than write over it.
    QVERIFY_THROWS_EXCEPTION(DbError, db.create(path));
    QVERIFY(!db.isOpen());
    QCOMPARE(DbTest::fileHash(path), hash);
}

void TestStartup::createdFileOpensWithItsData()
{
    DbTest::ScratchDir dir;
    {
        Database db;
        db.create(Database::defaultPath());
        postAccount(db, "1", "Caixa Econômica");
    }
    Database db;
    db.open(Database::defaultPath());
    // The reopened file is read through the main datasets, and the accented description comes back
    // exactly as it was posted.
    MainDatasets sets(db);
    QCOMPARE(sets.ADOTable_TES300->recordCount(), 1);
    QCOMPARE(sets.ADOTable_TES300->fieldText("DESCON"), QStringLiteral("Caixa Econômica"));
}

// Started from another working directory, the program opens that directory's file.
void TestStartup::fileOfTheWorkingDirectory()
{
    DbTest::ScratchDir a;
    const QString first = Database::defaultPath();
    QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("VODIri2.mdb"));
    QCOMPARE(QFileInfo(first).absolutePath(), QFileInfo(a.path()).absoluteFilePath());
    {
        Database db;
        db.create(first);
        postAccount(db, "1", "Loja A");
    }
    {
        // While b lives, the default path is b's folder. The file of a is not seen from there, and
        // b's file is made and read on its own.
        DbTest::ScratchDir b;
        QVERIFY(Database::defaultPath() != first);
        Database missing;
        // Opening a file that does not exist must throw, not create it.
        QVERIFY_THROWS_EXCEPTION(DbError, missing.open(Database::defaultPath()));
        Database other;
        other.create(Database::defaultPath());
        postAccount(other, "1", "Loja B");
        TableDataset t(other, "TES300");
        t.open();
        QCOMPARE(t.fieldText("DESCON"), QStringLiteral("Loja B"));
    }
    // Back in the first folder.
    Database db;
    db.open(Database::defaultPath());
    TableDataset t(db, "TES300");
    t.open();
    QCOMPARE(t.recordCount(), 1);
    QCOMPARE(t.fieldText("DESCON"), QStringLiteral("Loja A"));
}

void TestStartup::readableBySqliteTool_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // The expected text is the tool's default output: one value per line, trimmed. The dates are
    // typed day first, and the amounts with a decimal comma.
    QTest::newRow("count of titles") << "select count(*) from CRE200"
                                     << "2";
    QTest::newRow("names as typed") << "select NOMEMP from PES085 order by rowid"
                                    << "JOÃO DA SILVA\nÁlvaro";
    // Title 2 falls due on 31/01/2016 and title 1 on 01/03/2016, so the stored dates must sort in
    // calendar order to give "2" then "1".
    QTest::newRow("dates in calendar order")
        << "select NUMTIT from CRE200 where DATVEN >= '2016-01-01' order by DATVEN"
        << "2\n1";
    // 1234,5 plus 0,3 must sum to 1234.8, which only happens if both were stored as numbers.
    QTest::newRow("amounts as numbers") << "select sum(VLRTIT) from CRE200"
                                        << "1234.8";
    QTest::newRow("integrity") << "pragma integrity_check"
                               << "ok";
}

// The file is plain SQLite: the stock command-line tool reads it without the
// program's own functions.
void TestStartup::readableBySqliteTool()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (tool.isEmpty())
        QSKIP("the sqlite3 command-line tool is not installed");

    DbTest::ScratchDir dir;
    {
        Database db;
        db.create(Database::defaultPath());
        TableDataset parties(db, "PES085");
        parties.open();
        for (const QString &name : {QStringLiteral("JOÃO DA SILVA"), QStringLiteral("Álvaro")}) {
            parties.insert();
            parties.setFieldText("NOMEMP", name);
            parties.post();
        }
        TableDataset titles(db, "CRE200");
        titles.open();
        titles.insert();
        titles.setFieldText("NUMTIT", "1");
        titles.setFieldText("DATVEN", "01/03/2016");
        titles.setFieldText("VLRTIT", "1234,5");
        titles.post();
        titles.insert();
        titles.setFieldText("NUMTIT", "2");
        titles.setFieldText("DATVEN", "31/01/2016");
        titles.setFieldText("VLRTIT", "0,3");
        titles.post();
    }
    QProcess p;
    // The tool gets the bare file name. It resolves in the working directory, which is the scratch
    // folder the default path follows.
    p.start(tool, {Database::fileName(), sql});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    // Any warning from the tool counts as a failure, even when the exit code is zero.
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QString());
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), expected);
}

void TestStartup::rowsWrittenBySqliteToolAreRead()
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (tool.isEmpty())
        QSKIP("the sqlite3 command-line tool is not installed");
    DbTest::ScratchDir dir;
    {
        Database db;
        db.create(Database::defaultPath());
    }
    QProcess p;
    // The tool writes a date in year-month-day order and an amount with a decimal point. The
    // checks below expect the program to show them as 29/02/2016 and 10,25.
    p.start(tool, {Database::fileName(),
                   "insert into TES300 (NUMCON, DESCON, DATABE, SALINI) values ('9', 'Conta "
                   "Poupança', '2016-02-29', 10.25)"});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);

    Database db;
    db.open(Database::defaultPath());
    MainDatasets sets(db);
    TableDataset *t = sets.ADOTable_TES300;
    QCOMPARE(t->recordCount(), 1);
    QCOMPARE(t->fieldText("DESCON"), QStringLiteral("Conta Poupança"));
    QCOMPARE(t->fieldText("DATABE"), QStringLiteral("29/02/2016"));
    QCOMPARE(t->fieldText("SALINI"), QStringLiteral("10,25"));
}

void TestStartup::sqliteToolKeepsTheKeys_data()
{
    QTest::addColumn<QString>("sql");
    // Each "keys" value holds a table's key values joined by spaces, with tables separated by "|".
    // A refused statement leaves the keys as they were in "before".
    QTest::addColumn<QString>("refusal"); // empty: written
    QTest::addColumn<QString>("keys");    // TES300, PES085 and CRE200 keys afterwards

    const QString before = "001 Ação|284.617.395-00|NF10 NF11";
    QTest::newRow("a new account") << "insert into TES300 (NUMCON) values ('002')"
                                   << ""
                                   << "001 Ação 002|284.617.395-00|NF10 NF11";
    // 'AçãO' differs from the stored 'Ação' only in the case of its last letter, and is refused as
    // the same number.
    QTest::newRow("an accented account again, in another case")
        << "insert into TES300 (NUMCON) values ('AçãO')"
        << "Já existe uma conta com este número" << before;
    // '28461739500' is the stored '284.617.395-00' with its dots and dash taken out, and is
    // refused.
    QTest::newRow("a CPF again, without its mask")
        << "insert into PES085 (CNPCPF) values ('28461739500')"
        << "Já existe um cliente ou fornecedor com este CNPJCPF" << before;
    QTest::newRow("a title renamed to another's number")
        << "update CRE200 set NUMTIT = 'nf10' where NUMTIT = 'NF11'"
        << "Já existe um título em Contas a Receber com este número" << before;
    // Renaming NF10 to 'nf10' clashes with no other row, so it is written. The key keeps its new
    // case.
    QTest::newRow("a title's own number in another case")
        << "update CRE200 set NUMTIT = 'nf10' where NUMTIT = 'NF10'"
        << ""
        << "001 Ação|284.617.395-00|nf10 NF11";
    // '_' is taken as a plain character here, so 'NF1_' matches neither NF10 nor NF11 and is
    // added.
    QTest::newRow("wildcards are no match") << "insert into CRE200 (NUMTIT) values ('NF1_')"
                                            << ""
                                            << "001 Ação|284.617.395-00|NF10 NF11 NF1_";
}

// Any SQLite tool writes the file, and the file itself refuses a repeated key from
// it (as far as the tool's own comparison goes: case, and a tax number's mask).
void TestStartup::sqliteToolKeepsTheKeys()
{
    QFETCH(QString, sql);
    QFETCH(QString, refusal);
    QFETCH(QString, keys);
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (tool.isEmpty())
        QSKIP("the sqlite3 command-line tool is not installed");

    DbTest::ScratchDir dir;
    {
        Database db;
        db.create(Database::defaultPath());
        db.exec("INSERT INTO TES300 (NUMCON) VALUES ('001'), ('Ação')");
        db.exec("INSERT INTO PES085 (CNPCPF) VALUES ('284.617.395-00')");
        db.exec("INSERT INTO CRE200 (NUMTIT) VALUES ('NF10'), ('NF11')");
    }
    QProcess p;
    p.start(tool, {Database::fileName(), sql});
    QVERIFY(p.waitForFinished(30000));
    const QString error = QString::fromUtf8(p.readAllStandardError());
    // The tool must exit with an error exactly when a refusal is expected. Its error output must
    // then carry the program's sentence, although the tool runs none of the program's code.
    QCOMPARE(p.exitCode() != 0, !refusal.isEmpty());
    QVERIFY2(refusal.isEmpty() ? error.isEmpty() : error.contains(refusal), qPrintable(error));

    Database db;
    db.open(Database::defaultPath());
    QStringList found;
    // PES085 has a single row in every case, so it needs no order. The other two tables are read
    // in rowid order, the order the keys were written.
    for (const char *table : {"TES300 ORDER BY rowid", "PES085", "CRE200 ORDER BY rowid"}) {
        QStringList values;
        for (const auto &row : db.select(QStringLiteral("SELECT %1 FROM %2")
                                             .arg(QString(table).startsWith("TES")   ? "NUMCON"
                                                  : QString(table).startsWith("PES") ? "CNPCPF"
                                                                                     : "NUMTIT",
                                                  QLatin1String(table))))
            values << row.value(0).toString();
        found << values.join(' ');
    }
    QCOMPARE(found.join('|'), keys);
}

// Two copies of the program posting at the same time: each waits for the other's
// lock, neither meets "database is locked", and no row is lost.
void TestStartup::twoProcessesPostToOneFile()
{
    DbTest::ScratchDir dir;
    {
        Database db;
        db.create(Database::defaultPath());
    }
    // Each poster gets the file, a row count and the account name it writes under. Each finished
    // poster must therefore leave exactly 200 movements under its own account.
    const int perProcess = 200;
    QProcess a;
    QProcess b;
    a.start(QStringLiteral(POSTER_PATH),
            {Database::defaultPath(), QString::number(perProcess), QStringLiteral("A")});
    b.start(QStringLiteral(POSTER_PATH),
            {Database::defaultPath(), QString::number(perProcess), QStringLiteral("B")});
    QVERIFY(a.waitForStarted());
    QVERIFY(b.waitForStarted());
    QVERIFY(a.waitForFinished(240000));
    QVERIFY(b.waitForFinished(240000));
    const QString errA = QString::fromUtf8(a.readAllStandardError());
    const QString errB = QString::fromUtf8(b.readAllStandardError());
    QVERIFY2(!errA.contains(QLatin1String("locked"), Qt::CaseInsensitive), qPrintable(errA));
    QVERIFY2(!errB.contains(QLatin1String("locked"), Qt::CaseInsensitive), qPrintable(errB));
    QCOMPARE(a.exitStatus(), QProcess::NormalExit);
    QCOMPARE(b.exitStatus(), QProcess::NormalExit);
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);

    Database db;
    db.open(Database::defaultPath());
    QCOMPARE(DbTest::countRows(db, "TES310"), qint64(2 * perProcess));
    for (const char *account : {"A", "B"}) {
        const auto rows = db.select(
            "SELECT count(DISTINCT DOCLAN), min(CAST(DOCLAN AS INTEGER)), "
            "max(CAST(DOCLAN AS INTEGER)), sum(VLRMOV), sum(HISMOV = 'conferido') FROM TES310 "
            "WHERE NUMCON = ?",
            {QString::fromLatin1(account)});
        // For each account the checks expect DOCLAN to run 0 to 199 without a gap or a repeat.
        // VLRMOV must sum to 200 × 10.5 = 2100, and 200 / 4 = 50 rows must be marked 'conferido'.
        QCOMPARE(rows[0][0].toInt(), perProcess);
        QCOMPARE(rows[0][1].toInt(), 0);
        QCOMPARE(rows[0][2].toInt(), perProcess - 1);
        QCOMPARE(rows[0][3].toDouble(), perProcess * 10.5);
        QCOMPARE(rows[0][4].toInt(), perProcess / 4);
    }
    // The program's own dataset must also see all 400 rows, not just the raw count.
    TableDataset t(db, "TES310");
    t.open();
    QCOMPARE(t.recordCount(), 2 * perProcess);
}

void TestStartup::totalsCheckShowsProgressAndCanBeStopped_data()
{
    // The callback stops the check on the call with this number. For example, with 3, calls 1 and
    // 2 go on and call 3 stops it.
    QTest::addColumn<int>("stopAtCall"); // 0: never stopped
    QTest::addColumn<bool>("opens");
    QTest::newRow("let through") << 0 << true;
    QTest::newRow("stopped at once") << 1 << false;
    QTest::newRow("stopped on the way") << 3 << false;
}

void TestStartup::totalsCheckShowsProgressAndCanBeStopped()
{
    QFETCH(int, stopAtCall);
    QFETCH(bool, opens);
    DbTest::ScratchDir dir;
    const QString path = Database::defaultPath();
    {
        Database db;
        db.create(path);
        // Enough movements that the totals take the engine many steps to count.
        db.exec(QStringLiteral(
            "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 30000) "
            "INSERT INTO TES310 (NUMCON, DATMOV, CREDEB, VLRMOV) SELECT 'CX', "
            "date('2016-01-01', '+' || (I % 3000) || ' days'), CASE I % 2 WHEN 0 THEN "
            "'Crédito' ELSE 'Débito' END, I * 0.25 FROM N"));
        // Another tool loses the totals; the file is no longer what its seal says.
        db.exec(QStringLiteral("DELETE FROM RESUMO_DIA"));
    }
    // calls starts at 0 and is raised before each comparison, so a stopAtCall of 0 can never
    // match, and the check always runs to its end.
    int calls = 0;
    Database db;
    QString refusal;
    try {
        db.open(path, {}, [&] { return ++calls != stopAtCall; });
    } catch (const DbError &e) {
        refusal = e.message();
    }
    // Told more than once on the way, and stopped where it was asked to.
    QVERIFY(calls >= (stopAtCall > 0 ? stopAtCall : 2));
    QCOMPARE(db.isOpen(), opens);
    QCOMPARE(refusal.isEmpty(), opens);
    if (!opens) {
        QVERIFY2(refusal.contains(QStringLiteral(
                     "foi cancelada, e o sistema será finalizado. Nada foi alterado")),
                 qPrintable(refusal));
        // The file keeps what it had: no totals, and still no seal.
        sqlite3 *h = nullptr;
        // The file is opened read-only, so this look at it cannot change what the refused open
        // left.
        QCOMPARE(
            sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(h, "SELECT count(*) FROM RESUMO_DIA", -1, &st, nullptr);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        QCOMPARE(sqlite3_column_int(st, 0), 0);
        sqlite3_finalize(st);
        sqlite3_close(h);
        // A second open without a callback runs the check to its end. The file then holds totals
        // that match a recount of its rows, as in the case that was let through.
        db.open(path);
    }
    QVERIFY(TotalsSeal::totalsMatchRows(db));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
