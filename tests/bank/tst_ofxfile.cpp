// OFX files as banks write them: SGML and XML, code pages declared wrong, dates with a
// time zone, amounts with a comma, credit cards, balances listed as lines, several
// accounts, and files that are no statement at all.

#include "ScratchDir.h"

#include "bank/OfxFile.h"
#include "bank/OfxText.h"
#include "db/UserError.h"
#include "reports/Windows1252.h"

#include <QFile>
#include <QTest>

namespace {

// A fixture that cannot be opened reads as an empty array rather than stopping the test.
QByteArray dataFile(const QString &name)
{
    QFile f(QStringLiteral(BANK_DATA "/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file as a bank would have written it: `variant` says how.
QString writeVariant(const ScratchDir &dir, const QString &source, const QString &variant)
{
    // The fixtures are UTF-8, so the text decoded here is what each variant recodes or edits. An
    // unknown or empty variant writes the bytes unchanged.
    QByteArray bytes = dataFile(source);
    const QString text = QString::fromUtf8(bytes);
    if (variant == QLatin1String("1252"))
        bytes = Windows1252::encode(text);
    else if (variant == QLatin1String("1252 under a UTF-8 header"))
        bytes = Windows1252::encode(QString(text).replace(QStringLiteral("ENCODING:USASCII"),
                                                          QStringLiteral("ENCODING:UTF-8")));
    else if (variant == QLatin1String("ISO-8859-1 header, UTF-8 body"))
        bytes = QString(text)
                    .replace(QStringLiteral("CHARSET:1252"), QStringLiteral("CHARSET:ISO-8859-1"))
                    .toUtf8();
    else if (variant == QLatin1String("cut short"))
        bytes.truncate(bytes.size() * 2 / 3);
    else if (variant == QLatin1String("empty"))
        bytes.clear();
    else if (variant == QLatin1String("not OFX"))
        bytes = "Data;Historico;Valor\n01/12/2026;PIX;10,00\n";
    // Always the same name, which refuses() looks for in the error message.
    const QString path = dir.filePath(QStringLiteral("extrato.ofx"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        qFatal("cannot write the test file");
    return path;
}

} // namespace

class TestOfxFile : public QObject
{
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void refuses_data();
    void refuses();
    void amounts_data();
    void amounts();
};

void TestOfxFile::reads_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<int>("accounts");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("balances");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("description");
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QString>("fitid");

    // The first line that is no balance is checked.
    const QString bank = QStringLiteral("0341 1234 56789-0");
    const QString pix = QStringLiteral("PIX RECEBIDO - JOÃO DA CONCEIÇÃO ME");
    // Four encodings of one SGML fixture must give identical results. The empty variant is the
    // unchanged UTF-8 file, which the row name describes as sitting under a 1252 header.
    for (const char *variant :
         {"", "1252", "1252 under a UTF-8 header", "ISO-8859-1 header, UTF-8 body"})
        QTest::addRow("SGML, %s", *variant ? variant : "UTF-8 under a 1252 header")
            << "conta-corrente.ofx" << variant << 1 << 5 << 2 << bank << QDate(2026, 12, 1) << pix
            << qint64(15005000) << "20261201001";
    QTest::newRow("XML credit card, ISO-8859-1")
        << "cartao.ofx"
        << "" << 1 << 1 << 0 << "5555444433332222" << QDate(2026, 12, 4) << "LIVRARIA AÇAÍ"
        << qint64(-899000) << "CC-77";
    QTest::newRow("two accounts, one without lines")
        << "duas-contas.ofx"
        << "" << 2 << 1 << 0 << "001 3344 11111-1" << QDate(2026, 12, 2)
        << "TED ENVIADA MESMA TITULARIDADE" << qint64(-5000000) << "BB-1";
}

void TestOfxFile::reads()
{
    QFETCH(QString, file);
    QFETCH(QString, variant);
    QFETCH(int, accounts);
    QFETCH(int, lines);
    QFETCH(int, balances);
    QFETCH(QString, account);
    QFETCH(QDate, date);
    QFETCH(QString, description);
    QFETCH(qint64, units);
    QFETCH(QString, fitid);
    ScratchDir dir;
    // Balance lines are counted separately, and the checked values belong to the first line that
    // is not a balance.
    const BankStatement s = OfxFile::read({writeVariant(dir, file, variant)});
    QCOMPARE(s.accounts.size(), accounts);
    QCOMPARE(s.lines.size(), lines);
    const auto listed =
        std::count_if(s.lines.begin(), s.lines.end(), [](const BankLine &l) { return l.balance; });
    QCOMPARE(int(listed), balances);
    const auto first =
        std::find_if(s.lines.begin(), s.lines.end(), [](const BankLine &l) { return !l.balance; });
    QVERIFY(first != s.lines.end());
    // A line names its account by index into accounts.
    QCOMPARE(s.accounts[first->account].key, account);
    QCOMPARE(first->date, date);
    QCOMPARE(first->description(), description);
    QCOMPARE(first->amount.units(), units);
    QCOMPARE(first->key, fitid);

    if (file == QLatin1String("conta-corrente.ofx")) {
        // The line without FITID is known by a hash of what it says and where; its
        // amount has a thousands point, its date a time zone late in the day.
        const BankLine &boleto = s.lines[2];
        QVERIFY(boleto.fitid.isEmpty());
        QVERIFY(boleto.key.startsWith(QLatin1Char('#')));
        QCOMPARE(boleto.amount, -Money::fromUnits(12345600));
        QCOMPARE(boleto.checkNumber, QStringLiteral("000123"));
        QCOMPARE(s.lines[3].date, QDate(2026, 12, 3));
        QCOMPARE(s.lines[3].amount, -Money::fromUnits(129000));
        // The same file read again gives the same keys.
        QCOMPARE(OfxFile::read({writeVariant(dir, file, variant)}).lines[2].key, boleto.key);
    }
}

void TestOfxFile::refuses_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "empty"
                           << "está vazio";
    QTest::newRow("not OFX") << "not OFX"
                             << "não é um extrato OFX";
    QTest::newRow("cut short") << "cut short"
                               << "está incompleto";
}

// The read must throw a UserError whose message gives the reason and names the file. A successful
// read fails the test, and any other exception type escapes the catch.
void TestOfxFile::refuses()
{
    QFETCH(QString, variant);
    QFETCH(QString, message);
    ScratchDir dir;
    const QString path = writeVariant(dir, QStringLiteral("conta-corrente.ofx"), variant);
    try {
        OfxFile::read({path});
        QFAIL("the file was read");
    } catch (const UserError &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("extrato.ofx")), qPrintable(e.message()));
    }
}

void TestOfxFile::amounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    // amountText gives a decimal with a point, no thousands separators and no plus sign, or an
    // empty string when there is no number.
    QTest::newRow("comma") << "1500,50"
                           << "1500.50";
    QTest::newRow("Brazilian thousands") << "-1.234,56"
                                         << "-1234.56";
    QTest::newRow("English thousands") << "1,234.56"
                                       << "1234.56";
    QTest::newRow("point") << "-12.9"
                           << "-12.9";
    // Several points can only be thousands separators, while a single point followed by one digit,
    // as in "-12.9", is read as a decimal point.
    QTest::newRow("thousands only") << "1.234.567"
                                    << "1234567";
    QTest::newRow("plus sign") << "+10"
                               << "10";
    QTest::newRow("no amount") << "R$ dez"
                               << "";
}

void TestOfxFile::amounts()
{
    QFETCH(QString, text);
    QFETCH(QString, plain);
    QCOMPARE(OfxText::amountText(text), plain);
}

QTEST_GUILESS_MAIN(TestOfxFile)
#include "tst_ofxfile.moc"
