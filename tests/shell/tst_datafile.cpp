// The data file at start: none in the folder (create it or end), a file of this
// program, and files that are not, which must be refused and left untouched.

#include "ScratchDir.h"
#include "ScriptedDialogs.h"

#include "app/DataFile.h"
#include "db/Database.h"
#include "db/Schema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// Returns the SHA-256 of the file's whole content, or an empty array when the file cannot be
// opened. Comparing the hash taken before openDataFile with the one taken after shows whether a
// refused file was rewritten.
QByteArray hashOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class TestDataFile : public QObject
{
    Q_OBJECT

private slots:
    // There is no data file in the scratch folder and one Yes is queued. openDataFile must ask
    // exactly one question, naming the file and the current folder in native separators. It must
    // then create the file there, with every table of Schema::tables() present and holding no
    // rows, and report no error.
    void missingFileCreatedOnYes()
    {
        ScratchDir dir;
        ScriptedDialogs dialogs;
        dialogs.yesNoAnswers.enqueue(true);
        Database db;
        QVERIFY(openDataFile(db));
        QCOMPARE(dialogs.log.size(), 1);
        QVERIFY(dialogs.log.first().contains(QStringLiteral("\"VODIri2.mdb\"")));
        QVERIFY(dialogs.log.first().contains(QDir::toNativeSeparators(QDir::currentPath())));
        QVERIFY(db.isOpen());
        QCOMPARE(db.path(), QDir::current().absoluteFilePath(QStringLiteral("VODIri2.mdb")));
        for (const TableInfo &t : Schema::tables()) {
            const auto rows = db.select(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.name));
            QCOMPARE(rows.first().first().toInt(), 0);
        }
        QVERIFY(dialogs.errors.isEmpty());
    }

    // When the user answers No, openDataFile returns false, the database stays closed and no file
    // appears. The single error names both the missing file and the folder where it was looked
    // for.
    void missingFileOnNoEndsNamingFileAndFolder()
    {
        ScratchDir dir;
        ScriptedDialogs dialogs;
        dialogs.yesNoAnswers.enqueue(false);
        Database db;
        QVERIFY(!openDataFile(db));
        QVERIFY(!db.isOpen());
        QVERIFY(!QFile::exists(QStringLiteral("VODIri2.mdb")));
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY(dialogs.errors.first().contains(QStringLiteral("VODIri2.mdb")));
        QVERIFY(dialogs.errors.first().contains(QDir::toNativeSeparators(QDir::currentPath())));
    }

    // The inner scope closes the first Database before openDataFile runs, so the file is on disk
    // with one account row. Opening it must ask nothing and read that row back.
    void existingFileOpensWithoutAsking()
    {
        ScratchDir dir;
        {
            Database first;
            first.create(QDir::current().absoluteFilePath(QStringLiteral("VODIri2.mdb")));
            first.exec(QStringLiteral("INSERT INTO TES300 (NUMCON) VALUES ('001')"));
        }
        ScriptedDialogs dialogs;
        Database db;
        QVERIFY(openDataFile(db));
        QVERIFY(dialogs.log.isEmpty());
        QCOMPARE(db.select(QStringLiteral("SELECT NUMCON FROM TES300")).first().first().toString(),
                 QStringLiteral("001"));
    }

    // Three contents that are not this program's data file: zero bytes, text with CRLF lines, and
    // a 20-byte header of another database format padded with 4000 filler bytes, 4020 in all. The
    // explicit length 20 keeps the embedded zero bytes that a plain C string would end at.
    void foreignFileRefusedAndLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("text") << QByteArray("Contas da loja\r\n1;2;3\r\n");
        QTest::newRow("foreign database header")
            << QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(4000, '\x11');
    }

    // Each content is written at the data file's path. openDataFile must refuse it with exactly
    // one error and never get as far as a yes/no question. Its bytes and size must stay as they
    // were, so a foreign file is neither offered for replacement nor overwritten.
    void foreignFileRefusedAndLeftAlone()
    {
        QFETCH(QByteArray, content);
        ScratchDir dir;
        const QString path = QDir::current().absoluteFilePath(QStringLiteral("VODIri2.mdb"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const QByteArray before = hashOf(path);
        ScriptedDialogs dialogs;
        Database db;
        QVERIFY(!openDataFile(db));
        QVERIFY(!db.isOpen());
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY(dialogs.log.filter(QStringLiteral("yesno")).isEmpty());
        QCOMPARE(hashOf(path), before);
        QCOMPARE(QFileInfo(path).size(), qint64(content.size()));
    }

    // A database made by this program, with TES310 dropped, is renamed into the data file's place.
    // The inner scope closes it before the rename. It must be refused with an error naming the
    // missing table, and its bytes must be left unchanged.
    void sqliteFileWithoutTheTablesRefused()
    {
        ScratchDir dir;
        const QString path = QDir::current().absoluteFilePath(QStringLiteral("VODIri2.mdb"));
        {
            Database other;
            other.create(QDir::current().absoluteFilePath(QStringLiteral("outro.db")));
            other.exec(QStringLiteral("DROP TABLE TES310"));
        }
        QVERIFY(QFile::rename(QStringLiteral("outro.db"), path));
        const QByteArray before = hashOf(path);
        ScriptedDialogs dialogs;
        Database db;
        QVERIFY(!openDataFile(db));
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY(dialogs.errors.first().contains(QStringLiteral("TES310")));
        QCOMPARE(hashOf(path), before);
    }
};

QTEST_MAIN(TestDataFile)
#include "tst_datafile.moc"
