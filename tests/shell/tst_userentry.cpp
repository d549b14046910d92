// The main window driven by keyboard and mouse on the registers and title pages:
// what the user sees in an entry, a list or a grid is what gets stored, a new record
// nobody filled in is never stored, and closing the window never loses a record.

#include "GuiTestHelpers.h"
#include "ScriptedDialogs.h"
#include "TestRows.h"
#include "TestWorkspace.h"

#include "app/TFVODIRI1.h"
#include "db/MainDatasets.h"
#include "db/TableDataset.h"
#include "resources/Resources.h"
#include "titles/TitlePage.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/DBNavigator.h"
#include "widgets/PictureButton.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

#include <memory>

using Answer = Dialogs::Answer;
// Registers both enums so they can be test-data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(Dialogs::Answer)
Q_DECLARE_METATYPE(TFVODIRI1::Page)

class TestUserEntry : public QObject
{
    Q_OBJECT

private:
    // cleanup resets these in reverse order, so the window, built on ws->data(), goes before the
    // workspace.
    std::unique_ptr<TestWorkspace> ws;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<TFVODIRI1> window;

    // Looks up a named widget under the main window; T defaults to QWidget.
    template <typename T = QWidget> T *child(const QString &name)
    {
        return GuiTest::find<T>(window.get(), name);
    }

    // Calls LimpaTabShett before showTabSheet, then makes the window active so the focus and keys
    // reach the page's widgets.
    void open(TFVODIRI1::Page page)
    {
        window->LimpaTabShett();
        window->showTabSheet(page);
        QApplication::setActiveWindow(window.get());
    }

    // Any negative x selects the widget's centre. Otherwise the point is in the widget's
    // coordinates; for example, QPoint(2, h / 2) clicks near the left edge.
    void click(QWidget *w, QPoint at = QPoint(-1, -1))
    {
        QVERIFY(w);
        // Through the window, so that the control under the point gets the click.
        QWidget *top = w->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                          w->mapTo(top, at.x() < 0 ? w->rect().center() : at));
    }

    // Clicks one button of the named navigator, through the window like any other click.
    void press(const QString &navigator, DBNavigator::Button button)
    {
        auto *nav = child<DBNavigator>(navigator);
        QVERIFY(nav);
        click(nav->button(button));
    }

    // Types into whatever has the focus, key by key, accented letters included.
    static void typeKeys(const QString &text)
    {
        // ASCII characters are sent with keyClick. Others, such as the ç and ã of "Aplicação", are
        // sent as Key_unknown carrying the character as event text. The focus widget is read again
        // for each character, because a key can move the focus.
        for (const QChar c : text) {
            QWidget *w = QApplication::focusWidget();
            if (c.unicode() < 128)
                QTest::keyClick(w, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), {});
        }
    }

    // Returns the first column of every row the query yields, as strings.
    QStringList column(const QString &sql)
    {
        QStringList values;
        for (const auto &row : ws->database().select(sql))
            values << row.value(0).toString();
        return values;
    }

private slots:
    void initTestCase() { initVodiriResources(); }

    // Each test gets a new workspace with one company, parties P1 and P2, receivables R1 and R2,
    // payables A1 and A2, and accounts 001 and 002. The window is built on that data afterwards
    // and must start and become active.
    void init()
    {
        ws = std::make_unique<TestWorkspace>();
        dialogs = std::make_unique<ScriptedDialogs>();
        // The company's 2.5 and 2 are the values typingReplacesAWrittenDefault expects to see
        // written, as "2,5" and "2", in a party's emptied rate and fine.
        ws->exec("INSERT INTO EMP001 (NOMEMP, JURMES, MULEMP) VALUES ('Loja', 2.5, 2)");
        ws->exec("INSERT INTO PES085 (CNPCPF, NOMEMP, JURMES, MULEMP) VALUES "
                 "('P1', 'Primeira', 3, 2), ('P2', 'Segunda', 3, 2)");
        ws->exec("INSERT INTO CRE200 (NUMTIT, CNPCPF) VALUES ('R1', 'P1'), ('R2', 'P2')");
        ws->exec("INSERT INTO CAP100 (NUMTIT, CNPCPF) VALUES ('A1', 'P1'), ('A2', 'P2')");
        ws->exec("INSERT INTO TES300 (NUMCON, DESCON) VALUES ('001', 'Caixa'), ('002', 'Banco')");
        window = std::make_unique<TFVODIRI1>(ws->data());
        QVERIFY(window->start());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void cleanup()
    {
        // Nothing pending may ask anything on the way out.
        dialogs->yesNoCancelAnswers.enqueue(Answer::No);
        window.reset();
        dialogs.reset();
        ws.reset();
    }

    // Inserts an account, types its number into the grid cell and its description into an entry,
    // then checks that both show the same new record and that posting stores it after the two
    // seeded rows.
    void accountsGridInsert()
    {
        open(TFVODIRI1::Page::Accounts);
        auto *grid = child<DBGrid>("DBGrid_TES300");
        QVERIFY(grid);
        press("DBNavigator_TES300", DBNavigator::Insert);
        // The new row is there, and it is the grid's current row.
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(grid->currentIndex().row(), 2);

        // Typed into the highlighted cell...
        grid->setFocus(Qt::MouseFocusReason);
        // The first key goes to the grid itself; the rest go to whatever has the focus after it.
        QTest::keyClick(grid, Qt::Key_0);
        typeKeys("03");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // ...and into an entry: both edit the new record.
        click(child("DBEdit_TES300_DESCON"));
        typeKeys("Aplicação");
        QCOMPARE(child<DBEdit>("DBEdit_TES300_NUMCON")->text(), QStringLiteral("003"));
        QCOMPARE(grid->model()->index(2, 1).data().toString(), QStringLiteral("Aplicação"));

        press("DBNavigator_TES300", DBNavigator::Post);
        // || joins number and description; ordering by rowid lists rows in insertion order.
        QCOMPARE(column("SELECT NUMCON || '=' || DESCON FROM TES300 ORDER BY rowid"),
                 (QStringList{"001=Caixa", "002=Banco", "003=Aplicação"}));
    }

    // Each row inserts a record, leaves it untouched in some way, and expects the table to keep
    // its two rows. The only exception is a list default entered by the user, which keeps the
    // record (3 rows).
    void untouchedInsertIsDropped_data()
    {
        QTest::addColumn<TFVODIRI1::Page>("page");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("move");  // how the user leaves the new record
        QTest::addColumn<QString>("entry"); // a list with a rule, entered first
        QTest::addColumn<Qt::FocusReason>("reason");
        QTest::addColumn<int>("rows");

        using P = TFVODIRI1::Page;
        const Qt::FocusReason none = Qt::NoFocusReason;
        QTest::newRow("parties: last") << P::Parties << "PES085"
                                       << "last"
                                       << "" << none << 2;
        QTest::newRow("parties: switch pages, title shown") << P::Parties << "PES085"
                                                            << "switch"
                                                            << "" << none << 2;
        QTest::newRow("receivables: locate from the search") << P::Receivables << "CRE200"
                                                             << "locate"
                                                             << "" << none << 2;
        // This row and the next differ only in the focus reason: a focus set by the program drops
        // the record, while the user's mouse focus keeps it.
        QTest::newRow("receivables: default of a program focus")
            << P::Receivables << "CRE200"
            << "next"
            << "DBComboBox_SITTIT_Cre200" << Qt::OtherFocusReason << 2;
        QTest::newRow("receivables: default of the user's entry is kept")
            << P::Receivables << "CRE200"
            << "next"
            << "DBComboBox_SITTIT_Cre200" << Qt::MouseFocusReason << 3;
        QTest::newRow("payables: refresh") << P::Payables << "CAP100"
                                           << "refresh"
                                           << "" << none << 2;
        QTest::newRow("accounts: grid row") << P::Accounts << "TES300"
                                            << "grid"
                                            << "" << none << 2;
    }

    // After Insert the dataset must be in Insert state. Once the move is done it must be back in
    // Browse, with the same row count in the database and in the dataset, and no error reported.
    void untouchedInsertIsDropped()
    {
        QFETCH(TFVODIRI1::Page, page);
        QFETCH(QString, table);
        QFETCH(QString, move);
        QFETCH(QString, entry);
        QFETCH(Qt::FocusReason, reason);
        QFETCH(int, rows);

        open(page);
        const QString navigator = "DBNavigator_" + table;
        press(navigator, DBNavigator::Insert);
        auto *dataset = qobject_cast<TableDataset *>(child<DBNavigator>(navigator)->dataset());
        QVERIFY(dataset);
        QCOMPARE(dataset->state(), DatasetState::Insert);
        // Entering the list with the given reason happens before the move, so any default it
        // writes is already in the record.
        if (!entry.isEmpty())
            child(entry)->setFocus(reason);

        if (move == "last") {
            press(navigator, DBNavigator::Last);
        } else if (move == "next") {
            press(navigator, DBNavigator::Next);
        } else if (move == "refresh") {
            press(navigator, DBNavigator::Refresh);
        } else if (move == "switch") {
            // The receivables page shows its title's party, which moves the parties.
            click(child<QLabel>("Image3"));
            open(TFVODIRI1::Page::Receivables);
            press("DBNavigator_CRE200", DBNavigator::Next);
        } else if (move == "locate") {
            // Narrows the search to R2 and routes receivable titles to the title page, so a double
            // click on the search grid's first row moves the receivables dataset onto R2 and away
            // from the new record.
            ws->data().ADOQuery_CRE200->setSql("SELECT * FROM CRE200 WHERE NUMTIT = 'R2'");
            ws->data().ADOQuery_CRE200->open();
            window->setTitleRoute(TitleKind::Receivable, TFVODIRI1::TitleRoute::TitlePage);
            open(TFVODIRI1::Page::ReceivablesSearch);
            auto *grid = child<DBGrid>("DBGrid_Pesquisa_CRE200");
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                               grid->visualRect(grid->model()->index(0, 0)).center());
            QCOMPARE(dataset->fieldText("NUMTIT"), QStringLiteral("R2"));
        } else if (move == "grid") {
            auto *grid = child<DBGrid>("DBGrid_TES300");
            // Row 0, column 1 is a seeded account, away from the new row at index 2.
            click(grid->viewport(), grid->visualRect(grid->model()->index(0, 1)).center());
        }
        QCOMPARE(dataset->state(), DatasetState::Browse);
        QCOMPARE(column("SELECT COUNT(*) FROM " + table), QStringList{QString::number(rows)});
        QCOMPARE(dataset->recordCount(), rows);
        QVERIFY2(dialogs->errors.isEmpty(), qPrintable(dialogs->errors.join('\n')));
    }

    // Each row types the start of a list item, in any case, and expects the whole item to be shown
    // and stored. It leaves the list by posting, by Tab or by clicking an entry.
    void completedListItemStoredWhole_data()
    {
        QTest::addColumn<TFVODIRI1::Page>("page");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("leave"); // post, tab or click
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("stored");

        using P = TFVODIRI1::Page;
        QTest::newRow("receivables situation, post at once")
            << P::Receivables << "DBComboBox_SITTIT_Cre200"
            << "Can"
            << "post"
            << "SELECT SITTIT FROM CRE200 WHERE NUMTIT = 'R1'"
            << "Cancelado";
        QTest::newRow("party type, Tab") << P::Parties << "DBComboBox_PES085_TIPEMP"
                                         << "Fí"
                                         << "tab"
                                         << "SELECT TIPEMP FROM PES085 WHERE CNPCPF = 'P1'"
                                         << "Física";
        QTest::newRow("payables expense class, click elsewhere")
            << P::Payables << "DBComboBox6"
            << "Imp"
            << "click"
            << "SELECT CLAGAS FROM CAP100 WHERE NUMTIT = 'A1'"
            << "Impostos";
        QTest::newRow("expense class typed in lower case")
            << P::Payables << "DBComboBox6"
            << "imp"
            << "click"
            << "SELECT CLAGAS FROM CAP100 WHERE NUMTIT = 'A1'"
            << "Impostos";
        QTest::newRow("receivables situation typed in lower case, post at once")
            << P::Receivables << "DBComboBox_SITTIT_Cre200"
            << "aberto"
            << "post"
            << "SELECT SITTIT FROM CRE200 WHERE NUMTIT = 'R1'"
            << "Aberto";
    }

    void completedListItemStoredWhole()
    {
        QFETCH(TFVODIRI1::Page, page);
        QFETCH(QString, list);
        QFETCH(QString, typed);
        QFETCH(QString, leave);
        QFETCH(QString, sql);
        QFETCH(QString, stored);

        open(page);
        auto *combo = child<DBComboBox>(list);
        QVERIFY(combo);
        // Edit the record first, so that no entry rule writes anything on the way in.
        combo->dataset()->edit();
        combo->setFocus(Qt::MouseFocusReason);
        // Selecting all makes the typed text replace what the list showed, instead of being added
        // to it.
        combo->lineEdit()->selectAll();
        typeKeys(typed);
        // The completion must already be shown in full before the list is left.
        QCOMPARE(combo->currentText(), stored);
        // The first navigator found on that page's tab sheet is the one used to post.
        auto *navigator = window->tabSheet(page)->findChild<DBNavigator *>();
        if (leave == "tab")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        else if (leave == "click")
            click(window->tabSheet(page)->findChild<DBEdit *>());
        click(navigator->button(DBNavigator::Post));
        QCOMPARE(column(sql), QStringList{stored});
    }

    // Where Panel21 is clicked, and the first dialog line that must be logged: the picture and its
    // caption ask the single-duplicate question, while the frame opens the text prompt.
    void duplicateButtonAreas_data()
    {
        QTest::addColumn<QString>("spot");
        QTest::addColumn<QString>("asked"); // the first question of what runs
        const QString single = "yesno: Duplicar | Deseja duplicar o título atual?";
        const QString generator = "text: Parte Fixa do título | Parte fixa que terão os Títulos:";
        QTest::newRow("caption") << "caption" << single;
        QTest::newRow("picture centre") << "centre" << single;
        QTest::newRow("picture, next to the frame") << "inner corner" << single;
        QTest::newRow("frame, top left") << "frame" << generator;
        QTest::newRow("frame, bottom right") << "far frame" << generator;
    }

    void duplicateButtonAreas()
    {
        QFETCH(QString, spot);
        QFETCH(QString, asked);
        open(TFVODIRI1::Page::Receivables);
        // Gives every receivable a due date, and refreshes the table so the page's current record
        // shows it before the click.
        ws->exec("UPDATE CRE200 SET DATVEN = '2024-05-10'");
        ws->data().ADOTable_CRE200->refresh();
        auto *button = child<PictureButton>("Panel21");
        QVERIFY(button);
        QPoint at = button->rect().center();
        if (spot == "caption") {
            // Starts from the first label and switches to the one reading "Duplicar"; the QCOMPARE
            // below fails if none does.
            auto *caption = button->findChild<QLabel *>();
            for (QLabel *l : button->findChildren<QLabel *>())
                if (l->text() == QStringLiteral("Duplicar"))
                    caption = l;
            QCOMPARE(caption->text(), QStringLiteral("Duplicar"));
            at = caption->mapTo(button, caption->rect().center());
        } else if (spot == "inner corner") {
            // (1, 1) is the first pixel inside the one-pixel frame, so it belongs to the picture.
            at = QPoint(1, 1);
        } else if (spot == "frame") {
            at = QPoint(0, 0);
        } else if (spot == "far frame") {
            at = QPoint(button->width() - 1, button->height() - 1);
        }
        click(button, at);
        QVERIFY(!dialogs->log.isEmpty());
        QCOMPARE(dialogs->log.first(), asked);
    }

    // chosen is "list=item" or empty; stored is the expected concatenation, with CLAGAS only for
    // payables.
    void newTitleGetsItsClassification_data()
    {
        QTest::addColumn<TFVODIRI1::Page>("page");
        QTest::addColumn<QString>("chosen"); // "list=item" chosen by the user, or empty
        QTest::addColumn<QString>("stored"); // TIPTIT|SITTIT[|CLAGAS]

        using P = TFVODIRI1::Page;
        QTest::newRow("receivable") << P::Receivables << ""
                                    << "Real|Aberto";
        QTest::newRow("payable") << P::Payables << ""
                                 << "Real|Aberto|Despesas Administrativas";
        QTest::newRow("receivable, situation chosen")
            << P::Receivables << "DBComboBox_SITTIT_Cre200=Protestado"
            << "Real|Protestado";
        QTest::newRow("payable, type chosen") << P::Payables << "DBComboBox4=Previsão"
                                              << "Previsão|Aberto|Despesas Administrativas";
    }

    void newTitleGetsItsClassification()
    {
        QFETCH(TFVODIRI1::Page, page);
        QFETCH(QString, chosen);
        QFETCH(QString, stored);

        open(page);
        const bool payable = page == TFVODIRI1::Page::Payables;
        const QString table = payable ? "CAP100" : "CRE200";
        press("DBNavigator_" + table, DBNavigator::Insert);
        click(child("DBEdit_NUMTIT_" + table));
        typeKeys("N1");
        if (!chosen.isEmpty()) {
            // section('=', 0, 0) is the list's name and section('=', 1) is the item to type.
            auto *list = child<DBComboBox>(chosen.section('=', 0, 0));
            // The field is emptied first so the only value in it is the one typed.
            list->dataset()->setFieldText(list->fieldName(), QString());
            list->setFocus(Qt::MouseFocusReason);
            list->lineEdit()->selectAll();
            typeKeys(chosen.section('=', 1));
            // Clicking back into the number entry leaves the list before posting.
            click(child("DBEdit_NUMTIT_" + table));
        }
        press("DBNavigator_" + table, DBNavigator::Post);
        const QString columns =
            payable ? "TIPTIT || '|' || SITTIT || '|' || CLAGAS" : "TIPTIT || '|' || SITTIT";
        QCOMPARE(column(QString("SELECT %1 FROM %2 WHERE NUMTIT = 'N1'").arg(columns, table)),
                 QStringList{stored});
    }

    void closeAsksToSave_data()
    {
        QTest::addColumn<QString>("value"); // typed as the title's value
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("errors");

        // A stored T-1 follows the seeded R1 and R2. "dez" is not a number, so Yes then fails with
        // one error and the window stays open.
        const QStringList kept{"R1", "R2", "T-1"};
        const QStringList before{"R1", "R2"};
        QTest::newRow("Sim") << "10" << Answer::Yes << true << kept << 0;
        QTest::newRow("Sim, value refused") << "dez" << Answer::Yes << false << before << 1;
        QTest::newRow("Não") << "10" << Answer::No << true << before << 0;
        QTest::newRow("Cancelar") << "10" << Answer::Cancel << false << before << 0;
    }

    // Leaves a new receivable T-1 unposted and closes the window, with the scripted answer to the
    // save question. Checks whether it closed, the question asked, the errors, and what was
    // stored.
    void closeAsksToSave()
    {
        QFETCH(QString, value);
        QFETCH(Answer, answer);
        QFETCH(bool, closed);
        QFETCH(QStringList, titles);
        QFETCH(int, errors);

        open(TFVODIRI1::Page::Receivables);
        press("DBNavigator_CRE200", DBNavigator::Insert);
        click(child("DBEdit_NUMTIT_CRE200"));
        typeKeys("T-1");
        click(child("DBEdit_VLRTIT_CRE200"));
        typeKeys(value);
        // Clears earlier dialogs so the save question is the first logged line.
        dialogs->clear();
        dialogs->yesNoCancelAnswers.enqueue(answer);
        QCOMPARE(window->close(), closed);
        QVERIFY(!dialogs->log.isEmpty());
        QCOMPARE(dialogs->log.first(),
                 QStringLiteral("yesnocancel: Sair | O registro de Contas a Receber ainda não "
                                "foi gravado.\nDeseja gravá-lo antes de sair?"));
        QCOMPARE(dialogs->errors.size(), errors);
        QCOMPARE(column("SELECT NUMTIT FROM CRE200 ORDER BY rowid"), titles);
        // A window that stays open still holds T-1 in Insert state, so nothing typed is lost.
        if (!closed) {
            QCOMPARE(ws->data().ADOTable_CRE200->state(), DatasetState::Insert);
            QCOMPARE(ws->data().ADOTable_CRE200->fieldText("NUMTIT"), QStringLiteral("T-1"));
        }
    }

    // Entry, how it gets the focus, and the default text it must show once focused.
    void typingReplacesAWrittenDefault_data()
    {
        QTest::addColumn<TFVODIRI1::Page>("page");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<Qt::FocusReason>("reason");
        QTest::addColumn<QString>("written");

        using P = TFVODIRI1::Page;
        QTest::newRow("party rate, mouse")
            << P::Parties << "DBEdit_PES085_JUMES" << Qt::MouseFocusReason << "2,5";
        QTest::newRow("party fine, Tab")
            << P::Parties << "DBEdit_PES085_MULEMP" << Qt::TabFocusReason << "2";
        QTest::newRow("title fine, mouse")
            << P::Receivables << "DBEdit_VLRMUL_CRE200" << Qt::MouseFocusReason << "20";
    }

    // Empties or prepares the field, focuses the entry, checks the default now shown, then types
    // "3" and expects it to replace that default entirely, not be added to it.
    void typingReplacesAWrittenDefault()
    {
        QFETCH(TFVODIRI1::Page, page);
        QFETCH(QString, entry);
        QFETCH(Qt::FocusReason, reason);
        QFETCH(QString, written);

        open(page);
        auto *edit = child<DBEdit>(entry);
        QVERIFY(edit);
        edit->dataset()->edit();
        // With a title value of 1000, the title-fine row expects "20" written.
        if (page == TFVODIRI1::Page::Receivables)
            edit->dataset()->setFieldText("VLRTIT", "1000");
        else // a rate the party holds is never replaced: the default goes into an empty one
            edit->dataset()->setFieldText(edit->fieldName(), QString());
        if (reason == Qt::MouseFocusReason)
            click(edit, QPoint(2, edit->height() / 2));
        else
            edit->setFocus(reason);
        QCOMPARE(edit->text(), written);
        typeKeys("3");
        // "3", not "2,53", proves the whole default was replaced.
        QCOMPARE(edit->dataset()->fieldText(edit->fieldName()), QStringLiteral("3"));
    }

    // Enters a value with six decimals and a rebate of 0,00005, then clicks Panel21's frame to run
    // the generator with the scripted answers. The stored parcel NF/1 must hold 33.3333 and
    // 0.0001.
    void parcelAmountsHeldToFourDecimals()
    {
        open(TFVODIRI1::Page::Receivables);
        press("DBNavigator_CRE200", DBNavigator::Insert);
        click(child("DBEdit_NUMTIT_CRE200"));
        typeKeys("NF");
        click(child("DBEdit_VLRTIT_CRE200"));
        typeKeys("33,333333");
        click(child("DBEdit_VLRABT_CRE200"));
        typeKeys("0,00005");
        // Answers for the generator's three text prompts, taken in this order.
        dialogs->textAnswers << ScriptedDialogs::TextAnswer{true, "NF"}
                             << ScriptedDialogs::TextAnswer{true, "1"}
                             << ScriptedDialogs::TextAnswer{true, "0"};
        click(child("Panel21"), QPoint(0, 0));
        QVERIFY2(dialogs->errors.isEmpty(), qPrintable(dialogs->errors.join('\n')));
        const auto rows =
            ws->database().select("SELECT VLRTIT, VLRABT FROM CRE200 WHERE NUMTIT = 'NF/1'");
        QCOMPARE(rows.size(), 1);
        // 33.333333 held to four decimals is 33.3333, and 0.00005 becomes 0.0001.
        QCOMPARE(rows.first().value(0).toDouble(), 33.3333);
        QCOMPARE(rows.first().value(1).toDouble(), 0.0001);
    }
};

QTEST_MAIN(TestUserEntry)
#include "tst_userentry.moc"
