// The sample business: a file the program opens as its own, whose settled titles
// each have the movement that settled them, and the command that makes it.

#include "ScratchDir.h"
#include "ScriptedDialogs.h"

#include "app/TFVODIRI1.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/MainDatasets.h"
#include "db/Money.h"
#include "registers/TaxId.h"
#include "resources/Resources.h"
#include "sample/SampleData.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QtTest>

namespace {

// Amounts are read as doubles and turned into Money, so the sums below are compared as Money
// instead of as raw doubles.
Money money(const QVariant &v)
{
    return Money::fromDouble(v.toDouble());
}

QString text(const QVariant &v)
{
    return v.toString();
}

// An unopenable file gives an empty array; command compares hashes only where it made the file
// beforehand.
QByteArray hashOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Days on which the sample is made: mid-month, the end of a long month before a
// short one, the first day of a month.
void addDays()
{
    QTest::addColumn<QDate>("today");
    QTest::newRow("9 Dec 2026") << QDate(2026, 12, 9);
    QTest::newRow("31 Jan 2027") << QDate(2027, 1, 31);
    QTest::newRow("1 Mar 2027") << QDate(2027, 3, 1);
}

} // namespace

class TestSampleData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initVodiriResources(); }

    // Uses the same three days as addDays.
    void businessOpensInTheProgram_data() { addDays(); }
    void businessOpensInTheProgram();
    void settledTitlesHaveTheirMovement_data();
    void settledTitlesHaveTheirMovement();
    void command_data();
    void command();
};

void TestSampleData::businessOpensInTheProgram()
{
    QFETCH(QDate, today);
    ScratchDir dir;
    ScriptedDialogs dialogs;
    // create writes VODIri2.mdb inside the folder it is given, here the subfolder loja.
    SampleData::create(dir.filePath("loja"), today);

    Database db;
    // The same checks as at every start of the program.
    db.open(dir.filePath("loja/VODIri2.mdb"));
    // QList::value returns a default QVariant past the end, so a query with no rows reads as 0
    // through toInt.
    const auto one = [&](const QString &sql) { return db.select(sql).value(0).value(0); };
    QCOMPARE(one("SELECT COUNT(*) FROM EMP001").toInt(), 1);
    QCOMPARE(one("SELECT COUNT(*) FROM TES300").toInt(), 3);
    QCOMPARE(one("SELECT COUNT(*) FROM CRE200").toInt() +
                 one("SELECT COUNT(*) FROM CAP100").toInt(),
             60);
    // There are 8 distinct receivable parties and 5 payable ones, against 13 party rows.
    QCOMPARE(one("SELECT COUNT(DISTINCT CNPCPF) FROM CRE200").toInt(), 8);
    QCOMPARE(one("SELECT COUNT(DISTINCT CNPCPF) FROM CAP100").toInt(), 5);
    QCOMPARE(one("SELECT COUNT(*) FROM PES085").toInt(), 13);
    // Every title has its party, and every party and the company a valid number.
    QCOMPARE(one("SELECT COUNT(*) FROM (SELECT CNPCPF FROM CRE200 UNION ALL SELECT CNPCPF FROM "
                 "CAP100) WHERE CNPCPF NOT IN (SELECT CNPCPF FROM PES085)")
                 .toInt(),
             0);
    // The company's number from EMP001 goes through the same validity and mask checks as the
    // parties.
    for (const auto &row :
         db.select("SELECT CNPCPF FROM PES085 UNION ALL SELECT CNPCPF FROM EMP001")) {
        QVERIFY2(TaxId::check(text(row[0])).verdict == TaxId::Verdict::Valid,
                 qPrintable(text(row[0])));
        QVERIFY2(text(row[0]).contains('.'), "numbers are kept masked");
    }
    // Six months of due dates, around the day it was made.
    const auto months = db.select("SELECT DISTINCT substr(DATVEN, 1, 7) FROM (SELECT DATVEN FROM "
                                  "CRE200 UNION SELECT DATVEN FROM CAP100) ORDER BY 1");
    QCOMPARE(months.size(), 6);
    QCOMPARE(text(months[4][0]), today.toString("yyyy-MM"));

    // A transfer: a debit in the origin and the matching credit in the destination.
    const auto transfer = db.select("SELECT NUMCON, CREDEB, HISMOV, VLRMOV, DATMOV, DOCLAN FROM "
                                    "TES310 WHERE TIPMOV = 'Transferências (Entre Contas)' "
                                    "ORDER BY CREDEB DESC");
    QCOMPARE(transfer.size(), 2);
    const QString origin = text(transfer[0][0]);
    const QString destination = text(transfer[1][0]);
    QVERIFY(origin != destination);
    QCOMPARE(text(transfer[0][1]), QStringLiteral("Débito"));
    // Each history names the other account, appended directly after the colon with no space.
    QCOMPARE(text(transfer[0][2]),
             QStringLiteral("Transferências entre contas, Conta Destino:") + destination);
    QCOMPARE(text(transfer[1][1]), QStringLiteral("Crédito"));
    QCOMPARE(text(transfer[1][2]),
             QStringLiteral("Transferências entre contas, Conta Crédito:") + origin);
    // Columns 3 to 5 are value, date and document, which both sides of the transfer share.
    for (int c = 3; c < 6; ++c)
        QCOMPARE(transfer[1][c], transfer[0][c]);

    // No account ends below zero, and nothing is dated after the day it was made.
    for (const auto &row : db.select(
             "SELECT NUMCON, SALINI, (SELECT TOTAL(CASE CREDEB WHEN 'Crédito' THEN VLRMOV ELSE "
             "-VLRMOV END) FROM TES310 m WHERE m.NUMCON = a.NUMCON) FROM TES300 a"))
        QVERIFY2(money(row[1]) + money(row[2]) > Money(), qPrintable(text(row[0])));
    // ISO dates compare in date order as text; the strict less-than also excludes anything dated
    // on today.
    QVERIFY(one("SELECT MAX(DATMOV) FROM TES310").toString() < today.toString(Qt::ISODate));

    // The main window starts on it without a word.
    MainDatasets data(db);
    TFVODIRI1 window(data);
    QVERIFY(window.start());
    window.showTabSheet(TFVODIRI1::Page::Receivables);
    // The receivables table behind the page holds every CRE200 row.
    QCOMPARE(data.ADOTable_CRE200->recordCount(), one("SELECT COUNT(*) FROM CRE200").toInt());
    QCOMPARE(dialogs.log, QStringList());

    // Its account statement and cash flow run on the answers offered, without a word.
    window.ExtratoClick();
    window.Panel8Click();
    QCOMPARE(dialogs.messages, QStringList());
    QCOMPARE(dialogs.errors, QStringList());
    // The order matters: the statement page is opened first, then the cash flow.
    QCOMPARE(dialogs.shellOpens, (QStringList{QStringLiteral("Extrato_Conta.html"),
                                              QStringLiteral("Fluxo_de_caixa.html")}));
    // The paths are relative, so each page is looked up where the report wrote it.
    for (const QString &page : dialogs.shellOpens)
        QVERIFY2(QFile(page).size() > 1000, qPrintable(page));
}

void TestSampleData::settledTitlesHaveTheirMovement_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("paidColumn");
    QTest::addColumn<QString>("settled");
    QTest::addColumn<QString>("sign");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QStringList>("histories"); // the title number goes at %1

    const QStringList receiving = {"Recebimento de Título (Baixa Contas a Receber)"};
    const QStringList paying = {"Pagamento com Débito (Baixa Contas a Pagar)",
                                "Pagamento com Cheque (Baixa Contas a Pagar)"};
    // Each of the three days gives one receivables row and one payables row.
    for (const QDate &today : {QDate(2026, 12, 9), QDate(2027, 1, 31), QDate(2027, 3, 1)}) {
        const QByteArray day = today.toString(Qt::ISODate).toUtf8();
        QTest::newRow("receivables " + day)
            << today << "CRE200"
            << "VLRREC"
            << "Recebido"
            << "Crédito" << receiving << QStringList{"Recebimento do Título %1"};
        QTest::newRow("payables " + day) << today << "CAP100"
                                         << "VLRPAG"
                                         << "Pago"
                                         << "Débito" << paying
                                         << QStringList{"Pagamentos Título do %1 Com Débito",
                                                        "Pagamentos Título do %1 Com Cheque"};
    }
}

void TestSampleData::settledTitlesHaveTheirMovement()
{
    QFETCH(QDate, today);
    QFETCH(QString, table);
    QFETCH(QString, paidColumn);
    QFETCH(QString, settled);
    QFETCH(QString, sign);
    QFETCH(QStringList, types);
    QFETCH(QStringList, histories);

    ScratchDir dir;
    SampleData::create(dir.path(), today);
    Database db;
    db.open(dir.filePath("VODIri2.mdb"));

    int open = 0;
    int done = 0;
    QSet<QString> documents;
    const auto titles =
        db.select(QStringLiteral("SELECT NUMTIT, SITTIT, DATBAI, %1, NUMCON, DOCLAN, VLRTIT, "
                                 "VLRJUR, VLRMUL, VLRABT, DATVEN FROM %2")
                      .arg(paidColumn, table));
    for (const auto &t : titles) {
        const QString number = text(t[0]);
        // An open title must have no settlement date, no paid amount and no document.
        if (text(t[1]) == QStringLiteral("Aberto")) {
            ++open;
            QVERIFY2(t[2].isNull() && t[3].isNull() && t[5].isNull(), qPrintable(number));
            continue;
        }
        ++done;
        QCOMPARE(text(t[1]), settled);
        // The settlement date is compared as ISO text and must fall strictly before today.
        QVERIFY2(text(t[2]) < today.toString(Qt::ISODate), qPrintable(number));
        // What was paid is the total the settlement books: value, interest and
        // fine, less the abatement.
        QCOMPARE(money(t[3]), money(t[6]) + money(t[7]) + money(t[8]) - money(t[9]));
        // The movement is found by the title's account, settlement date and document, and exactly
        // one must match.
        const auto movement =
            db.select("SELECT TIPMOV, CREDEB, VLRMOV, HISMOV FROM TES310 WHERE NUMCON = ? AND "
                      "DATMOV = ? AND DOCLAN = ?",
                      {t[4], t[2], t[5]});
        QVERIFY2(movement.size() == 1, qPrintable(number));
        QVERIFY2(types.contains(text(movement[0][0])), qPrintable(text(movement[0][0])));
        QCOMPARE(text(movement[0][1]), sign);
        QCOMPARE(money(movement[0][2]), money(t[3]));
        // Each history pattern is filled with the title number; a payable may match either the
        // debit form or the cheque form.
        QStringList expected;
        for (const QString &h : histories)
            expected << h.arg(number);
        QVERIFY2(expected.contains(text(movement[0][3])), qPrintable(text(movement[0][3])));
        documents.insert(text(t[5]));
    }
    // There must be both open and settled titles, with more settled than open.
    QVERIFY(open > 0);
    QVERIFY(done > open);
    // As many distinct documents as settled titles means no two settlements share a document.
    QCOMPARE(documents.size(), done);
    // No settlement movement without its title.
    QStringList marks;
    // One placeholder is added per type, so the IN list grows with the row's type list.
    QVector<QVariant> params;
    for (const QString &type : types) {
        marks << "?";
        params << type;
    }
    // Every settlement-type movement is counted, so any movement beyond the one per settled title
    // fails the check.
    QCOMPARE(
        db.select("SELECT COUNT(*) FROM TES310 WHERE TIPMOV IN (" + marks.join(',') + ")", params)
            .value(0)
            .value(0)
            .toInt(),
        done);
}

void TestSampleData::command_data()
{
    QTest::addColumn<QStringList>("arguments"); // "DIR" stands for a new folder
    QTest::addColumn<bool>("existing");         // DIR already holds a data file
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");

    // The three rows cover success with exit 0, refusal to overwrite with exit 1, and a usage
    // error with exit 2.
    QTest::newRow("new folder") << QStringList{"--exemplo", "DIR"} << false << 0
                                << "Dados de exemplo criados em";
    QTest::newRow("folder with data")
        << QStringList{"--exemplo", "DIR"} << true << 1 << "já existe e não será substituído";
    QTest::newRow("no folder") << QStringList{"--exemplo"} << false << 2
                               << "Uso: VODIri2 --exemplo PASTA";
}

void TestSampleData::command()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, existing);
    QFETCH(int, exitCode);
    QFETCH(QString, says);

    ScratchDir dir;
    // The folder is two levels deep, so on success the command must create the missing parents as
    // well.
    const QString folder = dir.filePath("dados/exemplo");
    const QString file = folder + "/VODIri2.mdb";
    // The existing file holds arbitrary bytes, so its hash can show it was left untouched.
    if (existing) {
        QVERIFY(QDir().mkpath(folder));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("dados do usuário");
    }
    const QByteArray before = hashOf(file);
    // replaceInStrings replaces the text DIR inside each argument; "--exemplo" holds no uppercase
    // DIR, so it stays unchanged.
    arguments.replaceInStrings("DIR", folder);

    QProcess program;
    program.start(QStringLiteral(VODIRI2_PATH), arguments);
    // waitForFinished returns false after 60 seconds, which fails the test instead of hanging it.
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    // Both streams are joined, so the expected text may come on either one.
    const QString output =
        QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
    QVERIFY2(output.contains(says), qPrintable(output));

    if (existing) {
        QCOMPARE(hashOf(file), before);
    } else if (exitCode == 0) {
        Database db;
        db.open(file);
        // The command's file holds the same 13 parties as a sample made in process.
        QCOMPARE(db.select("SELECT COUNT(*) FROM PES085").value(0).value(0).toInt(), 13);
    } else {
        // A usage error must not leave even the folder behind.
        QVERIFY(!QFileInfo::exists(folder));
    }
}

// QTEST_MAIN supplies main, which runs every private slot of the class.
QTEST_MAIN(TestSampleData)
#include "tst_sampledata.moc"
