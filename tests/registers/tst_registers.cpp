// The company, party and account pages driven offscreen as the user drives them.

#include "RegisterTestSupport.h"
#include "ScriptedDialogs.h"
#include "TestWorkspace.h"

#include "registers/AccountsPage.h"
#include "registers/CompanyPage.h"
#include "registers/PartyPage.h"
#include "resources/Resources.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"

#include <QSignalSpy>
#include <QTest>

using namespace RegisterTest;

namespace {

// One value of the file, straight from the engine.
QVariant stored(TestWorkspace &ws, const QString &sql)
{
    // A missing row gives the text "<no row>" instead of an invalid QVariant, so it can never
    // compare equal to an expected NULL.
    const auto rows = ws.database().select(sql);
    return rows.isEmpty() ? QVariant(QStringLiteral("<no row>")) : rows.first().value(0);
}

int count(TestWorkspace &ws, const QString &table)
{
    // COUNT(*) always returns one row, so the "<no row>" case cannot arise here.
    return stored(ws, QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

// Compared verbatim with the message the party page shows when a rate entry is entered while the
// record is only browsed.
const QString NotEditing = QStringLiteral("O registro não está em modo e edição!");

} // namespace

// Each test builds its own ScriptedDialogs, workspace and page, with the dialogs created first so
// they exist before the page can ask anything.
class TestRegisters : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any row of every test.
    void initTestCase()
    {
        VODIRI_NEED_ENGINE();
        initVodiriResources();
    }

    // Company
    void companyCreatedOnEmptyTable_data();
    void companyCreatedOnEmptyTable();
    void companyBackDoesNotPost_data();
    void companyBackDoesNotPost();

    // Party: the company's terms copied on entry
    void rateCopiedOnEntry_data();
    void rateCopiedOnEntry();
    void rateKeptOnEveryEntry_data();
    void rateKeptOnEveryEntry();
    void rateOutsideEditState_data();
    void rateOutsideEditState();
    void partyButtonsAnnounce_data();
    void partyButtonsAnnounce();

    // Accounts
    void accountInsertedListedAtOnce();
    void badAccountValueKeptForCorrection_data();
    void badAccountValueKeptForCorrection();
    void accountDelete_data();
    void accountDelete();
    void gridRowShownInEntries();
};

// ---------------------------------------------------------------- company

void TestRegisters::companyCreatedOnEmptyTable_data()
{
    QTest::addColumn<bool>("editButtonFirst");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("expected");

    // "Rua " plus 146 x gives 150 characters, so the 140-character cut drops the last 10.
    const QString longAddress = QStringLiteral("Rua ") + QString(146, QLatin1Char('x'));
    QTest::newRow("name, by typing") << false << "DBEdit_EMP001_NOMEMP"
                                     << "Padaria Boa Massa"
                                     << "Padaria Boa Massa"
                                     << "NOMEMP" << QVariant("Padaria Boa Massa");
    QTest::newRow("name, edit button first") << true << "DBEdit_EMP001_NOMEMP"
                                             << "Padaria Boa Massa"
                                             << "Padaria Boa Massa"
                                             << "NOMEMP" << QVariant("Padaria Boa Massa");
    // The decimal comma typed as "2,5" must be stored as the number 2.5.
    QTest::newRow("rate with decimal comma") << false << "DBEdit_EMP001_JURMES"
                                             << "2,5"
                                             << "2,5"
                                             << "JURMES" << QVariant(2.5);
    // Of the 8 typed digits only 7 are kept, and they are stored as the number 1234567.
    QTest::newRow("rate cut at 7 characters") << false << "DBEdit_EMP001_MULEMP"
                                              << "12345678"
                                              << "1234567"
                                              << "MULEMP" << QVariant(1234567.0);
    QTest::newRow("address cut at 140 characters")
        << false << "DBEdit_EMP001_ENDEMP" << longAddress << longAddress.left(140) << "ENDEMP"
        << QVariant(longAddress.left(140));
    // NUMEND keeps its cut text "1234" as a string.
    QTest::newRow("number cut at 4 characters") << false << "DBEdit_EMP001_NUMEND"
                                                << "12345"
                                                << "1234"
                                                << "NUMEND" << QVariant("1234");
    QTest::newRow("password shown and stored as typed") << false << "DBEdit_EMP001_SENUSU"
                                                        << "Senha Forte 1!"
                                                        << "Senha Forte 1!"
                                                        << "SENUSU" << QVariant("Senha Forte 1!");
}

void TestRegisters::companyCreatedOnEmptyTable()
{
    QFETCH(bool, editButtonFirst);
    QFETCH(QString, entry);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, column);
    QFETCH(QVariant, expected);

    ScriptedDialogs dialogs;
    TestWorkspace ws;
    CompanyPage page(ws.data());
    QVERIFY(showActive(page));

    // Typing straight into an empty table and pressing Edit first must both end in a new record.
    if (editButtonFirst)
        clickNavigator(&page, "DBNavigator1", "Edit");
    auto *edit = find<DBEdit>(&page, entry);
    QVERIFY(edit);
    enter(edit);
    typeKeys(edit, typed);
    // What the user sees is what will be kept (the password is not masked).
    QCOMPARE(edit->displayText(), shown);
    // Post is clicked only after the typed text is checked, so what was seen is what gets written.
    clickNavigator(&page, "DBNavigator1", "Post");

    QCOMPARE(dialogs.errors, QStringList());
    // Exactly one company row must exist after the first post.
    QCOMPARE(count(ws, "EMP001"), 1);
    QCOMPARE(stored(ws, "SELECT " + column + " FROM EMP001"), expected);
    // After the post the dataset must be back in Browse.
    QCOMPARE(ws.data().ADOTable_EMP001->state(), DatasetState::Browse);
}

void TestRegisters::companyBackDoesNotPost_data()
{
    QTest::addColumn<bool>("recordExists");
    QTest::newRow("empty table") << false;
    QTest::newRow("existing record") << true;
}

void TestRegisters::companyBackDoesNotPost()
{
    QFETCH(bool, recordExists);

    ScriptedDialogs dialogs;
    TestWorkspace ws;
    // A record already holding "Antiga" shows that leaving the page does not overwrite it.
    if (recordExists)
        ws.exec("INSERT INTO EMP001 (NOMEMP) VALUES ('Antiga')");
    CompanyPage page(ws.data());
    QVERIFY(showActive(page));
    QSignalSpy back(&page, &CompanyPage::backRequested);

    auto *name = find<DBEdit>(&page, "DBEdit_EMP001_NOMEMP");
    QVERIFY(name);
    // Retyping puts the record into editing without posting it.
    retype(name, "Nova");
    // The frame and its title do nothing; the picture goes back.
    QTest::mouseClick(find<QWidget>(&page, "GroupBox_Voltar2"), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(back.count(), 0);
    clickPicture(&page, "Image_Voltar2");
    QCOMPARE(back.count(), 1);

    // Going back leaves the edit pending: it is neither posted nor cancelled.
    QVERIFY(ws.data().ADOTable_EMP001->isEditing());
    // Nothing is written yet, so the table still holds 0 or 1 rows.
    QCOMPARE(count(ws, "EMP001"), recordExists ? 1 : 0);
    if (recordExists)
        QCOMPARE(stored(ws, "SELECT NOMEMP FROM EMP001"), QVariant("Antiga"));
    // Coming back, the user finds the text and can still post it.
    QCOMPARE(name->text(), QStringLiteral("Nova"));
    // Once the user is back, Post writes "Nova" over whatever was there.
    clickNavigator(&page, "DBNavigator1", "Post");
    QCOMPARE(stored(ws, "SELECT NOMEMP FROM EMP001"), QVariant("Nova"));
    QCOMPARE(dialogs.errors, QStringList());
}

// ---------------------------------------------------------------- party rates

void TestRegisters::rateCopiedOnEntry_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("companyValue"); // SQL literal; empty: no company record
    QTest::addColumn<bool>("newParty");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QVariant>("expected");

    // The company's 2.5 is shown with a decimal comma as "2,5".
    QTest::newRow("juros into a new party") << "DBEdit_PES085_JUMES"
                                            << "JURMES"
                                            << "2.5" << true << "2,5" << QVariant(2.5);
    QTest::newRow("multa into a new party") << "DBEdit_PES085_MULEMP"
                                            << "MULEMP"
                                            << "2" << true << "2" << QVariant(2.0);
    // A rate the party holds is its own, negotiated: the company's never replaces it.
    QTest::newRow("juros: the party's own stays") << "DBEdit_PES085_JUMES"
                                                  << "JURMES"
                                                  << "1.75" << false << "9" << QVariant(9.0);
    QTest::newRow("multa: the party's own stays") << "DBEdit_PES085_MULEMP"
                                                  << "MULEMP"
                                                  << "0.5" << false << "8" << QVariant(8.0);
    // A company record whose juros is NULL still leaves the party's 9 in place.
    QTest::newRow("empty company juros: the party's own stays")
        << "DBEdit_PES085_JUMES"
        << "JURMES"
        << "NULL" << false << "9" << QVariant(9.0);
    // With nothing to copy, the entry stays empty and the column is stored as NULL, which is an
    // invalid QVariant.
    QTest::newRow("empty company multa, new party") << "DBEdit_PES085_MULEMP"
                                                    << "MULEMP"
                                                    << "NULL" << true << "" << QVariant();
    QTest::newRow("no company record at all, new party") << "DBEdit_PES085_JUMES"
                                                         << "JURMES"
                                                         << "" << true << "" << QVariant();
}

void TestRegisters::rateCopiedOnEntry()
{
    QFETCH(QString, entry);
    QFETCH(QString, column);
    QFETCH(QString, companyValue);
    QFETCH(bool, newParty);
    QFETCH(QString, shown);
    QFETCH(QVariant, expected);

    ScriptedDialogs dialogs;
    TestWorkspace ws;
    // A "NULL" value still creates a company record with an empty rate, while an empty value
    // creates none.
    if (!companyValue.isEmpty())
        ws.exec(QStringLiteral("INSERT INTO EMP001 (NOMEMP, %1) VALUES ('Empresa', %2)")
                    .arg(column, companyValue));
    // Party 100 holds juros 9 and multa 8, used by the rows that edit an existing party.
    ws.exec("INSERT INTO PES085 (CNPCPF, NOMEMP, JURMES, MULEMP) VALUES ('100', 'Cliente', 9, 8)");
    PartyPage page(ws.data());
    QVERIFY(showActive(page));

    const QString key = newParty ? QStringLiteral("200") : QStringLiteral("100");
    // A new party needs its key typed after Insert. An existing one is put into editing by
    // retyping its name, so both reach the rate entry in an editing state.
    if (newParty) {
        clickNavigator(&page, "DBNavigator_PES085", "Insert");
        retype(find<DBEdit>(&page, "DBEdit_PES085_CNPCPF"), key);
    } else {
        retype(find<DBEdit>(&page, "DBEdit_PES085_NOMEMP"), "Cliente Editado");
    }
    auto *rate = find<DBEdit>(&page, entry);
    QVERIFY(rate);
    // The copy happens when the entry is entered, before anything is typed in it.
    enter(rate);
    QCOMPARE(rate->text(), shown);
    clickNavigator(&page, "DBNavigator_PES085", "Post");

    // No message is expected because the record is being edited when the rate entry is entered.
    QCOMPARE(dialogs.messages, QStringList());
    QCOMPARE(dialogs.errors, QStringList());
    QCOMPARE(
        stored(ws, QStringLiteral("SELECT %1 FROM PES085 WHERE CNPCPF = '%2'").arg(column, key)),
        expected);
}

void TestRegisters::rateKeptOnEveryEntry_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("column");
    QTest::newRow("juros") << "DBEdit_PES085_JUMES"
                           << "JURMES";
    QTest::newRow("multa") << "DBEdit_PES085_MULEMP"
                           << "MULEMP";
}

void TestRegisters::rateKeptOnEveryEntry()
{
    QFETCH(QString, entry);
    QFETCH(QString, column);

    ScriptedDialogs dialogs;
    TestWorkspace ws;
    // The company has 3 for both rates, and the party holds neither.
    ws.exec("INSERT INTO EMP001 (NOMEMP, JURMES, MULEMP) VALUES ('Empresa', 3, 3)");
    ws.exec("INSERT INTO PES085 (CNPCPF, NOMEMP) VALUES ('100', 'Cliente')");
    PartyPage page(ws.data());
    QVERIFY(showActive(page));

    auto *name = find<DBEdit>(&page, "DBEdit_PES085_NOMEMP");
    auto *rate = find<DBEdit>(&page, entry);
    QVERIFY(name && rate);
    // Retyping the name puts the party into editing before its rates are touched.
    retype(name, "Cliente Editado");
    // The empty field takes the company's rate; the user types another, leaves and
    // comes back: the user's stays.
    enter(rate);
    QCOMPARE(rate->text(), QStringLiteral("3"));
    retype(rate, "7");
    enter(name);
    enter(rate);
    QCOMPARE(rate->text(), QStringLiteral("7"));
    // Emptied, it takes the company's again on the next entry.
    retype(rate, "");
    enter(name);
    enter(rate);
    QCOMPARE(rate->text(), QStringLiteral("3"));
    // "4,5" is stored as 4.5.
    retype(rate, "4,5");
    clickNavigator(&page, "DBNavigator_PES085", "Post");
    // PES085 has one row only, so a select without WHERE reads the party under test.
    QCOMPARE(stored(ws, "SELECT " + column + " FROM PES085"), QVariant(4.5));
    QCOMPARE(dialogs.messages, QStringList());
}

void TestRegisters::rateOutsideEditState_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("column");
    QTest::newRow("juros") << "DBEdit_PES085_JUMES"
                           << "JURMES";
    QTest::newRow("multa") << "DBEdit_PES085_MULEMP"
                           << "MULEMP";
}

void TestRegisters::rateOutsideEditState()
{
    QFETCH(QString, entry);
    QFETCH(QString, column);

    ScriptedDialogs dialogs;
    TestWorkspace ws;
    ws.exec("INSERT INTO EMP001 (NOMEMP, JURMES, MULEMP) VALUES ('Empresa', 3, 3)");
    // A party without rates: entering them has the company's to copy.
    ws.exec("INSERT INTO PES085 (CNPCPF, NOMEMP) VALUES ('100', 'Cliente')");
    PartyPage page(ws.data());
    QVERIFY(showActive(page));
    Dataset *party = ws.data().ADOTable_PES085;

    auto *rate = find<DBEdit>(&page, entry);
    auto *name = find<DBEdit>(&page, "DBEdit_PES085_NOMEMP");
    QVERIFY(rate && name);
    // Entering the rate while browsing shows the message once, copies nothing and leaves the
    // record in Browse.
    enter(rate);
    QCOMPARE(dialogs.messages, QStringList{NotEditing});
    QCOMPARE(dialogs.errors, QStringList());
    QCOMPARE(rate->text(), QString());
    QCOMPARE(party->state(), DatasetState::Browse);

    // The window getting the focus back (as after the message box) is no new entry:
    // otherwise the message would return for ever.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&page);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    // Focus returning to the window adds no second message.
    QCOMPARE(dialogs.messages.size(), 1);

    // Every real entry tells again, and still writes nothing.
    enter(name);
    enter(rate);
    QCOMPARE(dialogs.messages.size(), 2);
    QCOMPARE(party->state(), DatasetState::Browse);
    // The rate column is still NULL in the file.
    QCOMPARE(stored(ws, "SELECT " + column + " FROM PES085"), QVariant());
}

void TestRegisters::partyButtonsAnnounce_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("picture"); // a picture label rather than a button or frame
    QTest::addColumn<QString>("signal");

    // SIGNAL() prefixes a code digit to the name, so rows are told apart with contains() on the
    // bare name.
    QTest::newRow("? button") << "SpeedButton5" << false << QString(SIGNAL(partySearchRequested()));
    QTest::newRow("report frame") << "Panel27" << false << QString(SIGNAL(reportRequested()));
    QTest::newRow("report picture") << "Image33" << true << QString(SIGNAL(reportRequested()));
    QTest::newRow("back picture") << "Image3" << true << QString(SIGNAL(backRequested()));
}

void TestRegisters::partyButtonsAnnounce()
{
    QFETCH(QString, control);
    QFETCH(bool, picture);
    QFETCH(QString, signal);

    ScriptedDialogs dialogs;
    TestWorkspace ws;
    PartyPage page(ws.data());
    QVERIFY(showActive(page));
    // Spying on all three signals lets each row check that only the wanted one fired.
    QSignalSpy search(&page, SIGNAL(partySearchRequested()));
    QSignalSpy report(&page, SIGNAL(reportRequested()));
    QSignalSpy back(&page, SIGNAL(backRequested()));

    auto *w = find<QWidget>(&page, control);
    QVERIFY(w);
    // A frame is clicked on its border, away from the picture it holds.
    QTest::mouseClick(w, Qt::LeftButton, {}, picture ? w->rect().center() : QPoint(0, 0));

    const QString wanted = signal;
    // The wanted signal must fire once, and each of the other two must not fire at all.
    QCOMPARE(search.count(), wanted.contains("partySearchRequested") ? 1 : 0);
    QCOMPARE(report.count(), wanted.contains("reportRequested") ? 1 : 0);
    QCOMPARE(back.count(), wanted.contains("backRequested") ? 1 : 0);
    // The report's line buffer is never shown.
    QVERIFY(!find<QWidget>(&page, "ListBox_RelCliFor")->isVisible());
}

// ---------------------------------------------------------------- accounts

void TestRegisters::accountInsertedListedAtOnce()
{
    ScriptedDialogs dialogs;
    TestWorkspace ws;
    // One account exists before the page opens, so the grid starts with one row.
    ws.exec("INSERT INTO TES300 (NUMCON, DESCON) VALUES ('001', 'Caixa')");
    AccountsPage page(ws.data());
    QVERIFY(showActive(page));
    auto *grid = find<DBGrid>(&page, "DBGrid_TES300");
    QVERIFY(grid);
    QCOMPARE(grid->model()->rowCount(), 1);

    // All five fields are typed on a freshly inserted record.
    clickNavigator(&page, "DBNavigator_TES300", "Insert");
    retype(find<DBEdit>(&page, "DBEdit_TES300_NUMCON"), "237-1");
    retype(find<DBEdit>(&page, "DBEdit_TES300_DESCON"), "Banco Bradesco");
    retype(find<DBEdit>(&page, "DBEdit_TES300_DATABE"), "01/02/2024");
    retype(find<DBEdit>(&page, "DBEdit_TES300_SALINI"), "1000,5");
    retype(find<DBEdit>(&page, "DBEdit_TES300_OBSCON"), "Conta corrente");
    clickNavigator(&page, "DBNavigator_TES300", "Post");
    QCOMPARE(dialogs.errors, QStringList());

    // The grid shows the new row right after the post, without any refresh.
    QCOMPARE(grid->model()->rowCount(), 2);
    QStringList row;
    // The current row is the one just posted.
    const int r = grid->currentIndex().row();
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        row << grid->model()->index(r, c).data().toString();
    // The grid shows the date as dd/MM/yyyy and the amount with a comma. The file stores the ISO
    // date "2024-02-01" and the number 1000.5.
    QCOMPARE(row,
             (QStringList{"237-1", "Banco Bradesco", "01/02/2024", "1000,5", "Conta corrente"}));
    QCOMPARE(stored(ws, "SELECT DATABE FROM TES300 WHERE NUMCON = '237-1'"),
             QVariant("2024-02-01"));
    QCOMPARE(stored(ws, "SELECT SALINI FROM TES300 WHERE NUMCON = '237-1'"), QVariant(1000.5));
}

void TestRegisters::badAccountValueKeptForCorrection_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("bad");
    QTest::addColumn<QString>("good");

    // 2024 is a leap year, so "29/02/2024" is valid while "31/02/2024" is not.
    QTest::newRow("31 February") << "DBEdit_TES300_DATABE"
                                 << "31/02/2024"
                                 << "29/02/2024";
    QTest::newRow("letters for a date") << "DBEdit_TES300_DATABE"
                                        << "abc"
                                        << "01/03/2024";
    // Only the dd/MM/yyyy form is accepted, so the ISO spelling is refused.
    QTest::newRow("ISO date") << "DBEdit_TES300_DATABE"
                              << "2024-02-01"
                              << "01/02/2024";
    QTest::newRow("amount with letters") << "DBEdit_TES300_SALINI"
                                         << "12a"
                                         << "12";
    // The thousands point is refused, while "1000,5" is accepted.
    QTest::newRow("amount with thousands point") << "DBEdit_TES300_SALINI"
                                                 << "1.000,50"
                                                 << "1000,5";
}

void TestRegisters::badAccountValueKeptForCorrection()
{
    QFETCH(QString, entry);
    QFETCH(QString, bad);
    QFETCH(QString, good);

    ScriptedDialogs dialogs;
    TestWorkspace ws;
    AccountsPage page(ws.data());
    QVERIFY(showActive(page));
    Dataset *accounts = ws.data().ADOTable_TES300;

    clickNavigator(&page, "DBNavigator_TES300", "Insert");
    // The key is typed so that the only bad value is the one under test.
    retype(find<DBEdit>(&page, "DBEdit_TES300_NUMCON"), "001");
    auto *edit = find<DBEdit>(&page, entry);
    QVERIFY(edit);
    retype(edit, bad);
    clickNavigator(&page, "DBNavigator_TES300", "Post");

    // Exactly one error must be raised, and it must quote the bad text.
    QCOMPARE(dialogs.errors.size(), 1);
    QVERIFY2(dialogs.errors.first().contains(bad), qPrintable(dialogs.errors.first()));
    // The record stays in Insert with both typed texts kept, and nothing reaches the file.
    QCOMPARE(accounts->state(), DatasetState::Insert);
    QCOMPARE(edit->text(), bad);
    QCOMPARE(find<DBEdit>(&page, "DBEdit_TES300_NUMCON")->text(), QStringLiteral("001"));
    QCOMPARE(count(ws, "TES300"), 0);

    // The user corrects the value and posts again.
    retype(edit, good);
    clickNavigator(&page, "DBNavigator_TES300", "Post");
    // The error count is still 1, so the corrected post raised nothing new.
    QCOMPARE(dialogs.errors.size(), 1);
    QCOMPARE(accounts->state(), DatasetState::Browse);
    QCOMPARE(count(ws, "TES300"), 1);
    QCOMPARE(edit->text(), good);
}

void TestRegisters::accountDelete_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void TestRegisters::accountDelete()
{
    QFETCH(bool, ok);

    ScriptedDialogs dialogs;
    // The answer is queued for the OK/Cancel prompt that Delete raises.
    dialogs.okCancelAnswers << ok;
    TestWorkspace ws;
    ws.exec("INSERT INTO TES300 (NUMCON, DESCON) VALUES ('001', 'Caixa'), ('002', 'Banco'), "
            "('003', 'Poupança')");
    AccountsPage page(ws.data());
    QVERIFY(showActive(page));
    auto *grid = find<DBGrid>(&page, "DBGrid_TES300");
    QVERIFY(grid);
    // A click on row 1, column 0 makes account "002" current.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(1, 0)).center());
    QCOMPARE(ws.data().ADOTable_TES300->fieldText("NUMCON"), QStringLiteral("002"));

    clickNavigator(&page, "DBNavigator_TES300", "Delete");
    // The prompt must be shown exactly once, with this text.
    QCOMPARE(dialogs.log, QStringList{"okcancel: Delete record?"});
    // OK removes "002" and leaves 2 rows, while Cancel keeps all 3, both in the file and on the
    // grid.
    QCOMPARE(count(ws, "TES300"), ok ? 2 : 3);
    QCOMPARE(grid->model()->rowCount(), ok ? 2 : 3);
    QCOMPARE(stored(ws, "SELECT COUNT(*) FROM TES300 WHERE NUMCON = '002'"), QVariant(ok ? 0 : 1));
    QCOMPARE(dialogs.errors, QStringList());
}

void TestRegisters::gridRowShownInEntries()
{
    ScriptedDialogs dialogs;
    TestWorkspace ws;
    // The INSERT has no column list, so the values follow the table's column order: number,
    // description, date, amount, notes.
    ws.exec("INSERT INTO TES300 VALUES ('001', 'Caixa', '2024-01-02', 10, NULL), "
            "('002', 'Banco', '2023-12-31', 20.25, 'obs')");
    AccountsPage page(ws.data());
    QVERIFY(showActive(page));
    auto *grid = find<DBGrid>(&page, "DBGrid_TES300");
    QVERIFY(grid);
    // A click on row 1, column 2 makes account "002" current from a cell other than its key.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(1, 2)).center());

    QStringList shown;
    for (const char *name : {"DBEdit_TES300_NUMCON", "DBEdit_TES300_DESCON", "DBEdit_TES300_DATABE",
                             "DBEdit_TES300_SALINI", "DBEdit_TES300_OBSCON"})
        shown << find<DBEdit>(&page, name)->text();
    // "2023-12-31" appears as "31/12/2023" and 20.25 as "20,25".
    QCOMPARE(shown, (QStringList{"002", "Banco", "31/12/2023", "20,25", "obs"}));
}

QTEST_MAIN(TestRegisters)
#include "tst_registers.moc"
