// The treasury page driven through the main window: the settlement of titles from
// both searches, the transfer between accounts with its dialog, the movement types,
// the account picker and what happens without a movement in edit.

#include "GuiTestHelpers.h"
#include "TreasuryTestSupport.h"

#include "titles/TitleDatasets.h"
#include "treasury/MovementTypes.h"
#include "treasury/TForm_TESTC.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBNavigator.h"
#include "widgets/PictureButton.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Cheque and ByDebit lead to a payable settlement, Receipt to a receivable one and Transfer to the
// transfer dialog, as the tests below show.
const QString Cheque = QStringLiteral("Pagamento com Cheque (Baixa Contas a Pagar)");
const QString ByDebit = QStringLiteral("Pagamento com Débito (Baixa Contas a Pagar)");
const QString Receipt = QStringLiteral("Recebimento de Título (Baixa Contas a Receber)");
const QString Transfer = QStringLiteral("Transferências (Entre Contas)");

// Runs `script` on the transfer dialog as soon as it is up, however long that takes.
void whenDialogShows(TForm_TESTC *dialog, std::function<void()> script)
{
    // The script runs from inside the dialog's modal loop, so the caller must register it before
    // the call that shows the dialog.
    GuiTest::whenModalUp<TForm_TESTC>(dialog, [script](TForm_TESTC *) { script(); });
}

void clickPanel(QWidget *dialog, const char *name)
{
    // A missing panel fails through QVERIFY, which returns from this helper only; the click lands
    // at (2, 2), inside the panel.
    auto *panel = dialog->findChild<PictureButton *>(QLatin1String(name));
    QVERIFY(panel);
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
}

QString numberText(const QString &stored)
{
    // Normalises a stored amount so "2" and "2.0" both read "2"; empty text, as for a null column,
    // stays empty.
    return stored.isEmpty() ? QString() : QString::number(stored.toDouble());
}

} // namespace

// Every test builds a fresh TreasuryWindow, so data, queued dialog answers and page state do not
// carry between tests or data rows.
class TestTreasury : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { VODIRI_NEED_ENGINE(); }
    void settlement_data();
    void settlement();
    void settlementLeavesWithItsMovement_data();
    void settlementLeavesWithItsMovement();
    void settledTitleIsNotSettledAgain_data();
    void settledTitleIsNotSettledAgain();
    void transfer_data();
    void transfer();
    void transferValueTypedReplacesTheKeptOne_data();
    void transferValueTypedReplacesTheKeptOne();
    void movementAmountIsNeverNegative_data();
    void movementAmountIsNeverNegative();
    void transferFromTheKeyboard_data();
    void transferFromTheKeyboard();
    void movementTypes_data();
    void movementTypes();
    void accountPick_data();
    void accountPick();
    void calendarAndDateFollowEachOther();
    void renderPages();
};

void TestTreasury::settlement_data()
{
    QTest::addColumn<QString>("origin"); // account and date of the movement
    QTest::addColumn<bool>("payable");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("title"); // VLRTIT, VLRJUR, VLRMUL, VLRABT as stored
    QTest::addColumn<QString>("answer");    // "<Cancelar>": the prompt is cancelled
    // VLRJUR, VLRABT, paid, SITTIT in the file once the movement is posted
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QStringList>("movement"); // CREDEB, VLRMOV, HISMOV, CONMOV
    QTest::addColumn<QString>("refusal");      // said instead of settling

    // The only origin with both an account and a valid date; the amount prompt is expected for it
    // alone.
    const QString at = QStringLiteral("001|05/04/2016");
    // A refused or cancelled settlement leaves the title as loaded: interest 2, no abatement,
    // nothing paid, still "Aberto".
    const QStringList open = {"2", "", "", "Aberto"};
    // Nor does it fill any of CREDEB, VLRMOV, HISMOV and CONMOV on the movement.
    const QStringList untouched = {"", "", "", ""};
    const QStringList paidByCheque = {"Débito", "110", "Pagamentos Título do NF-7 Com Cheque",
                                      "Não"};
    // Title 100 with interest 2 and fine 1 paid at 110 is expected to store interest 9 and
    // abatement 0.
    QTest::newRow("overpaid: interest")
        << at << true << Cheque << QStringList{"100", "2", "1", ""} << "110"
        << QStringList{"9", "0", "110", "Pago"} << paidByCheque << "";
    // The same title paid at 90 keeps interest 2 and gets abatement 13.
    QTest::newRow("underpaid: abatement")
        << at << true << ByDebit << QStringList{"100", "2", "1", ""} << "90"
        << QStringList{"2", "13", "90", "Pago"}
        << QStringList{"Débito", "90", "Pagamentos Título do NF-7 Com Débito", "Não"} << "";
    QTest::newRow("abatement replaced, not added")
        << at << true << ByDebit << QStringList{"100", "", "", "5"} << "90"
        << QStringList{"0", "5", "90", "Pago"}
        << QStringList{"Débito", "90", "Pagamentos Título do NF-7 Com Débito", "Não"} << "";
    // Paying 0 still settles the title, with abatement 0 and the interest left at 2.
    QTest::newRow("zero: nothing adjusted")
        << at << true << ByDebit << QStringList{"100", "2", "1", ""} << "0"
        << QStringList{"2", "0", "0", "Pago"}
        << QStringList{"Débito", "0", "Pagamentos Título do NF-7 Com Débito", "Não"} << "";
    // In binary doubles 0.1 + 0.2 is 0.30000000000000004, not 0.3; the expected interest 0.2 and
    // abatement 0 show no such remainder reaches the file.
    QTest::newRow("0,1 + 0,2 at 0,3: no noise")
        << at << true << ByDebit << QStringList{"0.1", "0.2", "", ""} << "0,3"
        << QStringList{"0.2", "0", "0.3", "Pago"}
        << QStringList{"Débito", "0,3", "Pagamentos Título do NF-7 Com Débito", "Não"} << "";
    // The receivable case pays the same title at 110 and expects "Recebido" and a Crédito
    // movement.
    QTest::newRow("receivable") << at << false << Receipt << QStringList{"100", "2", "1", ""}
                                << "110" << QStringList{"9", "0", "110", "Recebido"}
                                << QStringList{"Crédito", "110", "Recebimento do Título NF-7",
                                               "Não"}
                                << "";
    // A non-number answer is refused with its text quoted, and the title stays open.
    QTest::newRow("answer not a number")
        << at << true << ByDebit << QStringList{"100", "2", "1", ""} << "cem" << open << untouched
        << "\"cem\" não é um valor válido.";
    // A cancelled prompt settles nothing and says nothing.
    QTest::newRow("amount cancelled") << at << false << Receipt << QStringList{"100", "2", "1", ""}
                                      << "<Cancelar>" << open << untouched << "";
    QTest::newRow("negative amount")
        << at << false << Receipt << QStringList{"100", "2", "1", ""} << "-10" << open << untouched
        << "O valor da baixa não pode ser negativo: \"-10\". Nada foi gravado.";
    // 31/02/2016 is no date, so no prompt is asked and the refusal names the field and the format.
    QTest::newRow("movement date not a date")
        << "001|31/02/2016" << true << ByDebit << QStringList{"100", "2", "1", ""} << "100" << open
        << untouched
        << "Valor inválido no campo \"Data do Movimento\": \"31/02/2016\" não é uma data "
           "válida. Utilize DD/MM/AAAA.";
    // Without a date, and in the next row without an account, the title is refused before any
    // prompt.
    QTest::newRow("no movement date")
        << "001|" << false << Receipt << QStringList{"100", "2", "1", ""} << "100" << open
        << untouched
        << "Informe a Data do Movimento antes de baixar o título [NF-7]: a baixa leva a data e a "
           "conta do movimento. Nada foi gravado.";
    QTest::newRow("no account")
        << "|05/04/2016" << true << ByDebit << QStringList{"100", "2", "1", ""} << "100" << open
        << untouched
        << "Informe a Conta antes de baixar o título [NF-7]: a baixa leva a data e a conta do "
           "movimento. Nada foi gravado.";
}

// From the type selector to the title search and back with the movement filled; the
// title is written when the user posts the movement, never before.
void TestTreasury::settlement()
{
    QFETCH(QString, origin);
    QFETCH(bool, payable);
    QFETCH(QString, type);
    QFETCH(QStringList, title);
    QFETCH(QString, answer);
    QFETCH(QStringList, written);
    QFETCH(QStringList, movement);
    QFETCH(QString, refusal);
    TreasuryWindow t;
    const QString table = payable ? "CAP100" : "CRE200";
    const QString paid = payable ? "VLRPAG" : "VLRREC";
    const TitleKind kind = payable ? TitleKind::Payable : TitleKind::Receivable;
    // Only non-empty amounts are written, so an empty entry in "title" leaves that column unset in
    // the file.
    QVector<std::pair<QString, QVariant>> row = {{"NUMTIT", "NF-7"}, {"SITTIT", "Aberto"}};
    const QStringList amounts = {"VLRTIT", "VLRJUR", "VLRMUL", "VLRABT"};
    for (int i = 0; i < amounts.size(); ++i)
        if (!title[i].isEmpty())
            row.append({amounts[i], title[i].toDouble()});
    insertRow(t.ws.database(), table, row);
    t.reload();
    // section('|', 1) takes everything after the bar, so "001|" gives an empty date and
    // "|05/04/2016" an empty account.
    t.startMovement(origin.section('|', 0, 0), origin.section('|', 1), "DOC 7", type);
    const bool asked = origin == "001|05/04/2016";

    // Leaving the selector for the next entry opens the search in settlement mode.
    DBComboBox *selector = t.page()->typeSelector();
    // Focus then Tab fires the selector's leave as a user leaving it would; processEvents lets
    // events posted by that leave run before the page is checked.
    selector->setFocus();
    QTest::keyClick(selector, Qt::Key_Tab);
    QCoreApplication::processEvents();
    // The payables and receivables searches show as pages 10 and 9.
    QCOMPARE(t.shownPage(), payable ? 10 : 9);
    QCOMPARE(t.window->titleRoute(kind), TFVODIRI1::TitleRoute::Settlement);

    // "<Cancelar>" becomes a cancelled answer; any other text is given as typed.
    t.dialogs.textAnswers.enqueue({answer != "<Cancelar>", answer});
    t.doubleClick(payable ? "DBGrid_Pesquisa_CPA100" : "DBGrid_Pesquisa_CRE200", 0);
    QCOMPARE(t.shownPage(), 6);
    // The prompt carries the title value with a decimal comma: "100" shows as "100", "0.1" as
    // "0,1". For any other origin no prompt may be shown.
    QCOMPARE(t.dialogs.textPrompts,
             asked ? QStringList{QStringLiteral("Confirmação do Valor | Confirme o valor de %1 do "
                                                "Títulos: | %2")
                                     .arg(payable ? "pagamento" : "recebimento",
                                          numberText(title[0]).replace('.', ','))}
                   : QStringList());
    const QString where = QStringLiteral("NUMTIT = 'NF-7'");
    // Reads interest, abatement, the paid column and situation from the file, amounts normalised
    // by numberText.
    auto titleInFile = [&] {
        return QStringList({numberText(t.stored(table, "VLRJUR", where).value(0)),
                            numberText(t.stored(table, "VLRABT", where).value(0)),
                            numberText(t.stored(table, paid, where).value(0)),
                            t.stored(table, "SITTIT", where).value(0)});
    };
    // Until the movement is posted the title stays as it was.
    QCOMPARE(titleInFile(), QStringList({numberText(title[1]), numberText(title[3]), QString(),
                                         QStringLiteral("Aberto")}));
    TableDataset *m = t.data().ADOTable_TES310;
    // The pick fills CREDEB, VLRMOV, HISMOV and CONMOV on the movement, or nothing when refused.
    QCOMPARE(QStringList({m->fieldText("CREDEB"), m->fieldText("VLRMOV"), m->fieldText("HISMOV"),
                          m->fieldText("CONMOV")}),
             movement);
    QVERIFY(m->isEditing()); // the user posts it
    // Refused rows expect "Aberto"; they stop here, with the refusal as the only message or error,
    // or none for a cancelled prompt.
    if (written[3] == "Aberto") {
        QCOMPARE(t.dialogs.messages + t.dialogs.errors,
                 refusal.isEmpty() ? QStringList() : QStringList{refusal});
        return;
    }
    QVERIFY(t.dialogs.errors.isEmpty());
    // The success message comes at the pick, before anything is stored.
    QCOMPARE(t.dialogs.messages,
             QStringList{QStringLiteral("Baixa do título [NF-7] realizada com sucesso!")});
    // The CREDEB combo must show index 0 for Crédito and 1 for Débito.
    QCOMPARE(t.window->findChild<DBComboBox *>("DBComboBox_TES310_CREDEB")->currentIndex(),
             movement[0] == "Crédito" ? 0 : 1);

    // The navigator's post stores the movement and the settlement together; then the
    // grid and the title page show the settled title.
    t.clickNavigator(DBNavigator::Post);
    // After the post the movement table leaves edit and the title holds the expected amounts.
    QVERIFY(t.dialogs.errors.isEmpty());
    QVERIFY(!m->isEditing());
    QCOMPARE(titleInFile(), written);
    // Settlement date and document come from the movement: 05/04/2016 is stored as 2016-04-05, and
    // DOCLAN as DOC 7.
    QCOMPARE(t.stored(table, "DATBAI", where), QStringList{"2016-04-05"});
    QCOMPARE(t.stored(table, "DOCLAN", where), QStringList{"DOC 7"});
    QCOMPARE(t.stored("TES310", "VLRMOV", "DOCLAN = 'DOC 7'").size(), 1);
    // Both the search query and the title table show the new situation without a manual reload.
    QCOMPARE(TitleKinds::searchQuery(t.data(), kind)->fieldText("SITTIT"), written[3]);
    QCOMPARE(TitleKinds::titleTable(t.data(), kind)->fieldText("SITTIT"), written[3]);
}

void TestTreasury::settlementLeavesWithItsMovement_data()
{
    // What the user does with the movement once the title was chosen for it.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("situation"); // SITTIT in the file afterwards
    QTest::addColumn<int>("movements");     // TES310 rows afterwards
    QTest::addColumn<QString>("said");

    // Cancelling from the navigator drops both the movement and the settlement.
    QTest::newRow("navigator cancel") << "cancel"
                                      << "Aberto" << 0 << "";
    // Closing the window and answering No to its question stores neither.
    QTest::newRow("window closed, answered Não") << "close"
                                                 << "Aberto" << 0 << "";
    // Once posted, the movement is not deleted: the title stays received and the movement stays.
    QTest::newRow("posted, then deleted")
        << "delete"
        << "Recebido" << 1
        << "Este movimento registrou a baixa do título [NF-9]. Excluí-lo deixaria o título "
           "baixado sem o dinheiro em nenhuma conta, por isso nada foi excluído.";
    // Another copy settles NF-9 between the pick and the post; the post is refused and the title
    // keeps what that copy wrote.
    QTest::newRow("settled by another copy before the post")
        << "elsewhere"
        << "Recebido" << 0
        << "O título [NF-9] não está mais aberto: foi baixado ou alterado por outro usuário "
           "depois de escolhido. O movimento não foi gravado; cancele-o e escolha o título "
           "novamente.";
    // Changing the type after the pick makes the post refuse until the type is restored or the
    // movement cancelled.
    QTest::newRow("type changed before the post")
        << "retype"
        << "Aberto" << 0
        << "O movimento foi escolhido para a baixa do título [NF-9], mas o seu tipo agora é "
           "\"Recebimento Diversos\". Volte o tipo para o da baixa, ou cancele o movimento. Nada "
           "foi gravado.";
    // Picking NF-10 instead settles only NF-10, at 50; NF-9 stays open.
    QTest::newRow("another title picked before the post")
        << "repick"
        << "Aberto" << 1 << "Baixa do título [NF-10] realizada com sucesso!";
}

// A settlement is stored with its movement or not at all.
void TestTreasury::settlementLeavesWithItsMovement()
{
    QFETCH(QString, action);
    QFETCH(QString, situation);
    QFETCH(int, movements);
    QFETCH(QString, said);
    TreasuryWindow t;
    // NF-9 carries abatement 3, so any settlement write for it would show in VLRABT, checked
    // further down.
    insertRow(t.ws.database(), "CRE200",
              {{"NUMTIT", "NF-9"}, {"SITTIT", "Aberto"}, {"VLRTIT", 80.0}, {"VLRABT", 3.0}});
    // NF-10 is expected as row 1 of the receivables grid in the "repick" case.
    insertRow(t.ws.database(), "CRE200",
              {{"NUMTIT", "NF-10"}, {"SITTIT", "Aberto"}, {"VLRTIT", 50.0}});
    t.reload();
    t.startMovement("001", "05/04/2016", "DOC 9", Receipt);
    t.page()->DBComboBox_TES310_TIPMOVExit();
    t.dialogs.textAnswers.enqueue({true, "80"});
    t.doubleClick("DBGrid_Pesquisa_CRE200", 0);
    TableDataset *m = t.data().ADOTable_TES310;
    QVERIFY(m->isEditing());
    // Clears the dialog record so only texts from the action below are compared.
    t.dialogs.clear();

    if (action == "cancel") {
        t.clickNavigator(DBNavigator::Cancel);
        QVERIFY(!m->isEditing());
    } else if (action == "close") {
        // The close question is answered No; close() returning true means the window did close.
        t.dialogs.yesNoCancelAnswers.enqueue(Dialogs::Answer::No);
        QVERIFY(t.window->close());
    } else if (action == "delete") {
        t.clickNavigator(DBNavigator::Post);
        // Queued for the delete's confirmation, after the post has run.
        t.dialogs.okCancelAnswers.enqueue(true);
        t.clickNavigator(DBNavigator::Delete);
    } else if (action == "elsewhere") {
        Database other;
        t.ws.openOther(other);
        other.exec("UPDATE CRE200 SET SITTIT = 'Recebido', VLRREC = 80, DOCLAN = 'OUTRO' "
                   "WHERE NUMTIT = 'NF-9'");
        t.clickNavigator(DBNavigator::Post);
        QVERIFY(m->isEditing()); // neither half is stored
    } else if (action == "retype") {
        // The type is changed and the leave handler run again, as leaving the selector would.
        m->setFieldText("TIPMOV", "Recebimento Diversos");
        t.page()->DBComboBox_TES310_TIPMOVExit();
        t.clickNavigator(DBNavigator::Post);
        QVERIFY(m->isEditing());
    } else if (action == "repick") {
        // Goes straight back to the receivables search without the selector, to pick the second
        // title for the same movement.
        t.window->LimpaTabShett();
        t.window->showTabSheet(TFVODIRI1::Page::ReceivablesSearch);
        t.dialogs.textAnswers.enqueue({true, "50"});
        t.doubleClick("DBGrid_Pesquisa_CRE200", 1);
        t.clickNavigator(DBNavigator::Post);
        QCOMPARE(t.stored("CRE200", "SITTIT", "NUMTIT = 'NF-10'"), QStringList{"Recebido"});
        // Only NF-10's 50 is stored as a movement.
        QCOMPARE(t.stored("TES310", "VLRMOV", "true"), QStringList{"50"});
    }
    QCOMPARE(t.stored("CRE200", "SITTIT", "NUMTIT = 'NF-9'"), QStringList{situation});
    if (situation == "Aberto")
        QCOMPARE(t.stored("CRE200", "VLRABT", "NUMTIT = 'NF-9'"), QStringList{"3"});
    QCOMPARE(t.stored("TES310", "rowid", "true").size(), movements);
    // Errors and messages together must hold just the expected text, passed through
    // Dialogs::errorReportText, or nothing.
    QCOMPARE(t.dialogs.errors + t.dialogs.messages,
             said.isEmpty() ? QStringList() : QStringList{Dialogs::errorReportText(said)});
    // The title left open by a cancelled movement settles with the next one.
    if (action == "cancel") {
        // The cancelled title is picked again for a new movement at 77, and its received amount
        // becomes 77.
        t.startMovement("001", "06/04/2016", "DOC 10", Receipt);
        t.page()->DBComboBox_TES310_TIPMOVExit();
        t.dialogs.textAnswers.enqueue({true, "77"});
        t.doubleClick("DBGrid_Pesquisa_CRE200", 0);
        t.clickNavigator(DBNavigator::Post);
        QCOMPARE(t.stored("CRE200", "VLRREC", "NUMTIT = 'NF-9'"), QStringList{"77"});
    }
}

void TestTreasury::settledTitleIsNotSettledAgain_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("said");
    const QString paid = QStringLiteral("Atenção!!! O Título [NF-8] já está Pago!");
    // The grid shows the settlement: a second double click is refused.
    QTest::newRow("second double click") << "again" << paid;
    // The grid still shows "Aberto"; another copy of the program settled it since.
    QTest::newRow("settled by another copy") << "meanwhile" << paid;
    // Neither open nor paid: the message names its situation.
    QTest::newRow("cancelled title")
        << "cancelled"
        << "Atenção!!! O Título [NF-8] não está em aberto (situação \"Cancelado\"): só um "
           "título \"Aberto\" pode ser baixado.";
}

void TestTreasury::settledTitleIsNotSettledAgain()
{
    QFETCH(QString, how);
    QFETCH(QString, said);
    TreasuryWindow t;
    // NF-8 is a payable of 100, open unless the row wants it cancelled.
    insertRow(t.ws.database(), "CAP100",
              {{"NUMTIT", "NF-8"},
               {"SITTIT", how == "cancelled" ? "Cancelado" : "Aberto"},
               {"VLRTIT", 100.0}});
    t.reload();
    t.startMovement("001", "05/04/2016", "DOC 8", ByDebit);
    // Leaving the selector shows the payables search, page 10.
    t.page()->DBComboBox_TES310_TIPMOVExit();
    QCOMPARE(t.shownPage(), 10);
    if (how == "meanwhile") {
        // A second connection marks NF-8 paid with document OUTRO while the grid still shows it
        // open.
        Database other;
        t.ws.openOther(other);
        other.exec("UPDATE CAP100 SET SITTIT = 'Pago', VLRPAG = 100, DOCLAN = 'OUTRO' "
                   "WHERE NUMTIT = 'NF-8'");
    } else if (how == "again") {
        // NF-8 is settled and posted once as DOC 8, then a second movement goes back to the
        // payables search without the selector.
        t.dialogs.textAnswers.enqueue({true, "100"});
        t.doubleClick("DBGrid_Pesquisa_CPA100", 0);
        t.clickNavigator(DBNavigator::Post);
        t.startMovement("001", "06/04/2016", "DOC 9", ByDebit);
        t.window->LimpaTabShett();
        t.window->showTabSheet(TFVODIRI1::Page::PayablesSearch);
    }
    t.dialogs.clear();
    // This answer must stay unused: a refused title asks for no amount, as the empty textPrompts
    // confirms.
    t.dialogs.textAnswers.enqueue({true, "100"});
    t.doubleClick("DBGrid_Pesquisa_CPA100", 0);
    // The refusal returns to page 6 with the paid or situation message.
    QCOMPARE(t.shownPage(), 6);
    QCOMPARE(t.dialogs.messages, QStringList{said});
    QVERIFY(t.dialogs.errors.isEmpty());
    QVERIFY(t.dialogs.textPrompts.isEmpty());
    const QString where = QStringLiteral("NUMTIT = 'NF-8'");
    // DOCLAN tells who settled the title: OUTRO for the other copy, DOC 8 for the first movement,
    // empty when nobody did.
    QCOMPARE(t.stored("CAP100", "DOCLAN", where), QStringList{how == "meanwhile" ? "OUTRO"
                                                              : how == "again"   ? "DOC 8"
                                                                                 : ""});
    TableDataset *m = t.data().ADOTable_TES310;
    // The new movement gets no sign, amount or history, and hasAttachedWrite reports nothing left
    // for its post.
    QCOMPARE(m->fieldText("CREDEB"), QString());
    QCOMPARE(m->fieldText("VLRMOV"), QString());
    QCOMPARE(m->fieldText("HISMOV"), QString());
    QVERIFY(!m->hasAttachedWrite());
    // The grid now shows what the file holds.
    if (how != "cancelled")
        QCOMPARE(t.data().ADOQuery_CAP100->fieldText("SITTIT"), QStringLiteral("Pago"));
}

void TestTreasury::transfer_data()
{
    QTest::addColumn<QString>("accounts"); // registered account numbers, comma-separated
    QTest::addColumn<QString>("origin");   // account and date of the page's movement
    QTest::addColumn<QString>("script");   // what the user does in the dialog
    QTest::addColumn<bool>("refuseOrigin");
    QTest::addColumn<QStringList>("rows"); // NUMCON|CREDEB|VLRMOV|HISMOV of TES310 afterwards
    QTest::addColumn<QString>("current");  // NUMCON of the page's movement
    QTest::addColumn<QString>("shown");    // the message or error shown

    // Two rows in rowid order, the credit on account 2 and then the debit on account 1, each
    // history naming the other account; the page's movement ends on account 2.
    QTest::newRow("250 from 1 to 2")
        << "1,2"
        << "1|10/03/2013"
        << "finish 250" << false
        << QStringList{"2|Crédito|250|Transferências entre contas, Conta Crédito:1",
                       "1|Débito|250|Transferências entre contas, Conta Destino:2"}
        << "2"
        << "Transferencia Realizada com sucesso!";
    QTest::newRow("cancelled on step 2") << "1,2"
                                         << "1|10/03/2013"
                                         << "cancel" << false << QStringList() << "1"
                                         << "";
    // The bad value is refused with its text quoted, nothing is stored and the dialog is then
    // closed by its close box.
    QTest::newRow("value not a number, then closed") << "1,2"
                                                     << "1|10/03/2013"
                                                     << "bad value" << false << QStringList() << "1"
                                                     << "\"duzentos\" não é um valor válido.";
    // The file refuses the debit insert; the credit row is not stored either, so the transfer is
    // stored whole or not at all.
    QTest::newRow("origin refused")
        << "1,2"
        << "1|10/03/2013"
        << "finish 250" << true << QStringList() << "1"
        << "O registro não foi gravado: o banco de dados não aceita um dos valores "
           "(Movimento recusado).";
    // Choosing the origin itself as destination is refused on step 1.
    QTest::newRow("origin picked as destination")
        << "1,2"
        << "1|10/03/2013"
        << "pick origin" << false << QStringList() << "1"
        << "A conta [1] é a própria conta de origem da transferência: escolha outra conta de "
           "destino.";
    QTest::newRow("negative value") << "1,2"
                                    << "1|10/03/2013"
                                    << "negative" << false << QStringList() << "1"
                                    << "O valor da transferência não pode ser negativo: \"-250\". "
                                       "Informe o valor sem sinal.";
    // With no account registered, not even the origin, nothing is stored.
    QTest::newRow("no account to receive it")
        << ""
        << "1|10/03/2013"
        << "finish 250" << false << QStringList() << "1"
        << "Nenhuma conta de destino foi escolhida: cadastre a conta que receberá o valor "
           "antes de transferir. Nada foi gravado.";
    // A missing account and a missing date share one refusal, and no dialog is shown for either,
    // as checked at the end.
    const char *noOrigin = "Informe a Conta e a Data do Movimento antes de transferir: é a "
                           "conta de onde sairá o valor. Nada foi gravado.";
    QTest::newRow("no origin account") << "1,2"
                                       << "|10/03/2013"
                                       << "finish 250" << false << QStringList() << "" << noOrigin;
    QTest::newRow("no date") << "1,2"
                             << "1|"
                             << "finish 250" << false << QStringList() << "1" << noOrigin;
}

void TestTreasury::transfer()
{
    QFETCH(QString, accounts);
    QFETCH(QString, origin);
    QFETCH(QString, script);
    QFETCH(bool, refuseOrigin);
    QFETCH(QStringList, rows);
    QFETCH(QString, current);
    QFETCH(QString, shown);
    TreasuryWindow t;
    // SkipEmptyParts makes "" register no accounts.
    for (const QString &a : accounts.split(',', Qt::SkipEmptyParts))
        insertRow(t.ws.database(), "TES300", {{"NUMCON", a}, {"DESCON", "Conta " + a}});
    // The file is made to reject TES310 inserts whose CREDEB is Débito, with "Movimento recusado"
    // as its reason.
    if (refuseOrigin)
        t.ws.refuseInserts("TES310", "NEW.CREDEB = 'Débito'", "Movimento recusado");
    t.startMovement(origin.section('|', 0, 0), origin.section('|', 1), "TR1", Transfer);

    // The dialog is fetched before it is shown so the script can be attached to it.
    TForm_TESTC *dialog = t.window->transferDialog();
    // Set inside the script, read after the dialog closes.
    bool onStep2 = false;
    whenDialogShows(dialog, [&] {
        auto *steps = dialog->findChild<QStackedWidget *>();
        QCOMPARE(steps->currentIndex(), 0);
        // The origin is never the proposed destination.
        if (dialog->accounts()->recordCount() > 1)
            QCOMPARE(dialog->accounts()->fieldText(0), QStringLiteral("2"));
        if (script == "pick origin") {
            // moveTo(0) selects the first account, which the expected message names as 1, the
            // origin; Próximo must then stay on step 1.
            dialog->accounts()->moveTo(0);
            clickPanel(dialog, "Panel_Proximo");
            QCOMPARE(steps->currentIndex(), 0);
            clickPanel(dialog, "Panel_Cancelar1");
            return;
        }
        clickPanel(dialog, "Panel_Proximo");
        auto *value = dialog->findChild<QLineEdit *>("Edit_Valor");
        if (script == "cancel") {
            clickPanel(dialog, "Panel_Cancelar2");
            return;
        }
        value->setText(script == "bad value" ? "duzentos" : script == "negative" ? "-250" : "250");
        clickPanel(dialog, "Panel_Finalizar");
        // For a refused value the dialog must still be up on step 2; it is then closed as by its
        // close box.
        if (script == "bad value" || script == "negative") {
            onStep2 =
                dialog->isVisible() && dialog->findChild<QStackedWidget *>()->currentIndex() == 1;
            dialog->close(); // the window's close box
        }
    });
    // The leave handler shows the modal dialog; the script above runs inside it, and the call
    // returns once the dialog is closed.
    t.page()->DBComboBox_TES310_TIPMOVExit();

    QCOMPARE(onStep2, script == "bad value" || script == "negative");
    QStringList found;
    // Every stored row carries the movement's date (10/03/2013 stored as 2013-03-10), document
    // TR1, CONMOV "Não", the transfer type and an empty or null EMICHE.
    for (const auto &r : t.ws.database().select(
             "SELECT NUMCON, CREDEB, VLRMOV, HISMOV, DATMOV, DOCLAN, CONMOV, TIPMOV, EMICHE "
             "FROM TES310 ORDER BY rowid")) {
        found << QStringLiteral("%1|%2|%3|%4")
                     .arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString());
        QCOMPARE(r[4].toString(), QStringLiteral("2013-03-10"));
        QCOMPARE(r[5].toString(), QStringLiteral("TR1"));
        QCOMPARE(r[6].toString(), QStringLiteral("Não"));
        QCOMPARE(r[7].toString(), Transfer);
        QVERIFY(r[8].isNull() || r[8].toString().isEmpty());
    }
    QCOMPARE(found, rows);
    TableDataset *m = t.data().ADOTable_TES310;
    QCOMPARE(m->fieldText("NUMCON"), current);
    // Anything but a stored transfer leaves the movement in edit.
    QCOMPARE(m->isEditing(), rows.isEmpty());
    // Refused "finish 250" rows are left out, since they reach the finishing step; for the others
    // CREDEB must still be empty.
    if (rows.isEmpty() && script != "finish 250")
        QCOMPARE(m->fieldText("CREDEB"), QString()); // nothing changed
    const QStringList said = t.dialogs.messages + t.dialogs.errors;
    QCOMPARE(said, shown.isEmpty() ? QStringList() : QStringList{shown});
    // After a transfer the dialog's list is closed until the next showing; a movement
    // with no account or date never shows the dialog.
    const bool asked = !origin.section('|', 0, 0).isEmpty() && !origin.section('|', 1).isEmpty();
    // accounts() is checked for null first; its list stays open after a showing that stored
    // nothing and is closed after a stored transfer.
    QCOMPARE(dialog->accounts() && dialog->accounts()->isActive(), asked && rows.isEmpty());
}

void TestTreasury::transferValueTypedReplacesTheKeptOne_data()
{
    // How the user reaches the value box of the second transfer.
    QTest::addColumn<bool>("byMouse");
    QTest::addColumn<bool>("focusElsewhere"); // before the click
    QTest::newRow("Próximo leaves the focus there") << false << false;
    QTest::newRow("a click into the box after Próximo") << true << false;
    QTest::newRow("a click that brings the focus back") << true << true;
}

// The value box keeps the last transfer's text; typing the next value replaces it.
void TestTreasury::transferValueTypedReplacesTheKeptOne()
{
    QFETCH(bool, byMouse);
    QFETCH(bool, focusElsewhere);
    TreasuryWindow t;
    for (const char *a : {"1", "2"})
        insertRow(t.ws.database(), "TES300", {{"NUMCON", a}});
    TForm_TESTC *dialog = t.window->transferDialog();
    // Two transfers through the same dialog object: the second showing starts with "1500,75" still
    // in the value box, and typing 200 must leave 200, not 1500,75200.
    for (const QString &typed : {QStringLiteral("1500,75"), QStringLiteral("200")}) {
        // Each transfer gets its own document.
        t.startMovement("1", "10/03/2013", "TR " + typed, Transfer);
        whenDialogShows(dialog, [&] {
            clickPanel(dialog, "Panel_Proximo");
            auto *value = dialog->findChild<QLineEdit *>("Edit_Valor");
            // QTRY_VERIFY waits for Próximo to give the box focus; processEvents lets pending
            // events settle before the next step.
            QTRY_VERIFY(value->hasFocus());
            QCoreApplication::processEvents();
            // Moving focus to Finalizar first makes the click the thing that brings focus back to
            // the box.
            if (focusElsewhere)
                dialog->findChild<PictureButton *>("Panel_Finalizar")->setFocus();
            // The click lands near the right edge, after the kept text, where a plain QLineEdit
            // click would only place the cursor.
            if (byMouse)
                GuiTest::clickAt(value, QPoint(value->width() - 4, value->height() / 2));
            QTRY_VERIFY(value->hasFocus());
            QCoreApplication::processEvents();
            QTest::keyClicks(value, typed);
            clickPanel(dialog, "Panel_Finalizar");
        });
        t.page()->DBComboBox_TES310_TIPMOVExit();
    }
    QCOMPARE(t.dialogs.errors, QStringList());
    // Each transfer stores a credit and a debit of the same amount, hence each value twice;
    // 1500,75 is stored as 1500.75.
    QCOMPARE(t.stored("TES310", "VLRMOV", "true"),
             (QStringList{"1500.75", "1500.75", "200", "200"}));
}

void TestTreasury::movementAmountIsNeverNegative_data()
{
    QTest::addColumn<QString>("sign");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // VLRMOV in the file, "" when nothing was stored

    // Negative amounts are refused in either direction, down to -0,01.
    QTest::newRow("Débito -50") << "Débito"
                                << "-50"
                                << "";
    QTest::newRow("Crédito -0,01") << "Crédito"
                                   << "-0,01"
                                   << "";
    QTest::newRow("Débito 50") << "Débito"
                               << "50"
                               << "50";
    // Zero is accepted and stored.
    QTest::newRow("zero") << "Crédito"
                          << "0"
                          << "0";
}

// The direction of a movement is its sign; a negative amount would turn it round.
void TestTreasury::movementAmountIsNeverNegative()
{
    QFETCH(QString, sign);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    TreasuryWindow t;
    // A fee movement; its CREDEB is then overwritten with the row's sign.
    t.startMovement("1", "10/03/2013", "D1", "Tarifas e Outros Débitos Financeiros");
    TableDataset *m = t.data().ADOTable_TES310;
    m->setFieldText("CREDEB", sign);
    // The amount is typed into the page's editor key by key, as a user would, rather than set on
    // the field.
    auto *value = t.window->findChild<DBEdit *>("DBEdit_TES310_VLRMOV");
    value->setFocus();
    QTest::keyClicks(value, typed);
    t.clickNavigator(DBNavigator::Post);
    QCOMPARE(t.stored("TES310", "VLRMOV", "true"),
             stored.isEmpty() ? QStringList() : QStringList{stored});
    // A refused post leaves the movement in edit; a stored one leaves edit.
    QCOMPARE(m->isEditing(), stored.isEmpty());
    // The error quotes the text as typed, such as "-0,01".
    QCOMPARE(t.dialogs.errors,
             stored.isEmpty()
                 ? QStringList{QStringLiteral("O Valor do Movimento não pode ser negativo: "
                                              "\"%1\". Informe o valor sem sinal; Crédito ou "
                                              "Débito dizem se ele entra ou sai da conta. Nada foi "
                                              "gravado.")
                                   .arg(typed)}
                 : QStringList());
}

// Both steps of the transfer dialog without the mouse: the arrows choose the account,
// Enter goes forward, Esc cancels, Tab reaches the buttons.
void TestTreasury::transferFromTheKeyboard_data()
{
    QTest::addColumn<QStringList>("keys"); // key names, or text typed where the focus is
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<double>("value");

    // Ctrl+End goes to the last account, 2; Return moves to step 2; "150,75" is typed; Enter
    // finishes with 150.75.
    QTest::newRow("last account, Enter, value, Enter")
        << QStringList{"Ctrl+End", "Return", "150,75", "Enter"} << int(TForm_TESTC::Finished) << "2"
        << 150.75;
    // Esc cancels, leaving no destination and a value of 0.
    QTest::newRow("Esc on step 1")
        << QStringList{"Esc"} << int(TForm_TESTC::Cancelled) << "" << 0.0;
    QTest::newRow("Esc on step 2")
        << QStringList{"Return", "150", "Esc"} << int(TForm_TESTC::Cancelled) << "" << 0.0;
    // Tab reaches Próximo and Space presses it; destination 1 is the first account, left chosen.
    QTest::newRow("Próximo and Finalizar by Tab and Space")
        << QStringList{"Tab", "Space", "90", "Tab", "Space"} << int(TForm_TESTC::Finished) << "1"
        << 90.0;
    // Two Tabs reach Cancelar, and Return presses it.
    QTest::newRow("Cancelar by Tab and Return")
        << QStringList{"Tab", "Tab", "Return"} << int(TForm_TESTC::Cancelled) << "" << 0.0;
}

void TestTreasury::transferFromTheKeyboard()
{
    QFETCH(QStringList, keys);
    QFETCH(int, result);
    QFETCH(QString, destination);
    QFETCH(double, value);
    TreasuryWindow t;
    // No movement is started here: the dialog is shown directly below, with both accounts to
    // choose from.
    for (const char *account : {"1", "2"})
        insertRow(t.ws.database(), "TES300", {{"NUMCON", account}, {"DESCON", "Conta"}});
    TForm_TESTC *dialog = t.window->transferDialog();
    whenDialogShows(dialog, [&] {
        // A step that fails must not leave the test waiting on the dialog for ever.
        const auto closeAnyway = qScopeGuard([dialog] { dialog->close(); });
        // The keys go where the user's go once the dialog is the active window for Qt
        // too, not only for the platform.
        QTRY_COMPARE(QApplication::activeWindow(), dialog);
        // Each key goes to whatever has focus at that moment, so focus moves caused by earlier
        // keys are followed. A step starting with a digit is typed as text; anything else is
        // parsed as a key sequence such as "Esc" or "Ctrl+End".
        for (const QString &key : keys) {
            if (key.front().isDigit())
                QTest::keyClicks(QApplication::focusWidget(), key);
            else
                QTest::keySequence(QApplication::focusWidget(), QKeySequence::fromString(key));
        }
    });
    // showTransfer returns only after the script's keys end the dialog, with its result code.
    QCOMPARE(dialog->showTransfer(), result);
    QCOMPARE(dialog->destination(), destination);
    QCOMPARE(dialog->value().toDouble(), value);
}

void TestTreasury::movementTypes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("sign"); // CREDEB before
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QStringList>("after"); // HISMOV, CREDEB, CONMOV
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("message");

    const QString none;
    // The four free movement types rewrite HISMOV with their own opening text, set CREDEB to their
    // own direction whatever it was, and set the reconciliation to "Não".
    QTest::newRow("Pagamentos Diversos")
        << "Pagamentos Diversos"
        << "Crédito" << true
        << QStringList{"Pagamentos Diversos (Sem Baixa CPA) referente: ", "Débito", "Não"} << 6
        << none;
    QTest::newRow("Tarifas") << "Tarifas e Outros Débitos Financeiros"
                             << "Crédito" << true
                             << QStringList{"Tarifas Bancária: ", "Débito", "Não"} << 6 << none;
    QTest::newRow("Recebimento Diversos")
        << "Recebimento Diversos"
        << "Débito" << true
        << QStringList{"Recebimento (Sem Baixa CRE) referente: ", "Crédito", "Não"} << 6 << none;
    QTest::newRow("Cheque Avulso")
        << "Cheque Avulso"
        << "Crédito" << true
        << QStringList{"Cheque Avulso (Sem Baixa CPA) nominal a:... Para Pagamento de:... ",
                       "Débito", "Não"}
        << 6 << none;
    // A settlement or transfer type on a stored movement changes nothing and shows no search: page
    // 6 stays.
    QTest::newRow("cheque payment with a sign")
        << Cheque << "Débito" << true << QStringList{"antigo", "Débito", "Sim"} << 6 << none;
    QTest::newRow("transfer with a sign")
        << Transfer << "Débito" << true << QStringList{"antigo", "Débito", "Sim"} << 6 << none;
    // An empty type, or text that differs from an item only by case, also changes nothing.
    QTest::newRow("empty type") << ""
                                << "" << true << QStringList{"antigo", "", "Sim"} << 6 << none;
    QTest::newRow("typed text") << "pagamentos diversos"
                                << "" << true << QStringList{"antigo", "", "Sim"} << 6 << none;
    // Without the movement in edit, noMovementMessage is shown and the fields stay.
    QTest::newRow("no movement in edit")
        << "Pagamentos Diversos"
        << "Crédito" << false << QStringList{"antigo", "Crédito", "Sim"} << 6
        << MovementTypes::noMovementMessage();
    QTest::newRow("settlement without a movement in edit")
        << ByDebit << "" << false << QStringList{"antigo", "", "Sim"} << 6
        << MovementTypes::noMovementMessage();
}

// The type selector left on a stored, reconciled movement.
void TestTreasury::movementTypes()
{
    QFETCH(QString, type);
    QFETCH(QString, sign);
    QFETCH(bool, editing);
    QFETCH(QStringList, after);
    QFETCH(int, page);
    QFETCH(QString, message);
    TreasuryWindow t;
    // A stored, reconciled movement with history "antigo"; TIPMOV and CREDEB are added only when
    // the row gives them, so empty cases leave those columns unset.
    QVector<std::pair<QString, QVariant>> row = {{"NUMCON", "1"},   {"DATMOV", "2016-03-10"},
                                                 {"DOCLAN", "D1"},  {"HISMOV", "antigo"},
                                                 {"CONMOV", "Sim"}, {"VLRMOV", 10.0}};
    if (!type.isEmpty())
        row.append({"TIPMOV", type});
    if (!sign.isEmpty())
        row.append({"CREDEB", sign});
    insertRow(t.ws.database(), "TES310", row);
    t.reload();
    t.window->LimpaTabShett();
    t.window->showTabSheet(TFVODIRI1::Page::Treasury);
    TableDataset *m = t.data().ADOTable_TES310;
    if (editing)
        m->edit();
    // The leave handler is called directly, as leaving the selector would.
    t.page()->DBComboBox_TES310_TIPMOVExit();

    QCOMPARE(t.shownPage(), page);
    QCOMPARE(QStringList({m->fieldText("HISMOV"), m->fieldText("CREDEB"), m->fieldText("CONMOV")}),
             after);
    // The page's editors must show the same values as the fields.
    QCOMPARE(t.window->findChild<DBEdit *>("DBEdit_TES310_HISMOV")->text(), after[0]);
    QCOMPARE(t.window->findChild<DBComboBox *>("DBComboBox_TES310_CONMOV")->currentText(),
             after[2]);
    QCOMPARE(m->isEditing(), editing);
    QCOMPARE(t.dialogs.messages, message.isEmpty() ? QStringList() : QStringList{message});
    QVERIFY(t.dialogs.errors.isEmpty());
    // Posting the edit stores the new history; without edit the file keeps "antigo".
    if (editing)
        m->post();
    QCOMPARE(t.stored("TES310", "HISMOV", "true"), QStringList{after[0]});
}

void TestTreasury::accountPick_data()
{
    QTest::addColumn<bool>("editing");
    QTest::newRow("new movement") << true;
    QTest::newRow("no movement in edit") << false;
}

void TestTreasury::accountPick()
{
    QFETCH(bool, editing);
    TreasuryWindow t;
    // Two registered accounts and one stored movement on 009, which is not among them.
    insertRow(t.ws.database(), "TES300", {{"NUMCON", "001"}, {"DESCON", "Caixa"}});
    insertRow(t.ws.database(), "TES300", {{"NUMCON", "002"}, {"DESCON", "Banco"}});
    insertRow(t.ws.database(), "TES310", {{"NUMCON", "009"}, {"DOCLAN", "D1"}});
    t.reload();
    t.window->LimpaTabShett();
    t.window->showTabSheet(TFVODIRI1::Page::Treasury);
    TableDataset *m = t.data().ADOTable_TES310;
    if (editing)
        m->insert();
    // SpeedButton14 opens the account picker, page 12.
    QTest::mouseClick(t.window->findChild<QWidget *>("SpeedButton14"), Qt::LeftButton);
    QCOMPARE(t.shownPage(), 12);
    // Row 1 of the picker is expected to be account 002.
    t.doubleClick("DBGrid_Pesquisa_TES300", 1);
    QCOMPARE(t.shownPage(), 6);
    QCOMPARE(m->isEditing(), editing);
    // A new movement takes 002; with no movement in edit the current one keeps 009 and
    // noMovementMessage is shown.
    QCOMPARE(m->fieldText("NUMCON"), editing ? QStringLiteral("002") : QStringLiteral("009"));
    QCOMPARE(t.page()->accountEditor()->text(), m->fieldText("NUMCON"));
    // After the pick the date editor gets focus.
    if (editing)
        QCOMPARE(QApplication::focusWidget(), t.page()->dateEditor());
    QCOMPARE(t.dialogs.messages,
             editing ? QStringList() : QStringList{MovementTypes::noMovementMessage()});
    // The file still holds only the 009 movement; the pick does not post the new one.
    QCOMPARE(t.stored("TES310", "NUMCON", "true"), QStringList{"009"});
}

void TestTreasury::calendarAndDateFollowEachOther()
{
    TreasuryWindow t;
    // Two movements on different dates; the calendar starts on the first.
    insertRow(t.ws.database(), "TES310", {{"NUMCON", "1"}, {"DATMOV", "2013-03-10"}});
    insertRow(t.ws.database(), "TES310", {{"NUMCON", "2"}, {"DATMOV", "2016-07-05"}});
    t.reload();
    t.window->LimpaTabShett();
    t.window->showTabSheet(TFVODIRI1::Page::Treasury);
    QCalendarWidget *calendar = t.page()->calendar();
    TableDataset *m = t.data().ADOTable_TES310;
    QCOMPARE(calendar->selectedDate(), QDate(2013, 3, 10));
    // Moving to the next movement moves the calendar to its date.
    m->next();
    QCOMPARE(calendar->selectedDate(), QDate(2016, 7, 5));
    // "x" is appended to the date editor's text, so it no longer reads as a date.
    QTest::keyClicks(t.page()->dateEditor(), "x"); // not a date: the calendar waits
    QCOMPARE(calendar->selectedDate(), QDate(2016, 7, 5));
    // Clearing the editor and typing a full date moves the calendar to it.
    t.page()->dateEditor()->clear();
    QTest::keyClicks(t.page()->dateEditor(), "01/02/2017");
    QCOMPARE(calendar->selectedDate(), QDate(2017, 2, 1));

    // setSelectedDate changes the calendar only; the click handler is then called directly to
    // write the date, as a click would.
    calendar->setSelectedDate(QDate(2017, 2, 20));
    t.page()->MonthCalendar_TES310_datmovClick();
    // The date is written as dd/MM/yyyy into both field and editor, and focus moves on to the
    // document editor.
    QCOMPARE(m->fieldText("DATMOV"), QStringLiteral("20/02/2017"));
    QCOMPARE(t.page()->dateEditor()->text(), QStringLiteral("20/02/2017"));
    QCOMPARE(QApplication::focusWidget(), t.window->findChild<QWidget *>("DBEdit_TES310_docmov"));
}

// The treasury page with a movement, the movement search, the account picker and both
// steps of the transfer dialog, as PNG files for a look at them.
void TestTreasury::renderPages()
{
    TreasuryWindow t;
    // Two accounts and a transfer debit, so every page has content to show.
    insertRow(
        t.ws.database(), "TES300",
        {{"NUMCON", "001"}, {"DESCON", "Caixa"}, {"DATABE", "2013-01-02"}, {"SALINI", 500.0}});
    insertRow(t.ws.database(), "TES300",
              {{"NUMCON", "002"}, {"DESCON", "Banco do Brasil"}, {"DATABE", "2013-01-02"}});
    insertRow(t.ws.database(), "TES310",
              {{"NUMCON", "001"},
               {"DATMOV", "2013-03-10"},
               {"DOCLAN", "TR1"},
               {"TIPMOV", "Transferências (Entre Contas)"},
               {"CREDEB", "Débito"},
               {"VLRMOV", 250.0},
               {"HISMOV", "Transferências entre contas, Conta Destino:002"},
               {"CONMOV", "Não"}});
    t.reload();
    // SCREENSHOT_DIR comes from the build; mkpath creates the folder when it is missing.
    const QString folder = QStringLiteral(SCREENSHOT_DIR);
    QDir().mkpath(folder);
    const QList<QPair<TFVODIRI1::Page, QString>> pages = {
        {TFVODIRI1::Page::Treasury, "treasury"},
        {TFVODIRI1::Page::MovementSearch, "movement-search"},
        {TFVODIRI1::Page::AccountPicker, "account-picker"}};
    // Each page is shown after clearing the tabs, and processEvents lets it lay out and paint
    // before the grab.
    for (const auto &[page, name] : pages) {
        t.window->LimpaTabShett();
        t.window->showTabSheet(page);
        QCoreApplication::processEvents();
        QVERIFY(t.window->grab().save(QDir(folder).filePath(name + ".png")));
    }
    // Shown directly with showTransfer, with no movement on the page.
    TForm_TESTC *dialog = t.window->transferDialog();
    whenDialogShows(dialog, [&] {
        // The step 1 image is taken before Próximo; the value 150,75 is set before the step 2
        // image.
        QVERIFY(dialog->grab().save(QDir(folder).filePath("transfer-step1.png")));
        clickPanel(dialog, "Panel_Proximo");
        dialog->findChild<QLineEdit *>("Edit_Valor")->setText("150,75");
        QCoreApplication::processEvents();
        QVERIFY(dialog->grab().save(QDir(folder).filePath("transfer-step2.png")));
        clickPanel(dialog, "Panel_Finalizar");
    });
    QCOMPARE(dialog->showTransfer(), int(TForm_TESTC::Finished));
    QCOMPARE(dialog->value().text(), QStringLiteral("150,75"));
    // With no origin movement, the destination left chosen is the first account, 001.
    QCOMPARE(dialog->destination(), QStringLiteral("001"));
    // The dialog is expected at exactly 510 by 335.
    QCOMPARE(dialog->size(), QSize(510, 335));
}

// Expands to main(), which builds the application object and runs each private slot of
// TestTreasury as a test.
QTEST_MAIN(TestTreasury)
#include "tst_treasury.moc"
