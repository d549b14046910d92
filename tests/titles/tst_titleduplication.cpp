// Copying titles: the single duplicate of either page and the parcel generator of the
// receivables, driven through the page's duplicate button as the user clicks it.

#include "ScriptedDialogs.h"
#include "TitleTestSupport.h"

#include "db/Schema.h"
#include "resources/Resources.h"
#include "titles/TitlePage.h"
#include "widgets/DBEdit.h"
#include "widgets/PictureButton.h"

#include <QLabel>
#include <QTest>

using namespace TitleTest;

// Lets TitleKind be used as a QTest data column and be carried in a QVariant.
Q_DECLARE_METATYPE(TitleKind)

namespace {

// Receivables are kept in CRE200; any other kind maps to CAP100.
QString tableOf(TitleKind kind)
{
    return kind == TitleKind::Receivable ? "CRE200" : "CAP100";
}

// The title being copied, as the file stores it. `changes` replaces or, when empty,
// removes columns.
Row sourceTitle(TitleKind kind, const Row &changes)
{
    // Values in stored form, with ISO dates and dot decimals; the copies expected in
    // singleDuplicate_data give the same values as the page shows them, with dd/MM/yyyy dates and
    // comma decimals.
    Row row{{"NUMTIT", "R-1"},
            {"CNPCPF", "111"},
            {"DATEMI", "2016-03-01"},
            {"VLRTIT", "1000"},
            {"DATVEN", "2016-03-20"},
            {"DATPRO", "2016-03-25"},
            {"JURDIA", "0.333333333333333"},
            {"VLRJUR", "5"},
            {"VLRMUL", "20"},
            {"VLRABT", "1.5"},
            {"OBSTIT", "Venda"},
            {"TIPTIT", "Real"},
            {"SITTIT", "Aberto"},
            {"DATMOV", "2016-03-01"},
            {"NUMNFE", "120"},
            {"NUMPAR", "3"}};
    // Only payables carry CLAGAS.
    if (kind == TitleKind::Payable)
        row.insert("CLAGAS", "Impostos");
    // An empty value removes the column, so the insert leaves it null; for example {DATMOV: ""}
    // gives a source with no NF date.
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        if (it.value().isEmpty())
            row.remove(it.key());
        else
            row.insert(it.key(), it.value());
    }
    return row;
}

void queueAnswers(ScriptedDialogs &dialogs, const QStringList &answers)
{
    // Each answer becomes one scripted reply to a text prompt: "cancel" dismisses the prompt,
    // while "ok:R-2" accepts it with the text after the three-character prefix, here R-2.
    for (const QString &a : answers)
        dialogs.textAnswers.enqueue(a == "cancel" ? ScriptedDialogs::TextAnswer{false, QString()}
                                                  : ScriptedDialogs::TextAnswer{true, a.mid(3)});
}

// A page over a table holding a party-less title "Z-0" first and the source second,
// standing on the source.
struct DuplicationPage {
    // Members are destroyed in reverse order, so the page goes before the workspace whose datasets
    // it uses, and the scripted dialogs outlive both.
    ScriptedDialogs dialogs;
    TestWorkspace ws;
    std::unique_ptr<TitlePage> page;

    bool open(TitleKind kind, const Row &changes, const QStringList &moreTitles = {})
    {
        // Z-0 goes in first, so the source is record 1 and a copy appended at the end is record 2
        // of three.
        addRow(ws, tableOf(kind), {{"NUMTIT", "Z-0"}});
        addRow(ws, tableOf(kind), sourceTitle(kind, changes));
        for (const QString &number : moreTitles)
            addRow(ws, tableOf(kind), {{"NUMTIT", number}});
        // Built once the rows are in, then moved onto the source.
        page = std::make_unique<TitlePage>(ws.data(), kind);
        page->titles()->moveTo(1);
        // False when the window could not be made active; callers wrap this in QVERIFY.
        return showActive(*page);
    }

    void type(const Row &typed)
    {
        // Entries are named DBEdit_<column>_<table>; for example, the payables' due date is
        // DBEdit_DATVEN_CAP100.
        const QString suffix = "_" + tableOf(page->kind());
        for (auto it = typed.cbegin(); it != typed.cend(); ++it)
            find<DBEdit>(page.get(), "DBEdit_" + it.key() + suffix)->typeText(it.value());
    }

    // The duplicate button's picture (single copy) or its frame (generator).
    void click(bool picture)
    {
        // The duplicate button is Panel21 on receivables and Panel22 on payables. Its picture
        // label and its frame are separate click targets: the frame is hit at (0, 0), because
        // QTest clicks at the centre by default.
        auto *button = page->findChild<PictureButton *>(
            page->kind() == TitleKind::Receivable ? "Panel21" : "Panel22");
        if (picture)
            QTest::mouseClick(button->pictureLabel(), Qt::LeftButton);
        else
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(0, 0));
    }

    QStringList numbers(const QString &table)
    {
        QStringList out;
        // Read straight from the table rather than from the page's dataset, ordered by rowid, so
        // tests can check the order in which rows were added.
        for (const auto &row :
             ws.database().select("SELECT NUMTIT FROM " + table + " ORDER BY rowid"))
            out << row.value(0).toString();
        return out;
    }
};

// Every column of a dataset's current record, "COLUMN=text", empty ones included.
QStringList recordTexts(const Dataset &ds)
{
    QStringList out;
    // Uses the dataset's column order and display texts, to be compared with expectedTexts built
    // in schema order.
    for (int c = 0; c < ds.fieldCount(); ++c)
        out << ds.column(c).name + "=" + ds.fieldText(c);
    return out;
}

QStringList expectedTexts(const QString &table, const Row &values)
{
    QStringList out;
    // Every column of the schema in order; a column missing from values gives "COLUMN=", which
    // matches an empty field.
    for (const ColumnInfo &c : Schema::table(table)->columns)
        out << c.name + "=" + values.value(c.name);
    return out;
}

} // namespace

class TestTitleDuplication : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Skips the whole class before any workspace is made when the server engine has no server
        // named.
        VODIRI_NEED_ENGINE();
        initVodiriResources();
    }

    void singleDuplicate_data();
    void singleDuplicate();
    void singleDuplicateStops_data();
    void singleDuplicateStops();
    void generator_data();
    void generator();
    void generatorCopiesWhatIsShown();
    void generatorStopsAtRefusedInsert();
    void generatorRefusesBadEditorValue_data();
    void generatorRefusesBadEditorValue();
    void payablesFrameCopiesThePayable();
};

void TestTitleDuplication::singleDuplicate_data()
{
    QTest::addColumn<TitleKind>("kind");
    QTest::addColumn<Row>("changes");         // to the source title
    QTest::addColumn<QStringList>("answers"); // "ok:text" or "cancel", one per prompt
    QTest::addColumn<QString>("defaults");    // number | due date | instalment offered
    QTest::addColumn<Row>("copy");            // the copy's columns that are not empty

    // The copy: the source's own fields, the confirmed number and due date (extended
    // due date alike), the invoice group given, and `other` over all that.
    auto copy = [](TitleKind kind, const QString &number, const QString &due, const Row &invoice,
                   const Row &other = Row()) {
        // Display form, as fieldText returns it: dd/MM/yyyy dates and comma decimals; the copy's
        // observations are the source's with " Duplicado de [R-1]" appended.
        Row r{{"NUMTIT", number},
              {"CNPCPF", "111"},
              {"DATEMI", "01/03/2016"},
              {"VLRTIT", "1000"},
              {"DATVEN", due},
              {"DATPRO", due},
              {"JURDIA", "0,333333333333333"},
              {"VLRJUR", "5"},
              {"VLRMUL", "20"},
              {"VLRABT", "1,5"},
              {"OBSTIT", "Venda Duplicado de [R-1]"},
              {"TIPTIT", "Real"},
              {"SITTIT", "Aberto"}};
        if (kind == TitleKind::Payable)
            r.insert("CLAGAS", "Impostos");
        // invoice is applied before other, so other wins on a column they share, such as SITTIT in
        // the settled cases.
        for (const Row &more : {invoice, other})
            for (auto it = more.cbegin(); it != more.cend(); ++it)
                r.insert(it.key(), it.value());
        return r;
    };
    // The NF group (date, number and instalment) as the copy shows it.
    auto invoice = [](const QString &instalment) {
        return Row{{"DATMOV", "01/03/2016"}, {"NUMNFE", "120"}, {"NUMPAR", instalment}};
    };
    // The prompts offer the source's number R-1, its due date, and instalment 3 + 1 = 4.
    const QString offered = "R-1|20/03/2016|4";
    const QString due = "20/03/2016";

    for (TitleKind kind : {TitleKind::Receivable, TitleKind::Payable}) {
        const char *k = kind == TitleKind::Receivable ? "receivables" : "payables";
        // R-2 is typed over the offered number, and the date and instalment are confirmed as
        // offered.
        QTest::addRow("%s: every default confirmed, a new number typed", k)
            << kind << Row() << QStringList{"ok:R-2", "ok:20/03/2016", "ok:4"} << offered
            << copy(kind, "R-2", due, invoice("4"));
        QTest::addRow("%s: answers taken", k)
            << kind << Row() << QStringList{"ok:R-9", "ok:15/04/2016", "ok:7"} << offered
            << copy(kind, "R-9", "15/04/2016", invoice("7"));
        // Without DATMOV the copy gets none of the NF group, although the source has NUMNFE and
        // NUMPAR and 9 is answered.
        QTest::addRow("%s: no NF date, no invoice of origin", k)
            << kind << Row{{"DATMOV", ""}} << QStringList{"ok:R-2", "ok:20/03/2016", "ok:9"}
            << offered << copy(kind, "R-2", due, Row());
    }
    // With no instalment on the source, the instalment offered is 1.
    QTest::newRow("receivables: no instalment offers 1")
        << TitleKind::Receivable << Row{{"NUMPAR", ""}}
        << QStringList{"ok:R-2", "ok:20/03/2016", "ok:1"} << "R-1|20/03/2016|1"
        << copy(TitleKind::Receivable, "R-2", due, invoice("1"));
    const QStringList confirmed = {"ok:R-2", "ok:20/03/2016", "ok:4"};
    // Without NUMNFE the NF date and the instalment are still copied; only the number stays empty.
    QTest::newRow("payables: NF date without number")
        << TitleKind::Payable << Row{{"NUMNFE", ""}} << confirmed << offered
        << copy(TitleKind::Payable, "R-2", due, Row{{"DATMOV", "01/03/2016"}, {"NUMPAR", "4"}});
    // The suffix is appended to an empty text, leading space and all.
    QTest::newRow("receivables: no observations")
        << TitleKind::Receivable << Row{{"OBSTIT", ""}} << confirmed << offered
        << copy(TitleKind::Receivable, "R-2", due, invoice("4"),
                Row{{"OBSTIT", " Duplicado de [R-1]"}});
    // A settled title's copy keeps its situation but none of its settlement.
    QTest::newRow("receivables: settled title")
        << TitleKind::Receivable
        << Row{{"SITTIT", "Recebido"},
               {"DATBAI", "2016-03-30"},
               {"VLRREC", "1000"},
               {"NUMCON", "001"},
               {"DOCLAN", "D-5"}}
        << confirmed << offered
        << copy(TitleKind::Receivable, "R-2", due, invoice("4"), Row{{"SITTIT", "Recebido"}});
    // The payable counterpart: the paid amount is VLRPAG rather than VLRREC, and the copy again
    // keeps only the situation.
    QTest::newRow("payables: paid title")
        << TitleKind::Payable
        << Row{{"SITTIT", "Pago"},
               {"DATBAI", "2016-03-30"},
               {"VLRPAG", "1000"},
               {"NUMCON", "001"},
               {"DOCLAN", "D-5"}}
        << confirmed << offered
        << copy(TitleKind::Payable, "R-2", due, invoice("4"), Row{{"SITTIT", "Pago"}});
}

void TestTitleDuplication::singleDuplicate()
{
    QFETCH(TitleKind, kind);
    QFETCH(Row, changes);
    QFETCH(QStringList, answers);
    QFETCH(QString, defaults);
    QFETCH(Row, copy);

    DuplicationPage p;
    QVERIFY(p.open(kind, changes));
    // One Yes for the confirmation question, then the three text answers in prompt order.
    p.dialogs.yesNoAnswers.enqueue(true);
    queueAnswers(p.dialogs, answers);
    // The picture is the single-copy path on either page.
    p.click(true);

    QVERIFY2(p.dialogs.errors.isEmpty(), qPrintable(p.dialogs.errors.join(" / ")));
    QCOMPARE(p.dialogs.log.value(0), QString("yesno: Duplicar | Deseja duplicar o título atual?"));
    const QStringList offered = defaults.split('|');
    // Prompts are logged as "caption | label | default", so defaults checks what the page offered
    // in each.
    QCOMPARE(p.dialogs.textPrompts,
             QStringList({"Novo Título | Qual o número do novo Título: | " + offered[0],
                          "Data de Vencimento | Confirme a data de Vencimento: | " + offered[1],
                          "Parcela | Número da Parcela da NF de Origem: | " + offered[2]}));

    // Posted, and the copy is the page's record.
    TableDataset &titles = *p.page->titles();
    // Posted: the dataset is back in Browse with three rows, and the copy, appended last, is the
    // current record.
    QCOMPARE(titles.state(), DatasetState::Browse);
    QCOMPARE(titles.recordCount(), 3);
    QCOMPARE(titles.recNo(), 2);
    // The third row is in the table itself, not only in the dataset.
    QCOMPARE(p.numbers(tableOf(kind)).size(), 3);
    // Reread, so the texts compared are the stored ones rather than what the page still holds.
    titles.refresh();
    QCOMPARE(recordTexts(titles), expectedTexts(tableOf(kind), copy));
}

void TestTitleDuplication::singleDuplicateStops_data()
{
    QTest::addColumn<TitleKind>("kind");
    QTest::addColumn<Row>("changes");
    QTest::addColumn<Row>("typed"); // unsaved texts in the page's entries
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("prompts");
    QTest::addColumn<bool>("error");
    QTest::addColumn<bool>("unsavedCopy"); // the refused copy waits on the page

    const TitleKind r = TitleKind::Receivable;
    const TitleKind p = TitleKind::Payable;
    // No answers, no prompts and no error: the page stays on R-1.
    QTest::newRow("answered No") << r << Row() << Row() << false << QStringList() << 0 << false
                                 << false;
    // The defaults are prepared before the answer is looked at.
    QTest::newRow("no due date, even after No")
        << p << Row{{"DATVEN", ""}} << Row() << false << QStringList() << 0 << true << false;
    QTest::newRow("no due date") << r << Row{{"DATVEN", ""}} << Row() << true << QStringList() << 0
                                 << true << false;
    // A date that does not exist, typed in the entry, stops the copy before any prompt with one
    // error.
    QTest::newRow("due date typed wrong") << p << Row() << Row{{"DATVEN", "31/02/2016"}} << true
                                          << QStringList() << 0 << true << false;
    QTest::newRow("instalment not a number")
        << r << Row() << Row{{"NUMPAR", "3a"}} << true << QStringList() << 0 << true << false;
    // The NF number is checked only after all three prompts have been answered.
    QTest::newRow("NF number not a number")
        << p << Row() << Row{{"NUMNFE", "12x"}} << true
        << QStringList{"ok:R-2", "ok:20/03/2016", "ok:4"} << 3 << true << false;
    // An impossible date confirmed at the prompt reaches the post, which refuses it, and the copy
    // stays on the page in Insert.
    QTest::newRow("confirmed date refused on post")
        << r << Row() << Row() << true << QStringList{"ok:R-2", "ok:31/02/2016", "ok:4"} << 3
        << true << true;
    QTest::newRow("confirmed instalment refused on post")
        << p << Row() << Row() << true << QStringList{"ok:R-2", "ok:20/03/2016", "ok:quatro"} << 3
        << true << true;
    // The copy's number is another title's: refused by its key, waiting on the page.
    QTest::newRow("the source's own number refused on post")
        << r << Row() << Row() << true << QStringList{"ok:r-1", "ok:20/03/2016", "ok:4"} << 3
        << true << true;
    // Cancel ends quietly, with no error and no copy left waiting.
    QTest::newRow("Cancel on the last prompt")
        << p << Row() << Row() << true << QStringList{"ok:R-2", "ok:20/03/2016", "cancel"} << 3
        << false << false;
}

void TestTitleDuplication::singleDuplicateStops()
{
    QFETCH(TitleKind, kind);
    QFETCH(Row, changes);
    QFETCH(Row, typed);
    QFETCH(bool, yes);
    QFETCH(QStringList, answers);
    QFETCH(int, prompts);
    QFETCH(bool, error);
    QFETCH(bool, unsavedCopy);

    DuplicationPage p;
    QVERIFY(p.open(kind, changes));
    // The typed texts stay unsaved in the entries, and the duplicate reads them there.
    p.type(typed);
    p.dialogs.yesNoAnswers.enqueue(yes);
    queueAnswers(p.dialogs, answers);
    p.click(true);

    QCOMPARE(p.dialogs.textPrompts.size(), prompts);
    QCOMPARE(p.dialogs.errors.size(), error ? 1 : 0);
    // In every case the table still holds only Z-0 and R-1.
    QCOMPARE(p.numbers(tableOf(kind)), QStringList({"Z-0", "R-1"}));
    TableDataset &titles = *p.page->titles();
    // In Insert exactly when a refused copy is waiting; otherwise the page is back on the source.
    QCOMPARE(titles.state() == DatasetState::Insert, unsavedCopy);
    if (!unsavedCopy)
        QCOMPARE(titles.fieldText("NUMTIT"), QString("R-1"));
}

void TestTitleDuplication::generator_data()
{
    QTest::addColumn<QStringList>("existing"); // further titles in the table
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("prompts");
    QTest::addColumn<bool>("error");
    QTest::addColumn<QStringList>("created");

    // Parcels are named fixed part, slash, instalment: a count of 3 from 0 covers A/1 to A/3, and
    // A/2, which already exists, is skipped rather than renumbered.
    QTest::newRow("A, 3 from 0, A/2 exists")
        << QStringList{"A/2"} << QStringList{"ok:A", "ok:3", "ok:0"} << 3 << false
        << QStringList{"A/1", "A/3"};
    // An existing a/2 blocks A/2: existing numbers are matched regardless of case.
    QTest::newRow("existing number in another case")
        << QStringList{"a/2"} << QStringList{"ok:A", "ok:3", "ok:0"} << 3 << false
        << QStringList{"A/1", "A/3"};
    // NF120/10 does not block NF120/1: numbers are matched whole, not as prefixes.
    QTest::newRow("a prefix is not the number")
        << QStringList{"NF120/10"} << QStringList{"ok:NF120", "ok:2", "ok:0"} << 3 << false
        << QStringList{"NF120/1", "NF120/2"};
    // Counting starts after the start value: start 5 with count 2 gives NF120/6 and NF120/7.
    QTest::newRow("from instalment 5") << QStringList() << QStringList{"ok:NF120", "ok:2", "ok:5"}
                                       << 3 << false << QStringList{"NF120/6", "NF120/7"};
    // A count of zero, or a negative one, makes nothing and raises no error.
    QTest::newRow("count 0") << QStringList() << QStringList{"ok:A", "ok:0", "ok:0"} << 3 << false
                             << QStringList();
    QTest::newRow("negative count")
        << QStringList() << QStringList{"ok:A", "ok:-2", "ok:0"} << 3 << false << QStringList();
    // Cancelling at any prompt stops with no error; prompts counts the prompts shown up to that
    // point.
    QTest::newRow("fixed part cancelled")
        << QStringList() << QStringList{"cancel"} << 1 << false << QStringList();
    QTest::newRow("count cancelled")
        << QStringList() << QStringList{"ok:A", "cancel"} << 2 << false << QStringList();
    QTest::newRow("start cancelled")
        << QStringList() << QStringList{"ok:A", "ok:3", "cancel"} << 3 << false << QStringList();
    // A count this large is refused with one error before any row is written.
    QTest::newRow("count beyond any real invoice")
        << QStringList() << QStringList{"ok:A", "ok:100000000", "ok:0"} << 3 << true
        << QStringList();
    QTest::newRow("count not a number")
        << QStringList() << QStringList{"ok:A", "ok:três", "ok:0"} << 3 << true << QStringList();
    // "1,5" is not a whole number, so it is refused as a start.
    QTest::newRow("start not a whole number")
        << QStringList() << QStringList{"ok:A", "ok:2", "ok:1,5"} << 3 << true << QStringList();
}

void TestTitleDuplication::generator()
{
    QFETCH(QStringList, existing);
    QFETCH(QStringList, answers);
    QFETCH(int, prompts);
    QFETCH(bool, error);
    QFETCH(QStringList, created);

    DuplicationPage p;
    QVERIFY(p.open(TitleKind::Receivable, Row(), existing));
    queueAnswers(p.dialogs, answers);
    // Taken before the click, so the new rows are expected to be appended after these.
    const QStringList before = p.numbers("CRE200");
    // The frame is the generator's path on receivables.
    p.click(false);

    QCOMPARE(p.dialogs.textPrompts.size(), prompts);
    // The first prompt asks for the fixed part with an empty default.
    QCOMPARE(p.dialogs.textPrompts.value(0),
             QString("Parte Fixa do título | Parte fixa que terão os Títulos: | "));
    QCOMPARE(p.dialogs.errors.size(), error ? 1 : 0);
    // The generator reports through errors only, never through information messages.
    QVERIFY(p.dialogs.messages.isEmpty());
    QCOMPARE(p.numbers("CRE200"), before + created);

    // The page stays on the title copied and lists the new rows.
    TableDataset &titles = *p.page->titles();
    // The page stays on record 1, R-1, while its dataset now lists every row.
    QCOMPARE(titles.recNo(), 1);
    QCOMPARE(titles.fieldText("NUMTIT"), QString("R-1"));
    QCOMPARE(titles.recordCount(), int(before.size() + created.size()));
}

void TestTitleDuplication::generatorCopiesWhatIsShown()
{
    DuplicationPage p;
    // A settled source, so the copies must carry its settlement fields too.
    QVERIFY(p.open(TitleKind::Receivable, Row{{"SITTIT", "Recebido"},
                                              {"DATBAI", "2016-03-30"},
                                              {"VLRREC", "1000"},
                                              {"NUMCON", "001"}}));
    // What is on screen is copied, saved or not.
    p.type(Row{{"VLRTIT", "2000,5"}});
    // The entries' texts, taken after typing, are the values each parcel is expected to carry.
    const TitleEditorTexts shown = p.page->editorTexts();
    queueAnswers(p.dialogs, {"ok:A", "ok:2", "ok:0"});
    p.click(false);
    QVERIFY(p.dialogs.errors.isEmpty());

    TableDataset &titles = *p.page->titles();
    // The record being typed is not posted behind the user's back; the new rows show
    // once the page reads the table again.
    QCOMPARE(titles.state(), DatasetState::Edit);
    // The typed 2000,5 is still unposted in Edit.
    QCOMPARE(titles.fieldText("VLRTIT"), QString("2000,5"));
    // Cancelling drops the edit, so that refresh rereads the stored rows.
    titles.cancel();
    titles.refresh();
    for (int n = 1; n <= 2; ++n) {
        QVERIFY(titles.locate("NUMTIT", {QStringLiteral("A/%1").arg(n)}, LocateOptions()));
        // Unlike the single duplicate, the settlement is copied; DTNEMI takes the NF date's text,
        // and NUMPAR is the parcel's own number, 1 or 2.
        const Row expected{{"NUMTIT", QStringLiteral("A/%1").arg(n)},
                           {"CNPCPF", shown.CNPCPF},
                           {"DATEMI", shown.DATEMI},
                           {"VLRTIT", "2000,5"},
                           {"DATVEN", shown.DATVEN},
                           {"DATPRO", shown.DATPRO},
                           {"JURDIA", shown.JURDIA},
                           {"VLRJUR", shown.VLRJUR},
                           {"VLRMUL", shown.VLRMUL},
                           {"VLRABT", shown.VLRABT},
                           {"OBSTIT", shown.OBSTIT},
                           {"TIPTIT", shown.TIPTIT},
                           {"SITTIT", "Recebido"},
                           {"DATBAI", "30/03/2016"},
                           {"VLRREC", "1000"},
                           {"NUMCON", "001"},
                           {"DATMOV", shown.DATMOV},
                           {"DTNEMI", shown.DATMOV},
                           {"NUMNFE", shown.NUMNFE},
                           {"NUMPAR", QString::number(n)}};
        QCOMPARE(recordTexts(titles), expectedTexts("CRE200", expected));
    }
    // An empty entry stores no value, as a post from the page does.
    const auto empty = p.ws.database().select(
        "SELECT COUNT(*) FROM CRE200 WHERE NUMTIT LIKE 'A/%' AND DOCLAN IS NULL");
    // Both parcels store DOCLAN as null rather than as an empty string.
    QCOMPARE(empty.value(0).value(0).toInt(), 2);
}

void TestTitleDuplication::generatorStopsAtRefusedInsert()
{
    DuplicationPage p;
    QVERIFY(p.open(TitleKind::Receivable, Row()));
    // Only A/2 is refused, so A/1 goes in and A/3 is never tried.
    p.ws.refuseInserts("CRE200", "NEW.NUMTIT = 'A/2'", "Título recusado");
    queueAnswers(p.dialogs, {"ok:A", "ok:3", "ok:0"});
    p.click(false);

    QCOMPARE(p.dialogs.errors.size(), 1);
    QVERIFY(p.dialogs.errors.first().contains("Título recusado"));
    // The parcel already inserted stays, and nothing after the refusal is written.
    QCOMPARE(p.numbers("CRE200"), QStringList({"Z-0", "R-1", "A/1"}));
    TableDataset &titles = *p.page->titles();
    // The dataset lists the three stored rows, with R-1 still current.
    QCOMPARE(titles.recordCount(), 3);
    QCOMPARE(titles.fieldText("NUMTIT"), QString("R-1"));
}

void TestTitleDuplication::generatorRefusesBadEditorValue_data()
{
    QTest::addColumn<Row>("typed");
    QTest::addColumn<QString>("caption"); // the field the message names

    QTest::newRow("issue date") << Row{{"DATEMI", "31/02/2016"}} << "Data da Emissão";
    // A dot decimal is refused, because the entries take comma decimals.
    QTest::newRow("interest") << Row{{"VLRJUR", "1.5"}} << "Valor do Juros";
    QTest::newRow("settled value") << Row{{"VLRREC", "mil"}} << "Valor Baixado";
    QTest::newRow("NF number") << Row{{"NUMNFE", "12x"}} << "NF de Origem";
}

void TestTitleDuplication::generatorRefusesBadEditorValue()
{
    QFETCH(Row, typed);
    QFETCH(QString, caption);

    DuplicationPage p;
    QVERIFY(p.open(TitleKind::Receivable, Row()));
    p.type(typed);
    queueAnswers(p.dialogs, {"ok:A", "ok:3", "ok:0"});
    p.click(false);

    // Nothing half-done: the first parcel is not written either.
    QCOMPARE(p.dialogs.errors.size(), 1);
    QVERIFY2(p.dialogs.errors.first().contains(caption), qPrintable(p.dialogs.errors.first()));
    // Bad editor texts are caught before the first insert, so the table is unchanged.
    QCOMPARE(p.numbers("CRE200"), QStringList({"Z-0", "R-1"}));
}

void TestTitleDuplication::payablesFrameCopiesThePayable()
{
    ScriptedDialogs dialogs;
    TestWorkspace ws;
    // Each table gets a source under its own number, and both pages share one workspace.
    addRow(ws, "CRE200", sourceTitle(TitleKind::Receivable, Row{{"NUMTIT", "REC-1"}}));
    addRow(ws, "CAP100", sourceTitle(TitleKind::Payable, Row{{"NUMTIT", "PAG-1"}}));
    // The receivables page is open as well, to show its table is untouched.
    TitlePage receivables(ws.data(), TitleKind::Receivable);
    TitlePage payables(ws.data(), TitleKind::Payable);
    QVERIFY(showActive(payables));

    // The payables page has no parcel generator: its frame copies the payable shown.
    dialogs.yesNoAnswers.enqueue(true);
    queueAnswers(dialogs, {"ok:PAG-2", "ok:20/04/2016", "ok:1"});
    // On payables, Panel22 gives the single-copy dialogs, not the generator's prompts.
    QTest::mouseClick(find<QWidget>(&payables, "Panel22"), Qt::LeftButton, {}, QPoint(0, 0));
    QVERIFY(dialogs.errors.isEmpty());
    QCOMPARE(dialogs.log.value(0), QString("yesno: Duplicar | Deseja duplicar o título atual?"));

    QStringList payableNumbers;
    for (const auto &row : ws.database().select("SELECT NUMTIT FROM CAP100 ORDER BY rowid"))
        payableNumbers << row.value(0).toString();
    QCOMPARE(payableNumbers, QStringList({"PAG-1", "PAG-2"}));
    // CRE200 still holds only REC-1.
    QCOMPARE(ws.database().select("SELECT COUNT(*) FROM CRE200").value(0).value(0).toInt(), 1);
}

QTEST_MAIN(TestTitleDuplication)
#include "tst_titleduplication.moc"
