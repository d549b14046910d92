// The party search page: the chooser, the contains-search the database runs for
// it, and what a double click hands back.

#include "RegisterTestSupport.h"
#include "ScriptedDialogs.h"
#include "TestWorkspace.h"

#include "db/DbError.h"
#include "registers/PartySearchPage.h"
#include "resources/Resources.h"
#include "widgets/DBGrid.h"
#include "widgets/PictureButton.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

using namespace RegisterTest;

namespace {

// Parties in table order. Accents and case differ on purpose, some columns are
// empty, and one key ("111") begins another ("1115", listed first).
void addParties(TestWorkspace &ws)
{
    // "Loja 10% Off" and "Mercado_Central" hold the characters the wildcard rows rely on. Party
    // 222 has no second contact, 333 has no first contact and 444 has no city, which is what the
    // empty-text rows check.
    ws.exec("INSERT INTO PES085 (CNPCPF, NOMEMP, CIDEND, PESCT1, PESCT2, SIGUFS) VALUES "
            "('1115', 'Álvaro Materiais', 'São José', 'José', 'Joana', 'SC'), "
            "('111', 'JOÃO DA SILVA ME', 'SÃO PAULO', 'Maria', 'Pedro', 'SP'), "
            "('222', 'Padaria Joana', 'Curitiba', 'Ana', NULL, 'PR'), "
            "('333', 'Loja 10% Off', 'Rio de Janeiro', NULL, 'Ana Paula', 'RJ'), "
            "('444', 'Mercado_Central', NULL, 'MARIA', 'maria', 'sp')");
}

// Fixture for one search page. The members are destroyed in reverse order, so the page goes before
// the workspace it was built on, and the dialogs outlive both.
struct Page {
    ScriptedDialogs dialogs;
    TestWorkspace ws;
    std::unique_ptr<PartySearchPage> page;
    // The three control pointers stay null until open() has found them.
    QComboBox *chooser = nullptr;
    QLineEdit *text = nullptr;
    DBGrid *grid = nullptr;

    // Returns a bool instead of using QVERIFY, because QVERIFY returns from a void function and
    // cannot be used here. The caller verifies the result.
    bool open()
    {
        addParties(ws);
        // The query was opened at start, before the rows above existed.
        ws.data().ADOQuery_PES085->refresh();
        page = std::make_unique<PartySearchPage>(ws.data());
        chooser = find<QComboBox>(page.get(), "ComboBox_PES085_Pesquisa");
        text = find<QLineEdit>(page.get(), "Edit_Pesquisa_Cliente");
        grid = find<DBGrid>(page.get(), "DBGrid_Pesquisa_PES085");
        // showActive only runs once all three controls were found.
        return chooser && text && grid && showActive(*page);
    }

    // Types the choice and the text, then clicks the search button.
    void search(const QString &choice, const QString &searchText)
    {
        // The chooser's own line edit is cleared and typed into, which needs the combo box to be
        // editable.
        chooser->lineEdit()->selectAll();
        QTest::keyClick(chooser->lineEdit(), Qt::Key_Delete);
        typeKeys(chooser->lineEdit(), choice);
        text->selectAll();
        QTest::keyClick(text, Qt::Key_Delete);
        typeKeys(text, searchText);
        // The frame is clicked at its corner, as the frame row of searchButtonFrameAndPicture
        // does.
        QTest::mouseClick(find<QWidget>(page.get(), "Panel19"), Qt::LeftButton, {}, QPoint(0, 0));
    }

    // The keys the grid lists, top to bottom.
    QStringList keys() const
    {
        // Column 1 of the grid holds the party key.
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->index(r, 1).data().toString();
        return out;
    }

    void doubleClickRow(int row)
    {
        // A plain click first makes the row current, then the double click arrives on that same
        // row.
        const QRect cell = grid->visualRect(grid->model()->index(row, 2));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

} // namespace

class TestPartySearch : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any row of every test.
    void initTestCase()
    {
        VODIRI_NEED_ENGINE();
        initVodiriResources();
    }

    void searchByChoice_data();
    void searchByChoice();
    void searchButtonFrameAndPicture_data();
    void searchButtonFrameAndPicture();
    void unknownChoiceRefused_data();
    void unknownChoiceRefused();
    void doubleClickHandsBackKey_data();
    void doubleClickHandsBackKey();
    void registerLocateLandsOnThePartyClicked_data();
    void registerLocateLandsOnThePartyClicked();
};

void TestPartySearch::searchByChoice_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("keys");

    // The results keep table order. This is why "1115", inserted first, comes before "111".
    const QStringList all{"1115", "111", "222", "333", "444"};
    QTest::newRow("(TODOS), empty text") << "(TODOS)"
                                         << "" << all;
    QTest::newRow("(TODOS) ignores the text") << "(TODOS)"
                                              << "nada disso" << all;
    QTest::newRow("CNPJCPF contains") << "CNPJCPF"
                                      << "11" << QStringList{"1115", "111"};
    QTest::newRow("NOME, lower case and accent") << "NOME"
                                                 << "joão" << QStringList{"111"};
    QTest::newRow("NOME, no accent typed") << "NOME"
                                           << "alvaro" << QStringList{"1115"};
    QTest::newRow("CIDADE, accent either way") << "CIDADE"
                                               << "sao" << QStringList{"1115", "111"};
    QTest::newRow("CONTATO1, case") << "CONTATO1"
                                    << "maria" << QStringList{"111", "444"};
    QTest::newRow("CONTATO2, upper case") << "CONTATO2"
                                          << "JOANA" << QStringList{"1115"};
    QTest::newRow("UF, lower case") << "UF"
                                    << "sp" << QStringList{"111", "444"};
    // "Lo%Off" matches "Loja 10% Off" because % spans "ja 10% ".
    QTest::newRow("% is a wildcard") << "NOME"
                                     << "Lo%Off" << QStringList{"333"};
    // "10%" matches since the name contains "10" followed by anything, including the "%" itself.
    QTest::newRow("% typed as itself") << "NOME"
                                       << "10%" << QStringList{"333"};
    QTest::newRow("_ stands for one character") << "NOME"
                                                << "Padaria_Joana" << QStringList{"222"};
    // "o_C" matches "Mercado_Central", where the underscore stands in its own place.
    QTest::newRow("_ also matches itself") << "NOME"
                                           << "o_C" << QStringList{"444"};
    // Party 444 has no city and is left out, while the other four all match the empty text.
    QTest::newRow("empty text skips empty cities")
        << "CIDADE"
        << "" << QStringList{"1115", "111", "222", "333"};
    QTest::newRow("empty text skips empty contacts")
        << "CONTATO2"
        << "" << QStringList{"1115", "111", "333", "444"};
    // With nothing found, keys.value(0) below is empty, so the selected key must be empty too.
    QTest::newRow("nothing found") << "NOME"
                                   << "Zebra" << QStringList{};
    // "Padaria Joana" ends right after "Joana", so the trailing blank leaves nothing to match.
    QTest::newRow("text kept as typed, blanks included") << "NOME"
                                                         << "joana " << QStringList{};
}

void TestPartySearch::searchByChoice()
{
    QFETCH(QString, choice);
    QFETCH(QString, text);
    QFETCH(QStringList, keys);

    Page p;
    QVERIFY(p.open());
    // The earlier search leaves only "222" on the grid. A new search that changed nothing would
    // still show just "222" and fail the comparison.
    p.search("UF", "PR"); // something else on the grid first
    QCOMPARE(p.keys(), QStringList{"222"});

    p.search(choice, text);
    QCOMPARE(p.dialogs.errors, QStringList());
    QCOMPARE(p.keys(), keys);
    // The grid is on the first row found, and that is the row a double click returns.
    QCOMPARE(p.page->selectedTaxNumber(), keys.value(0));
}

void TestPartySearch::searchButtonFrameAndPicture_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("centre");
    // The frame is clicked at its corner and the picture at its centre.
    QTest::newRow("frame") << "Panel19" << false;
    QTest::newRow("picture") << "Image25" << true;
}

void TestPartySearch::searchButtonFrameAndPicture()
{
    QFETCH(QString, control);
    QFETCH(bool, centre);

    Page p;
    QVERIFY(p.open());
    // The choice is set directly, and the text is typed into an entry that starts empty on a fresh
    // page.
    p.chooser->setCurrentText("NOME");
    typeKeys(p.text, "padaria");
    auto *w = find<QWidget>(p.page.get(), control);
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, centre ? w->rect().center() : QPoint(0, 0));
    QCOMPARE(p.keys(), QStringList{"222"});
}

void TestPartySearch::unknownChoiceRefused_data()
{
    QTest::addColumn<QString>("choice");
    // Choices are matched exactly: case and blanks count, so each of these is refused.
    QTest::newRow("lower case") << "nome";
    QTest::newRow("mixed case") << "Nome";
    QTest::newRow("trailing blank") << "NOME ";
    QTest::newRow("(todos)") << "(todos)";
    QTest::newRow("empty") << "";
}

void TestPartySearch::unknownChoiceRefused()
{
    QFETCH(QString, choice);

    Page p;
    QVERIFY(p.open());
    p.search("UF", "PR");
    QCOMPARE(p.keys(), QStringList{"222"});
    // The SQL text is kept to show that a refused choice leaves the query as it was.
    const QString before = p.ws.data().ADOQuery_PES085->sql();

    p.search(choice, "joão");
    QCOMPARE(p.dialogs.errors.size(), 1);
    // The message must quote the refused choice between double quotes.
    QVERIFY2(p.dialogs.errors.first().startsWith("Campo de pesquisa inválido: \"" + choice + "\""),
             qPrintable(p.dialogs.errors.first()));
    // Nothing ran: the grid still shows the last search.
    QCOMPARE(p.keys(), QStringList{"222"});
    QCOMPARE(p.ws.data().ADOQuery_PES085->sql(), before);

    // The main window runs the search from the title pages inside its own guard.
    QVERIFY_THROWS_EXCEPTION(DbError, p.page->search());
    QCOMPARE(p.keys(), QStringList{"222"});
}

void TestPartySearch::doubleClickHandsBackKey_data()
{
    QTest::addColumn<QString>("text"); // NOME contains
    QTest::addColumn<int>("row");      // -1: double click below the rows
    QTest::addColumn<QString>("key");

    // All five names contain an "a" in some case. The grid lists 1115, 111, 222, 333, 444, so row
    // 0 gives "1115" and row 2 gives "222".
    QTest::newRow("first row") << "a" << 0 << "1115";
    QTest::newRow("third row") << "a" << 2 << "222";
    // "Zebra" finds no party, so the double click lands on an empty grid.
    QTest::newRow("empty grid") << "Zebra" << -1 << "";
}

void TestPartySearch::doubleClickHandsBackKey()
{
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(QString, key);

    Page p;
    QVERIFY(p.open());
    QSignalSpy chosen(p.page.get(), &PartySearchPage::gridDoubleClicked);
    p.search("NOME", text);
    if (row >= 0) {
        p.doubleClickRow(row);
    } else {
        // 10 pixels above the viewport's bottom edge, which is below every row because the grid is
        // empty.
        const QPoint below(20, p.grid->viewport()->height() - 10);
        QTest::mouseDClick(p.grid->viewport(), Qt::LeftButton, {}, below);
    }
    // The signal fires exactly once even when no row was hit, and the key handed back is then
    // empty.
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(p.page->selectedTaxNumber(), key);
}

void TestPartySearch::registerLocateLandsOnThePartyClicked_data()
{
    QTest::addColumn<QString>("text"); // CNPJCPF contains
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("landsOn");

    // "111" begins "1115", which comes first in the table; the register still lands on
    // the party that was clicked.
    QTest::newRow("key that begins another") << "111" << 1 << "111";
    // Clicking row 0 picks "1115", which the register must also land on.
    QTest::newRow("the longer key") << "111" << 0 << "1115";
    QTest::newRow("a key of its own") << "3" << 0 << "333";
}

void TestPartySearch::registerLocateLandsOnThePartyClicked()
{
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(QString, landsOn);

    Page p;
    QVERIFY(p.open());
    // The table is refreshed to see the rows added after it opened. It is moved to its last row,
    // 444, so none of the expected parties is already current before the locate.
    Dataset *parties = p.ws.data().ADOTable_PES085;
    parties->refresh();
    parties->last();
    p.search("CNPJCPF", text);
    p.doubleClickRow(row);
    // What the main window does with the key when the search came from the register.
    const bool found = parties->locate("CNPCPF", {p.page->selectedTaxNumber()},
                                       LocateOption::CaseInsensitive | LocateOption::PartialKey);
    QVERIFY(found);
    QCOMPARE(parties->fieldText("CNPCPF"), landsOn);
}

QTEST_MAIN(TestPartySearch)
#include "tst_partysearch.moc"
