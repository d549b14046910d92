// The entry rules of the title pages: the interest per day and the fine computed from
// the party's rates, the extended due date and the classification defaults.

#include "ScriptedDialogs.h"
#include "TitleTestSupport.h"

#include "db/DbError.h"
#include "titles/TitleRules.h"

#include <QTest>

using namespace TitleTest;

// Each slot pair runs the rows of its data function through one TitleRules entry point, with a
// fresh TestWorkspace for every row.
class TestTitleRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { VODIRI_NEED_ENGINE(); }
    void computedFields_data();
    void computedFields();
    void extendedDueDate_data();
    void extendedDueDate();
    void rulesOutsideEditing_data();
    void rulesOutsideEditing();
};

// The expected interest per day follows value × rate / 100 / 30, and the fine follows value × rate
// / 100. For example, 900 at 2 % gives 18 and then 0,6 per day, and 1234,5 at 2 % gives 24,69.
void TestTitleRules::computedFields_data()
{
    QTest::addColumn<QString>("field");       // JURDIA or VLRMUL
    QTest::addColumn<QStringList>("parties"); // "CNPCPF|rate" in table order; the rate is
                                              // both JURMES and MULEMP
    QTest::addColumn<int>("currentParty");    // made current before the rule runs
    QTest::addColumn<QString>("taxNumber");   // the title's CNPCPF
    QTest::addColumn<QString>("shownValue");  // what "Valor do Título" shows
    QTest::addColumn<QString>("before");      // the field's value before
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("message");
    QTest::addColumn<QString>("partyAfter"); // CNPCPF of the current party afterwards

    // Keeps each row on one line of the table below. The loop then turns it into the QTest
    // columns, in the order they were added.
    struct Case {
        const char *name;
        const char *field;
        QStringList parties;
        int currentParty;
        const char *taxNumber;
        const char *shownValue;
        const char *before;
        bool editing;
        const char *expected;
        bool message;
        const char *partyAfter;
    };
    // p1 and p2 are a single party P1 at 3 % and at 2 %.
    const QStringList p1 = {"P1|3"};
    const QStringList p2 = {"P1|2"};
    // twoParties puts 222 at row 1, where the no-party rows start and expect to end.
    const QStringList twoParties = {"111|3", "222|6"};
    // clang-format off
    const QList<Case> cases = {
        {"interest, 1000 at 3 %", "JURDIA", p1, 0, "P1", "1000", "", true, "1", false, "P1"},
        {"interest, 900 at 2 %", "JURDIA", p2, 0, "P1", "900", "", true, "0,6", false, "P1"},
        {"interest, a third: 15 significant digits", "JURDIA", {"P1|1"}, 0, "P1", "1000", "", true,
         "0,333333333333333", false, "P1"},
        {"interest, 15th digit rounded up", "JURDIA", p2, 0, "P1", "100", "", true,
         "0,0666666666666667", false, "P1"},
        {"interest, rate with decimal comma", "JURDIA", {"P1|2,5"}, 0, "P1", "1500", "", true,
         "1,25", false, "P1"},
        {"fine, 1000 at 2 %", "VLRMUL", p2, 0, "P1", "1000", "", true, "20", false, "P1"},
        {"fine, value with cents", "VLRMUL", p2, 0, "P1", "1234,5", "", true, "24,69", false, "P1"},
        // A value already there, zero included, is the user's: no lookup, no change.
        {"interest already 0 stays 0", "JURDIA", {"P0|1", "P1|3"}, 0, "P1", "1000", "0", true, "0",
         false, "P0"},
        {"fine already 0 stays 0", "VLRMUL", p1, 0, "P1", "1000", "0", true, "0", false, "P1"},
        {"party without rates", "JURDIA", {"P1|"}, 0, "P1", "1000", "", true, "", true, "P1"},
        {"fine, party without rates", "VLRMUL", {"P1|"}, 0, "P1", "1000", "", true, "", true, "P1"},
        {"empty title value", "JURDIA", p1, 0, "P1", "", "", true, "", true, "P1"},
        {"fine, empty title value", "VLRMUL", p1, 0, "P1", "", "", true, "", true, "P1"},
        {"value with a thousands point is not guessed", "JURDIA", p1, 0, "P1", "1.000", "", true,
         "", true, "P1"},
        {"prefix of another party's number: the party itself", "JURDIA", {"12345|6", "123|3"},
         0, "123", "1000", "", true, "1", false, "123"},
        // A title's rate is its own party's or none: nothing is borrowed from a party whose
        // number merely begins with the title's, or from the one that happens to be current.
        {"no party of that number: nothing copied", "JURDIA", {"12345|6", "1234|3"}, 1, "123",
         "1000", "", true, "", false, "1234"},
        {"mask and case ignored", "JURDIA", {"X|6", "ab-1|3"}, 0, "AB1", "1000", "", true, "1",
         false, "ab-1"},
        {"CPF typed without the mask", "VLRMUL", {"111|6", "284.617.395-00|2"}, 0, "28461739500",
         "1000", "", true, "20", false, "284.617.395-00"},
        {"CPF typed with the mask the party lacks", "JURDIA", {"28461739500|3", "222|6"}, 1,
         "284.617.395-00", "1000", "", true, "1", false, "28461739500"},
        {"no party: nothing copied", "JURDIA", twoParties, 1, "999", "1000", "", true, "", false,
         "222"},
        {"fine, no party: nothing copied", "VLRMUL", twoParties, 1, "999", "1000", "", true, "",
         false, "222"},
        {"no party number: nothing copied", "JURDIA", twoParties, 1, "", "1000", "", true, "",
         false, "222"},
        {"title not being edited", "JURDIA", p1, 0, "P1", "1000", "", false, "", true, "P1"},
        {"fine, title not being edited", "VLRMUL", p1, 0, "P1", "1000", "", false, "", true, "P1"},
    };
    // clang-format on
    for (const Case &c : cases)
        QTest::newRow(c.name) << QString(c.field) << c.parties << c.currentParty
                              << QString(c.taxNumber) << QString(c.shownValue) << QString(c.before)
                              << c.editing << QString(c.expected) << c.message
                              << QString(c.partyAfter);
}

// Seeds the parties and one title T1, places the party cursor and the edit state, and runs the
// rule. It then checks the field, the single possible message, the cursor and that the edit state
// is untouched.
void TestTitleRules::computedFields()
{
    QFETCH(QString, field);
    QFETCH(QStringList, parties);
    QFETCH(int, currentParty);
    QFETCH(QString, taxNumber);
    QFETCH(QString, shownValue);
    QFETCH(QString, before);
    QFETCH(bool, editing);
    QFETCH(QString, expected);
    QFETCH(bool, message);
    QFETCH(QString, partyAfter);

    ScriptedDialogs dialogs;
    TestWorkspace ws;
    for (const QString &p : parties) {
        const QString number = p.section('|', 0, 0);
        // Rates are stored with a decimal point while the rows write them with a comma, so "2,5"
        // is seeded as "2.5". An empty text after the bar seeds a party without rates.
        const QString rate = p.section('|', 1).replace(',', '.'); // the file's form
        addParty(ws, number, "Parte " + number, rate, rate);
    }
    Row title{{"NUMTIT", "T1"}, {"CNPCPF", taxNumber}};
    // An empty before leaves the field out of the row, so the rule sees it empty. Any other text,
    // "0" included, is stored as a value the rule must keep.
    if (!before.isEmpty())
        title.insert(field, before.replace(',', '.'));
    addRow(ws, "CRE200", title);

    TableDataset &titles = *ws.data().ADOTable_CRE200;
    TableDataset &pes = *ws.data().ADOTable_PES085;
    // Starting the cursor away from the title's party shows whether the rule moved it. A match
    // leaves it on the found party, while a miss or a skipped lookup leaves it where it was, as
    // partyAfter records.
    pes.moveTo(currentParty);
    if (editing)
        titles.edit();

    // shownValue is passed as text rather than read from the dataset, so "1.000" or an empty value
    // reaches the rule exactly as typed.
    if (field == "JURDIA")
        TitleRules::fillInterestPerDay(titles, pes, shownValue, Dialogs::instance());
    else
        TitleRules::fillFine(titles, pes, shownValue, Dialogs::instance());

    QCOMPARE(titles.fieldText(field), expected);
    const QString expectedMessage = field == "JURDIA" ? "Erro na conversão da taxa de juros!"
                                                      : "Erro na conversão da taxa de multa!";
    // A failed conversion gives exactly one message naming the interest or the fine rate. A title
    // whose party is not found gives no message at all.
    QCOMPARE(dialogs.messages, message ? QStringList{expectedMessage} : QStringList());
    QVERIFY(dialogs.errors.isEmpty());
    QCOMPARE(pes.fieldText("CNPCPF"), partyAfter);
    // The rule neither posts nor cancels: an edited title is still being edited afterwards, and a
    // browsed one is still browsed.
    QCOMPARE(titles.isEditing(), editing);
}

// DATPRO takes DATVEN only when DATPRO is empty. A date already there is kept, and with no due
// date the result stays empty.
void TestTitleRules::extendedDueDate_data()
{
    QTest::addColumn<QString>("dueDate"); // typed before entering "Vencimento Prorrogado"
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("expected");

    QTest::newRow("before any due date") << ""
                                         << ""
                                         << "";
    QTest::newRow("after a due date") << "10/05/2024"
                                      << ""
                                      << "10/05/2024";
    QTest::newRow("an extended date is kept") << "10/05/2024"
                                              << "20/05/2024"
                                              << "20/05/2024";
    // The text is taken as it is: the post, not the rule, judges the date.
    QTest::newRow("due date not yet valid") << "10/05"
                                            << ""
                                            << "10/05";
}

void TestTitleRules::extendedDueDate()
{
    QFETCH(QString, dueDate);
    QFETCH(QString, before);
    QFETCH(QString, expected);

    TestWorkspace ws;
    TableDataset &titles = *ws.data().ADOTable_CRE200;
    // Insert mode lets both dates be set directly, with no stored row needed.
    titles.insert();
    titles.setFieldText("DATVEN", dueDate);
    titles.setFieldText("DATPRO", before);
    TitleRules::fillExtendedDueDate(titles);
    QCOMPARE(titles.fieldText("DATPRO"), expected);
}

// For each of the four fields, an empty stored value makes the rule try to write, while a filled
// one makes it leave the row alone.
void TestTitleRules::rulesOutsideEditing_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored"); // the browsed title's value
    QTest::addColumn<bool>("raises");

    for (const char *field : {"DATPRO", "TIPTIT", "SITTIT", "CLAGAS"}) {
        QTest::addRow("%s empty", field) << field << "" << true;
        // DATPRO needs a date in the stored form and the choice fields any text. "Outro" differs
        // from the "Real" passed to fillChoice.
        QTest::addRow("%s filled", field)
            << field << (QString(field) == "DATPRO" ? "2024-05-10" : "Outro") << false;
    }
}

void TestTitleRules::rulesOutsideEditing()
{
    QFETCH(QString, field);
    QFETCH(QString, stored);
    QFETCH(bool, raises);

    TestWorkspace ws;
    // The due date is stored so that an empty DATPRO has a value to be filled from.
    Row title{{"NUMTIT", "T1"}, {"DATVEN", "2024-05-10"}};
    if (!stored.isEmpty())
        title.insert(field, stored);
    addRow(ws, "CAP100", title);
    TableDataset &titles = *ws.data().ADOTable_CAP100;

    // Stays empty when nothing is thrown, which the filled rows expect.
    QString error;
    try {
        // fillChoice receives the field's current text and "Real" for every choice field, SITTIT
        // and CLAGAS included.
        if (field == "DATPRO")
            TitleRules::fillExtendedDueDate(titles);
        else
            TitleRules::fillChoice(titles, field, titles.fieldText(field), "Real");
    } catch (const DbError &e) {
        error = e.message();
    }
    // The dataset's own error is what escapes, since the rule does not enter edit mode by itself.
    // The title stays in Browse whether or not it threw.
    QCOMPARE(error, raises ? QString("Dataset not in edit or insert mode") : QString());
    QCOMPARE(titles.state(), DatasetState::Browse);
}

QTEST_MAIN(TestTitleRules)
#include "tst_titlerules.moc"
