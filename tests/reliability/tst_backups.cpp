// The copies of the data file made at each start: one per start, each a complete
// file holding what the data file held before the start; old ones thinned by the
// keeping rule; a copy that cannot be made never stops the start.

#include "ProgramStart.h"
#include "ScratchDir.h"
#include "ScriptedDialogs.h"

#include "db/Backups.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

QStringList copies()
{
    return QDir(QStringLiteral("backup")).entryList(QDir::Files, QDir::Name);
}

void startAt(const QDateTime &when, ScriptedDialogs &dialogs)
{
    ProgramStart program;
    program.file.setClock([when] { return when; });
    QVERIFY2(program.run(), qPrintable(dialogs.log.join('\n')));
    // Something written after the copy: it must not be in it.
    program.db.exec(QStringLiteral("INSERT INTO TES300 (NUMCON) VALUES ('%1')")
                        .arg(when.toString(QStringLiteral("HHmmss"))));
}

} // namespace

class TestBackups : public QObject
{
    Q_OBJECT

private slots:
    void eachStartMakesACopy();
    void keepingRule_data();
    void keepingRule();
    void startThinsOldCopies();
    void failingCopyDoesNotStopTheStart_data();
    void failingCopyDoesNotStopTheStart();
};

void TestBackups::eachStartMakesACopy()
{
    ScratchDir dir;
    {
        Database db;
        db.create(Database::defaultPath());
    }
    ScriptedDialogs dialogs;
    const QDateTime first(QDate(2026, 12, 9), QTime(8, 0, 0));
    for (int i = 0; i < 3; ++i)
        startAt(first.addSecs(i * 3600), dialogs);
    QVERIFY2(dialogs.log.isEmpty(), qPrintable(dialogs.log.join('\n')));
    const QStringList names = copies();
    QCOMPARE(names, (QStringList{"VODIri2-20261209-080000.mdb", "VODIri2-20261209-090000.mdb",
                                 "VODIri2-20261209-100000.mdb"}));
    // Each copy is a data file of its own with what the file held at that start.
    for (int i = 0; i < names.size(); ++i) {
        Database copy;
        copy.open(QDir(QStringLiteral("backup")).absoluteFilePath(names[i]));
        QCOMPARE(copy.select(QStringLiteral("SELECT count(*) FROM TES300")).value(0).value(0),
                 QVariant(qint64(i)));
        QCOMPARE(copy.select(QStringLiteral("PRAGMA integrity_check")).value(0).value(0),
                 QVariant(QStringLiteral("ok")));
    }
}

void TestBackups::keepingRule_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QStringList>("dropped");

    QStringList sameDay;
    for (int s = 0; s < 12; ++s)
        sameDay << QStringLiteral("VODIri2-20261209-1000%1.mdb").arg(s, 2, 10, QLatin1Char('0'));
    // The first of the month stays besides the ten most recent.
    QTest::newRow("twelve copies in one day")
        << sameDay << QDate(2026, 12, 9) << QStringList{sameDay[1]};

    QStringList monthly;
    QStringList oldMonths;
    for (QDate d(2024, 12, 15); d < QDate(2026, 12, 1); d = d.addMonths(1)) {
        const QString name = QStringLiteral("VODIri2-%1-120000.mdb").arg(d.toString("yyyyMMdd"));
        monthly << name;
        if (d < QDate(2026, 1, 1))
            oldMonths << name;
    }
    QTest::newRow("one copy a month for two years") << monthly << QDate(2026, 12, 9) << oldMonths;

    QTest::newRow("several a month: the first of each stays")
        << QStringList{"VODIri2-20260301-090000.mdb", "VODIri2-20260302-090000.mdb",
                       "VODIri2-20260401-090000.mdb", "VODIri2-20260402-090000.mdb",
                       "VODIri2-20260403-090000.mdb", "VODIri2-20260501-090000.mdb",
                       "VODIri2-20260502-090000.mdb", "VODIri2-20260503-090000.mdb",
                       "VODIri2-20260504-090000.mdb", "VODIri2-20260505-090000.mdb",
                       "VODIri2-20260506-090000.mdb", "VODIri2-20260507-090000.mdb",
                       "VODIri2-20260508-090000.mdb", "VODIri2-20260509-090000.mdb"}
        << QDate(2026, 5, 20)
        << QStringList{"VODIri2-20260302-090000.mdb", "VODIri2-20260402-090000.mdb"};

    QTest::newRow("other files are left alone") << QStringList{"leia-me.txt",
                                                               "VODIri2.mdb",
                                                               "VODIri2-2015.mdb",
                                                               "VODIri2-20151301-000000.mdb",
                                                               "VODIri2-20150101-000000.mdb.part",
                                                               "Outro-20150101-000000.mdb",
                                                               "VODIri2-20150101-000000.mdb",
                                                               "VODIri2-20150102-000000.mdb"}
                                                << QDate(2026, 12, 9) << QStringList{};
}

void TestBackups::keepingRule()
{
    QFETCH(QStringList, names);
    QFETCH(QDate, today);
    QFETCH(QStringList, dropped);
    QCOMPARE(Backups::dropped(names, QStringLiteral("/dados/VODIri2.mdb"), today), dropped);
}

void TestBackups::startThinsOldCopies()
{
    ScratchDir dir;
    {
        Database db;
        db.create(Database::defaultPath());
    }
    QVERIFY(QDir().mkdir(QStringLiteral("backup")));
    for (int day = 1; day <= 15; ++day) {
        QFile f(QStringLiteral("backup/VODIri2-201901%1-120000.mdb").arg(day, 2, 10, QChar('0')));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    ScriptedDialogs dialogs;
    startAt(QDateTime(QDate(2026, 12, 9), QTime(8, 0, 0)), dialogs);
    QStringList expected;
    for (int day = 7; day <= 15; ++day)
        expected << QStringLiteral("VODIri2-201901%1-120000.mdb").arg(day, 2, 10, QChar('0'));
    expected << QStringLiteral("VODIri2-20261209-080000.mdb");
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
    if (obstacle == QLatin1String("file")) {
        QFile f(QStringLiteral("backup"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        reason = QStringLiteral("a pasta não pôde ser criada");
    } else {
        QVERIFY(QDir().mkpath(QStringLiteral("backup/VODIri2-20261209-080000.mdb.part/x")));
        reason = QStringLiteral("a pasta não permite gravação: unable to open database file");
    }
    ScriptedDialogs dialogs;
    ProgramStart program;
    program.file.setClock([when] { return when; });
    QVERIFY(program.run());
    QCOMPARE(
        dialogs.errors,
        QStringList{
            QStringLiteral("Não foi possível fazer a cópia de segurança do arquivo "
                           "\"VODIri2.mdb\" na pasta \"%1\" (%2). O sistema continua "
                           "normalmente; verifique o espaço livre no disco e se a pasta "
                           "permite gravação.")
                .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("backup"))), reason)});
    QCOMPARE(program.data->ADOTable_TES300->recordCount(), 1);
    program.db.exec(QStringLiteral("INSERT INTO TES300 (NUMCON) VALUES ('2')"));
}

QTEST_GUILESS_MAIN(TestBackups)
#include "tst_backups.moc"
