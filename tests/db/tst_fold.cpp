// Text compared as the users expect, on whichever engine holds the books: the same
// names are found by the same searches, equal by the same comparisons and listed in
// the same order on the file (the program's own functions on the connection) and on
// a server (vodiri_fold in the database), and the server's folding is the program's
// TextFold letter by letter.

#include "TestWorkspace.h"

#include "db/QueryDataset.h"
#include "db/TextFold.h"

#include <QtTest>

#include <memory>

namespace {

// The names every search runs over: pairs that TextFold tells apart or takes as
// one, in the letters where an accent-stripping dictionary and TextFold part ways.
const QStringList names = {
    "João", "JOÃO", "Joao", "joão silva", "Straße", "STRASSE", "Æsir",  "AEsir",
    "Øst",  "Ost",  "Ðór",  "Dor",        "Þing",   "Thing",   "Œuvre", "OEuvre",
    "Łódź", "Lodz", "Đak",  "Dak",        "Ŀlosa",  "Llosa",   "Ĳssel", "IJssel",
};

// Opens the dataset, collects the NOMEMP text of each row in the query's order, then closes it.
QStringList rowsOf(QueryDataset &q)
{
    QStringList out;
    q.open();
    for (q.first(); !q.eof(); q.next())
        out << q.fieldText(QStringLiteral("NOMEMP"));
    q.close();
    return out;
}

} // namespace

class TestFold : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { VODIRI_NEED_ENGINE(); }
    // init and cleanup run around each test function and each of its data rows, so every row
    // starts from an empty workspace.
    void init();
    void cleanup() { m_ws.reset(); }

    void searchesFindTheSameNames_data();
    void searchesFindTheSameNames();
    void foldedOrderIsCodePointOrder();
    void serverFoldIsTheProgramsFold_data();
    void serverFoldIsTheProgramsFold();
    void serverFoldsWordsAsTheProgram_data();
    void serverFoldsWordsAsTheProgram();

private:
    std::unique_ptr<TestWorkspace> m_ws;
};

void TestFold::init()
{
    m_ws = std::make_unique<TestWorkspace>();
}

// Each row holds the operator, the value bound to it and the names the search must return.
void TestFold::searchesFindTheSameNames_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("expected");

    const auto row = [](const char *name, const char *condition, const char *value,
                        const QStringList &expected) {
        QTest::newRow(name) << QString::fromUtf8(condition) << QString::fromUtf8(value) << expected;
    };
    row("like, accents and case", "LIKE", "joão", {"João", "JOÃO", "Joao"});
    row("like, part of a name", "LIKE", "%JOAO%", {"João", "JOÃO", "Joao", "joão silva"});
    row("equal, accents and case", "=", "JOAO", {"João", "JOÃO", "Joao"});
    row("equal, plain name to accented", "=", "JOÃO", {"João", "JOÃO", "Joao"});
    // ß counts as one letter, so "stra_e" matches "Straße" but not "STRASSE".
    row("sharp s is one letter", "LIKE", "stra_e", {"Straße"});
    row("sharp s is not ss", "LIKE", "%asse", {"STRASSE"});
    row("sharp s equal to itself only", "=", "STRASSE", {"STRASSE"});
    row("ae ligature is one letter", "LIKE", "_sir", {"Æsir"});
    row("ae ligature in either case", "=", "æsir", {"Æsir"});
    row("o with stroke is o", "LIKE", "ost", {"Øst", "Ost"});
    // Ð is not folded to d, so "d%" finds only "Dor" and "Dak".
    row("eth is not d", "LIKE", "d%", {"Dor", "Dak"});
    row("eth in either case", "=", "ðÓR", {"Ðór"});
    row("thorn is one letter", "LIKE", "_ing", {"Þing"});
    row("thorn is not th", "LIKE", "th%", {"Thing"});
    row("oe ligature in either case", "LIKE", "œ%", {"Œuvre"});
    // Ł stays a letter of its own, so "l%" misses "Łódź", while Ŀ folds to l.
    row("l with stroke is not l", "LIKE", "l%", {"Lodz", "Ŀlosa", "Llosa"});
    row("l with stroke, other accents stripped", "=", "ŁODZ", {"Łódź"});
    row("d with stroke in either case", "LIKE", "đ%", {"Đak"});
    row("l with middle dot is l", "=", "llosa", {"Ŀlosa", "Llosa"});
    row("l with middle dot, one letter", "LIKE", "_losa", {"Ŀlosa", "Llosa"});
    row("ij ligature is i", "=", "issel", {"Ĳssel"});
    // Æ, Þ and Ł each count as one character, so "Æsir", "Þing" and "Łódź" have four.
    row("four letters", "LIKE", "____", {"João", "JOÃO", "Joao", "Æsir", "Þing", "Łódź", "Lodz"});
}

void TestFold::searchesFindTheSameNames()
{
    QFETCH(QString, condition);
    QFETCH(QString, value);
    QFETCH(QStringList, expected);
    // All the names are inserted again for every row, into the empty workspace that init made.
    for (const QString &name : names)
        m_ws->exec(QStringLiteral("INSERT INTO PES085 (NOMEMP) VALUES ('%1')").arg(name));
    QueryDataset q(m_ws->database());
    // ORDER BY rowid returns the rows in the order they were inserted.
    q.setSql(QStringLiteral("SELECT NOMEMP FROM PES085 WHERE NOMEMP %1 :pNOME ORDER BY rowid")
                 .arg(condition));
    q.setParamText(QStringLiteral("pNOME"), value);
    QStringList found = rowsOf(q);
    QStringList wanted = expected;
    // The rows in the order they were entered, whatever order the case lists them.
    std::sort(wanted.begin(), wanted.end(), [](const QString &a, const QString &b) {
        return names.indexOf(a) < names.indexOf(b);
    });
    QCOMPARE(found, wanted);
    // TextFold, the program's side of every comparison, agrees with the engine.
    QStringList byProgram;
    for (const QString &name : names)
        if (condition == QLatin1String("=") ? TextFold::compare(name, value) == 0
                                            : TextFold::like(value, name))
            byProgram << name;
    QCOMPARE(byProgram, wanted);
}

void TestFold::foldedOrderIsCodePointOrder()
{
    // Folded, then by code point: punctuation and digits before letters, an accent
    // never moving a name, letters outside ASCII after z.
    const QStringList entered = {"Bruno", "_x", "1a", "-b",  "Álvaro", "Zé",
                                 "ßa",    "Øb", "~t", "a b", "10",     "9"};
    const QStringList expected = {"-b",     "10",    "1a", "9",  "_x", "a b",
                                  "Álvaro", "Bruno", "Øb", "Zé", "~t", "ßa"};
    for (const QString &name : entered)
        m_ws->exec(QStringLiteral("INSERT INTO PES085 (NOMEMP) VALUES ('%1')").arg(name));
    // ORDER BY runs through the dialect's text ordering, and sorting the same names with
    // TextFold::compare must give the same list.
    QueryDataset q(m_ws->database());
    q.setSql(QStringLiteral("SELECT NOMEMP FROM PES085 ORDER BY NOMEMP"));
    QCOMPARE(rowsOf(q), expected);
    QStringList byProgram = entered;
    std::sort(byProgram.begin(), byProgram.end(),
              [](const QString &a, const QString &b) { return TextFold::compare(a, b) < 0; });
    QCOMPARE(byProgram, expected);
}

// Each row is an inclusive range of code points to fold on the server, one by one.
void TestFold::serverFoldIsTheProgramsFold_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("ASCII") << 0x0001 << 0x007F;
    QTest::newRow("Latin-1") << 0x0080 << 0x00FF;
    QTest::newRow("Latin Extended-A") << 0x0100 << 0x017F;
    QTest::newRow("Latin Extended-B") << 0x0180 << 0x024F;
    QTest::newRow("IPA and spacing modifiers") << 0x0250 << 0x02FF;
    QTest::newRow("combining marks") << 0x0300 << 0x036F;
    QTest::newRow("Greek") << 0x0370 << 0x03FF;
    QTest::newRow("Cyrillic") << 0x0400 << 0x052F;
    QTest::newRow("Latin Extended Additional") << 0x1E00 << 0x1EFF;
    QTest::newRow("Greek Extended") << 0x1F00 << 0x1FFF;
    QTest::newRow("punctuation, currency, letterlike") << 0x2000 << 0x214F;
}

void TestFold::serverFoldIsTheProgramsFold()
{
    if (!m_ws->isServer())
        QSKIP("the file compares through TextFold itself");
    QFETCH(int, first);
    QFETCH(int, last);
    // generate_series includes both ends, so the ASCII row gives 0x7F - 0x01 + 1 = 127 rows.
    const auto rows = m_ws->database().select(
        QStringLiteral("SELECT c, vodiri_fold(chr(c)) FROM generate_series(%1, %2) AS c")
            .arg(first)
            .arg(last));
    QCOMPARE(rows.size(), last - first + 1);
    QStringList differ;
    for (const auto &row : rows) {
        // The code point comes back as an integer and is rebuilt into a one-character string;
        // outside the BMP that string holds two UTF-16 units.
        const char32_t c = char32_t(row.value(0).toLongLong());
        const QString letter = QString::fromUcs4(&c, 1);
        const QString program = TextFold::folded(letter);
        const QString server = row.value(1).toString();
        // Every letter that differs is collected rather than stopping at the first, so one failure
        // lists them all.
        if (program != server)
            differ << QStringLiteral("U+%1 %2: program \"%3\", server \"%4\"")
                          .arg(uint(c), 4, 16, QLatin1Char('0'))
                          .arg(letter, program, server);
    }
    QVERIFY2(differ.isEmpty(), qPrintable(differ.join(QLatin1Char('\n'))));
}

// Whole phrases exercise folding that depends on a letter's neighbours, which the single-letter
// ranges cannot reach.
void TestFold::serverFoldsWordsAsTheProgram_data()
{
    QTest::addColumn<QString>("text");
    // Letters whose folding depends on their place, and runs of letters that take
    // different ways through the server's function.
    QTest::newRow("final sigma") << "ΟΔΟΣ ΟΔΟΣ";
    QTest::newRow("ordinals") << "Nº 5, 1ª via, 2º andar";
    QTest::newRow("quotes and dashes") << "“Aspas” – travessão — ‘fim’";
    QTest::newRow("sharp s beside accents") << "Straße São Paulo ÆØÐÞ";
    QTest::newRow("dotted capital I") << "İstanbul";
    QTest::newRow("letter with two accents") << "Ǖber Ḉedilha";
    QTest::newRow("title-case digraph") << "ǅemal ǈubica";
    QTest::newRow("plain ASCII") << "Pagamento NF-123/2016 (Parcela 2)";
    QTest::newRow("outside the letters folded alike") << "한국 日本";
}

void TestFold::serverFoldsWordsAsTheProgram()
{
    QFETCH(QString, text);
    if (!m_ws->isServer())
        QSKIP("the file compares through TextFold itself");
    // The Hangul and CJK row is marked as expected to fail; Continue lets the comparison below run
    // and be reported.
    if (QTest::currentDataTag() == QByteArray("outside the letters folded alike"))
        QEXPECT_FAIL("", "Hangul syllables and CJK compatibility letters fold on the file only",
                     Continue);
    // The text is bound as $1, so its quotes and dashes need no escaping in the statement.
    const auto rows = m_ws->database().select(QStringLiteral("SELECT vodiri_fold($1)"), {text});
    QCOMPARE(rows.value(0).value(0).toString(), TextFold::folded(text));
}

QTEST_MAIN(TestFold)
#include "tst_fold.moc"
