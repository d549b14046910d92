// The seam under the connection: values come back in one form whatever the engine,
// every engine failure reaches the user as one of the program's sentences, a
// connection opened for reading refuses writes, and the change stamp that caches key
// on moves with every write.

#include "db/Database.h"
#include "db/DbError.h"
#include "db/EngineMessage.h"
#include "db/StoredValue.h"
#include "db/sqlite/SqliteEngine.h"

#include "DbTestSupport.h"
#include "TestWorkspace.h"

#include <QDate>
#include <QtTest>

#include <sqlite3.h>

// Each slot ending in _data supplies the rows for the slot of the same name without the suffix.
class TestEngine : public QObject
{
    Q_OBJECT

private slots:
    void storedValuesCompare_data();
    void storedValuesCompare();
    void failuresBecomeSentences_data();
    void failuresBecomeSentences();
    void engineFailureReachesTheUser_data();
    void engineFailureReachesTheUser();
    void readOnlyConnectionRefusesWrites();
    void changeStampMovesWithEveryWrite();
};

// Each row pairs two values and says whether StoredValue::same takes them as the same stored
// value.
void TestEngine::storedValuesCompare_data()
{
    QTest::addColumn<QVariant>("a");
    QTest::addColumn<QVariant>("b");
    QTest::addColumn<bool>("same");

    const QVariant null;
    QTest::newRow("null, null") << null << null << true;
    // Another program that empties a text where there was none changed the row.
    QTest::newRow("null, empty text") << null << QVariant(QString()) << false;
    // Zero is a value and null is not, so they differ.
    QTest::newRow("null, zero") << null << QVariant(qint64(0)) << false;
    QTest::newRow("texts") << QVariant(QStringLiteral("João")) << QVariant(QStringLiteral("João"))
                           << true;
    // Unlike the folded comparisons used in searches, a change of case here counts as a change to
    // the row.
    QTest::newRow("texts in other case")
        << QVariant(QStringLiteral("joão")) << QVariant(QStringLiteral("João")) << false;
    // Numbers are compared by value, whatever their type: 12 and 12.0 are the same.
    QTest::newRow("whole number, amount") << QVariant(qint64(12)) << QVariant(12.0) << true;
    QTest::newRow("unsigned, signed") << QVariant(qulonglong(7)) << QVariant(qint64(7)) << true;
    QTest::newRow("amounts a cent apart") << QVariant(10.25) << QVariant(10.26) << false;
    // A server gives dates as dates; the program holds them as ISO text.
    QTest::newRow("date, its ISO text")
        << QVariant(QDate(2013, 3, 10)) << QVariant(QStringLiteral("2013-03-10")) << true;
    QTest::newRow("date, another day's text")
        << QVariant(QDate(2013, 3, 11)) << QVariant(QStringLiteral("2013-03-10")) << false;
    // Both dates would read as the number 0: a date changed by another user must
    // still be told apart.
    QTest::newRow("two different dates")
        << QVariant(QDate(2013, 3, 10)) << QVariant(QDate(2014, 1, 2)) << false;
    QTest::newRow("the same date twice")
        << QVariant(QDate(2013, 3, 10)) << QVariant(QDate(2013, 3, 10)) << true;
    // A number held as text matches the same number held as an integer.
    QTest::newRow("text beside number")
        << QVariant(QStringLiteral("12")) << QVariant(qint64(12)) << true;
}

void TestEngine::storedValuesCompare()
{
    QFETCH(QVariant, a);
    QFETCH(QVariant, b);
    QFETCH(bool, same);
    // The check is run both ways round, so same() must not depend on which argument comes first.
    QCOMPARE(StoredValue::same(a, b), same);
    QCOMPARE(StoredValue::same(b, a), same);
}

// Each row holds an engine result code, the category it must map to and a part of the sentence the
// user is shown.
void TestEngine::failuresBecomeSentences_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("sentence");

    const auto row = [](const char *name, int code, Failure f, const char *sentence) {
        QTest::newRow(name) << code << int(f) << QString::fromUtf8(sentence);
    };
    row("busy", SQLITE_BUSY, Failure::Busy, "está em uso por outro programa");
    // An extended code can share its base code's category, as this one does with Busy, or have a
    // category of its own, as SQLITE_READONLY_ROLLBACK does.
    row("locked table", SQLITE_LOCKED_SHAREDCACHE, Failure::Busy, "está em uso por outro programa");
    row("read-only", SQLITE_READONLY, Failure::ReadOnly, "protegidos contra gravação. Nada foi");
    row("interrupted save on read-only medium", SQLITE_READONLY_ROLLBACK, Failure::ReadOnlyRollback,
        "gravação interrompida que precisa ser desfeita");
    row("disk full", SQLITE_FULL, Failure::Full, "O disco está cheio");
    row("write error", SQLITE_IOERR_WRITE, Failure::Io, "Erro de leitura ou gravação no disco");
    row("cannot open", SQLITE_CANTOPEN, Failure::CantOpen, "Não foi possível abrir o arquivo");
    row("permission", SQLITE_PERM, Failure::Permission, "Sem permissão para usar o arquivo");
    row("no memory", SQLITE_NOMEM, Failure::NoMemory, "Memória insuficiente");
    row("check", SQLITE_CONSTRAINT_CHECK, Failure::Constraint, "não aceita um dos valores");
    row("type", SQLITE_MISMATCH, Failure::Constraint, "não aceita um dos valores");
    row("too big", SQLITE_TOOBIG, Failure::TooBig, "grande demais");
    row("interrupted", SQLITE_INTERRUPT, Failure::Interrupted, "foi interrompida");
    row("damaged", SQLITE_CORRUPT, Failure::Damage, "está danificado");
    row("not a database", SQLITE_NOTADB, Failure::Damage, "está danificado");
    // SQLITE_SCHEMA stands for any code without a category of its own; it falls to Other.
    row("anything else", SQLITE_SCHEMA, Failure::Other, "Erro no banco de dados do arquivo");
}

void TestEngine::failuresBecomeSentences()
{
    QFETCH(int, code);
    QFETCH(int, category);
    QFETCH(QString, sentence);
    const Failure failure = SqliteEngine::category(code);
    QCOMPARE(int(failure), category);
    // The scratch directory gives the message a real path to name the file by.
    ScratchDir dir;
    const QString text = EngineMessage::text(failure, QStringLiteral("engine words"),
                                             dir.filePath(Database::fileName()));
    QVERIFY2(text.contains(sentence), qPrintable(text));
    // The engine's own words follow, for whoever must look into it.
    QVERIFY2(text.endsWith(QStringLiteral("(engine words).")) || failure == Failure::Damage,
             qPrintable(text));
}

// Each row is a statement the engine rejects, with the category and sentence the error must carry.
void TestEngine::engineFailureReachesTheUser_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("sentence");

    // The text 'doze' in an amount column is refused by the table.
    QTest::newRow("a value the table refuses")
        << QStringLiteral("INSERT INTO TES310 (VLRMOV) VALUES ('doze')") << int(Failure::Constraint)
        << QStringLiteral("não aceita um dos valores");
    // The sentence names the data file by its file name.
    QTest::newRow("an unknown table")
        << QStringLiteral("SELECT * FROM NAO_EXISTE") << int(Failure::Other)
        << QStringLiteral("Erro no banco de dados do arquivo \"VODIri2.mdb\"");
}

void TestEngine::engineFailureReachesTheUser()
{
    QFETCH(QString, sql);
    QFETCH(int, category);
    QFETCH(QString, sentence);
    TestWorkspace ws;
    Database &db = ws.database();
    // A fresh connection starts with no failure recorded, so the category checked at the end can
    // only come from this statement.
    QCOMPARE(int(db.lastFailure()), int(Failure::None));
    try {
        db.select(sql);
        QFAIL("the engine accepted the statement");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(sentence), qPrintable(e.message()));
    }
    // The category stays recorded after the exception has been caught.
    QCOMPARE(int(db.lastFailure()), category);
}

void TestEngine::readOnlyConnectionRefusesWrites()
{
    TestWorkspace ws;
    // The row is written through the workspace's own connection, so the second connection has
    // something to read and something to refuse to delete.
    ws.exec(QStringLiteral("INSERT INTO TES300 (NUMCON) VALUES ('001')"));
    Database reader;
    reader.openReadOnly(ws.dataFile());
    QCOMPARE(reader.select(QStringLiteral("SELECT NUMCON FROM TES300")).value(0).value(0),
             QVariant(QStringLiteral("001")));
    try {
        reader.exec(QStringLiteral("DELETE FROM TES300"));
        QFAIL("a connection opened for reading wrote");
    } catch (const DbError &) {
    }
    // The count is still 1, read back as a 64-bit integer, so the refused DELETE removed nothing.
    QCOMPARE(ws.database().select(QStringLiteral("SELECT count(*) FROM TES300")).value(0).value(0),
             QVariant(qint64(1)));
}

void TestEngine::changeStampMovesWithEveryWrite()
{
    TestWorkspace ws;
    Database &db = ws.database();
    const Database::ChangeStamp start = db.changeStamp();
    // Without a write in between, reading the stamp twice gives the same value.
    QCOMPARE(db.changeStamp(), start);

    db.exec(QStringLiteral("INSERT INTO TES300 (NUMCON) VALUES ('001')"));
    const Database::ChangeStamp own = db.changeStamp();
    QVERIFY(!(own == start));

    {
        // The scope ends the second connection before the stamp is read again. Its write must
        // still move the stamp seen by the first connection.
        Database other;
        other.open(ws.dataFile());
        other.exec(QStringLiteral("INSERT INTO TES300 (NUMCON) VALUES ('002')"));
    }
    const Database::ChangeStamp others = db.changeStamp();
    QVERIFY(!(others == own));

    // The same file opened anew is not taken for the connection that computed a figure.
    const QString path = ws.dataFile();
    db.close();
    // A closed connection reports a default-constructed stamp.
    QCOMPARE(db.changeStamp(), Database::ChangeStamp());
    db.open(path);
    // After reopening, the stamp differs from the one before close, though nothing was written in
    // between.
    QVERIFY(!(db.changeStamp() == others));
}

QTEST_GUILESS_MAIN(TestEngine)
#include "tst_engine.moc"
