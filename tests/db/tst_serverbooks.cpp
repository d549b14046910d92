// The books on a server: laid out only in an empty database, refused when the
// database is not the program's, keys kept unique by the server itself, a data file
// copied whole or not at all, and the start from a folder's connection file. Every
// case needs the throwaway server of the test command (VODIRI_TEST_PG) and is
// skipped without it.

#include "ScratchDir.h"
#include "ScriptedDialogs.h"
#include "ServerScratch.h"
#include "app/DataFile.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/MainDatasets.h"
#include "db/Schema.h"
#include "db/ServerCopy.h"
#include "db/SettlementHistory.h"
#include "db/StoredValue.h"
#include "db/TableDataset.h"
#include "db/postgres/ConnectionFailure.h"
#include "db/postgres/ServerLayout.h"
#include "sample/SampleData.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QUuid>
#include <QtTest>

namespace {

using ServerDatabase = ServerScratch;

// Runs SQL on the database as it is, whatever it holds.
void rawExec(const ServerScratch &server, const QString &sql)
{
    // The connection is opened with openServer rather than openServerBooks, so the SQL runs
    // whatever the database holds: no tables, damaged tables or a layout of another version.
    Database raw;
    raw.openServer(server.connection());
    raw.exec(sql);
}

// Runs the work and returns the message of the DbError it throws, or an empty string when it
// finishes without one; any other exception passes on to the test. Callers check the result with
// contains on a non-empty text, so a work that wrongly succeeds gives an empty message and fails
// that check.
QString failureOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const DbError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

// Each case builds its own ServerDatabase and follows it at once with NEED_SERVER, so without the
// test server the case is skipped before any connection is tried.
class TestServerBooks : public QObject
{
    Q_OBJECT

private slots:
    void connectionFailuresInTheUsersWords_data();
    void connectionFailuresInTheUsersWords();
    void databasesNotTheProgramsAreRefused_data();
    void databasesNotTheProgramsAreRefused();
    void booksAreLaidOutOnlyInAnEmptyDatabase();
    void serverRefusesRepeatedKeys_data();
    void serverRefusesRepeatedKeys();
    void aUserWithRightsOnTheTablesOnlyKeepsTheBooks();
    void aReadingConnectionOpensWhereTheMainOneIs();
    void copyKeepsEveryRowWithItsIdentity();
    void copyIsWholeOrNothing();
    void startFromTheConnectionFile_data();
    void startFromTheConnectionFile();
    void commandsSayWhatTheyDid_data();
    void commandsSayWhatTheyDid();
};

// Each row pairs a failure text as the client library reports it with the reason the user is
// shown. Rows with different prefixes (a socket, a host and port, or none) that share a reason
// show that the prefix does not decide it.
void TestServerBooks::connectionFailuresInTheUsersWords_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("reason");
    const QString socket =
        QStringLiteral("connection to server on socket \"/tmp/x/.s.PGSQL.5432\" failed: ");
    QTest::newRow("no database") << socket + "FATAL:  database \"loja\" does not exist"
                                 << "o banco de dados não existe no servidor";
    QTest::newRow("no user") << socket + "FATAL:  role \"caixa\" does not exist"
                             << "o usuário não existe no servidor";
    QTest::newRow("wrong password")
        << "connection to server at \"10.0.0.5\", port 5432 failed: FATAL:  password "
           "authentication failed for user \"caixa\""
        << "o usuário ou a senha foram recusados (confira o arquivo .pgpass)";
    QTest::newRow("no password") << "fe_sendauth: no password supplied"
                                 << "o usuário ou a senha foram recusados (confira o arquivo "
                                    ".pgpass)";
    QTest::newRow("host not allowed")
        << "FATAL:  no pg_hba.conf entry for host \"10.0.0.9\", user \"caixa\""
        << "o servidor não aceita conexões deste computador ou deste usuário (pg_hba.conf)";
    QTest::newRow("unknown host")
        << "could not translate host name \"servidor\" to address: Name or service not known"
        << "o nome do servidor não foi encontrado na rede";
    // The down-server text spans two lines with a tab, and the refused connection at a host in the
    // next row must reach the very same reason.
    QTest::newRow("server down") << socket + "No such file or directory\n\tIs the server running "
                                             "locally and accepting connections on that socket?"
                                 << "o servidor não respondeu: está desligado, ou o endereço ou a "
                                    "porta estão errados";
    QTest::newRow("refused") << "connection to server at \"10.0.0.5\", port 5432 failed: "
                                "Connection refused"
                             << "o servidor não respondeu: está desligado, ou o endereço ou a "
                                "porta estão errados";
    QTest::newRow("full") << socket + "FATAL:  sorry, too many clients already; remaining "
                                      "connection slots are reserved"
                          << "o servidor já atende o número máximo de conexões";
    QTest::newRow("shutting down") << socket + "FATAL:  the database system is shutting down"
                                   << "o servidor está sendo iniciado ou desligado; tente de novo "
                                      "em instantes";
    // A text no rule recognizes must give an empty QString, so a caller can tell an unknown
    // failure from a known one.
    QTest::newRow("unknown") << "something new" << QString();
}

void TestServerBooks::connectionFailuresInTheUsersWords()
{
    QFETCH(QString, library);
    QFETCH(QString, reason);
    // QCOMPARE is exact, so any change to the wording of a reason must be repeated in the rows
    // above.
    QCOMPARE(ConnectionFailure::reason(library), reason);
}

// The damage column holds SQL run on freshly laid-out books before they are opened; an empty
// damage leaves the database as the server made it, with no tables at all.
void TestServerBooks::databasesNotTheProgramsAreRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no tables") << QString() << "não tem as tabelas do VODIri";
    QTest::newRow("a table missing")
        << "DROP TABLE TES310"
        << "não é um banco de dados do VODIri: a tabela TES310 não existe";
    QTest::newRow("a column renamed")
        << "ALTER TABLE PES085 RENAME COLUMN NOMEMP TO NOME"
        << "não é um banco de dados do VODIri: a tabela PES085 não tem as colunas esperadas";
    // Schema::version + 1 gives a layout newer than this build knows: with a version of 7, the
    // stored version becomes 8.
    QTest::newRow("a newer layout")
        << QStringLiteral("UPDATE VODIRI_VERSAO SET VERSAO = %1").arg(Schema::version + 1)
        << "gravado por uma versão mais nova do VODIri";
}

void TestServerBooks::databasesNotTheProgramsAreRefused()
{
    QFETCH(QString, damage);
    QFETCH(QString, expected);
    ServerDatabase server;
    NEED_SERVER(server);
    // Only damaged rows lay out the books first, and that Database is closed before the damage, so
    // the books are judged only by the later openServerBooks.
    if (!damage.isEmpty()) {
        Database created;
        created.createServer(server.connection());
        created.close();
        rawExec(server, damage);
    }
    Database db;
    // db is captured by reference so that, after the refusal, the same object can be checked: a
    // refused database must not stay open.
    const QString message = failureOf([&] { db.openServerBooks(server.connection()); });
    QVERIFY2(message.contains(expected), qPrintable(message));
    // Every refusal also says that the problem lies on the server, on top of the reason in the
    // row.
    QVERIFY(message.contains(QStringLiteral("no servidor")));
    QVERIFY(!db.isOpen());
}

void TestServerBooks::booksAreLaidOutOnlyInAnEmptyDatabase()
{
    ServerDatabase server;
    NEED_SERVER(server);
    {
        // The inner block ends this Database before the second createServer, so the attempt over
        // existing books comes from a fresh object on the same database.
        Database db;
        db.createServer(server.connection());
        QVERIFY(db.isServer());
        // The version is read through the dialect's own query; the first cell of the first row
        // must hold Schema::version right after creation.
        QCOMPARE(db.select(db.dialect().versionQuery()).value(0).value(0).toInt(), Schema::version);
        // One row is written so that the later read can show that the refused second creation left
        // the data as it was.
        db.exec(QStringLiteral("INSERT INTO TES300 (NUMCON, DESCON) VALUES ('CX', 'Caixa')"));
    }
    Database again;
    // The refusal must say that the tables are already there and that nothing was changed.
    const QString message = failureOf([&] { again.createServer(server.connection()); });
    QVERIFY2(message.contains(QStringLiteral("já tem tabelas do VODIri")), qPrintable(message));
    QVERIFY(message.contains(QStringLiteral("nada foi alterado")));
    // Reopening with openServerBooks and still finding 'Caixa' in TES300 shows the second
    // createServer touched no data.
    Database books;
    books.openServerBooks(server.connection());
    QCOMPARE(books.select(QStringLiteral("SELECT DESCON FROM TES300")).value(0).value(0),
             QVariant(QStringLiteral("Caixa")));
}

// In each row, first is stored and then repeat is tried; the server must take repeat as the same
// key, whether it differs by letter case, by accents, not at all, or for CNPCPF only by the mask's
// dots and dash. refusal is the part of the message that must appear.
void TestServerBooks::serverRefusesRepeatedKeys_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("account, case") << "TES300"
                                   << "NUMCON"
                                   << "Caixa"
                                   << "CAIXA"
                                   << "Já existe uma conta com este número";
    QTest::newRow("receivable, accents") << "CRE200"
                                         << "NUMTIT"
                                         << "NF-Ação"
                                         << "nf-acao"
                                         << "Já existe um título em Contas a Receber";
    QTest::newRow("payable, same text") << "CAP100"
                                        << "NUMTIT"
                                        << "B77"
                                        << "B77"
                                        << "Já existe um título em Contas a Pagar";
    QTest::newRow("party, mask") << "PES085"
                                 << "CNPCPF"
                                 << "284.617.395-00"
                                 << "28461739500"
                                 << "Já existe um cliente ou fornecedor com este CNPJCPF";
}

void TestServerBooks::serverRefusesRepeatedKeys()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, first);
    QFETCH(QString, repeat);
    QFETCH(QString, refusal);
    ServerDatabase server;
    NEED_SERVER(server);
    Database db;
    // createServer leaves db open on the new books, so every insert and update below runs through
    // it.
    db.createServer(server.connection());
    // Straight SQL, as any other program on the server would write: the server's own
    // triggers judge it.
    const auto insert = [&](const QString &key) {
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES ('%3')").arg(table, column, key));
    };
    // The first key is accepted; the repeat must then fail with the row's refusal.
    insert(first);
    QString message = failureOf([&] { insert(repeat); });
    QVERIFY2(message.contains(refusal), qPrintable(message));
    // 'Z-999' matches none of the keys in the rows, even ignoring case, accents or punctuation, so
    // it is accepted and gives a row to update.
    insert(QStringLiteral("Z-999"));
    message = failureOf([&] {
        // An UPDATE onto the repeated key must be refused as well as an INSERT, so both kinds of
        // write are checked.
        db.exec(QStringLiteral("UPDATE %1 SET %2 = '%3' WHERE %2 = 'Z-999'")
                    .arg(table, column, repeat));
    });
    QVERIFY2(message.contains(refusal), qPrintable(message));
    // A key rewritten as itself in other letters names no other record.
    db.exec(QStringLiteral("UPDATE %1 SET %2 = '%3' WHERE %2 = '%4'")
                .arg(table, column, repeat, first));
    // Two rows remain: the first key, now spelled as repeat, and Z-999. The server returns
    // count(*) as a 64-bit integer, hence qint64(2).
    QCOMPARE(db.select(QStringLiteral("SELECT count(*) FROM %1").arg(table)).value(0).value(0),
             QVariant(qint64(2)));
}

void TestServerBooks::aUserWithRightsOnTheTablesOnlyKeepsTheBooks()
{
    ServerDatabase server;
    NEED_SERVER(server);
    {
        // The owner lays out the books in its own block, so its connection ends before the limited
        // user starts working.
        Database owner;
        owner.createServer(server.connection());
    }
    // The rights the manual gives the users of every day: the rows of the program's
    // tables, and nothing of their layout.
    const QString user =
        QStringLiteral("loja_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    // section returns everything after the first "dbname=", so with "host=/tmp dbname=t_42" the
    // database is "t_42".
    const QString database = server.connection().section(QStringLiteral("dbname="), 1);
    // Each statement uses %1 for the role and %2 for the database, filled with replace; together
    // they grant rights on the rows of every table and the use of the sequences, but nothing that
    // changes the layout.
    for (const QString &sql :
         {QStringLiteral("CREATE ROLE %1 LOGIN"),
          QStringLiteral("GRANT CONNECT ON DATABASE %2 TO %1"),
          QStringLiteral("GRANT USAGE ON SCHEMA public TO %1"),
          QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO "
                         "%1"),
          QStringLiteral("GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO %1")})
        rawExec(server, QString(sql)
                            .replace(QStringLiteral("%1"), user)
                            .replace(QStringLiteral("%2"), database));
    // The same connection as the test's, with the new role given as the user.
    const QString connection = server.connection() + QStringLiteral(" user=") + user;
    QString refusal;
    {
        Database db;
        db.openServerBooks(connection);
        // Going through TableDataset with an insert and then an edit runs both the insert and the
        // update path with nothing but the row rights.
        TableDataset accounts(db, QStringLiteral("TES300"));
        accounts.open();
        accounts.insert();
        accounts.setFieldText(QStringLiteral("NUMCON"), QStringLiteral("CX-1"));
        accounts.setFieldText(QStringLiteral("DESCON"), QStringLiteral("Caixa da loja"));
        accounts.post();
        accounts.edit();
        accounts.setFieldText(QStringLiteral("DESCON"), QStringLiteral("Caixa"));
        accounts.post();
        // Dropping a table needs rights this role lacks; the refusal is kept, and checked after
        // the block has closed the connection.
        refusal = failureOf([&] { db.exec(QStringLiteral("DROP TABLE TES310")); });
    }
    QVERIFY2(refusal.startsWith(QStringLiteral("Sem permissão para usar o banco")),
             qPrintable(refusal));
    Database check;
    // Checked through the owner's connection: a single row holding the key from the insert and the
    // description from the edit.
    check.openServerBooks(server.connection());
    QCOMPARE(check.select(QStringLiteral("SELECT NUMCON, DESCON FROM TES300")),
             QVector<QVector<QVariant>>({{QStringLiteral("CX-1"), QStringLiteral("Caixa")}}));
    check.close();
    // DROP OWNED takes away the grants the role holds in this database, which PostgreSQL requires
    // before DROP ROLE succeeds. Roles belong to the whole server, which is why the name has a
    // random suffix.
    rawExec(server, QStringLiteral("DROP OWNED BY %1").arg(user));
    rawExec(server, QStringLiteral("DROP ROLE %1").arg(user));
}

void TestServerBooks::aReadingConnectionOpensWhereTheMainOneIs()
{
    ServerDatabase server;
    NEED_SERVER(server);
    // The sample fills the books on the server; the closing check relies on TES310 having rows.
    SampleData::createOnServer(server.connection(), QDate(2026, 6, 15));
    Database main;
    main.openServerBooks(server.connection());
    // The transfer dialog reads the accounts through a connection of its own.
    Database reader;
    // openReadOnly is given only main.location(), yet the reader must end up on the server too, as
    // isServer checks.
    reader.openReadOnly(main.location());
    QVERIFY(reader.isServer());
    // Whole result tables are compared, so the reader must see the same row count as the main
    // connection.
    QCOMPARE(reader.select(QStringLiteral("SELECT count(*) FROM TES300")),
             main.select(QStringLiteral("SELECT count(*) FROM TES300")));
    // A delete through the reader must be refused as a read-only connection, and the count above
    // zero afterwards shows that nothing was deleted.
    const QString refusal = failureOf([&] { reader.exec(QStringLiteral("DELETE FROM TES310")); });
    QVERIFY2(refusal.startsWith(QStringLiteral("A conexão com o banco")), qPrintable(refusal));
    QVERIFY(refusal.contains(QStringLiteral("só permite consulta")));
    QVERIFY(main.select(QStringLiteral("SELECT count(*) FROM TES310")).value(0).value(0).toInt() >
            0);
}

void TestServerBooks::copyKeepsEveryRowWithItsIdentity()
{
    ServerDatabase server;
    NEED_SERVER(server);
    ScratchDir dir;
    // The sample's data file is the source of the copy; the rows below add cases the sample lacks.
    SampleData::create(dir.path(), QDate(2026, 6, 15));
    Database file;
    file.open(Database::defaultPath());
    // Rows the sample lacks: a text beyond the basic plane, an amount of the largest
    // kind, a hole in the identities left by a deletion.
    file.exec(QStringLiteral("INSERT INTO TES310 (NUMCON, DATMOV, TIPMOV, CREDEB, VLRMOV, "
                             "HISMOV) SELECT NUMCON, '2026-06-01', 'Recebimento Diversos', "
                             "'Crédito', 99999999999.9999, 'Depósito 💰 ação' FROM TES300 "
                             "LIMIT 1"));
    // Deleting rowid 3 leaves a gap, so the copy must carry each rowid as it is; the comparison
    // below, ordered by rowid, would misalign otherwise.
    file.exec(QStringLiteral("DELETE FROM TES310 WHERE rowid = 3"));
    // A file of an earlier layout may repeat a key, which it keeps; so does the copy.
    file.exec(QStringLiteral("DROP TRIGGER TR_TES300_NUMCON_CHAVE_INS"));
    // With the key trigger dropped, the file takes a second account whose NUMCON differs only in
    // case, which the server's triggers would refuse if typed directly.
    file.exec(QStringLiteral("INSERT INTO TES300 (NUMCON, DESCON) SELECT lower(NUMCON), 'Outra' "
                             "FROM TES300 LIMIT 1"));

    Database books;
    QVector<ServerCopy::Table> copied;
    // The copy runs in the function createServer is given, and copied receives each table copied
    // with its row count; Schema::tables() plus two more are expected.
    books.createServer(server.connection(), [&] { copied = ServerCopy::copy(file, books); });
    QCOMPARE(copied.size(), Schema::tables().size() + 2);
    for (const ServerCopy::Table &t : std::as_const(copied)) {
        const bool history = t.name == QLatin1String(SettlementHistory::tableName);
        const bool bank = t.name == QLatin1String(Schema::bankLinesTable);
        if (bank)
            continue; // no identity to order by; its count is checked by the copy
        // The history table is ordered by its ID and read whole; every other table is read as
        // rowid followed by the schema's columns, so both sides give the same order of rows and
        // columns.
        const QString identity = history ? QStringLiteral("ID") : QStringLiteral("rowid");
        const QString list = history ? QStringLiteral("*") : QStringLiteral("rowid, ") + [&] {
            QStringList names;
            for (const ColumnInfo &c : Schema::table(t.name)->columns)
                names << c.name;
            return names.join(QStringLiteral(", "));
        }();
        const auto mine = file.select(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(list, t.name, identity));
        const auto theirs = books.select(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(list, t.name, identity));
        // The server's row count must equal the file's, and the file's must equal the count the
        // copy reported in t.rows.
        QCOMPARE(theirs.size(), mine.size());
        QCOMPARE(qint64(mine.size()), t.rows);
        // Cells are compared with StoredValue::same rather than with QVariant equality; a failure
        // names the table, row, column and both values.
        for (int r = 0; r < mine.size(); ++r)
            for (int c = 0; c < mine[r].size(); ++c)
                QVERIFY2(StoredValue::same(mine[r][c], theirs[r][c]),
                         qPrintable(QStringLiteral("%1 row %2 column %3: %4 / %5")
                                        .arg(t.name)
                                        .arg(r)
                                        .arg(c)
                                        .arg(mine[r][c].toString(), theirs[r][c].toString())));
    }
    // The server's totals, kept by its triggers while the rows arrived, are the
    // file's.
    const QString totals =
        QStringLiteral("SELECT ORIGEM, DIA, SITUACAO, UNIDADES FROM %1 WHERE UNIDADES <> 0 "
                       "ORDER BY ORIGEM, DIA, SITUACAO")
            .arg(QLatin1String(Schema::dailyTotalsTable));
    // Only totals with nonzero UNIDADES are compared, and both sides sort by ORIGEM, DIA and
    // SITUACAO so that their rows line up.
    const auto fileTotals = file.select(totals);
    const auto serverTotals = books.select(totals);
    QCOMPARE(serverTotals.size(), fileTotals.size());
    for (int r = 0; r < fileTotals.size(); ++r)
        for (int c = 0; c < 4; ++c)
            QVERIFY(StoredValue::same(fileTotals[r][c], serverTotals[r][c]));
    // The planner knows the sizes of the copied tables at once.
    QCOMPARE(
        books.select(QStringLiteral("SELECT reltuples FROM pg_class WHERE relname = 'tes310'"))
            .value(0)
            .value(0)
            .toLongLong(),
        file.select(QStringLiteral("SELECT count(*) FROM TES310")).value(0).value(0).toLongLong());
    // A movement typed on the server afterwards comes after every copied one.
    const qint64 last = books.select(QStringLiteral("SELECT max(rowid) FROM TES310"))
                            .value(0)
                            .value(0)
                            .toLongLong();
    // The insert gives no rowid, so the server assigns one; it must be last + 1, so the counter
    // was moved past the copied rows: with 120 as the last copied rowid, the new row gets 121.
    books.exec(QStringLiteral("INSERT INTO TES310 (NUMCON, DATMOV) VALUES ('X', '2026-06-02')"));
    QCOMPARE(books.select(QStringLiteral("SELECT max(rowid) FROM TES310")).value(0).value(0),
             QVariant(last + 1));
}

void TestServerBooks::copyIsWholeOrNothing()
{
    ServerDatabase server;
    NEED_SERVER(server);
    ScratchDir dir;
    SampleData::create(dir.path(), QDate(2026, 6, 15));
    Database file;
    file.open(Database::defaultPath());
    // A date of the right shape that no calendar has, written by another tool: the
    // server refuses it, and nothing of the copy is kept.
    file.exec(QStringLiteral("UPDATE CAP100 SET DATVEN = '2026-02-30' WHERE rowid = 2"));
    // The impossible date lies in CAP100, so the refusal must name that table.
    Database books;
    // The copy runs inside createServer, and its DbError passes through createServer up to
    // failureOf.
    const QString message = failureOf(
        [&] { books.createServer(server.connection(), [&] { ServerCopy::copy(file, books); }); });
    QVERIFY2(message.contains(QStringLiteral("da tabela CAP100, e nada foi copiado")),
             qPrintable(message));
    // A plain openServer is used because openServerBooks refuses a database without the tables; an
    // empty presentTables shows that even the layout made by createServer was undone.
    Database raw;
    raw.openServer(server.connection());
    QCOMPARE(ServerLayout::presentTables(raw), QStringList());
}

void TestServerBooks::startFromTheConnectionFile_data()
{
    // %2 stands for the second scratch database, which is left without tables.
    QTest::addColumn<QString>("contents"); // %1: the connection of the test's database
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("error");
    // Comment lines and blank lines around the connection do not stop the books from opening.
    QTest::newRow("the books") << "# servidor da loja\n\n%1\n" << true << QString();
    QTest::newRow("empty file") << "\n# nada\n" << false << "não tem a conexão com o servidor";
    // The suffix is appended to the dbname at the end of the connection, naming a database that
    // does not exist.
    QTest::newRow("no such database")
        << "%1_nenhum" << false << "o banco de dados não existe no servidor";
    QTest::newRow("a database without the books")
        << "%2" << false << "não tem as tabelas do VODIri";
}

void TestServerBooks::startFromTheConnectionFile()
{
    QFETCH(QString, contents);
    QFETCH(bool, opens);
    QFETCH(QString, error);
    ServerDatabase server;
    NEED_SERVER(server);
    // bare exists only to give the %2 row a database that has no tables.
    ServerDatabase bare;
    SampleData::createOnServer(server.connection(), QDate(2026, 6, 15));
    ScratchDir dir;
    {
        // The connection file is written into the scratch folder under
        // Database::connectionFileName(), and the block closes it before DataFile reads it.
        QFile file(dir.filePath(Database::connectionFileName()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QString(contents)
                       .replace(QStringLiteral("%1"), server.connection())
                       .replace(QStringLiteral("%2"), bare.connection())
                       .toUtf8());
    }
    // Errors reported while opening are checked through dialogs.errors.
    ScriptedDialogs dialogs;
    Database db;
    DataFile books(db);
    // open must return exactly the row's expectation.
    QCOMPARE(books.open(), opens);
    if (opens) {
        QVERIFY(dialogs.errors.isEmpty());
        QVERIFY(db.isServer());
        MainDatasets data(db);
        QVERIFY(db.select(QStringLiteral("SELECT count(*) FROM PES085")).value(0).value(0).toInt() >
                0);
        // started, finishCopy and closing run in this order after a successful open, and the
        // folder check below shows that none of them leaves a file there.
        books.started();
        books.finishCopy();
        books.closing();
    } else {
        // A failed start gives exactly one error, carrying both the row's reason and the notice
        // that the program will end.
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY2(dialogs.errors.first().contains(error), qPrintable(dialogs.errors.first()));
        QVERIFY(dialogs.errors.first().contains(QStringLiteral("O sistema será finalizado")));
    }
    // The folder gains nothing: no data file, no copies.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList(Database::connectionFileName()));
}

// %1 is replaced by the server connection; firstMakesTheSample puts sample books on the server
// first, so the "over books" rows meet a database that already has tables. The exit codes are 2
// for missing arguments, 1 for a refusal and 0 for success.
void TestServerBooks::commandsSayWhatTheyDid_data()
{
    QTest::addColumn<QStringList>("arguments"); // %1: an empty database's connection
    QTest::addColumn<bool>("firstMakesTheSample");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    QTest::newRow("create, no connection")
        << QStringList{"--criar-banco"} << false << 2 << "Uso: VODIri2 --criar-banco CONEXAO";
    QTest::newRow("create") << QStringList{"--criar-banco", "%1"} << false << 0
                            << "As tabelas do VODIri foram criadas";
    QTest::newRow("create over books")
        << QStringList{"--criar-banco", "%1"} << true << 1 << "já tem tabelas do VODIri";
    QTest::newRow("copy") << QStringList{"--copiar-para", "%1"} << false << 0
                          << "As quantidades de registros e as somas conferem";
    QTest::newRow("copy over books")
        << QStringList{"--copiar-para", "%1"} << true << 1 << "nada foi alterado";
    QTest::newRow("sample") << QStringList{"--exemplo", "%1"} << false << 0
                            << "Dados de exemplo criados no servidor";
}

void TestServerBooks::commandsSayWhatTheyDid()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, firstMakesTheSample);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    ServerDatabase server;
    NEED_SERVER(server);
    if (firstMakesTheSample)
        SampleData::createOnServer(server.connection(), QDate(2026, 6, 15));
    ScratchDir dir;
    // A sample data file is written into the scratch folder, and the program runs with that folder
    // as its working directory.
    SampleData::create(dir.path(), QDate(2026, 6, 15));
    for (QString &a : arguments)
        a.replace(QStringLiteral("%1"), server.connection());
    QProcess program;
    program.setWorkingDirectory(dir.path());
    program.start(QStringLiteral(VODIRI2_PATH), arguments);
    // The wait is up to 120000 ms, two minutes; running out of time fails the case.
    QVERIFY(program.waitForFinished(120000));
    // Standard output and standard error are joined, so the expected text may appear in either.
    const QString output = QString::fromUtf8(program.readAllStandardOutput()) +
                           QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitCode(), exitCode);
    QVERIFY2(output.contains(said), qPrintable(output));
    // Only a successful copy is checked further: each of the four tables must have the same row
    // count on the server as in the file.
    if (arguments.first() == QLatin1String("--copiar-para") && exitCode == 0) {
        Database books;
        books.openServerBooks(server.connection());
        Database file;
        file.open(Database::defaultPath());
        for (const char *table : {"PES085", "CRE200", "CAP100", "TES310"})
            QCOMPARE(books.select(QStringLiteral("SELECT count(*) FROM %1").arg(table)),
                     file.select(QStringLiteral("SELECT count(*) FROM %1").arg(table)));
    }
}

QTEST_MAIN(TestServerBooks)
#include "tst_serverbooks.moc"
