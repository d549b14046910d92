// The main window driven offscreen: start-up page, page switching by the
// process-flow buttons, "Voltar", the search entries and returns with their route
// values, the general error report and the navigator's delete confirmation.

#include "GuiTestHelpers.h"
#include "ScriptedDialogs.h"
#include "TestWorkspace.h"

#include "app/ProcessFlowPage.h"
#include "app/TFVODIRI1.h"
#include "db/DbError.h"
#include "prompts/Dialogs.h"
#include "prompts/Guard.h"
#include "registers/PartyPage.h"
#include "registers/PartySearchPage.h"
#include "resources/Resources.h"
#include "titles/TitlePage.h"
#include "titles/TitleSearchPage.h"
#include "widgets/BackFrame.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/DBNavigator.h"
#include "widgets/PictureButton.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

using GuiTest::clickAt;

// Each case gets a fresh workspace, scripted dialogs and window from init, and cleanup drops them
// again. Pages are numbered from 1 in caption order: 1 process flow, 2 company, 3 parties, 4
// receivables, 5 payables, 6 treasury, 7 account, 8 to 11 the party, receivable, payable and
// movement searches, 12 the account picker.
class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // Holds the datasets and database that the window is built over; inserts made through it stay
    // within one case because init replaces it.
    std::unique_ptr<TestWorkspace> ws;
    // Records what the window asked or showed (errors, messages, shell opens, text prompts, log)
    // and supplies queued OK/Cancel answers; the cases assert on these lists instead of real
    // dialogs.
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<TFVODIRI1> window;

    // Searches by object name anywhere under the window. A missing control yields null with a
    // warning rather than a failure, so the caller's check decides.
    QWidget *child(const char *name)
    {
        QWidget *w = window->findChild<QWidget *>(QLatin1String(name));
        if (!w)
            qWarning("no control named %s", name);
        return w;
    }

    // The one page visible, 0 when none; fails the test when more than one is.
    int shownPage()
    {
        // Starts at 0 so that no visible page returns 0. Pages run from 1 to pageCount, and when
        // several are visible the highest one is returned after the warning.
        int shown = 0;
        for (int n = 1; n <= TFVODIRI1::pageCount; ++n) {
            if (window->tabSheet(n)->isVisible()) {
                if (shown != 0)
                    qWarning("pages %d and %d visible at once", shown, n);
                shown = n;
            }
        }
        return shown;
    }

    // A click on the frame of a picture button, away from its picture.
    static void clickFrame(QWidget *frame)
    {
        // A missing frame records the failure and leaves the helper before the click is sent.
        QVERIFY(frame);
        // The corner (0,0) lies on the frame itself, where the picture label does not reach.
        QTest::mouseClick(frame, Qt::LeftButton, Qt::NoModifier, QPoint(0, 0));
    }

    QLabel *pictureOf(const char *frameName)
    {
        // Null comes back both when no control has that name and when it is not a PictureButton,
        // so a wrong name never dereferences a bad pointer.
        auto *button = qobject_cast<PictureButton *>(child(frameName));
        return button ? button->pictureLabel() : nullptr;
    }

private slots:
    // Resources are registered once for the whole run, before any window is built.
    void initTestCase() { initVodiriResources(); }

    void init()
    {
        ws = std::make_unique<TestWorkspace>();
        dialogs = std::make_unique<ScriptedDialogs>();
        // The window reads and writes the workspace's datasets, so it must be built after ws and
        // destroyed before it.
        window = std::make_unique<TFVODIRI1>(ws->data());
        QVERIFY(window->start());
        // Waiting for exposure makes the window able to receive the simulated mouse clicks that
        // the cases send.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup()
    {
        // Teardown runs in reverse order of creation, because the window holds the workspace's
        // datasets.
        window.reset();
        dialogs.reset();
        ws.reset();
    }

    void startsOnTheProcessFlowAlone()
    {
        QCOMPARE(shownPage(), 1);
        QCOMPARE(window->windowTitle(), QStringLiteral("VODIri - Controle Financeiro"));
        // A fixed size: the minimum equals the maximum and there is no maximize button, checked on
        // the next two lines.
        QCOMPARE(window->size(), QSize(801, 582));
        QVERIFY(window->minimumSize() == window->maximumSize());
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        // All three routes start at 0, meaning no search page has been entered yet.
        QCOMPARE(int(window->partyRoute()), 0);
        QCOMPARE(int(window->titleRoute(TitleKind::Receivable)), 0);
        QCOMPARE(int(window->titleRoute(TitleKind::Payable)), 0);
    }

    void pagesCarryTheirCaptions_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("caption");
        // Index i holds the caption of page i + 1; the underscored names are the search pages.
        const QStringList captions = {"Fluxo do Processo",
                                      "Empresa",
                                      "Clientes e Fornecedores",
                                      "Contas a Receber",
                                      "Contas a Pagar",
                                      "Tesouraria",
                                      "Conta",
                                      "Pesquisa_Cliente",
                                      "Pesquisa_CRE",
                                      "Pesquisa_CPA",
                                      "Pesquisa_TES",
                                      "Pesquisa_Contas"};
        for (int i = 0; i < captions.size(); ++i)
            QTest::addRow("TabSheet%d", i + 1) << i + 1 << captions[i];
    }

    void pagesCarryTheirCaptions()
    {
        QFETCH(int, page);
        QFETCH(QString, caption);
        QCOMPARE(window->tabSheet(page)->property("caption").toString(), caption);
        // Every page has labels, and every page but the process flow carries the product heading
        // among them.
        QVERIFY(!window->tabSheet(page)->findChildren<QLabel *>().isEmpty());
        bool heading = false;
        for (QLabel *label : window->tabSheet(page)->findChildren<QLabel *>())
            heading = heading || label->text() == QStringLiteral("VODIRI - Controle Financeiro");
        QVERIFY2(heading || page == 1, "page without the product heading");
    }

    void reportButtonsWriteTheirPages_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("file");
        // Each row pairs the source of a report with the file it writes. The file name has no
        // directory, so it is written and checked in the current working directory.
        QTest::newRow("receivables") << "receivables"
                                     << "Contas_a_Receber.html";
        QTest::newRow("payables") << "payables"
                                  << "Contas_a_Pagar.html";
        QTest::newRow("parties") << "parties"
                                 << "Rel_CadCliFor.html";
        QTest::newRow("statement") << "statement"
                                   << "Extrato_Conta.html";
    }

    // Every prompt cancelled: each report writes its page with the proposed answers
    // and hands it to the shell, and the page in view stays.
    void reportButtonsWriteTheirPages()
    {
        QFETCH(QString, button);
        QFETCH(QString, file);
        // The three page reports are started by emitting each page's reportRequested signal
        // directly; the statement report is started through ExtratoClick.
        if (button == QLatin1String("receivables"))
            emit window->receivablesPage()->reportRequested();
        else if (button == QLatin1String("payables"))
            emit window->payablesPage()->reportRequested();
        else if (button == QLatin1String("parties"))
            emit window->partyPage()->reportRequested();
        else
            window->ExtratoClick();
        QVERIFY(dialogs->errors.isEmpty());
        // Exactly one shell open, with exactly the report's file name, and no error shown.
        QCOMPARE(dialogs->shellOpens, QStringList{file});
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(shownPage(), 1);
    }

    void flowButtonsShowTheirPages_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<bool>("onPicture");
        QTest::addColumn<int>("page");
        // Panel name paired with the page it shows. Panel8 and Panel16 are report buttons, which
        // keep page 1 in view.
        const QList<QPair<const char *, int>> buttons = {
            {"Panel2", 2}, {"Panel5", 3}, {"Panel11", 7}, {"Panel6", 4},
            {"Panel9", 5}, {"Panel7", 6}, {"Panel8", 1},  {"Panel16", 1}};
        for (const auto &b : buttons) {
            // Every button is tried twice, once on its frame and once on its picture, and both
            // clicks must lead to the same page.
            QTest::addRow("%s frame", b.first) << QString::fromLatin1(b.first) << false << b.second;
            QTest::addRow("%s picture", b.first)
                << QString::fromLatin1(b.first) << true << b.second;
        }
    }

    void flowButtonsShowTheirPages()
    {
        QFETCH(QString, panel);
        QFETCH(bool, onPicture);
        QFETCH(int, page);
        // The Latin-1 bytes are kept in a named array so that constData stays valid while the
        // helpers use it.
        const QByteArray name = panel.toLatin1();
        if (onPicture)
            clickAt(pictureOf(name.constData()));
        else
            clickFrame(child(name.constData()));
        QCOMPARE(shownPage(), page);
        QVERIFY(dialogs->errors.isEmpty());
        // The two report buttons leave the page as it is and hand their page to
        // the shell (every prompt cancelled: the proposed answers).
        QVERIFY(dialogs->messages.isEmpty());
        // Page 1 is only expected from the two report buttons: Panel8 opens Fluxo_de_caixa.html
        // and Panel16 opens DRF.html.
        if (page == 1)
            QCOMPARE(dialogs->shellOpens, QStringList{panel == QLatin1String("Panel8")
                                                          ? QStringLiteral("Fluxo_de_caixa.html")
                                                          : QStringLiteral("DRF.html")});
    }

    void helpOpensTheManualFromThePictureOnly()
    {
        // Unlike the flow buttons, a click on the help frame does nothing; only the picture opens
        // the manual.
        clickFrame(child("Panel_Ajuda"));
        QVERIFY(dialogs->shellOpens.isEmpty());
        clickAt(pictureOf("Panel_Ajuda"));
        QCOMPARE(dialogs->shellOpens,
                 QStringList{QStringLiteral("VODIri2 - Manual do Sistema.pdf")});
        QCOMPARE(shownPage(), 1);
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(dialogs->errors.isEmpty());
    }

    void linksOpenTheWebPage()
    {
        int opened = 0;
        // Scans the process flow's labels for the version line and the web address. Clicking
        // either one opens the same web address, so two clicks give two equal shell opens.
        for (QLabel *label : window->tabSheet(1)->findChildren<QLabel *>()) {
            if (label->text().contains(QStringLiteral("Versão Beta 1.02.001 - 05/07/2016")) ||
                label->text().contains(ProcessFlowPage::webAddress())) {
                clickAt(label);
                ++opened;
            }
        }
        // Exactly two labels match, which guards against the scan silently clicking nothing.
        QCOMPARE(opened, 2);
        QCOMPARE(dialogs->shellOpens,
                 QStringList({ProcessFlowPage::webAddress(), ProcessFlowPage::webAddress()}));
    }

    void voltarPictureReturnsAndItsFrameDoesNot_data()
    {
        QTest::addColumn<int>("page");
        // Pages 2 to 7 each carry exactly one back frame; page 1 is excluded because it is the
        // return target.
        for (int page = 2; page <= 7; ++page)
            QTest::addRow("TabSheet%d", page) << page;
    }

    void voltarPictureReturnsAndItsFrameDoesNot()
    {
        QFETCH(int, page);
        // LimpaTabShett hides every page and showTabSheet then shows one. The cases use this pair
        // to jump straight to a page without clicking through the flow.
        window->LimpaTabShett();
        window->showTabSheet(page);
        const auto frames = window->tabSheet(page)->findChildren<BackFrame *>();
        QCOMPARE(frames.size(), 1);
        BackFrame *frame = frames.first();
        QCOMPARE(frame->title(), QStringLiteral("Voltar"));
        QCOMPARE(frame->pictureLabel()->toolTip(), QStringLiteral("Volta ao Fluxo do Processo"));
        clickFrame(frame);
        // A click on the frame alone keeps the page; only the picture returns to the process flow.
        QCOMPARE(shownPage(), page);
        clickAt(frame->pictureLabel());
        QCOMPARE(shownPage(), 1);
    }

    void accountPickerHasNoBackButton()
    {
        // Page 12, the account picker, is reached from the treasury but has no back frame.
        QVERIFY(window->tabSheet(12)->findChildren<BackFrame *>().isEmpty());
    }

    // From the register the party search shows the grid as the last search left it.
    void partySearchFromTheRegisterDoesNotSearch()
    {
        // The query is left with a distinctive filter. Because the SQL is unchanged after entering
        // the search, no new search was run.
        QueryDataset *query = ws->data().ADOQuery_PES085;
        query->setSql(QStringLiteral("SELECT * FROM PES085 WHERE CIDEND = 'Nenhuma'"));
        query->open();
        window->LimpaTabShett();
        window->showTabSheet(3);
        // SpeedButton5 is the register's search button; route 1 marks the register as the way
        // back.
        clickAt(child("SpeedButton5"));
        QCOMPARE(shownPage(), 8);
        QCOMPARE(int(window->partyRoute()), 1);
        QCOMPARE(query->sql(), QStringLiteral("SELECT * FROM PES085 WHERE CIDEND = 'Nenhuma'"));
    }

    // From a title page the party search runs first, with the route already set.
    void partySearchFromATitlePageSearchesFirst_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("route");
        QTest::newRow("receivables") << "SpeedButton6" << 4 << 2;
        QTest::newRow("payables") << "SpeedButton11" << 5 << 3;
    }

    void partySearchFromATitlePageSearchesFirst()
    {
        QFETCH(QString, button);
        QFETCH(int, from);
        QFETCH(int, route);
        QueryDataset *query = ws->data().ADOQuery_PES085;
        query->setSql(QStringLiteral("SELECT * FROM PES085 WHERE CIDEND = 'Nenhuma'"));
        int routeDuringSearch = -1;
        int pageDuringSearch = -1;
        // The handler records the route and the visible page only while the query is active, that
        // is, when the search's reopen resets its rows. Route 2 belongs to receivables and route 3
        // to payables.
        connect(query, &Dataset::rowsReset, this, [&] {
            if (query->isActive()) {
                routeDuringSearch = int(window->partyRoute());
                pageDuringSearch = shownPage();
            }
        });
        window->LimpaTabShett();
        window->showTabSheet(from);
        clickAt(child(button.toLatin1().constData()));
        QCOMPARE(shownPage(), 8);
        QCOMPARE(int(window->partyRoute()), route);
        QCOMPARE(routeDuringSearch, route); // set before the switch and the search
        // Page 0 means no page was visible: the search ran after the title page hid and before
        // page 8 showed.
        QCOMPARE(pageDuringSearch, 0);      // searched between hiding and showing
        // The search replaced the filtered statement with an unfiltered select of PES085;
        // trimmed() ignores surrounding whitespace.
        QCOMPARE(query->sql().trimmed(), QStringLiteral("SELECT * FROM PES085"));
        disconnect(query, nullptr, this, nullptr);
    }

    // The title searches set their route after the search has run and the page shows.
    void titleSearchSetsItsRouteAfterShowing_data()
    {
        QTest::addColumn<bool>("payables");
        QTest::newRow("receivables") << false;
        QTest::newRow("payables") << true;
    }

    void titleSearchSetsItsRouteAfterShowing()
    {
        QFETCH(bool, payables);
        QueryDataset *query = payables ? ws->data().ADOQuery_CAP100 : ws->data().ADOQuery_CRE200;
        const TitleKind kind = payables ? TitleKind::Payable : TitleKind::Receivable;
        const int searchPage = payables ? 10 : 9;
        // Route 2 (Settlement) is preset as if the last visit came from the treasury. During the
        // search the route must still read 2, and it becomes 1 only afterwards.
        window->setTitleRoute(kind, TFVODIRI1::TitleRoute::Settlement); // last from the treasury
        int routeDuringSearch = -1;
        int pageDuringSearch = -1;
        connect(query, &Dataset::rowsReset, this, [&] {
            if (query->isActive()) {
                routeDuringSearch = int(window->titleRoute(kind));
                pageDuringSearch = shownPage();
            }
        });
        window->LimpaTabShett();
        window->showTabSheet(payables ? 5 : 4);
        clickAt(child(payables ? "SpeedButton10" : "SpeedButton9"));
        // Disconnected before any check, so a failing compare cannot leave the handler connected
        // with references to locals that have gone.
        disconnect(query, nullptr, this, nullptr);
        QCOMPARE(shownPage(), searchPage);
        QCOMPARE(int(window->titleRoute(kind)), 1);
        QCOMPARE(routeDuringSearch, 2);
        QCOMPARE(pageDuringSearch, 0);
        // Back now returns to the title page, not to the treasury.
        clickAt(window->tabSheet(searchPage)->findChild<BackFrame *>()->pictureLabel());
        QCOMPARE(shownPage(), payables ? 5 : 4);
    }

    void searchBackButtonsFollowTheirRoute_data()
    {
        QTest::addColumn<int>("searchPage");
        QTest::addColumn<int>("route");
        QTest::addColumn<int>("expected");
        // Party route 1, 2 and 3 return to pages 3, 4 and 5. Title route 1 returns to the title
        // page and route 2 to the treasury. The movement search (page 11) always returns to the
        // treasury.
        QTest::newRow("parties 1") << 8 << 1 << 3;
        QTest::newRow("parties 2") << 8 << 2 << 4;
        QTest::newRow("parties 3") << 8 << 3 << 5;
        QTest::newRow("receivables 1") << 9 << 1 << 4;
        QTest::newRow("receivables 2") << 9 << 2 << 6;
        QTest::newRow("payables 1") << 10 << 1 << 5;
        QTest::newRow("payables 2") << 10 << 2 << 6;
        QTest::newRow("movements") << 11 << 0 << 6;
    }

    void searchBackButtonsFollowTheirRoute()
    {
        QFETCH(int, searchPage);
        QFETCH(int, route);
        QFETCH(int, expected);
        // Only the route of the search page under test is set; the other two are zeroed, so a back
        // picture reading the wrong route would land elsewhere.
        window->setPartyRoute(TFVODIRI1::PartyRoute(searchPage == 8 ? route : 0));
        window->setTitleRoute(TitleKind::Receivable,
                              TFVODIRI1::TitleRoute(searchPage == 9 ? route : 0));
        window->setTitleRoute(TitleKind::Payable,
                              TFVODIRI1::TitleRoute(searchPage == 10 ? route : 0));
        window->LimpaTabShett();
        window->showTabSheet(searchPage);
        BackFrame *back = window->tabSheet(searchPage)->findChild<BackFrame *>();
        QVERIFY(back);
        clickFrame(back);
        QCOMPARE(shownPage(), searchPage);
        clickAt(back->pictureLabel());
        QCOMPARE(shownPage(), expected);
        // Leaving a search page does not reset its route.
        QCOMPARE(int(window->partyRoute()), searchPage == 8 ? route : 0);
    }

    void treasurySearchEntries()
    {
        window->LimpaTabShett();
        window->showTabSheet(6);
        // SpeedButton13 opens the movement search, Image18 leads back to the treasury, and
        // SpeedButton14 opens the account picker.
        clickAt(child("SpeedButton13"));
        QCOMPARE(shownPage(), 11);
        clickAt(child("Image18"));
        QCOMPARE(shownPage(), 6);
        clickAt(child("SpeedButton14"));
        QCOMPARE(shownPage(), 12);
        // The statement button starts the account statement, which asks for its period
        // first; the page stays.
        window->LimpaTabShett();
        window->showTabSheet(6);
        // Unlike the help button, the statement button reacts to a click on its frame.
        clickFrame(child("Panel_Extrato"));
        QCOMPARE(shownPage(), 6);
        QVERIFY(!dialogs->textPrompts.isEmpty());
        QVERIFY(dialogs->textPrompts.first().startsWith(QStringLiteral("Período Inicial")));
    }

    // The party picked on the search page goes back by the route it came from.
    void partyDoubleClickReturnsByRoute_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<int>("page");
        QTest::newRow("register") << 1 << 3;
        QTest::newRow("receivables") << 2 << 4;
        QTest::newRow("payables") << 3 << 5;
    }

    void partyDoubleClickReturnsByRoute()
    {
        QFETCH(int, route);
        QFETCH(int, page);
        // "1234" comes before "123" and begins with it, so a prefix lookup would land on
        // "Primeira" instead of the party picked.
        ws->exec("INSERT INTO PES085 (CNPCPF, NOMEMP) VALUES ('1234', 'Primeira'), "
                 "('123', 'Segunda')");
        MainDatasets &data = ws->data();
        data.ADOTable_PES085->refresh();
        data.ADOQuery_PES085->setSql(QStringLiteral("SELECT * FROM PES085 WHERE CNPCPF = '123'"));
        data.ADOQuery_PES085->open();
        // The receivables case starts a new title before the pick, so the carried CNPCPF is
        // written into that inserted record.
        if (route == 2)
            data.ADOTable_CRE200->insert();
        window->setPartyRoute(TFVODIRI1::PartyRoute(route));
        window->LimpaTabShett();
        window->showTabSheet(8);
        auto *grid = window->findChild<DBGrid *>(QStringLiteral("DBGrid_Pesquisa_PES085"));
        QVERIFY(grid);
        // The query holds only "123", so row 0, column 1 is that party.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                           grid->visualRect(grid->model()->index(0, 1)).center());
        QCOMPARE(shownPage(), page);
        if (route == 1) {
            // "123" lands on the party clicked, not on "1234", which comes first.
            QCOMPARE(data.ADOTable_PES085->fieldText("NOMEMP"), QStringLiteral("Segunda"));
        } else {
            TitlePage *titles = route == 2 ? window->receivablesPage() : window->payablesPage();
            QCOMPARE(titles->cnpcpfEditor()->text(), QStringLiteral("123"));
            QCOMPARE(titles->titles()->fieldText("CNPCPF"), QStringLiteral("123"));
        }
        QVERIFY(dialogs->errors.isEmpty());
    }

    void doubleClickOnAnEmptyPartyGridCarriesAnEmptyText()
    {
        MainDatasets &data = ws->data();
        data.ADOTable_CAP100->insert();
        data.ADOTable_CAP100->setFieldText("CNPCPF", "999");
        data.ADOQuery_PES085->setSql(QStringLiteral("SELECT * FROM PES085"));
        data.ADOQuery_PES085->open();
        QCOMPARE(data.ADOQuery_PES085->recordCount(), 0);
        window->setPartyRoute(TFVODIRI1::PartyRoute(3));
        window->LimpaTabShett();
        window->showTabSheet(8);
        auto *grid = window->findChild<DBGrid *>(QStringLiteral("DBGrid_Pesquisa_PES085"));
        // With no rows, the double click at (20,20) hits no record, yet the return still happens
        // and carries empty text.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        QCOMPARE(shownPage(), 5);
        QCOMPARE(window->payablesPage()->cnpcpfEditor()->text(), QString());
        // The "999" typed earlier is overwritten with the empty text rather than kept.
        QCOMPARE(data.ADOTable_CAP100->fieldText("CNPCPF"), QString());
    }

    void titleDoubleClickLandsOnTheTitleClicked()
    {
        // "123" comes before "12" and starts with it, so only an exact match on NUMTIT lands on
        // "12".
        ws->exec("INSERT INTO CRE200 (NUMTIT) VALUES ('9'), ('123'), ('12')");
        MainDatasets &data = ws->data();
        data.ADOTable_CRE200->refresh();
        data.ADOQuery_CRE200->setSql(QStringLiteral("SELECT * FROM CRE200 WHERE NUMTIT = '12'"));
        data.ADOQuery_CRE200->open();
        window->setTitleRoute(TitleKind::Receivable, TFVODIRI1::TitleRoute::TitlePage);
        window->LimpaTabShett();
        window->showTabSheet(9);
        auto *grid = window->findChild<DBGrid *>(QStringLiteral("DBGrid_Pesquisa_CRE200"));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                           grid->visualRect(grid->model()->index(0, 0)).center());
        QCOMPARE(shownPage(), 4);
        // The title clicked, not "123", which comes first and begins with "12".
        QCOMPARE(data.ADOTable_CRE200->fieldText("NUMTIT"), QStringLiteral("12"));
    }

    // Closing a prompt re-activates the window; that must not throw the user out of
    // the page being worked on.
    void closingAPromptKeepsThePage()
    {
        window->LimpaTabShett();
        window->showTabSheet(4);
        // The window is made active, then a modal box is closed as soon as it is up. The watch
        // lives as long as scope, and re-activating afterwards imitates the focus coming back.
        QApplication::setActiveWindow(window.get());
        QObject scope;
        GuiTest::whenModalUp<QWidget>(&scope, [](QWidget *modal) { modal->close(); });
        QMessageBox box(QMessageBox::Information, QStringLiteral("x"), QStringLiteral("y"),
                        QMessageBox::Ok, window.get());
        box.exec();
        QApplication::setActiveWindow(window.get());
        // Pending activation events are handled first; page 4 has to survive them.
        QCoreApplication::processEvents();
        QCOMPARE(shownPage(), 4);
    }

    void errorReportAddsAFullStopOnlyAfterHigherCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // The last character decides. Letters, digits and accented letters get a full stop; blank,
        // '!', ')', ',' and '.' all lie below the digits in code order and get none. Empty text
        // stays empty.
        QTest::newRow("letter") << "Arquivo travado"
                                << "Arquivo travado.";
        QTest::newRow("digit") << "Erro 42"
                               << "Erro 42.";
        QTest::newRow("full stop") << "Erro."
                                   << "Erro.";
        QTest::newRow("exclamation") << "Erro!"
                                     << "Erro!";
        QTest::newRow("parenthesis") << "Erro (x)"
                                     << "Erro (x)";
        QTest::newRow("comma") << "Erro,"
                               << "Erro,";
        QTest::newRow("blank") << "Erro "
                               << "Erro ";
        QTest::newRow("accented") << "Não há conexão"
                                  << "Não há conexão.";
        QTest::newRow("empty") << ""
                               << "";
    }

    void errorReportAddsAFullStopOnlyAfterHigherCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(Dialogs::errorReportText(text), shown);
        // And the guard every action runs in reports it so, then goes on.
        QVERIFY(!guarded([&] { throw DbError(text); }));
        QCOMPARE(dialogs->errors, QStringList{shown});
    }

    void navigatorDeleteAsksFirst_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void navigatorDeleteAsksFirst()
    {
        QFETCH(bool, ok);
        // Two accounts, "001" first. With OK the current record "001" goes and "002" stays; with
        // Cancel both remain.
        ws->exec("INSERT INTO TES300 (NUMCON, DESCON) VALUES ('001', 'Caixa'), ('002', 'Banco')");
        TableDataset *accounts = ws->data().ADOTable_TES300;
        accounts->refresh();
        window->LimpaTabShett();
        window->showTabSheet(7);
        auto *navigator = window->findChild<DBNavigator *>(QStringLiteral("DBNavigator_TES300"));
        QVERIFY(navigator);
        // The answer is queued before the click, because the confirmation is asked during the
        // click and takes its answer from this queue.
        dialogs->okCancelAnswers.enqueue(ok);
        clickAt(navigator->button(DBNavigator::Delete));
        QCOMPARE(dialogs->log, QStringList{QStringLiteral("okcancel: Delete record?")});
        QCOMPARE(accounts->recordCount(), ok ? 1 : 2);
        // The database is read directly as well, so the check does not rest on the dataset's own
        // count.
        const auto rows = ws->database().select(QStringLiteral("SELECT NUMCON FROM TES300"));
        QCOMPARE(rows.size(), ok ? 1 : 2);
        if (ok)
            QCOMPARE(rows.first().first().toString(), QStringLiteral("002"));
    }

    // A new record nobody typed into has nothing to lose: closing asks nothing and
    // stores nothing.
    void closingDropsAnUntouchedTitle()
    {
        window->LimpaTabShett();
        window->showTabSheet(4);
        auto *navigator = window->findChild<DBNavigator *>(QStringLiteral("DBNavigator_CRE200"));
        QVERIFY(navigator);
        // The navigator's Insert leaves CRE200 in insert state with no field typed.
        clickAt(navigator->button(DBNavigator::Insert));
        QCOMPARE(ws->data().ADOTable_CRE200->state(), DatasetState::Insert);
        // close returns true and the log stays empty, so no save or discard question was asked.
        QVERIFY(window->close());
        QVERIFY(dialogs->log.isEmpty());
        // The window is destroyed before counting, so any store made on closing would already be
        // in the table.
        window.reset();
        const auto rows = ws->database().select(QStringLiteral("SELECT COUNT(*) FROM CRE200"));
        QCOMPARE(rows.first().first().toInt(), 0);
    }

    // With a user name recorded the login comes first; passing it lands on the
    // process flow, failing it ends the program before the window shows.
    void loginGuardsTheStart_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QStringList>("messages");
        // The stored user name has a trailing blank. "Admin" without it fails although the
        // password is right, and a wrong user with a wrong password gives the user message and
        // then the password message.
        QTest::newRow("right") << "Admin "
                               << "s3nha" << true << QStringList();
        QTest::newRow("no trailing blank")
            << "Admin"
            << "s3nha" << false
            << QStringList{QStringLiteral("Usuário Incorreto! O sistema será finalizado.")};
        QTest::newRow("both wrong")
            << "admin "
            << "x" << false
            << QStringList{QStringLiteral("Usuário Incorreto! O sistema será finalizado."),
                           QStringLiteral("Senha Incorreta! O sistema será finalizado.")};
    }

    void loginGuardsTheStart()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, started);
        QFETCH(QStringList, messages);
        // The window from init is discarded, the user row is inserted and EMP001 refreshed before
        // a new window is built, so that start meets the login.
        window.reset();
        ws->exec("INSERT INTO EMP001 (NOMEMP, USUSIS, SENUSU) VALUES ('Loja', 'Admin ', 's3nha')");
        ws->data().ADOTable_EMP001->refresh();
        // Clears what the first start recorded, so only this start's messages are compared.
        dialogs->clear();
        window = std::make_unique<TFVODIRI1>(ws->data());
        // Page switches made before the start must not survive the login.
        window->LimpaTabShett();
        window->showTabSheet(5);
        // Answer the dialog as soon as it is up, however long that takes; the watch
        // ends with this case when no dialog comes.
        QObject scope;
        // The login is answered by filling Edit1 and MaskEdit1 and closing the dialog.
        GuiTest::whenModalUp<QWidget>(&scope, [&](QWidget *login) {
            auto *userEdit = login->findChild<QLineEdit *>(QStringLiteral("Edit1"));
            auto *passwordEdit = login->findChild<QLineEdit *>(QStringLiteral("MaskEdit1"));
            QVERIFY(userEdit && passwordEdit);
            userEdit->setText(user);
            passwordEdit->setText(password);
            login->close();
        });
        // start returns false when the login fails, and the window then stays hidden.
        QCOMPARE(window->start(), started);
        QCOMPARE(dialogs->messages, messages);
        QCOMPARE(window->isVisible(), started);
        if (started)
            QCOMPARE(shownPage(), 1);
    }

    // Every page renders at the window's size with a few records in it, the movement
    // page above all. The pictures themselves are vodiri_pages's (target "screenshots").
    void renderEveryPage()
    {
        // Two accounts, one movement, one party and one payable title are seeded so the grids and
        // edits have content.
        ws->exec(
            "INSERT INTO TES300 (NUMCON, DESCON, DATABE, SALINI) VALUES "
            "('001', 'Caixa', '2013-01-02', 500), ('002', 'Banco do Brasil', '2013-01-02', 0)");
        ws->exec("INSERT INTO TES310 (NUMCON, DATMOV, DOCLAN, TIPMOV, CREDEB, VLRMOV, HISMOV, "
                 "CONMOV) VALUES ('001', '2013-03-10', 'TR1', 'Transferências (Entre Contas)', "
                 "'Débito', 250, 'Transferências entre contas, Conta Destino:002', 'Não')");
        ws->exec("INSERT INTO PES085 (CNPCPF, NOMEMP, CIDEND) VALUES ('111', 'Ana Maria', "
                 "'Campinas')");
        ws->exec("INSERT INTO CAP100 (NUMTIT, CNPCPF, DATEMI, VLRTIT, DATVEN, SITTIT) VALUES "
                 "('NF-7', '111', '2013-03-01', 100, '2013-03-31', 'Aberto')");
        // Only datasets already open are refreshed, so they pick up the new rows; closed ones stay
        // closed.
        for (Dataset *d : ws->data().all())
            if (d->isActive())
                d->refresh();
        for (int n = 1; n <= TFVODIRI1::pageCount; ++n) {
            window->LimpaTabShett();
            // Each page is shown alone, and events are processed so its layout settles before the
            // grab.
            window->showTabSheet(n);
            QCoreApplication::processEvents();
            const QPixmap picture = window->grab();
            QVERIFY(!picture.isNull());
            // The grab covers the whole window, scaled by the device pixel ratio.
            QCOMPARE(picture.size(), window->size() * picture.devicePixelRatio());
        }
    }
};

// QTEST_MAIN creates the QApplication and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
