// The title search pages: what each field choice finds, dates matched by their
// DD/MM/AAAA text, names through the party register, and a chooser text that names
// no field.

#include "ScriptedDialogs.h"
#include "TitleTestSupport.h"

#include "db/Schema.h"
#include "resources/Resources.h"
#include "titles/TitleSearchPage.h"
#include "widgets/DBGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace TitleTest;

// Lets TitleKind serve as a QTest column type that QFETCH can read back.
Q_DECLARE_METATYPE(TitleKind)

namespace {

// The same titles in both registers. "999" is not registered; a party cannot be
// registered twice, so each title comes once.
void addTitles(TestWorkspace &ws, const QString &table)
{
    // Party 444 matches "ana" but has no title, and 222 matches through the middle of "MARIANA". A
    // name search for "ana" therefore finds R-1 and R-2 only.
    addParty(ws, "111", "Ana Maria");
    addParty(ws, "222", "MARIANA Souza");
    addParty(ws, "333", "Bruno");
    addParty(ws, "444", "Ana Maria - filial");
    // Dates are stored in ISO form, but the search matches their DD/MM/AAAA text. R-1's issue date
    // 2016-03-05 reads 05/03/2016, so it contains both "03/2016" and "2016".
    addRow(ws, table,
           {{"NUMTIT", "R-1"},
            {"CNPCPF", "111"},
            {"DATEMI", "2016-03-05"},
            {"DATVEN", "2016-03-20"},
            {"DATPRO", "2016-03-25"},
            {"TIPTIT", "Real"},
            {"SITTIT", "Aberto"}});
    addRow(ws, table,
           {{"NUMTIT", "R-2"},
            {"CNPCPF", "222"},
            {"DATEMI", "2016-02-10"},
            {"DATVEN", "2016-04-10"},
            {"TIPTIT", "Previsão"},
            {"SITTIT", "Recebido"},
            {"DATBAI", "2016-04-12"}});
    // R-3's tax number 999 has no party row. Every name search misses it, while tax-number and
    // date searches still find it through the title's own CNPCPF.
    addRow(ws, table,
           {{"NUMTIT", "R-3"},
            {"CNPCPF", "999"},
            {"DATEMI", "2015-12-01"},
            {"DATVEN", "2016-03-31"},
            {"DATPRO", "2016-03-31"},
            {"TIPTIT", "Real"},
            {"SITTIT", "Aberto"}});
    addRow(ws, table,
           {{"NUMTIT", "X-10"},
            {"CNPCPF", "333"},
            {"DATEMI", "2017-03-01"},
            {"DATVEN", "2017-05-02"},
            {"DATPRO", "2017-05-02"},
            {"TIPTIT", "Real"},
            {"SITTIT", "Cancelado"},
            {"DATBAI", "2017-05-03"}});
    // Only payables carry an expense class, and R-3 is left without one. "impostos" therefore
    // finds R-1 and X-10 whatever their case.
    if (table == "CAP100") {
        ws.exec("UPDATE CAP100 SET CLAGAS = 'Impostos' WHERE NUMTIT = 'R-1'");
        ws.exec("UPDATE CAP100 SET CLAGAS = 'Despesas Administrativas' WHERE NUMTIT = 'R-2'");
        ws.exec("UPDATE CAP100 SET CLAGAS = 'IMPOSTOS e taxas' WHERE NUMTIT = 'X-10'");
    }
}

// Owns the scripted dialogs, the workspace and the page for one test row. The widget pointers
// point into page and are valid only while it lives.
struct SearchPage {
    ScriptedDialogs dialogs;
    TestWorkspace ws;
    std::unique_ptr<TitleSearchPage> page;
    QComboBox *chooser = nullptr;
    QLineEdit *text1 = nullptr;
    QLineEdit *text2 = nullptr;
    DBGrid *grid = nullptr;
    QWidget *button = nullptr;

    // Seeds the kind's table, builds the page and looks up its widgets by object name, which
    // differs between receivables and payables. It returns false when a widget is missing or the
    // page cannot be shown active.
    bool open(TitleKind kind)
    {
        const bool r = kind == TitleKind::Receivable;
        addTitles(ws, r ? "CRE200" : "CAP100");
        page = std::make_unique<TitleSearchPage>(ws.data(), kind);
        chooser =
            find<QComboBox>(page.get(), r ? "ComboBox_Pesquisa_CRE" : "ComboBox_Pesquisa_CPA");
        text1 = find<QLineEdit>(page.get(), r ? "Edit_Pesquisa_Cre" : "Edit_Pesquisa_CPA");
        text2 = find<QLineEdit>(page.get(), r ? "Edit_Pesquisa_Cre2" : "Edit_Pesquisa_CPA2");
        grid = find<DBGrid>(page.get(), r ? "DBGrid_Pesquisa_CRE200" : "DBGrid_Pesquisa_CPA100");
        button = find<QWidget>(page.get(), r ? "Panel23" : "Panel26");
        return chooser && text1 && text2 && grid && button && showActive(*page);
    }

    // Fills in the page and clicks the search button.
    void search(const QString &choice, const QString &first, const QString &second)
    {
        // The chooser is editable, so setEditText can enter a text that names no item, as
        // unknownChoiceRefused needs.
        chooser->setEditText(choice);
        text1->setText(first);
        text2->setText(second);
        // The search button is a plain widget, reached by a click at its top-left corner.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(0, 0));
    }

    // The title numbers listed, sorted: the statements have no order of their own.
    QStringList titles() const
    {
        QStringList out;
        // Column 0 holds the title number in every result, whether or not the party's columns are
        // joined.
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->index(r, 0).data().toString();
        out.sort();
        return out;
    }

    // Returns the header texts in grid order, which resultColumns compares with the schema's
    // column names.
    QStringList headers() const
    {
        QStringList out;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            out << grid->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }
};

// Lists a table's column names in schema order, the order the grid's headers are expected to
// follow.
QStringList columnNames(const QString &table)
{
    QStringList out;
    for (const ColumnInfo &c : Schema::table(table)->columns)
        out << c.name;
    return out;
}

} // namespace

class TestTitleSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        VODIRI_NEED_ENGINE();
        initVodiriResources();
    }

    void searches_data();
    void searches();
    void chooser_data();
    void chooser();
    void unknownChoiceRefused_data();
    void unknownChoiceRefused();
    void resultColumns_data();
    void resultColumns();
    void pickedTitle_data();
    void pickedTitle();
};

// Matching ignores case and takes any part of the text, and an empty text on a date field selects
// the titles where that date is set. Two-field choices apply text1 to the number, name or
// situation and text2 to the date.
void TestTitleSearch::searches_data()
{
    QTest::addColumn<TitleKind>("kind");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QString>("text2");
    QTest::addColumn<QStringList>("found");

    struct Case {
        const char *name;
        const char *choice;
        const char *text1;
        const char *text2;
        QStringList found;
    };
    // "previsao" finding "Previsão" shows that accents are ignored as well as case. "cancel"
    // finding "Cancelado" shows that a leading part is enough.
    const QList<Case> cases = {
        {"(TODOS) ignores both texts", "(TODOS)", "zzz", "yyy", {"R-1", "R-2", "R-3", "X-10"}},
        {"title, any case", "TITULO", "r-", "", {"R-1", "R-2", "R-3"}},
        {"one field ignores the second text", "TITULO", "X", "zzz", {"X-10"}},
        {"tax number", "CNPJCPF", "22", "", {"R-2"}},
        // R-3 has no party; the filial of "Ana Maria" has no title.
        {"name in any case", "NOME", "ana", "", {"R-1", "R-2"}},
        {"empty name: titles with a party", "NOME", "", "", {"R-1", "R-2", "X-10"}},
        {"type without its accent", "TIPO", "previsao", "", {"R-2"}},
        {"situation", "SITUAÇÃO", "ABERTO", "", {"R-1", "R-3"}},
        {"issue date, month and year", "DATA EMISSÃO", "03/2016", "", {"R-1"}},
        {"issue date, the year", "DATA EMISSÃO", "2016", "", {"R-1", "R-2"}},
        {"due date, month and year", "DATA VENCIMENTO", "03/2016", "", {"R-1", "R-3"}},
        {"due date, day", "DATA VENCIMENTO", "02/05", "", {"X-10"}},
        {"extended due date, empty text: not null",
         "VENCIMENTO PRORROGADO",
         "",
         "",
         {"R-1", "R-3", "X-10"}},
        {"settlement date, empty text: settled titles", "DATA BAIXA", "", "", {"R-2", "X-10"}},
        {"settlement date, the year", "DATA BAIXA", "2017", "", {"X-10"}},
        {"tax number and due date", "CNPJCPF E DATA VENCIMENTO", "", "03/2016", {"R-1", "R-3"}},
        {"two fields, empty second text: date not null",
         "CNPJCPF E VENCIMENTO PRORROGADO",
         "",
         "",
         {"R-1", "R-3", "X-10"}},
        {"name and due date", "NOME E DATA VENCIMENTO", "ana", "04/2016", {"R-2"}},
        {"name and extended due date", "NOME E VENCIMENTO PRORROGADO", "ANA", "", {"R-1"}},
        {"situation and due date", "SITUAÇÃO E DATA VENCIMENTO", "aberto", "31/03", {"R-3"}},
        {"situation and extended due date",
         "SITUAÇÃO E VENCIMENTO PRORROGADO",
         "cancel",
         "2017",
         {"X-10"}},
        {"tax number and settlement date", "CNPJCPF E DATA BAIXA", "2", "", {"R-2"}},
        {"name and settlement date", "NOME E DATA BAIXA", "", "05/2017", {"X-10"}},
        {"missing party never found by name", "NOME E DATA VENCIMENTO", "", "31/03/2016", {}},
        {"nothing found", "TITULO", "Z", "", {}},
    };
    // Every case runs on both registers, which hold the same titles, so each case expects the same
    // set for both. The expense-class row is added for payables alone.
    for (TitleKind kind : {TitleKind::Receivable, TitleKind::Payable})
        for (const Case &c : cases)
            QTest::addRow("%s: %s", kind == TitleKind::Receivable ? "receivables" : "payables",
                          c.name)
                << kind << QString(c.choice) << QString(c.text1) << QString(c.text2) << c.found;
    QTest::newRow("payables: expense class") << TitleKind::Payable << "GASTO"
                                             << "impostos"
                                             << "" << QStringList{"R-1", "X-10"};
}

void TestTitleSearch::searches()
{
    QFETCH(TitleKind, kind);
    QFETCH(QString, choice);
    QFETCH(QString, text1);
    QFETCH(QString, text2);
    QFETCH(QStringList, found);

    SearchPage p;
    QVERIFY(p.open(kind));
    p.search(choice, text1, text2);
    QVERIFY2(p.dialogs.errors.isEmpty(), qPrintable(p.dialogs.errors.join(" / ")));
    QCOMPARE(p.titles(), found);
}

// Payables list one choice more than receivables: GASTO, the expense class.
void TestTitleSearch::chooser_data()
{
    QTest::addColumn<TitleKind>("kind");
    QTest::addColumn<int>("count");
    QTest::newRow("receivables") << TitleKind::Receivable << 18;
    QTest::newRow("payables") << TitleKind::Payable << 19;
}

void TestTitleSearch::chooser()
{
    QFETCH(TitleKind, kind);
    QFETCH(int, count);

    SearchPage p;
    QVERIFY(p.open(kind));
    QVERIFY(p.chooser->isEditable());
    QCOMPARE(p.chooser->currentText(), QString("(TODOS)"));
    QCOMPARE(p.chooser->count(), count);
    QCOMPARE(p.chooser->findText("GASTO") >= 0, kind == TitleKind::Payable);
}

// Choices are matched exactly. A lower-case name, an empty text or a trailing blank is refused,
// and so is GASTO on receivables.
void TestTitleSearch::unknownChoiceRefused_data()
{
    QTest::addColumn<TitleKind>("kind");
    QTest::addColumn<QString>("choice");

    QTest::newRow("typed in lower case") << TitleKind::Receivable << "titulo";
    QTest::newRow("expense class on receivables") << TitleKind::Receivable << "GASTO";
    QTest::newRow("empty") << TitleKind::Payable << "";
    QTest::newRow("trailing blank") << TitleKind::Payable << "NOME ";
}

// A valid search first fixes the grid and its SQL. The unknown choice must then raise exactly one
// error quoting the text and change neither of them.
void TestTitleSearch::unknownChoiceRefused()
{
    QFETCH(TitleKind, kind);
    QFETCH(QString, choice);

    SearchPage p;
    QVERIFY(p.open(kind));
    p.search("TITULO", "R-", "");
    const QStringList before = p.titles();
    const QString statement = p.page->query()->sql();
    QCOMPARE(before.size(), 3);

    p.search(choice, "R-1", "");
    QCOMPARE(p.dialogs.errors.size(), 1);
    QVERIFY(p.dialogs.errors.first().contains('"' + choice + '"'));
    QCOMPARE(p.titles(), before);
    QCOMPARE(p.page->query()->sql(), statement);
}

// Name choices join the party register, so the party's columns follow the title's. Every other
// choice lists the title's columns alone.
void TestTitleSearch::resultColumns_data()
{
    QTest::addColumn<TitleKind>("kind");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("headers");

    const QStringList cre = columnNames("CRE200");
    const QStringList cap = columnNames("CAP100");
    const QStringList pes = columnNames("PES085");
    QTest::newRow("receivables, by title") << TitleKind::Receivable << "TITULO" << cre;
    QTest::newRow("receivables, by name") << TitleKind::Receivable << "NOME" << cre + pes;
    QTest::newRow("payables, by class") << TitleKind::Payable << "GASTO" << cap;
    QTest::newRow("payables, by name and date")
        << TitleKind::Payable << "NOME E DATA BAIXA" << cap + pes;
}

void TestTitleSearch::resultColumns()
{
    QFETCH(TitleKind, kind);
    QFETCH(QString, choice);
    QFETCH(QStringList, headers);

    SearchPage p;
    QVERIFY(p.open(kind));
    // Empty texts still return rows here, as the rowCount check requires, so the joined columns
    // have rows to compare.
    p.search(choice, "", "");
    QCOMPARE(p.headers(), headers);
    QVERIFY(p.grid->model()->rowCount() > 0);
    // The party's columns follow the title's on the same row.
    if (headers.size() > columnNames(kind == TitleKind::Receivable ? "CRE200" : "CAP100").size()) {
        // first is where the party's columns start. With the title's columns numbering N, party
        // column k sits at N + k, so first + 1 is the party's second column, compared with the
        // title's second.
        const int first = int(headers.size() - columnNames("PES085").size());
        for (int r = 0; r < p.grid->model()->rowCount(); ++r)
            QCOMPARE(p.grid->model()->index(r, first + 1).data(),
                     p.grid->model()->index(r, 1).data());
    }
}

// The picked number follows the search's case-insensitive match, so "r-2" picks R-2 on payables.
void TestTitleSearch::pickedTitle_data()
{
    QTest::addColumn<TitleKind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("picked");

    QTest::newRow("receivables") << TitleKind::Receivable << "X-"
                                 << "X-10";
    QTest::newRow("payables") << TitleKind::Payable << "r-2"
                              << "R-2";
    // A double click on an empty grid still returns, with no title.
    QTest::newRow("nothing found") << TitleKind::Receivable << "Z"
                                   << "";
}

void TestTitleSearch::pickedTitle()
{
    QFETCH(TitleKind, kind);
    QFETCH(QString, text);
    QFETCH(QString, picked);

    SearchPage p;
    QVERIFY(p.open(kind));
    p.search("TITULO", text, "");
    QCOMPARE(p.page->selectedTitleNumber(), picked);

    QSignalSpy spy(p.page.get(), &TitleSearchPage::gridDoubleClicked);
    // A found title is hit in the middle of the first row's third cell. With no rows, the centre
    // of the viewport is clicked instead.
    const QPoint spot = picked.isEmpty()
                            ? p.grid->viewport()->rect().center()
                            : p.grid->visualRect(p.grid->model()->index(0, 2)).center();
    QTest::mouseDClick(p.grid->viewport(), Qt::LeftButton, {}, spot);
    QCOMPARE(spy.count(), 1);
    // The double click reports the title without changing which one is picked.
    QCOMPARE(p.page->selectedTitleNumber(), picked);
}

QTEST_MAIN(TestTitleSearch)
#include "tst_titlesearch.moc"
