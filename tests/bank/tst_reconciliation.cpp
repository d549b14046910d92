// The reconciliation of a bank statement with the books: what each line is proposed
// as, that no title or movement is taken twice, that an import writes what the
// treasury writes by hand, all of it or nothing, and never the same line twice.

#include "GuiTestHelpers.h"
#include "ScriptedDialogs.h"
#include "TestRows.h"
#include "TestWorkspace.h"

#include "app/TFVODIRI1.h"
#include "bank/Reconciliation.h"
#include "bank/ReconciliationModel.h"
#include "bank/ReconciliationPage.h"
#include "db/UserError.h"
#include "resources/Resources.h"
#include "titles/TitleDatasets.h"
#include "treasury/MovementTypes.h"
#include "treasury/TitleSettlement.h"
#include "widgets/PictureButton.h"

#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

namespace {

using Kind = Reconciliation::Kind;

// The statement's first account: a BankLine's account field indexes statement().accounts, so 0
// means this one and 1 means the next, and reconcile() maps them to the books' 001 and 002.
const QString itau = QStringLiteral("0341 1234 56789-0");
const QString bb = QStringLiteral("001 3344 11111-1");

// Two bank accounts of the books and the parties the titles name.
void setUpBooks(TestWorkspace &ws)
{
    // The books' accounts 001 and 002, the targets of reconcile()'s setAccount calls; a line's
    // movement is looked up only in its mapped account.
    ws.exec("INSERT INTO TES300 (NUMCON, DESCON) VALUES ('001', 'Itaú'), ('002', 'Banco do "
            "Brasil')");
    // The party tests find these names and tax numbers in a line's memo, so the texts must stay as
    // written.
    ws.exec("INSERT INTO PES085 (CNPCPF, NOMEMP) VALUES ('11.222.333/0001-81', 'Gráfica Bom "
            "Papel Ltda'), ('12.345.678/0001-95', 'Papelaria Central'), ('111.444.777-35', "
            "'Mariana Souza')");
}

// Builds one statement line; account defaults to index 0 and the duplicate key is the FITID
// itself, so two lines with the same fitid count as the same line.
BankLine line(const QDate &date, qint64 cents, const QString &memo, const QString &fitid,
              int account = 0)
{
    BankLine l;
    l.account = account;
    l.date = date;
    // Money::fromUnits takes a hundred units per cent: 15000 cents becomes 1 500 000 units, which
    // is R$ 150,00.
    l.amount = Money::fromUnits(cents * 100);
    l.memo = memo;
    l.fitid = fitid;
    l.key = fitid;
    return l;
}

// Every statement comes from one file and lists both accounts in a fixed order, so a line's
// account index always resolves to the same account.
BankStatement statement(const QVector<BankLine> &lines)
{
    BankStatement s;
    s.files << QStringLiteral("extrato.ofx");
    s.accounts << BankAccount{itau, QStringLiteral("banco 0341, agência 1234, conta 56789-0")}
               << BankAccount{bb, QStringLiteral("banco 001, agência 3344, conta 11111-1")};
    s.lines = lines;
    return s;
}

// The reconciliation with the bank accounts given their accounts of the books.
std::unique_ptr<Reconciliation> reconcile(TestWorkspace &ws, const QVector<BankLine> &lines)
{
    // propose() runs only after both accounts are mapped, because proposals depend on which books
    // account a line belongs to.
    auto r = std::make_unique<Reconciliation>(ws.data(), statement(lines));
    r->setAccount(0, QStringLiteral("001"));
    r->setAccount(1, QStringLiteral("002"));
    r->propose();
    return r;
}

// What a choice names: the title, the movement's document, or the new movement's type.
QString targetOf(TestWorkspace &ws, const Reconciliation::Choice &c)
{
    // Kind::Transfer, Kind::Imported and Kind::NewMovement all fall to the default and report the
    // choice's type text.
    switch (c.kind) {
    case Kind::Settlement:
        return c.title;
    case Kind::AlreadyEntered:
        // An AlreadyEntered choice holds only the movement's rowid, so its document number is read
        // back from TES310.
        return ws.database()
            .select(QStringLiteral("SELECT DOCLAN FROM TES310 WHERE rowid = ?1"), {c.movement})
            .value(0)
            .value(0)
            .toString();
    default:
        return c.type;
    }
}

// Reads every column of a table so two workspaces can be compared row by row; order is pasted into
// the SQL, so "1, 2, 3" sorts by the first three columns.
QVector<QVector<QVariant>> rows(TestWorkspace &ws, const QString &table,
                                const QString &order = QStringLiteral("rowid"))
{
    return ws.database().select(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, order));
}

// The table name is pasted into the SQL unquoted, so it must be a plain identifier.
int count(TestWorkspace &ws, const QString &table)
{
    return ws.database()
        .select(QStringLiteral("SELECT count(*) FROM %1").arg(table))
        .value(0)
        .value(0)
        .toInt();
}

} // namespace

// Each slot builds its own TestWorkspace, so no test sees rows another one wrote.
class TestReconciliation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void proposals_data();
    void proposals();
    void titleNeverTwice();
    void transferBetweenOwnAccounts();
    void settlementAsByHand_data();
    void settlementAsByHand();
    void secondImportFindsTheLines();
    void failureWritesNothing();
    void treasuryButton();
};

void TestReconciliation::initTestCase()
{
    VODIRI_NEED_ENGINE();
    // The folder of the last statement is remembered where tests do not meet the user's.
    QStandardPaths::setTestModeEnabled(true);
    // treasuryButton expects the first file chooser to open in the home folder, which holds only
    // while no folder is remembered under these names.
    QSettings(QStringLiteral("VODIri"), QStringLiteral("VODIri2")).clear();
    initVodiriResources();
}

void TestReconciliation::proposals_data()
{
    // The SQL run on the books before reconciling; cents is signed, a credit positive and a debit
    // negative.
    QTest::addColumn<QStringList>("books");
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("memo");
    // The expected Kind as an int, the type QTest can carry; target is what targetOf reports.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("target");

    // Every movement is document DOC-M, type Recebimento Diversos, 150 and memo PIX; only its
    // date, sign, reconciled flag and account vary between rows.
    const auto movement = [](const char *date, const char *sign, const char *reconciled,
                             const char *account = "001") {
        return QStringLiteral("INSERT INTO TES310 (NUMCON, DATMOV, DOCLAN, TIPMOV, CREDEB, "
                              "VLRMOV, HISMOV, CONMOV) VALUES ('%1', '%2', 'DOC-M', "
                              "'Recebimento Diversos', '%3', 150, 'PIX', '%4')")
            .arg(account, date, sign, reconciled);
    };
    // 148 + 3 + 1 - 2 makes 150, the line's amount; the party is empty unless a row names one.
    const auto title = [](const char *table, const char *number, const char *due,
                          const char *situation = "Aberto", const char *party = "") {
        return QStringLiteral("INSERT INTO %1 (NUMTIT, CNPCPF, DATVEN, VLRTIT, VLRJUR, VLRMUL, "
                              "VLRABT, SITTIT) VALUES ('%2', '%5', '%3', 148, 3, 1, 2, '%4')")
            .arg(table, number, due, situation, party);
    };
    // Kinds are stored as ints to fit the column type declared above.
    const int entered = int(Kind::AlreadyEntered), settle = int(Kind::Settlement),
              fresh = int(Kind::NewMovement);
    // The line: 01/12/2026, R$ 150,00 (the titles' 148 + 3 + 1 - 2).
    QTest::newRow("movement 3 days before") << QStringList{movement("2026-11-28", "Crédito", "Não")}
                                            << qint64(15000) << "PIX" << entered << "DOC-M";
    // With 28/11 matched and 27/11 not, a movement is taken only up to three days before the
    // line's date.
    QTest::newRow("movement 4 days before")
        << QStringList{movement("2026-11-27", "Crédito", "Não")} << qint64(15000) << "PIX" << fresh
        << "Recebimento Diversos";
    // Movements already marked reconciled, of the other sign, or of another books account are
    // never matched, and the line falls back to a new movement.
    QTest::newRow("movement already reconciled")
        << QStringList{movement("2026-12-01", "Crédito", "Sim")} << qint64(15000) << "PIX" << fresh
        << "Recebimento Diversos";
    QTest::newRow("movement of the other sign")
        << QStringList{movement("2026-12-01", "Débito", "Não")} << qint64(15000) << "PIX" << fresh
        << "Recebimento Diversos";
    QTest::newRow("movement of another account")
        << QStringList{movement("2026-12-01", "Crédito", "Não", "002")} << qint64(15000) << "PIX"
        << fresh << "Recebimento Diversos";
    // A movement one day after the line wins over a title due the same day.
    QTest::newRow("movement before title") << QStringList{movement("2026-12-02", "Crédito", "Não"),
                                                          title("CRE200", "NF1", "2026-12-01")}
                                           << qint64(15000) << "PIX" << entered << "DOC-M";
    // Titles due from 10 days before to 10 days after the line are offered; 11 days after is not.
    QTest::newRow("receivable due 10 days later")
        << QStringList{title("CRE200", "NF1", "2026-12-11")} << qint64(15000) << "PIX" << settle
        << "NF1";
    QTest::newRow("receivable due 10 days before")
        << QStringList{title("CRE200", "NF1", "2026-11-21")} << qint64(15000) << "PIX" << settle
        << "NF1";
    QTest::newRow("receivable due 11 days later")
        << QStringList{title("CRE200", "NF1", "2026-12-12")} << qint64(15000) << "PIX" << fresh
        << "Recebimento Diversos";
    // A title no longer Aberto is not offered.
    QTest::newRow("receivable already received")
        << QStringList{title("CRE200", "NF1", "2026-12-01", "Recebido")} << qint64(15000) << "PIX"
        << fresh << "Recebimento Diversos";
    // Payables in CAP100 settle debits and receivables in CRE200 settle credits; without a match a
    // debit becomes Pagamentos Diversos and a credit Recebimento Diversos.
    QTest::newRow("payable for a debit") << QStringList{title("CAP100", "B-7", "2026-12-03")}
                                         << qint64(-15000) << "BOLETO" << settle << "B-7";
    QTest::newRow("receivable never for a debit")
        << QStringList{title("CRE200", "NF1", "2026-12-01")} << qint64(-15000) << "BOLETO" << fresh
        << "Pagamentos Diversos";
    QTest::newRow("payable never for a credit")
        << QStringList{title("CAP100", "B-7", "2026-12-01")} << qint64(15000) << "PIX" << fresh
        << "Recebimento Diversos";
    // The memo names the second party without its accent or its Ltda, and that title wins although
    // NF1 is due the very day of the line and NF2 seven days later.
    QTest::newRow("party named, though due later")
        << QStringList{title("CRE200", "NF1", "2026-12-01", "Aberto", "111.444.777-35"),
                       title("CRE200", "NF2", "2026-12-08", "Aberto", "11.222.333/0001-81")}
        << qint64(15000) << "PIX RECEBIDO GRAFICA BOM PAPEL" << settle << "NF2";
    // The memo gives the second party's CNPJ as bare digits and a word of its name, and NF2 wins
    // over NF1 due on the line's day.
    QTest::newRow("party's CNPJ named")
        << QStringList{title("CRE200", "NF1", "2026-12-01", "Aberto", "11.222.333/0001-81"),
                       title("CRE200", "NF2", "2026-12-05", "Aberto", "12.345.678/0001-95")}
        << qint64(15000) << "TED 12345678000195 CENTRAL" << settle << "NF2";
    // With no party in the memo, NF2 due one day after wins over NF1 due five days after.
    QTest::newRow("no party named: nearest due date")
        << QStringList{title("CRE200", "NF1", "2026-12-06"), title("CRE200", "NF2", "2026-12-02")}
        << qint64(15000) << "PIX" << settle << "NF2";
    // TAR and IOF memos are proposed as fee movements; only the shown prefixes are tested.
    QTest::newRow("bank fee") << QStringList{} << qint64(-1290) << "TAR CESTA SERVICOS" << fresh
                              << "Tarifas e Outros Débitos Financeiros";
    QTest::newRow("IOF") << QStringList{} << qint64(-45) << "IOF S/ SALDO DEVEDOR" << fresh
                         << "Tarifas e Outros Débitos Financeiros";
    // TARTARUGA begins with TAR yet gets the general debit type, so the fee text must stand as a
    // word of its own.
    QTest::newRow("a word that only contains a fee")
        << QStringList{} << qint64(-1290) << "TARTARUGA PET SHOP" << fresh << "Pagamentos Diversos";
}

// Runs one proposals_data row: the books' SQL, then one line of 01/12/2026 on account 0, mapped to
// books account 001.
void TestReconciliation::proposals()
{
    QFETCH(QStringList, books);
    QFETCH(qint64, cents);
    QFETCH(QString, memo);
    QFETCH(int, kind);
    QFETCH(QString, target);
    TestWorkspace ws;
    setUpBooks(ws);
    for (const QString &sql : books)
        ws.exec(sql);
    const auto r = reconcile(ws, {line(QDate(2026, 12, 1), cents, memo, QStringLiteral("F1"))});
    QCOMPARE(int(r->choice(0).kind), kind);
    QCOMPARE(targetOf(ws, r->choice(0)), target);
    // Every proposal, whatever its kind, starts checked for import.
    QVERIFY(r->isChecked(0));
}

// Both lines are 100 and could settle NF1; NF9 is 70, which matches neither.
void TestReconciliation::titleNeverTwice()
{
    TestWorkspace ws;
    setUpBooks(ws);
    ws.exec("INSERT INTO CRE200 (NUMTIT, DATVEN, VLRTIT, SITTIT) VALUES ('NF1', '2026-12-01', "
            "100, 'Aberto'), ('NF9', '2026-12-01', 70, 'Aberto')");
    const auto r = reconcile(ws, {line(QDate(2026, 12, 1), 10000, "PIX", "F1"),
                                  line(QDate(2026, 12, 1), 10000, "PIX", "F2")});
    // The first line takes NF1, so the second, left with no title, becomes a new movement.
    QCOMPARE(r->choice(0).kind, Kind::Settlement);
    QCOMPARE(r->choice(1).kind, Kind::NewMovement);
    // The second line is not offered the title that the first holds...
    for (const auto &c : r->choices(1))
        QVERIFY(c.kind != Kind::Settlement);
    // ...and cannot take it, by the list or by its number.
    QVERIFY_THROWS_EXCEPTION(UserError, r->choose(1, r->choice(0)));
    // The lower-case number still reaches NF1, so title numbers are matched regardless of case,
    // and the title is still refused.
    QVERIFY_THROWS_EXCEPTION(UserError, r->chooseTitle(1, QStringLiteral("nf1")));
    // Another open title may be named, whatever its amount; it then leaves the list
    // of the first.
    r->chooseTitle(1, QStringLiteral("NF9"));
    QCOMPARE(r->choice(1).title, QStringLiteral("NF9"));
    QVERIFY_THROWS_EXCEPTION(UserError, r->chooseTitle(0, QStringLiteral("NF9")));
    // Once the first lets it go, the second may have it.
    r->choose(0, r->choices(0).last());
    QCOMPARE(r->choice(0).kind, Kind::NewMovement);
    r->chooseTitle(1, QStringLiteral("NF1"));
    QCOMPARE(r->choice(1).title, QStringLiteral("NF1"));
}

void TestReconciliation::transferBetweenOwnAccounts()
{
    TestWorkspace ws;
    setUpBooks(ws);
    // A debit of 500 on account 0 on 02/12 and a credit of 500 on account 1 on 04/12 pair as a
    // transfer two days apart; T3 is a credit of 500 too but on T1's own account.
    const auto r = reconcile(ws, {line(QDate(2026, 12, 2), -50000, "TED ENVIADA", "T1", 0),
                                  line(QDate(2026, 12, 4), 50000, "TED RECEBIDA", "T2", 1),
                                  line(QDate(2026, 12, 4), 50000, "PIX", "T3", 0)});
    QCOMPARE(r->choice(0).kind, Kind::Transfer);
    QCOMPARE(r->choice(1).kind, Kind::Transfer);
    QCOMPARE(r->choice(2).kind, Kind::NewMovement); // the same account is no transfer
    // Unmarking one half unmarks the other.
    r->setChecked(1, false);
    QVERIFY(!r->isChecked(0));
    r->setChecked(0, true);
    QVERIFY(r->isChecked(1));
    // The transfer is written as two TES310 rows, each amount positive with CREDEB giving its
    // side, both reconciled, and each memo naming the other books account.
    r->import();
    QCOMPARE(
        ws.database().select("SELECT NUMCON, TIPMOV, CREDEB, VLRMOV, HISMOV, CONMOV FROM "
                             "TES310 WHERE TIPMOV LIKE 'Transf%' ORDER BY rowid"),
        (QVector<QVector<QVariant>>{{"001", MovementTypes::transfer(), "Débito", 500.0,
                                     "Transferências entre contas, Conta Destino:002", "Sim"},
                                    {"002", MovementTypes::transfer(), "Crédito", 500.0,
                                     "Transferências entre contas, Conta Crédito:001", "Sim"}}));

    // Leaving the transfer on one side leaves the other a movement of its own.
    const auto again = reconcile(ws, {line(QDate(2026, 12, 2), -7000, "TED", "U1", 0),
                                      line(QDate(2026, 12, 2), 7000, "TED", "U2", 1)});
    QCOMPARE(again->choice(1).kind, Kind::Transfer);
    // The debit's last choice breaks the pair, so the credit no longer has a partner.
    again->choose(0, again->choices(0).last());
    QCOMPARE(again->choice(1).kind, Kind::NewMovement);
}

void TestReconciliation::settlementAsByHand_data()
{
    QTest::addColumn<bool>("payable");
    QTest::newRow("receivable") << false;
    QTest::newRow("payable") << true;
}

void TestReconciliation::settlementAsByHand()
{
    QFETCH(bool, payable);
    // The test runs once for receivables and once for payables, with the table and settlement
    // movement type that kind uses.
    const TitleKind kind = payable ? TitleKind::Payable : TitleKind::Receivable;
    const QString table = TitleKinds::tableName(kind);
    const QString type = TitleSettlement::movementType(kind);
    // Both workspaces get the same rows in the same order, so their rowids and SELECT * rows can
    // be compared directly.
    const auto books = [&](TestWorkspace &ws) {
        setUpBooks(ws);
        // The movement of another day: the file's rows stay in the same order.
        ws.exec("INSERT INTO TES310 (NUMCON, DATMOV, DOCLAN, TIPMOV, CREDEB, VLRMOV, CONMOV) "
                "VALUES ('001', '2026-10-01', 'X', 'Recebimento Diversos', 'Crédito', 5, 'Não')");
        // 100.1 + 2.2 + 1 makes 103,30, the amount confirmed by hand and the bank line's 10330
        // cents.
        ws.exec(QStringLiteral("INSERT INTO %1 (NUMTIT, CNPCPF, DATVEN, VLRTIT, VLRJUR, VLRMUL, "
                               "SITTIT) VALUES ('NF10', '12.345.678/0001-95', '2026-12-05', "
                               "100.1, 2.2, 1, 'Aberto')")
                    .arg(table));
    };

    // By hand: a movement of the title's type, the title double-clicked and confirmed
    // at 103,30, the movement posted.
    TestWorkspace hand;
    books(hand);
    ScriptedDialogs dialogs;
    MainDatasets &data = hand.data();
    // settle() is run with the search query holding only NF10.
    QueryDataset &search = *TitleKinds::searchQuery(data, kind);
    search.setSql(QStringLiteral("SELECT * FROM %1 WHERE NUMTIT = 'NF10'").arg(table));
    search.open();
    TableDataset &movement = *data.ADOTable_TES310;
    // The movement stays in insert mode until settle() has run, and is posted after it.
    movement.insert();
    movement.setFieldText("NUMCON", "001");
    movement.setFieldText("DATMOV", "01/12/2026");
    // The same document number is the imported line's FITID, so both paths write the same DOCLAN.
    movement.setFieldText("DOCLAN", "20261201001");
    movement.setFieldText("TIPMOV", type);
    // The scripted prompt is accepted with 103,3, written with a decimal comma.
    dialogs.textAnswers.enqueue({true, QStringLiteral("103,3")});
    QVERIFY(TitleSettlement(data, kind).settle());
    movement.post();

    // By the bank's line of the same day, amount and FITID.
    TestWorkspace imported;
    books(imported);
    // The line's sign follows the title kind: a debit for a payable, a credit for a receivable.
    const auto r = reconcile(imported, {line(QDate(2026, 12, 1), payable ? -10330 : 10330,
                                             "PIX PAPELARIA CENTRAL", "20261201001")});
    QCOMPARE(r->choice(0).kind, Kind::Settlement);
    QCOMPARE(r->import().settled, 1);

    // The same title row, column for column; the same movement but for "Conciliado".
    QCOMPARE(rows(imported, table), rows(hand, table));
    QCOMPARE(hand.database()
                 .select(QStringLiteral("SELECT SITTIT FROM %1").arg(table))
                 .value(0)
                 .value(0)
                 .toString(),
             payable ? QStringLiteral("Pago") : QStringLiteral("Recebido"));
    // Row 1 is the settlement movement; row 0 is the October one that books() wrote.
    auto byHand = rows(hand, "TES310");
    auto byImport = rows(imported, "TES310");
    QCOMPARE(byImport.size(), 2);
    // Column 7 holds the reconciled flag: the import marks its movement reconciled, the hand-made
    // one stays not reconciled.
    QCOMPARE(byImport[1][7].toString(), MovementTypes::reconciled());
    QCOMPARE(byHand[1][7].toString(), MovementTypes::notReconciled());
    // Once the flag is copied over, the rest of the two movements must be identical.
    byImport[1][7] = byHand[1][7];
    QCOMPARE(byImport, byHand);
    // And the day's totals the file keeps agree with it.
    QCOMPARE(rows(imported, "RESUMO_DIA", "1, 2, 3"), rows(hand, "RESUMO_DIA", "1, 2, 3"));
}

void TestReconciliation::secondImportFindsTheLines()
{
    TestWorkspace ws;
    setUpBooks(ws);
    // The dialogs answer the account prompt and record how many times it was asked.
    ScriptedDialogs dialogs;
    const QVector<BankLine> lines = {line(QDate(2026, 12, 1), 15000, "PIX", "F1"),
                                     line(QDate(2026, 12, 2), -1290, "TARIFA", "F2")};
    {
        // The first reconciliation lives in its own scope and is gone before the second reads the
        // same books.
        Reconciliation first(ws.data(), statement(lines));
        // Asked once, for the account that has lines: the second item, 002.
        dialogs.itemAnswers.enqueue(1);
        QVERIFY(first.chooseAccounts());
        // Only account 0 has lines, so the second account is never asked for.
        QCOMPARE(dialogs.itemPrompts.size(), 1);
        QCOMPARE(first.accountOf(0), QStringLiteral("002"));
        first.propose();
        // Both lines become new movements: the credit of 150 matches nothing and the fee has no
        // title.
        QCOMPARE(first.import().created, 2);
    }
    const int movements = count(ws, "TES310");
    QCOMPARE(movements, 2);

    // The same lines again, one of them in a second file too: nothing is asked, nothing
    // is proposed, nothing is written.
    Reconciliation second(ws.data(), statement(lines + QVector<BankLine>{lines[0]}));
    QVERIFY(second.chooseAccounts());
    // No new prompt, yet the account is 002 again, so the mapping from the first import is
    // remembered.
    QCOMPARE(dialogs.itemPrompts.size(), 1);
    QCOMPARE(second.accountOf(0), QStringLiteral("002"));
    second.propose();
    // Each line, the copy included, is marked already imported and left unchecked.
    for (int i = 0; i < second.lineCount(); ++i) {
        QCOMPARE(second.choice(i).kind, Kind::Imported);
        QCOMPARE(second.choice(i).text, Reconciliation::alreadyImportedText());
        QVERIFY(!second.isChecked(i));
    }
    QCOMPARE(second.import().created, 0);
    QCOMPARE(count(ws, "TES310"), movements);

    // A line seen twice in one import is imported once.
    Reconciliation third(ws.data(), statement({line(QDate(2026, 12, 3), 100, "PIX", "F3"),
                                               line(QDate(2026, 12, 3), 100, "PIX", "F3")}));
    QVERIFY(third.chooseAccounts());
    third.propose();
    // The second copy is caught within this one statement, before anything is written.
    QCOMPARE(third.choice(1).kind, Kind::Imported);
    QCOMPARE(third.import().created, 1);
    QCOMPARE(count(ws, "EXTRATO_BANCO"), 4); // three lines and the account's row
}

void TestReconciliation::failureWritesNothing()
{
    TestWorkspace ws;
    setUpBooks(ws);
    // A 20 movement on 01/12 that the first line of 2000 cents matches.
    ws.exec("INSERT INTO TES310 (NUMCON, DATMOV, DOCLAN, TIPMOV, CREDEB, VLRMOV, CONMOV) VALUES "
            "('001', '2026-12-01', 'D1', 'Recebimento Diversos', 'Crédito', 20, 'Não')");
    ws.exec("INSERT INTO CRE200 (NUMTIT, DATVEN, VLRTIT, SITTIT) VALUES ('NF1', '2026-12-01', "
            "100, 'Aberto')");
    // 20 matches the movement, 30 matches nothing, and 100 settles NF1.
    const auto r = reconcile(ws, {line(QDate(2026, 12, 1), 2000, "PIX", "F1"),
                                  line(QDate(2026, 12, 1), 3000, "PIX", "F2"),
                                  line(QDate(2026, 12, 1), 10000, "PIX", "F3")});
    QCOMPARE(r->choice(0).kind, Kind::AlreadyEntered);
    QCOMPARE(r->choice(2).kind, Kind::Settlement);
    // Another copy of the program receives the title meanwhile.
    ws.exec("UPDATE CRE200 SET SITTIT = 'Recebido' WHERE NUMTIT = 'NF1'");
    const auto before = rows(ws, "TES310");
    // import() must throw; reaching QFAIL would mean it wrote the settlement of a title no longer
    // open.
    try {
        r->import();
        QFAIL("the import went through");
    } catch (const UserError &e) {
        // The message names the refused title by its number.
        QVERIFY2(e.message().contains("[NF1] não está mais aberto"), qPrintable(e.message()));
    }
    // The reconciled line and the new movement were dropped along with the settlement: neither
    // TES310 nor EXTRATO_BANCO changed.
    QCOMPARE(rows(ws, "TES310"), before);
    QCOMPARE(count(ws, "EXTRATO_BANCO"), 0);
    // The lines are still to be imported, and go in once the title is set aside.
    QVERIFY(r->isChecked(0));
    r->setChecked(2, false);
    const auto summary = r->import();
    QCOMPARE(summary.reconciled + summary.created, 2);
    // The two lines and the account's row, as in secondImportFindsTheLines.
    QCOMPARE(count(ws, "EXTRATO_BANCO"), 3);
}

void TestReconciliation::treasuryButton()
{
    TestWorkspace ws;
    setUpBooks(ws);
    ScriptedDialogs dialogs;
    TFVODIRI1 window(ws.data());
    window.start();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.LimpaTabShett();
    window.showTabSheet(TFVODIRI1::Page::Treasury);
    QWidget *page = window.tabSheet(TFVODIRI1::Page::Treasury);
    // The button is found by its object name on the treasury page.
    auto *button = GuiTest::find<PictureButton>(page, "Panel_ImportarExtrato");
    QVERIFY(button && button->isVisible());
    QCOMPARE(button->caption(), QStringLiteral("Importar extrato (OFX)"));
    // It covers no other control of the page.
    const QRect area(button->mapTo(page, QPoint()), button->size());
    for (QWidget *w : page->findChildren<QWidget *>()) {
        // Hidden widgets, the button with its own children and its parents, and widgets that take
        // no focus are not counted as controls it could cover.
        if (!w->isVisible() || w == button || button->isAncestorOf(w) || w->isAncestorOf(button) ||
            !w->focusPolicy())
            continue;
        QVERIFY2(!area.intersects(QRect(w->mapTo(page, QPoint()), w->size())),
                 qPrintable(w->objectName()));
    }

    // From the keyboard: the file, the account, the page.
    dialogs.fileAnswers.enqueue({QStringLiteral(BANK_DATA "/conta-corrente.ofx")});
    // The prompt for the books account is answered with its first item.
    dialogs.itemAnswers.enqueue(0);
    // Sentinels for the callback to overwrite; if the page never shows, shownLines stays -1 and
    // the count check fails.
    int shownLines = -1;
    bool stayed = false;
    // The callback runs while the page is shown modally, since the button's handler blocks until
    // it closes.
    GuiTest::whenModalUp<ReconciliationPage>(&window, [&](ReconciliationPage *p) {
        shownLines = p->model()->rowCount();
        // Space leaves a line out and takes it back; then "Importar".
        p->table()->setCurrentIndex(p->model()->index(0, 0));
        QTest::keyClick(p->table(), Qt::Key_Space);
        // lineOf maps a model row to its statement line, since balances are listed apart and rows
        // need not be lines.
        const bool unmarked = !p->reconciliation().isChecked(p->model()->lineOf(0));
        QTest::keyClick(p->table(), Qt::Key_Space);
        // Import is clicked only if Space did toggle the line; otherwise the page stays up and the
        // test fails on stayed.
        if (unmarked)
            GuiTest::clickAt(p->findChild<QPushButton *>("Button_Importar"));
        stayed = p->isVisible();
        // Closing a page left open keeps the test from hanging on the modal loop.
        if (stayed)
            p->reject();
    });
    button->setFocus();
    // Return on the focused button opens the file, account and page sequence from the keyboard.
    QTest::keyClick(button, Qt::Key_Return);
    QVERIFY(!stayed);
    QCOMPARE(shownLines, 3); // the two balances are listed apart
    QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join('\n')));
    // The last message reports the import, and no error was shown.
    QVERIFY(!dialogs.messages.isEmpty() && dialogs.messages.last().startsWith("Extrato importado"));
    // The first chooser opens in the home folder, since the settings were cleared in initTestCase.
    QCOMPARE(dialogs.folders.first(), QDir::homePath());
    QCOMPARE(count(ws, "TES310"), 3);
    // The treasury shows the movements written.
    QCOMPARE(window.data().ADOTable_TES310->recordCount(), 3);
    // The current record of the treasury table is the fee, written with the accent the file's memo
    // has.
    QCOMPARE(window.data().ADOTable_TES310->fieldText("HISMOV"),
             QStringLiteral("TAR CESTA SERVIÇOS"));

    // The second time the chooser opens in the statement's folder, and the same file
    // has nothing left to import.
    dialogs.fileAnswers.enqueue({QStringLiteral(BANK_DATA "/conta-corrente.ofx")});
    // The second page is read and cancelled; every line of that file is already imported.
    GuiTest::whenModalUp<ReconciliationPage>(&window, [&](ReconciliationPage *p) {
        shownLines = p->model()->rowCount();
        p->CancelarClick();
    });
    window.ImportarExtratoClick();
    // The chooser now opens in the folder of the last statement.
    QCOMPARE(dialogs.folders.last(), QStringLiteral(BANK_DATA));
    // Still one prompt in all: the file's account was remembered from the first import.
    QCOMPARE(dialogs.itemPrompts.size(), 1);
    QCOMPARE(count(ws, "TES310"), 3);
}

QTEST_MAIN(TestReconciliation)
#include "tst_reconciliation.moc"
