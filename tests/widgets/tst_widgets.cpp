// The data-aware controls on a real file: what the navigator lets the user press in
// each state, typing into bound entries and lists, the grid following the dataset,
// and a grid that cannot read its file.

#include "GuiTestHelpers.h"
#include "ScriptedDialogs.h"
#include "TestWorkspace.h"

#include "db/DbError.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/DBNavigator.h"
#include "widgets/DatasetModel.h"
#include "widgets/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <memory>

// Each test function, and each data row, starts from the fresh workspace and scripted dialogs that
// init creates, and cleanup drops them again, so no rows, positions or queued answers carry over
// from one case to the next.
class TestWidgets : public QObject
{
    Q_OBJECT

private:
    // The data file and the main datasets for the running case; tests write rows into the file
    // with exec and read it back through database().select.
    std::unique_ptr<TestWorkspace> ws;
    // The tests queue answers for confirmations in okCancelAnswers and read reported errors back
    // from errors.
    std::unique_ptr<ScriptedDialogs> dialogs;

    // Writes rows straight into the file with SQL, numbered from 1 with the description "Conta n".
    // For example, accounts(3) stores '1', '2' and '3'. With zero rows the loop does nothing and
    // the table stays empty.
    TableDataset *accounts(int rows)
    {
        for (int i = 1; i <= rows; ++i)
            ws->exec(QStringLiteral("INSERT INTO TES300 (NUMCON, DESCON) VALUES ('%1', 'Conta %1')")
                         .arg(i));
        TableDataset *ds = ws->data().ADOTable_TES300;
        // The rows were written past the dataset, so only a refresh lets it see them; first then
        // puts it on record 0, which the tests treat as their starting point.
        ds->refresh();
        ds->first();
        return ds;
    }

private slots:
    // Both objects are replaced before every case.
    void init()
    {
        ws = std::make_unique<TestWorkspace>();
        dialogs = std::make_unique<ScriptedDialogs>();
    }

    void cleanup()
    {
        // The dialogs go first, then the workspace that owns the datasets.
        dialogs.reset();
        ws.reset();
    }

    // Each expected string lists the enabled buttons in the fixed order F P N L I D E S C R,
    // because the test builds its actual string in that order. For example, on the first of three
    // records First and Prior are off and Post and Cancel are off outside editing, which leaves
    // "NLIDER".
    void navigatorEnablesWhatTheStateAllows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("enabled"); // buttons enabled, by first letters
        // F P N L I D E S(post) C R(refresh)
        QTest::newRow("empty table") << 0 << "browse"
                                     << "IER";
        QTest::newRow("first of three") << 3 << "first"
                                        << "NLIDER";
        QTest::newRow("middle of three") << 3 << "middle"
                                         << "FPNLIDER";
        QTest::newRow("last of three") << 3 << "last"
                                       << "FPIDER";
        QTest::newRow("editing") << 3 << "edit"
                                 << "NLIDSCR";
        QTest::newRow("inserting") << 3 << "insert"
                                   << "NLIDSCR";
        // Unlike inserting among three rows, an insert into an empty table expects Next and Last
        // off, so the navigator has to tell the two cases apart.
        QTest::newRow("inserting into empty") << 0 << "insert"
                                              << "IDSCR";
    }

    void navigatorEnablesWhatTheStateAllows()
    {
        QFETCH(int, rows);
        QFETCH(QString, situation);
        QFETCH(QString, enabled);
        TableDataset *ds = accounts(rows);
        // The navigator is built while the dataset is on its first record, and the moves and state
        // changes below come afterwards, so the check also shows that the buttons follow later
        // changes.
        DBNavigator navigator(ds, DBNavigator::All);
        // Record numbers start at 0, so moveTo(1) is the middle one of three.
        if (situation == "middle")
            ds->moveTo(1);
        else if (situation == "last")
            ds->last();
        else if (situation == "edit")
            ds->edit();
        else if (situation == "insert")
            ds->insert();
        // This order is the one the expected strings of the data rows are written in.
        const QList<QPair<DBNavigator::Button, QChar>> letters = {
            {DBNavigator::First, 'F'},  {DBNavigator::Prior, 'P'},  {DBNavigator::Next, 'N'},
            {DBNavigator::Last, 'L'},   {DBNavigator::Insert, 'I'}, {DBNavigator::Delete, 'D'},
            {DBNavigator::Edit, 'E'},   {DBNavigator::Post, 'S'},   {DBNavigator::Cancel, 'C'},
            {DBNavigator::Refresh, 'R'}};
        QString actual;
        for (const auto &l : letters)
            if (navigator.button(l.first)->isEnabled())
                actual += l.second;
        QCOMPARE(actual, enabled);
    }

    // Each button's hint shows its key, and that key does the button's work while the
    // user is typing in an entry, also a key the entry would take for itself.
    void navigatorKeysWorkFromAnEntry_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("before"); // first, middle, last, edit, typed
        QTest::addColumn<int>("recNo");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("fileRows");
        // The states are stored as ints because the data table uses plain int columns.
        const int browse = int(DatasetState::Browse);
        QTest::newRow("first") << int(DBNavigator::First) << "last" << 0 << browse << 3;
        QTest::newRow("prior") << int(DBNavigator::Prior) << "last" << 1 << browse << 3;
        QTest::newRow("next") << int(DBNavigator::Next) << "first" << 1 << browse << 3;
        QTest::newRow("last") << int(DBNavigator::Last) << "first" << 2 << browse << 3;
        QTest::newRow("insert") << int(DBNavigator::Insert) << "first" << 0
                                << int(DatasetState::Insert) << 3;
        // The queued true answer confirms the deletion, so the file keeps two of its three rows.
        QTest::newRow("delete, confirmed")
            << int(DBNavigator::Delete) << "first" << 0 << browse << 2;
        QTest::newRow("edit") << int(DBNavigator::Edit) << "middle" << 1 << int(DatasetState::Edit)
                              << 3;
        // " nova" is typed at the end of the first record's description; Post stores it and the
        // dataset is back in browse.
        QTest::newRow("post") << int(DBNavigator::Post) << "typed" << 0 << browse << 3;
        QTest::newRow("cancel, nothing typed")
            << int(DBNavigator::Cancel) << "edit" << 0 << browse << 3;
        // The fourth row is written into the file just before the key press, so only a real
        // re-read can show it; the dataset still stays on record 1.
        QTest::newRow("refresh") << int(DBNavigator::Refresh) << "middle" << 1 << browse << 4;
    }

    void navigatorKeysWorkFromAnEntry()
    {
        QFETCH(int, button);
        QFETCH(QString, before);
        QFETCH(int, recNo);
        QFETCH(int, state);
        QFETCH(int, fileRows);
        TableDataset *ds = accounts(3);
        QWidget page;
        auto *edit = new DBEdit(ds, QStringLiteral("DESCON"), 0, &page);
        auto *navigator = new DBNavigator(ds, DBNavigator::All, &page);
        // The navigator sits below the entry so that the two do not overlap on the page.
        navigator->move(0, 40);
        // Keys go to the focus widget, and the entry can only get focus once its window is shown
        // and active.
        QVERIFY(GuiTest::showActive(page));
        edit->setFocus();
        if (before == "middle")
            ds->moveTo(1);
        else if (before == "last")
            ds->last();
        else if (before == "edit")
            ds->edit();
        else if (before == "typed") {
            // Without End the typed text would go where the cursor happens to be, and the expected
            // "Conta 1 nova" would not result.
            QTest::keyClick(edit, Qt::Key_End);
            QTest::keyClicks(edit, QStringLiteral(" nova"));
        }
        if (button == DBNavigator::Refresh)
            ws->exec("INSERT INTO TES300 (NUMCON, DESCON) VALUES ('4', 'Conta 4')");
        // Only the delete row asks for confirmation; for the other rows the queued answer is
        // simply left unread.
        dialogs->okCancelAnswers.enqueue(true);

        // The key is read out of the button's own hint: the text after its last '(' with the
        // closing ')' removed is parsed as a portable key sequence. A hint ending in "(Ctrl+X)"
        // gives Ctrl+X. So a hint and a shortcut that disagree would fail here.
        const QString hint = navigator->button(DBNavigator::Button(button))->toolTip();
        QVERIFY2(hint.endsWith(QLatin1Char(')')), qPrintable(hint));
        const QString keyText = hint.section(QLatin1Char('('), -1).chopped(1);
        const QKeySequence key = QKeySequence::fromString(keyText, QKeySequence::PortableText);
        QVERIFY2(!key.isEmpty(), qPrintable(hint));
        // The key is sent to whatever has focus, which is the entry. This shows that the navigator
        // acts even on keys the entry itself handles.
        QTest::keySequence(QApplication::focusWidget(), key);

        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(ds->recNo(), recNo);
        QCOMPARE(int(ds->state()), state);
        // The file is read directly, so the check covers what was really stored and not only what
        // the dataset holds.
        const auto rows = ws->database().select(QStringLiteral("SELECT DESCON FROM TES300"));
        QCOMPARE(rows.size(), fileRows);
        if (before == "typed")
            QCOMPARE(rows.first().first().toString(), QStringLiteral("Conta 1 nova"));
    }

    // Typing into a browsed record edits it; into an empty table it starts the
    // first record; either way what is typed is what is posted.
    void typingStartsEditingOrTheFirstRecord_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("expectedState");
        QTest::newRow("empty table") << 0 << int(DatasetState::Insert);
        QTest::newRow("existing record") << 2 << int(DatasetState::Edit);
    }

    void typingStartsEditingOrTheFirstRecord()
    {
        QFETCH(int, rows);
        QFETCH(int, expectedState);
        TableDataset *ds = accounts(rows);
        // The entry is not on a page; showing it is enough for key clicks to reach it.
        DBEdit edit(ds, QStringLiteral("DESCON"), 0);
        edit.show();
        // Selecting everything makes the typed text replace the existing "Conta 1" instead of
        // adding to it.
        edit.selectAll();
        QTest::keyClicks(&edit, QStringLiteral("Caixa da loja"));
        // The first key alone switches the state: Insert when the table has no record, Edit when
        // it does.
        QCOMPARE(int(ds->state()), expectedState);
        QCOMPARE(ds->fieldText("DESCON"), QStringLiteral("Caixa da loja"));
        ds->post();
        const auto stored = ws->database().select(
            QStringLiteral("SELECT COUNT(*) FROM TES300 WHERE DESCON = 'Caixa da loja'"));
        QCOMPARE(stored.first().first().toInt(), 1);
        // Posting an edit adds no record, but the insert into an empty table creates the only one:
        // max(0, 1) is 1 and max(2, 1) is 2.
        QCOMPARE(ds->recordCount(), std::max(rows, 1));
    }

    // A long value the program computed is shown whole, but the user's own typing
    // still stops at the entry's limit.
    void typingLimitSurvivesALongComputedValue()
    {
        TableDataset *titles = ws->data().ADOTable_CRE200;
        // The entry limits typing to 12 characters.
        DBEdit edit(titles, QStringLiteral("JURDIA"), 12);
        edit.show();
        titles->insert();
        // The computed value has 17 characters, more than the limit, yet the entry shows all of
        // it.
        titles->setFieldText(QStringLiteral("JURDIA"), QStringLiteral("0,333333333333333"));
        QCOMPARE(edit.text(), QStringLiteral("0,333333333333333"));
        edit.selectAll();
        // Seventeen typed digits replace the selection, and only the first 12 are kept, in the
        // entry and in the field.
        QTest::keyClicks(&edit, QStringLiteral("12345678901234567"));
        QCOMPARE(edit.text(), QStringLiteral("123456789012"));
        QCOMPARE(titles->fieldText("JURDIA"), QStringLiteral("123456789012"));
    }

    void choosingFromTheListWritesTheRecord()
    {
        TableDataset *titles = ws->data().ADOTable_CRE200;
        // One stored title with type "Real" gives the list a current value to start from.
        ws->exec("INSERT INTO CRE200 (NUMTIT, TIPTIT) VALUES ('1', 'Real')");
        titles->refresh();
        DBComboBox combo(titles, QStringLiteral("TIPTIT"), {"Real", "Previsão"});
        combo.show();
        QCOMPARE(combo.text(), QStringLiteral("Real"));
        // Down moves to the next item of the list, writes it into the record and puts the dataset
        // into Edit.
        QTest::keyClick(&combo, Qt::Key_Down);
        QCOMPARE(combo.text(), QStringLiteral("Previsão"));
        QCOMPARE(int(titles->state()), int(DatasetState::Edit));
        titles->post();
        const auto stored = ws->database().select(QStringLiteral("SELECT TIPTIT FROM CRE200"));
        QCOMPARE(stored.first().first().toString(), QStringLiteral("Previsão"));
        // Cancel brings the list back to the stored text.
        QTest::keyClick(&combo, Qt::Key_Up);
        // After the post the file holds "Previsão", while Up has put "Real" back into the pending
        // record only.
        QCOMPARE(titles->fieldText("TIPTIT"), QStringLiteral("Real"));
        titles->cancel();
        QCOMPARE(combo.text(), QStringLiteral("Previsão"));
    }

    void gridAndDatasetFollowEachOther()
    {
        TableDataset *ds = accounts(5);
        DBGrid grid;
        grid.setDataset(ds);
        grid.resize(400, 300);
        grid.show();
        // Clicks are aimed at visualRect centres, which are only right once the grid is really
        // laid out on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        ds->moveTo(3);
        QCOMPARE(grid.currentIndex().row(), 3);
        // Row 1 is the second record, and because accounts numbers its rows from 1, its NUMCON is
        // "2".
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid.visualRect(grid.model()->index(1, 0)).center());
        QCOMPARE(ds->recNo(), 1);
        QCOMPARE(ds->fieldText("NUMCON"), QStringLiteral("2"));
        // A row that cannot be left (a bad pending value) keeps the grid on it.
        ds->edit();
        ds->setFieldText(QStringLiteral("DATABE"), QStringLiteral("31/02/2024"));
        // The invalid pending date blocks the move to row 4. The grid has to stay on row 1, the
        // edit stays open and exactly one error reaches the dialogs.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid.visualRect(grid.model()->index(4, 0)).center());
        QCOMPARE(ds->recNo(), 1);
        QCOMPARE(grid.currentIndex().row(), 1);
        QCOMPARE(int(ds->state()), int(DatasetState::Edit));
        QCOMPARE(dialogs->errors.size(), 1);
    }

    void doubleClickOnAnEmptyGridStillSignals()
    {
        DBGrid grid;
        // No rows are inserted, so the double click lands on an empty viewport and the signal is
        // still expected once.
        grid.setDataset(ws->data().ADOTable_TES300);
        grid.resize(300, 200);
        grid.show();
        QSignalSpy spy(&grid, &DBGrid::dblClick);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QCOMPARE(spy.count(), 1);
    }

    // A desktop with nothing to open a report or an address with tells the user
    // where the file is, instead of opening nothing in silence. The offscreen
    // platform has no desktop shell at all.
    void shellThatOpensNothingIsReported_data()
    {
        // "{pasta}" in a message is replaced by the test with the working folder in native
        // separators before comparing.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        QTest::newRow("report in the working folder")
            << "Relatorio.html"
            << QStringLiteral("Não foi possível abrir o arquivo \"Relatorio.html\": o sistema "
                              "não tem um programa configurado para abri-lo. O arquivo está na "
                              "pasta \"{pasta}\".");
        QTest::newRow("address") << "https://vodiri.com.br"
                                 << "Não foi possível abrir o endereço https://vodiri.com.br: o "
                                    "sistema não tem um navegador configurado.";
    }

    void shellThatOpensNothingIsReported()
    {
        QFETCH(QString, target);
        QFETCH(QString, message);
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QSKIP("only the offscreen platform is sure to have no desktop shell");
        // These are the program's real dialogs, not the scripted ones, so the message box is
        // really opened.
        QtDialogs dialogs;
        QString shown;
        // The handler is set up before the call that opens the box. It records the text and
        // accepts the box so that the modal call returns.
        GuiTest::whenModalUp<QMessageBox>(this, [&](QMessageBox *box) {
            shown = box->text();
            box->accept();
        });
        dialogs.openWithShell(target);
        QCOMPARE(shown, message.replace(QLatin1String("{pasta}"),
                                        QDir::toNativeSeparators(QDir::currentPath())));
    }

    // Qt reads the cells while painting; a file that cannot be read then must not
    // stop the program: the cells show nothing and the error is reported once.
    void unreadableCellsAreReportedOnceLater()
    {
        TableDataset *ds = accounts(3);
        DatasetModel model;
        model.setDataset(ds);
        // A second connection drops the table behind the dataset's back, so the model's later
        // reads fail.
        Database other;
        other.open(ws->dataFile());
        other.exec(QStringLiteral("DROP TABLE TES300"));
        QVariant value;
        // Each of the three reads fails. value ends up holding the result of the last one.
        for (int row = 0; row < 3; ++row)
            value = model.data(model.index(row, 0), Qt::DisplayRole);
        QVERIFY(!value.isValid());
        // Nothing is reported while data() runs, that is, while painting.
        QVERIFY(dialogs->errors.isEmpty());
        // The error comes through the event loop later, and only once for all three failed reads.
        QTRY_COMPARE(dialogs->errors.size(), 1);
        QVERIFY(dialogs->errors.first().contains(QStringLiteral("TES300")));
    }
};

QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
