// The report writer: the bytes of a page, the file that cannot be written, the
// period that cannot be read, and the helper that compares pages.

#include "ReportPage.h"
#include "ScriptedDialogs.h"
#include "TestWorkspace.h"

#include "db/DbError.h"
#include "db/Money.h"
#include "db/Values.h"
#include "prompts/Guard.h"
#include "reports/AccountStatement.h"
#include "reports/CashFlowReport.h"
#include "reports/FinancialResultReport.h"
#include "reports/PartiesReport.h"
#include "reports/ReportFile.h"
#include "reports/ReportHtml.h"
#include "reports/TitlesReport.h"
#include "reports/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

// A file that cannot be opened reads as an empty array instead of failing, so a page that was
// never written shows up as a byte mismatch in the comparison.
QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each test slot has a matching _data slot, and QTest runs the slot once for each row that slot
// adds.
class TestReportWriter : public QObject
{
    Q_OBJECT

private slots:
    void pageBytes_data();
    void pageBytes();
    void unwritableFile_data();
    void unwritableFile();
    void invalidPeriod_data();
    void invalidPeriod();
    void pageComparison_data();
    void pageComparison();
    void amountText_data();
    void amountText();
};

// Each row gives a line, whether it goes through ReportHtml::escape first, and the exact file
// bytes; every expected line ends in the CR LF the writer adds.
void TestReportWriter::pageBytes_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("userText");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("times"); // the line is written this many times

    // The literal is split after \xE7 because a hex escape would otherwise also swallow the
    // following hex digit 'a'.
    QTest::newRow("cedilla in one byte") << "Sistema Tavro Finanças 1" << false
                                         << QByteArray("Sistema Tavro Finan\xE7"
                                                       "as 1\r\n")
                                         << 1;
    QTest::newRow("euro in its code page place")
        << "€ 10" << false << QByteArray("\x80 10\r\n") << 1;
    // 😀 is code point U+1F600, which is 128512 in decimal; Ā in the next row is U+0100, which is
    // 256.
    QTest::newRow("emoji as a character reference")
        << "Pago 😀" << true << QByteArray("Pago &#128512;\r\n") << 1;
    QTest::newRow("letter outside the code page") << "Ā" << true << QByteArray("&#256;\r\n") << 1;
    // Ampersand and angle brackets are escaped, while the quotes in the next row pass through
    // unchanged.
    QTest::newRow("markup in a name is shown, not obeyed")
        << "A & B <x>" << true << QByteArray("A &amp; B &lt;x&gt;\r\n") << 1;
    QTest::newRow("ordinary text unchanged")
        << "Loja \"Central\" Ltda." << true << QByteArray("Loja \"Central\" Ltda.\r\n") << 1;
    // Pages of fifty years of titles are written a megabyte at a time.
    const QString latin = QStringLiteral("Conceição ").repeated(6);
    // The expected bytes come from the same encoder applied to one line and then repeated, so
    // these rows check that writing across buffer boundaries changes nothing; they do not check
    // the encoding itself. Each line here is 60 characters plus CR LF, or 62 bytes, so 30000 lines
    // make 1,860,000 bytes.
    QTest::newRow("a page of plain lines larger than the writer's buffer")
        << latin << false << Windows1252::encode(latin + QStringLiteral("\r\n")).repeated(30000)
        << 30000;
    const QString emoji = QStringLiteral("Pago 😀 ").repeated(6);
    QTest::newRow("a page of character references larger than the writer's buffer")
        << emoji << false << Windows1252::encode(emoji + QStringLiteral("\r\n")).repeated(30000)
        << 30000;
}

// What reaches the file: Windows-1252, CR LF, no BOM, user text escaped.
void TestReportWriter::pageBytes()
{
    QFETCH(QString, line);
    QFETCH(bool, userText);
    QFETCH(QByteArray, bytes);
    QFETCH(int, times);

    TestWorkspace ws;
    ScriptedDialogs dialogs;
    QStringList lines;
    // Escaping is applied line by line, as a caller does with user text, before publish sees the
    // list.
    for (int i = 0; i < times; ++i)
        lines << (userText ? ReportHtml::escape(line) : line);
    ReportFile::publish(QStringLiteral("page.html"), lines, dialogs);
    QCOMPARE(readFile(QStringLiteral("page.html")), bytes);
    // The page is handed to the shell exactly once, after it is written, under the name it was
    // given.
    QCOMPARE(dialogs.shellOpens, QStringList{QStringLiteral("page.html")});
}

// Two ways the save can fail: the folder refuses new files, or the report's file name is already a
// directory.
void TestReportWriter::unwritableFile_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("read-only folder") << true;
    QTest::newRow("name taken by a folder") << false;
}

// A page that cannot be saved is reported and never opened; the previous page of
// that name stays whole.
void TestReportWriter::unwritableFile()
{
    QFETCH(bool, readOnlyFolder);

    TestWorkspace ws;
    ws.data();
    ScriptedDialogs dialogs;
    const QString name = PartiesReport::fileName();
    if (readOnlyFolder) {
        // A previous page is written first, so the test can show that the failed save did not
        // truncate or replace it.
        QFile previous(name);
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write("previous page");
        previous.close();
        QFile::setPermissions(ws.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Some accounts can still write into a folder without write permission; the probe detects
        // this, restores the permissions and skips, because the test would otherwise be
        // meaningless.
        QFile probe(QStringLiteral("probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.close();
            probe.remove();
            QFile::setPermissions(ws.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
            QSKIP("this user writes into read-only folders");
        }
    } else {
        // A directory with the report's name makes opening the file for writing fail, even though
        // the folder itself stays writable.
        QVERIFY(QDir().mkdir(name));
    }

    // The run must end as a failure for guarded, while its error still reaches the dialogs.
    QVERIFY(!guarded([&] { PartiesReport::run(ws.data(), dialogs); }));
    // Permissions are restored before any check, because a failing QCOMPARE returns from the test
    // and would leave the workspace locked.
    QFile::setPermissions(ws.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(dialogs.errors.size(), 1);
    QVERIFY2(dialogs.errors.first().contains(name), qPrintable(dialogs.errors.first()));
    QVERIFY(dialogs.shellOpens.isEmpty());
    // Only the read-only case has a previous file; in the other case the name is a directory.
    if (readOnlyFolder)
        QCOMPARE(readFile(name), QByteArray("previous page"));
}

using Report = std::function<void(MainDatasets &, Dialogs &)>;
// Registering the std::function type is what lets it serve as a QTest column.
Q_DECLARE_METATYPE(Report)

void TestReportWriter::invalidPeriod_data()
{
    QTest::addColumn<Report>("report");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("yesNo"); // answers before the period, Y or N each
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");

    // A fixed today makes the outcome independent of the clock.
    const QDate today(2013, 3, 1);
    const Report receivables = [today](MainDatasets &d, Dialogs &g) {
        TitlesReport::run(d, g, TitleKind::Receivable, today);
    };
    const Report payables = [today](MainDatasets &d, Dialogs &g) {
        TitlesReport::run(d, g, TitleKind::Payable, today);
    };
    const Report cashFlow = [today](MainDatasets &d, Dialogs &g) {
        CashFlowReport::run(d, g, today);
    };
    // Each row breaks a single date in its own way: day 32, ISO order, 31 February, an empty text,
    // month 13. The other date is left readable, so only the broken one can cause the message.
    QTest::newRow("receivables, start") << receivables << "Contas_a_Receber.html"
                                        << "N"
                                        << "32/01/2013"
                                        << "01/01/2900";
    QTest::newRow("payables, end") << payables << "Contas_a_Pagar.html"
                                   << "N"
                                   << "01/01/2013"
                                   << "2013-12-31";
    QTest::newRow("financial result, end") << Report(&FinancialResultReport::run) << "DRF.html"
                                           << "N"
                                           << "01/01/2013"
                                           << "31/02/2013";
    // The number of Y/N answers is the number of questions each report asks before the period; the
    // statement asks none.
    QTest::newRow("cash flow, emptied start") << cashFlow << "Fluxo_de_caixa.html"
                                              << "NNN"
                                              << ""
                                              << "31/03/2013";
    QTest::newRow("statement, emptied start")
        << Report(&AccountStatement::run) << "Extrato_Conta.html"
        << ""
        << ""
        << "31/03/2013";
    QTest::newRow("statement, end") << Report(&AccountStatement::run) << "Extrato_Conta.html"
                                    << ""
                                    << "01/01/2013"
                                    << "1/13/2013";
}

// A period the program cannot read is told once, and no page is written for it.
void TestReportWriter::invalidPeriod()
{
    QFETCH(Report, report);
    QFETCH(QString, file);
    QFETCH(QString, yesNo);
    QFETCH(QString, start);
    QFETCH(QString, end);

    TestWorkspace ws;
    ws.data();
    ScriptedDialogs dialogs;
    // Any character other than 'Y' scripts a No.
    for (const QChar c : yesNo)
        dialogs.yesNoAnswers << (c == QLatin1Char('Y'));
    // Both dates are always offered, even when the report stops after reading the start.
    dialogs.textAnswers << ScriptedDialogs::TextAnswer{true, start}
                        << ScriptedDialogs::TextAnswer{true, end};
    // An unreadable period is a handled outcome, so guarded must report success.
    QVERIFY(guarded([&] { report(ws.data(), dialogs); }));
    // The message appears exactly once, and no error accompanies it.
    QCOMPARE(dialogs.messages,
             QStringList{QStringLiteral("Data de Entrada Inválida, utilizar DD/MM/AAAA!!!")});
    QVERIFY(dialogs.errors.isEmpty());
    QVERIFY(dialogs.shellOpens.isEmpty());
    QVERIFY(!QFileInfo::exists(file));
}

void TestReportWriter::pageComparison_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("verdict"); // a piece of the difference; empty: equal

    const QString page = QStringLiteral("<head>\nSistema Tavro Finanças 1 \n</Body>\n");
    const QByteArray good("<head>\r\nSistema Tavro Finan\xE7"
                          "as 1 \r\n</Body>\r\n");
    QTest::newRow("equal page") << good << page << "";
    QTest::newRow("changed line") << QByteArray("<head>\r\nSistema Tavro Finan\xE7"
                                                "as 1\r\n</Body>\r\n")
                                  << page
                                  << "line 2:\n  expected \"Sistema Tavro Finanças 1 \"\n  written "
                                     " \"Sistema Tavro Finanças 1\"";
    QTest::newRow("missing CR") << QByteArray("<head>\r\nSistema Tavro Finan\xE7"
                                              "as 1 \n</Body>\r\n")
                                << page << "line 2 ends with LF without CR";
    // The BOM is prepended to otherwise good bytes, so it is the only difference.
    QTest::newRow("BOM") << QByteArray("\xEF\xBB\xBF") + good << page << "byte-order mark";
    QTest::newRow("UTF-8 cedilla") << QByteArray("<head>\r\nSistema Tavro Finan\xC3\xA7"
                                                 "as 1 \r\n</Body>\r\n")
                                   << page << "the written line is UTF-8, not Windows-1252";
    // The last line is dropped, and the verdict must name its number and text.
    QTest::newRow("missing line") << QByteArray("<head>\r\nSistema Tavro Finan\xE7"
                                                "as 1 \r\n")
                                  << page << "first missing line 3: \"</Body>\"";
}

// The helper's own verdicts, so that a page test can only pass on the right bytes.
void TestReportWriter::pageComparison()
{
    QFETCH(QByteArray, written);
    QFETCH(QString, expected);
    QFETCH(QString, verdict);

    // An empty difference means equal; otherwise the row's verdict must occur inside it, which
    // pins the helper's wording.
    const QString diff = ReportPage::difference(written, expected);
    if (verdict.isEmpty())
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    else
        QVERIFY2(diff.contains(verdict), qPrintable(diff));
}

void TestReportWriter::amountText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "      0,00";
    QTest::newRow("cents") << 1234.5 << "   1234,50";
    QTest::newRow("negative") << -30.0 << "    -30,00";
    // A number wider than ten places is not cut; it simply takes 11 characters.
    QTest::newRow("wider than ten") << 12345678.9 << "12345678,90";
    // 0.125 is exact in binary, yet the expected text keeps 0,12.
    QTest::newRow("half a cent") << 0.125 << "      0,12";
    // A negative value that rounds to zero keeps its minus sign.
    QTest::newRow("negative below a cent") << -0.001 << "     -0,00";
    QTest::newRow("huge") << 1e20 << "100000000000000000000,00";
}

// The amount cells: two decimals with a comma, right-aligned in ten places, the
// same text as the general report amount format.
void TestReportWriter::amountText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    // Only values under 1e12 are also checked through Money, so the 1e20 row is tested through the
    // double overload alone.
    QCOMPARE(ReportHtml::amount(value), text);
    // An amount held as Money shows the same cents.
    if (std::fabs(value) < 1e12)
        QCOMPARE(ReportHtml::amount(Money::fromDouble(value)), text);
}

// QTEST_MAIN supplies main, which runs every private slot of the class.
QTEST_MAIN(TestReportWriter)
#include "tst_reportwriter.moc"
