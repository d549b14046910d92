// The movement search: what each of the nine field choices finds, a chooser text that
// is none of them, and the double click that brings the treasury page to a movement.

#include "TreasuryTestSupport.h"

#include "treasury/MovementSearchPage.h"
#include "widgets/DBEdit.h"
#include "widgets/PictureButton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

// Each test builds its own TreasuryWindow on a fresh data file, so no search result or dataset
// position carries over from one test or data row to the next.
class TestMovementSearch : public QObject
{
    Q_OBJECT

private:
    // Writes five movements straight into TES310 and then reloads, because the window's active
    // datasets, the search query among them, only see rows added behind their back after a
    // refresh.
    static void addMovements(TreasuryWindow &t)
    {
        // Each entry is NUMCON, DATMOV as stored, DOCLAN, CONMOV and HISMOV; the DOCLAN letters A
        // to E are what every expectation lists. Accounts 10 and 21 both contain "1", and only D
        // falls outside 2016, which the cases below rely on.
        const QList<QStringList> rows = {
            {"1", "2016-03-10", "A", "Não", "Aluguel"},
            {"10", "2016-04-11", "B", "Sim", "Luz"},
            {"21", "2016-03-12", "C", "Não", "ALUGUEL de março"},
            {"2", "2015-03-10", "D", "Sim", "Tarifa"},
            {"3", "2016-03-15", "E", "", "Outros"},
        };
        for (const QStringList &r : rows) {
            QVector<std::pair<QString, QVariant>> values = {
                {"NUMCON", r[0]}, {"DATMOV", r[1]}, {"DOCLAN", r[2]}, {"HISMOV", r[4]}};
            // Row E gets no CONMOV value at all rather than an empty one, so "CONCILIADO empty"
            // can show that such a search leaves it out.
            if (!r[3].isEmpty())
                values.append({"CONMOV", r[3]});
            insertRow(t.ws.database(), "TES310", values);
        }
        t.reload();
    }

    // Drives the movement-search tab as a user would: the field chooser, both text boxes, then a
    // click on the search panel at (2, 2), inside it whatever its size.
    static void search(TreasuryWindow &t, const QString &choice, const QString &text1,
                       const QString &text2)
    {
        QWidget *page = t.window->tabSheet(TFVODIRI1::Page::MovementSearch);
        // setEditText writes the chooser's text directly instead of picking an item, so a text
        // that matches no item reaches the search, which unknownChoice needs.
        page->findChild<QComboBox *>("ComboBox_Pesquisa_TES")->setEditText(choice);
        page->findChild<QLineEdit *>("Edit_Pesquisa_TES")->setText(text1);
        page->findChild<QLineEdit *>("Edit_Pesquisa_TES2")->setText(text2);
        QTest::mouseClick(page->findChild<PictureButton *>("Panel_Pesquisa_TES"), Qt::LeftButton,
                          Qt::NoModifier, QPoint(2, 2));
    }

    // Reads DOCLAN of each record in the query's own order, so a comparison checks both which rows
    // came back and their order; no records give an empty list.
    static QStringList documents(QueryDataset *q)
    {
        QStringList out;
        for (int r = 0; r < q->recordCount(); ++r)
            out << q->cellText(r, q->fieldIndex("DOCLAN"));
        return out;
    }

private slots:
    void initTestCase() { VODIRI_NEED_ENGINE(); }
    // "CONTA" with "1" finds accounts 1, 10 and 21, so the account is matched anywhere in its
    // text; "03/2016" finds the March 2016 dates A, C and E, and the second text "zz" plays no
    // part in a one-field choice; "b" finds B, so case does not matter; "N" finds what "Não"
    // finds.
    void choices_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("text1");
        QTest::addColumn<QString>("text2");
        QTest::addColumn<QStringList>("found"); // DOCLAN of the rows, in table order
        QTest::newRow("(TODOS)") << "(TODOS)"
                                 << "x"
                                 << "y" << QStringList{"A", "B", "C", "D", "E"};
        QTest::newRow("CONTA 1") << "CONTA"
                                 << "1"
                                 << "" << QStringList{"A", "B", "C"};
        QTest::newRow("DATA MOVIMENTAÇÃO") << "DATA MOVIMENTAÇÃO"
                                           << "03/2016"
                                           << "zz" << QStringList{"A", "C", "E"};
        QTest::newRow("DOCUMENTO") << "DOCUMENTO"
                                   << "b"
                                   << "" << QStringList{"B"};
        QTest::newRow("CONCILIADO Não") << "CONCILIADO"
                                        << "Não"
                                        << "" << QStringList{"A", "C"};
        QTest::newRow("CONCILIADO N") << "CONCILIADO"
                                      << "N"
                                      << "" << QStringList{"A", "C"};
        QTest::newRow("CONCILIADO empty") << "CONCILIADO"
                                          << ""
                                          << "" << QStringList{"A", "B", "C", "D"};
        QTest::newRow("HISTORICO") << "HISTORICO"
                                   << "aluguel"
                                   << "" << QStringList{"A", "C"};
        // Combined choices need both texts to match: an account containing "1" in March 2016
        // leaves A and C, since E is on account 3.
        QTest::newRow("CONTA E DATA MOVIMENTAÇÃO") << "CONTA E DATA MOVIMENTAÇÃO"
                                                   << "1"
                                                   << "03/2016" << QStringList{"A", "C"};
        QTest::newRow("CONCILIADO E DATA MOVIMENTAÇÃO") << "CONCILIADO E DATA MOVIMENTAÇÃO"
                                                        << "Sim"
                                                        << "2015" << QStringList{"D"};
        // Account "2" with "Sim" leaves only D, because C's account 21 is "Não".
        QTest::newRow("CONTA E CONCILIADO") << "CONTA E CONCILIADO"
                                            << "2"
                                            << "Sim" << QStringList{"D"};
    }

    void choices()
    {
        QFETCH(QString, choice);
        QFETCH(QString, text1);
        QFETCH(QString, text2);
        QFETCH(QStringList, found);
        TreasuryWindow t;
        addMovements(t);
        search(t, choice, text1, text2);
        // The error list is checked first, so a refused choice fails here with its message rather
        // than as a row mismatch.
        QVERIFY(t.dialogs.errors.isEmpty());
        QCOMPARE(documents(t.data().ADOQuery_TES310_Pes), found);
    }

    // A chooser text that is none of the items is refused; the grid keeps its rows.
    void unknownChoice()
    {
        TreasuryWindow t;
        addMovements(t);
        // Lower-case "conta" differs from the item "CONTA" only in case, yet it is refused: the
        // chooser text must match an item exactly, unlike the searched texts.
        search(t, "conta", "1", "");
        QCOMPARE(t.dialogs.errors,
                 QStringList{QStringLiteral("Campo de pesquisa inválido: \"conta\". Escolha um dos "
                                            "campos da lista \"No Campo\".")});
        // Five is every row loaded, so the query showed all movements before any search and the
        // refused one changed nothing.
        QCOMPARE(documents(t.data().ADOQuery_TES310_Pes).size(), 5);
    }

    // "??" repeats the last search; a double click goes to the movement.
    void doubleClickGoesToTheMovement()
    {
        TreasuryWindow t;
        addMovements(t);
        search(t, "DOCUMENTO", "C", "");
        // Leaving for the treasury page and coming back through SpeedButton13 must show the search
        // page again with its last result, the single movement C, still in the query.
        t.window->LimpaTabShett();
        t.window->showTabSheet(TFVODIRI1::Page::Treasury);
        QTest::mouseClick(t.window->findChild<QWidget *>("SpeedButton13"), Qt::LeftButton);
        QCOMPARE(t.shownPage(), 11);
        QCOMPARE(documents(t.data().ADOQuery_TES310_Pes), QStringList{"C"});
        // Row 0 is movement C; the double click must show page 6 with the movement table on C and
        // the account editor showing its account 21.
        t.doubleClick("DBGrid_Pesquisa_TES310", 0);
        QCOMPARE(t.shownPage(), 6);
        TableDataset *m = t.data().ADOTable_TES310;
        QCOMPARE(m->fieldText("DOCLAN"), QStringLiteral("C"));
        QCOMPARE(t.page()->accountEditor()->text(), QStringLiteral("21"));
        // On an empty result nothing moves.
        search(t, "DOCUMENTO", "nenhum", "");
        // With no result, index(0, 0) is invalid, so the helper double clicks the empty area at
        // (5, 5); the page and the current movement must stay as they were.
        t.doubleClick("DBGrid_Pesquisa_TES310", 0);
        QCOMPARE(t.shownPage(), 6);
        QCOMPARE(m->fieldText("DOCLAN"), QStringLiteral("C"));
        QVERIFY(t.dialogs.errors.isEmpty());
    }
};

// Expands to main(), which builds the application object and runs each private slot of
// TestMovementSearch as a test.
QTEST_MAIN(TestMovementSearch)
#include "tst_movementsearch.moc"
