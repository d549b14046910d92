// Values between the user's text and the columns: numbers with a decimal comma,
// DD/MM/AAAA dates, report cells, and the case- and accent-blind comparisons.

#include "db/Money.h"
#include "db/Schema.h"
#include "db/TextFold.h"
#include "db/Values.h"
#include "db/sqlite/SqliteEngine.h"
#include "reports/ReportHtml.h"

#include "DbTestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <clocale>
#include <cstdlib>
#include <random>

// Qt Test fixture. Each X_data slot fills a table of named rows, and QtTest then runs the slot X
// once per row, reading the columns with QFETCH. The OnBrazilianDesktop slots repeat a table with
// the C library switched to pt_BR, so the same text is required under both locales.
class TestValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void formatNumber_data();
    void formatNumber();
    void formatNumberOnBrazilianDesktop_data();
    void formatNumberOnBrazilianDesktop();
    void parseNumber_data();
    void parseNumber();
    void parseNumberOnBrazilianDesktop_data();
    void parseNumberOnBrazilianDesktop();
    void numberSurvivesWriteAndRead_data();
    void numberSurvivesWriteAndRead();
    void parseDate_data();
    void parseDate();
    void reportAmount_data();
    void reportAmount();
    void reportAmountOnBrazilianDesktop_data();
    void reportAmountOnBrazilianDesktop();
    void moneyFromDouble_data();
    void moneyFromDouble();
    void money_data();
    void money();
    void like_data();
    void like();
    void likeAgreesWithEngine_data();
    void likeAgreesWithEngine();
    void parsersReadTheWholeText_data();
    void parsersReadTheWholeText();
    void compare_data();
    void compare();
    void storedChoices_data();
    void storedChoices();

private:
    // Switches the C library to a Brazilian locale, as QCoreApplication does on a
    // desktop whose LANG is pt_BR.UTF-8; false when no such locale can be had.
    bool enterBrazilianCLocale();
    // Restores the locale name that enterBrazilianCLocale saved. It must be called after every
    // successful enter, before any QCOMPARE can return from the test, or later rows would run
    // under pt_BR.
    void leaveBrazilianCLocale();

    // Scratch folder for the test's files; initTestCase refuses to go on when it could not be
    // made.
    DbTest::ScratchDir m_dir;
    // Holds the locale compiled by localedef. It lives as long as the fixture, so the folder named
    // in LOCPATH exists for every later setlocale call.
    QTemporaryDir m_localeDir;
    // Name of the C locale in force before the switch, copied because the string setlocale returns
    // may be overwritten by its next call.
    QByteArray m_savedLocale;
    // Set once localedef has been run, so a locale that cannot be built is attempted at most once
    // per run instead of once per row.
    bool m_localeBuilt = false;
};

void TestValues::initTestCase()
{
    // Every later test may write under this folder, so a failure here stops the run before any
    // data-driven slot starts.
    QVERIFY(m_dir.isValid());
}

bool TestValues::enterBrazilianCLocale()
{
    // A null locale argument only queries the current name; it is copied into the QByteArray at
    // once, before the next setlocale call can overwrite it.
    m_savedLocale = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "pt_BR.UTF-8") && !m_localeBuilt) {
        // Not installed here: compile it from the locale sources into a folder of
        // our own, which glibc reads through LOCPATH.
        const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
        // Without localedef or a usable folder there is no way to get the locale, and the caller
        // skips the row.
        if (localedef.isEmpty() || !m_localeDir.isValid())
            return false;
        QProcess p;
        p.start(localedef,
                {QStringLiteral("-i"), QStringLiteral("pt_BR"), QStringLiteral("-f"),
                 QStringLiteral("UTF-8"), m_localeDir.filePath(QStringLiteral("pt_BR.UTF-8"))});
        // Waits up to 60000 ms, since compiling a locale from its sources can take several
        // seconds.
        p.waitForFinished(60000);
        m_localeBuilt = true;
        // LOCPATH is set only after the build, and the setlocale below is what reads it, so the
        // order of these steps matters.
        qputenv("LOCPATH", QFile::encodeName(m_localeDir.path()));
    }
    // Tried again whether the first attempt failed or not: this covers both a locale installed on
    // the machine and one just built into m_localeDir.
    if (!std::setlocale(LC_ALL, "pt_BR.UTF-8"))
        return false;
    // The tests only prove anything when the C library's own separator is a comma. A pt_BR that
    // loads with another separator is undone and reported as unavailable.
    if (QByteArray(std::localeconv()->decimal_point) != ",") {
        leaveBrazilianCLocale();
        return false;
    }
    return true;
}

void TestValues::leaveBrazilianCLocale()
{
    std::setlocale(LC_ALL, m_savedLocale.constData());
}

void TestValues::formatNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // Quotients as the title rules compute them: the shortest text wins.
    QTest::newRow("quotient that is one") << 1000 * (3.0 / 3000) << "1";
    // 900 × (2/3000) lands a few units in the last place away from 0.6. Only the shortest text
    // that reads back to the same amount gives "0,6".
    QTest::newRow("quotient with one decimal") << 900 * (2.0 / 3000) << "0,6";
    // 100/3000 shown with fifteen significant digits: the row fixes the precision at 15, not 17,
    // which would expose the binary tail.
    QTest::newRow("fifteen significant digits") << 100 * (1.0 / 3000) << "0,0333333333333333";
    QTest::newRow("interest per day") << 1000 * 0.02 / 30 << "0,666666666666667";
    // 0.1 + 0.2 is 0.30000000000000004 as a double. Rounded to fifteen significant digits it is
    // 0.3, written "0,3".
    QTest::newRow("no binary noise") << 0.1 + 0.2 << "0,3";
    QTest::newRow("ten cents added ten times")
        << 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 << "1";
    QTest::newRow("no thousands separator") << 1234567.5 << "1234567,5";
    QTest::newRow("negative amount") << -1234.5 << "-1234,5";
    // Negative zero must print without a sign, like ordinary zero.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("smallest fixed form") << 0.00001 << "0,00001";
    // These two rows put the switch from fixed to scientific form between 1e-5 and 1e-6, and the
    // exponent is written without padding or a plus sign.
    QTest::newRow("below it, scientific") << 0.000001 << "1E-6";
    QTest::newRow("scientific with decimals") << -0.0000025 << "-2,5E-6";
    QTest::newRow("fifteen whole digits") << 123456789012345.0 << "123456789012345";
    QTest::newRow("sixteen whole digits") << 1e15 << "1E15";
    // 999999999999999.9 rounded to fifteen significant digits carries into 1000000000000000, a
    // sixteen-digit whole part, so it takes the scientific form like 1e15 itself.
    QTest::newRow("rounds up into sixteen digits") << 999999999999999.9 << "1E15";
}

void TestValues::formatNumber()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    // Compared as exact text, so a change in precision, separator or exponent style fails here.
    QCOMPARE(Values::formatNumber(value), expected);
}

void TestValues::formatNumberOnBrazilianDesktop_data()
{
    // Same rows and same expected text: the format must not depend on the process locale.
    formatNumber_data();
}

// QCoreApplication takes LC_NUMERIC from the environment; the users' desktops are
// Brazilian, where the C library's own decimal separator is already a comma.
void TestValues::formatNumberOnBrazilianDesktop()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    if (!enterBrazilianCLocale())
        QSKIP("no pt_BR locale on this machine");
    const QString text = Values::formatNumber(value);
    // Restored before comparing, because a failing QCOMPARE returns at once and would leave the
    // process in pt_BR for the rows and tests that follow.
    leaveBrazilianCLocale();
    QCOMPARE(text, expected);
}

void TestValues::parseNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("expected");

    QTest::newRow("decimal comma") << "1234,5" << true << 1234.5;
    QTest::newRow("negative whole") << "-3" << true << -3.0;
    QTest::newRow("leading comma") << ",5" << true << 0.5;
    QTest::newRow("scientific") << "1E-6" << true << 0.000001;
    QTest::newRow("scientific with comma") << "2,5E-6" << true << 0.0000025;
    QTest::newRow("amount with cents") << "0,30" << true << 0.3;
    // Only the comma is a decimal separator. A point, whether between thousands or in place of the
    // comma, makes the whole text invalid rather than being skipped.
    QTest::newRow("thousands separator") << "1.234,50" << false << 0.0;
    QTest::newRow("decimal point") << "1234.50" << false << 0.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    QTest::newRow("currency sign") << "R$ 10" << false << 0.0;
    QTest::newRow("blank inside") << "12 34" << false << 0.0;
    // 1E400 is beyond the largest double, so the parser must refuse it instead of returning
    // infinity.
    QTest::newRow("overflow") << "1E400" << false << 0.0;
}

void TestValues::parseNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, expected);
    const auto v = Values::parseNumber(text);
    // Validity is checked first; the value is compared only for rows marked valid, since refused
    // rows carry a placeholder 0.
    QCOMPARE(v.has_value(), valid);
    if (valid)
        QCOMPARE(*v, expected);
}

void TestValues::parseNumberOnBrazilianDesktop_data()
{
    parseNumber_data();
}

void TestValues::parseNumberOnBrazilianDesktop()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, expected);
    if (!enterBrazilianCLocale())
        QSKIP("no pt_BR locale on this machine");
    const auto v = Values::parseNumber(text);
    // Locale restored before the checks for the same reason as in formatNumberOnBrazilianDesktop.
    leaveBrazilianCLocale();
    QCOMPARE(v.has_value(), valid);
    if (valid)
        QCOMPARE(*v, expected);
}

void TestValues::numberSurvivesWriteAndRead_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("cents") << 1234.56;
    QTest::newRow("interest per day") << 1000 * 0.02 / 30;
    QTest::newRow("tiny rate") << 0.0000123;
    QTest::newRow("negative") << -98765.4321;
    // 987654321012.25 has fourteen significant digits, so it must come back exactly through the
    // fifteen-digit text.
    QTest::newRow("large") << 987654321012.25;
}

// What the program writes into a field it must read back as (nearly) the same
// amount, or a settled title would carry a different value than was confirmed.
void TestValues::numberSurvivesWriteAndRead()
{
    QFETCH(double, value);
    const QString text = Values::formatNumber(value);
    const auto back = Values::parseNumber(text);
    QVERIFY2(back.has_value(), qPrintable(text));
    // The tolerance is relative: for 1234.56 it is about 1.2e-11. Fifteen significant digits keep
    // the round-trip error under 1e-14 of the value.
    QVERIFY2(qAbs(*back - value) <= qAbs(value) * 1e-14, qPrintable(text));
}

void TestValues::parseDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected"); // invalid: refused

    // 29/02/2024 is valid because 2024 is a leap year; the row for 2023 below must be refused.
    QTest::newRow("leap day") << "29/02/2024" << QDate(2024, 2, 29);
    QTest::newRow("one-digit day and month") << "1/5/2024" << QDate(2024, 5, 1);
    QTest::newRow("year end") << "31/12/2015" << QDate(2015, 12, 31);
    QTest::newRow("day before month") << "03/04/2016" << QDate(2016, 4, 3);
    QTest::newRow("31 February") << "31/02/2024" << QDate();
    QTest::newRow("leap day of a common year") << "29/02/2023" << QDate();
    QTest::newRow("month 13") << "10/13/2016" << QDate();
    QTest::newRow("day zero") << "00/05/2016" << QDate();
    QTest::newRow("ISO form") << "2024-01-01" << QDate();
    QTest::newRow("two-digit year") << "10/05/24" << QDate();
    QTest::newRow("dashes") << "10-05-2024" << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("text") << "ontem" << QDate();
    // Leading and trailing tabs, carriage return and newline are allowed around the date, but not
    // blanks inside it (next row).
    QTest::newRow("blanks around") << " \t01/02/2024\r\n" << QDate(2024, 2, 1);
    QTest::newRow("blank inside") << "01 /02/2024" << QDate();
    QTest::newRow("three-digit day") << "001/02/2024" << QDate();
    QTest::newRow("three-digit month") << "01/002/2024" << QDate();
    QTest::newRow("five-digit year") << "01/02/20245" << QDate();
    QTest::newRow("three-digit year") << "01/02/202" << QDate();
    QTest::newRow("no month") << "01//2024" << QDate();
    QTest::newRow("text after") << "01/02/2024x" << QDate();
    QTest::newRow("NUL after") << QStringLiteral("01/02/2024") + QChar(0) << QDate();
    // A no-break space is not accepted as a blank, and digits from other scripts are not accepted
    // as digits.
    QTest::newRow("no-break space before") << QStringLiteral("\u00a001/02/2024") << QDate();
    QTest::newRow("Arabic-Indic digits")
        << QStringLiteral("\u0660\u0661/\u0660\u0662/\u0662\u0660\u0662\u0664") << QDate();
    QTest::newRow("full-width digits") << QStringLiteral("\uff10\uff11/02/2024") << QDate();
    // QDate has no year zero, so 01/01/0000 is refused like any date that does not exist.
    QTest::newRow("year zero") << "01/01/0000" << QDate();
}

void TestValues::parseDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    const auto d = Values::parseDate(text);
    // A valid expected date means the parser must return a value; an invalid QDate means it must
    // return nothing.
    QCOMPARE(d.has_value(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(*d, expected);
    // The reader by hand accepts what the pattern it replaced accepted, and no more.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const auto m = pattern.match(text);
    const QDate byPattern =
        m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt())
                     : QDate();
    QCOMPARE(d.has_value(), byPattern.isValid());
}

void TestValues::reportAmount_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    // The cell is ten characters wide, right-aligned: "   1234,50" is three spaces and seven
    // characters, always with two decimals.
    QTest::newRow("decimals filled") << 1234.5 << "   1234,50";
    QTest::newRow("negative whole") << -3.0 << "     -3,00";
    QTest::newRow("zero") << 0.0 << "      0,00";
    // 2/3 is rounded to cents, 0.666… giving 0,67, not truncated.
    QTest::newRow("rounded to cents") << 2.0 / 3.0 << "      0,67";
    QTest::newRow("no binary noise") << 0.1 + 0.2 << "      0,30";
    QTest::newRow("no thousands separator") << 1234567.891 << "1234567,89";
    // A value wider than ten characters is printed in full ("12345678901,50", fourteen characters)
    // rather than cut to fit the cell.
    QTest::newRow("wider than the cell") << 12345678901.5 << "12345678901,50";
}

void TestValues::reportAmount()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(ReportHtml::amount(value), expected);
}

void TestValues::reportAmountOnBrazilianDesktop_data()
{
    reportAmount_data();
}

void TestValues::reportAmountOnBrazilianDesktop()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    if (!enterBrazilianCLocale())
        QSKIP("no pt_BR locale on this machine");
    // Locale switched only around the call under test and restored before comparing, so a failure
    // cannot leak pt_BR into other tests.
    const QString text = ReportHtml::amount(value);
    leaveBrazilianCLocale();
    QCOMPARE(text, expected);
}

void TestValues::moneyFromDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("interest confirmed") << 0.1 + 0.2 << 0.3;
    QTest::newRow("ten cents ten times")
        << 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 << 1.0;
    // 1/3 becomes 0.3333: Money keeps four decimals, as the money rows below also show.
    QTest::newRow("a third") << 1.0 / 3.0 << 0.3333;
    // 100.3 − 100.0 is 0.29999999999999716 as a double, yet it must be the same Money as 0.3.
    QTest::newRow("difference of amounts") << 100.3 - 100.0 << 0.3;
}

// A double with binary noise is the amount it stands for.
void TestValues::moneyFromDouble()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    QCOMPARE(Money::fromDouble(value), Money::fromDouble(expected));
    // The second check also ties Money's text to Values::formatNumber, so both give the same
    // decimal-comma form for the same amount.
    QCOMPARE(Money::fromDouble(value).text(), Values::formatNumber(expected));
}

void TestValues::money_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<char>("op");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("expected");
    // Typed amounts are held to 4 decimals, half away from zero, as the user reads them.
    QTest::newRow("typed parcel value") << "33,333333" << '+' << "0"
                                        << "33,3333";
    // 1,00005 sits exactly halfway at the fifth decimal and goes up to 1,0001. The negative row
    // goes away from zero to −1,0001.
    QTest::newRow("half rounds up") << "1,00005" << '+' << "0"
                                    << "1,0001";
    QTest::newRow("negative half") << "-1,00005" << '+' << "0"
                                   << "-1,0001";
    QTest::newRow("cents add exactly") << "0,1" << '+' << "0,2"
                                       << "0,3";
    QTest::newRow("difference is zero") << "0,3" << '-' << "0,3"
                                        << "0";
    QTest::newRow("shortfall") << "90" << '-' << "103"
                               << "-13";
    QTest::newRow("rate times amount") << "1000" << '*' << "0,025"
                                       << "25";
    // 100 / 3 keeps four decimals, 33,3333. Three such parcels sum to 99,9999, not 100.
    QTest::newRow("parcel split") << "100" << '/' << "3"
                                  << "33,3333";
    // An empty left text is read as zero by parseOrZero, so 0 + 2,5 gives "2,5".
    QTest::newRow("empty is zero") << "" << '+' << "2,5"
                                   << "2,5";
    // An empty expected text marks a row whose left text must be refused; money() checks only that
    // before returning.
    QTest::newRow("letters refused") << "12a" << '+' << "0"
                                     << "";
}

// Money sums, differences and scalings carry no binary noise, and a text that is
// not a number is refused rather than read as zero.
void TestValues::money()
{
    QFETCH(QString, left);
    QFETCH(char, op);
    QFETCH(QString, right);
    QFETCH(QString, expected);
    // parseOrZero yields no value for text that is not a number, so a row like "12a" cannot pass
    // as zero.
    const auto a = Money::parseOrZero(left);
    if (expected.isEmpty()) {
        QVERIFY(!a);
        return;
    }
    QVERIFY(a);
    Money result;
    switch (op) {
    case '+':
        result = *a + *Money::parseOrZero(right);
        break;
    case '-':
        result = *a - *Money::parseOrZero(right);
        break;
    case '*':
        // For '*' and '/' the right side is a plain number read by Values::parseNumber, not a
        // Money, so rates like 0,025 keep all their digits.
        result = a->times(*Values::parseNumber(right));
        break;
    default:
        result = a->dividedBy(*Values::parseNumber(right));
        break;
    }
    QCOMPARE(result.text(), expected);
    // The result must equal the Money parsed from its own expected text, so text and held value
    // agree.
    QCOMPARE(result, *Money::parse(expected));
}

void TestValues::like_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");

    // Matching folds case and accents on both sides, so "joão" finds "JOÃO" and "acucar" finds
    // "AÇÚCAR".
    QTest::newRow("accented lower finds upper") << "%joão%"
                                                << "JOÃO DA SILVA" << true;
    QTest::newRow("upper finds lower") << "%JOÃO%"
                                       << "maria joão" << true;
    QTest::newRow("plain finds accented") << "%joao%"
                                          << "JOÃO" << true;
    QTest::newRow("cedilla") << "%acucar%"
                             << "AÇÚCAR UNIÃO" << true;
    QTest::newRow("prefix") << "jo%"
                            << "JOSÉ" << true;
    // Without a trailing '%' the pattern must reach the end of the text, so "SILVA JR" does not
    // match "%silva".
    QTest::newRow("not at the end") << "%silva"
                                    << "SILVA JR" << false;
    QTest::newRow("one character") << "_oão"
                                   << "joão" << true;
    // '_' stands for exactly one character: "_ão" needs a three-character text, and "joão" has
    // four.
    QTest::newRow("one character is one") << "_ão"
                                          << "joão" << false;
    QTest::newRow("month and year of a date") << "%03/2016%"
                                              << "10/03/2016" << true;
    QTest::newRow("other month") << "%03/2016%"
                                 << "03/04/2016" << false;
    // An empty text matches "%%", since each '%' may stand for no characters.
    QTest::newRow("empty pattern wrapped") << "%%"
                                           << "" << true;
    QTest::newRow("exact, different case") << "aberto"
                                           << "Aberto" << true;
    // A pattern without '%' must cover the whole text, so "abert" does not match "Aberto".
    QTest::newRow("longer text") << "abert"
                                 << "Aberto" << false;
    QTest::newRow("several runs") << "%a%b%c%"
                                  << "xxAxxBxxCxx" << true;
    QTest::newRow("several runs, order") << "%c%b%a%"
                                         << "xxAxxBxxCxx" << false;
    // Four runs and a last letter that is missing: a backtracking matcher tries
    // every way of splitting the text and does not come back.
    QTest::newRow("many runs, no match")
        << "a%a%a%a%a%a%a%a%z" << QString(5000, QLatin1Char('a')) << false;
    // Here the last pattern character "á" folds to the 'A' at the end of the text, so the same
    // run-heavy pattern must match, and still quickly.
    QTest::newRow("many runs, match at the end")
        << "%a%a%a%a%a%a%a%a%á" << QString(5000, QLatin1Char('A')) << true;
    // 'Ã' matches the folded 'ã' of "joão", and '_' then takes the final 'o'.
    QTest::newRow("run then one character at the end") << "%Ã_"
                                                       << "joão" << true;
}

// Random patterns of '%', '_' and letters on random ASCII texts: the connection's
// own LIKE (which also folds accents) gives the stock engine's answer.
void TestValues::likeAgreesWithEngine_data()
{
    QTest::addColumn<bool>("withEscape");
    QTest::newRow("plain patterns") << false;
    QTest::newRow("patterns with an escape character") << true;
}

void TestValues::likeAgreesWithEngine()
{
    QFETCH(bool, withEscape);
    // Local scratch folder for this test's own database, separate from m_dir.
    DbTest::ScratchDir dir;
    Database db;
    db.create(Database::defaultPath());
    sqlite3 *stock = nullptr;
    // A bare in-memory connection with no functions of the program's own, whose LIKE is SQLite's
    // built-in one.
    QCOMPARE(sqlite3_open(":memory:", &stock), SQLITE_OK);
    // The same SQL goes to both connections, so only the LIKE implementation differs. The ESCAPE
    // form uses '!' as escape character.
    const char *sql = withEscape ? "SELECT ?1 LIKE ?2 ESCAPE '!'" : "SELECT ?1 LIKE ?2";
    sqlite3_stmt *ours = nullptr;
    sqlite3_stmt *theirs = nullptr;
    // SqliteEngine::handleOf gives the raw sqlite3 handle under the program's Database, so the
    // statement uses that connection's LIKE.
    QCOMPARE(sqlite3_prepare_v2(SqliteEngine::handleOf(db), sql, -1, &ours, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_prepare_v2(stock, sql, -1, &theirs, nullptr), SQLITE_OK);

    // Fixed seeds make the 20000 cases the same on every run, so a failure can be reproduced with
    // the message it prints.
    std::mt19937 random(withEscape ? 7 : 11);
    const QByteArray textChars = "abAB_%!x";
    // '%' and '_' appear twice to make wildcards more likely. Texts also contain '_', '%' and '!',
    // so literal wildcard and escape characters get matched too.
    const QByteArray patternChars = withEscape ? "abAB%%__!x" : "abAB%%__x";
    const auto randomText = [&](const QByteArray &alphabet, int maxLength) {
        QByteArray out;
        // Length is drawn from 0 to maxLength inclusive, so empty texts and empty patterns occur
        // as well.
        const int length = int(random() % (maxLength + 1));
        for (int i = 0; i < length; ++i)
            out += alphabet.at(int(random() % alphabet.size()));
        return out;
    };
    int matches = 0;
    for (int i = 0; i < 20000; ++i) {
        const QByteArray text = randomText(textChars, 12);
        const QByteArray pattern = randomText(patternChars, 8);
        int answer[2] = {-1, -1};
        sqlite3_stmt *statements[2] = {ours, theirs};
        for (int k = 0; k < 2; ++k) {
            sqlite3_stmt *st = statements[k];
            // SQLITE_TRANSIENT makes SQLite take its own copy, so the QByteArrays can be replaced
            // on the next iteration.
            sqlite3_bind_text(st, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
            // An answer stays −1 unless the statement returns a row, and the check below requires
            // both answers to be non-negative and equal.
            if (sqlite3_step(st) == SQLITE_ROW)
                answer[k] = sqlite3_column_int(st, 0);
            // Reset lets the prepared statement be bound and stepped again on the next iteration
            // without preparing it anew.
            sqlite3_reset(st);
        }
        QVERIFY2(answer[0] == answer[1] && answer[1] >= 0,
                 qPrintable(QStringLiteral("'%1' LIKE '%2': %3, engine %4")
                                .arg(QString::fromLatin1(text), QString::fromLatin1(pattern))
                                .arg(answer[0])
                                .arg(answer[1])));
        matches += answer[0];
    }
    sqlite3_finalize(ours);
    sqlite3_finalize(theirs);
    sqlite3_close(stock);
    // Both answers occur often enough for the comparison to mean something.
    QVERIFY2(matches > 1000 && matches < 19000, qPrintable(QString::number(matches)));
}

void TestValues::parsersReadTheWholeText_data()
{
    QTest::addColumn<QString>("parser");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // empty: refused

    // A single NUL character: every parser must read the whole text and refuse a NUL anywhere,
    // instead of stopping at it.
    const QString nul(QChar(0));
    QTest::newRow("whole number") << "integer"
                                  << " -78 "
                                  << "-78";
    QTest::newRow("whole number, NUL inside") << "integer"
                                              << "78" + nul + " 50"
                                              << "";
    QTest::newRow("whole number, NUL at the end") << "integer"
                                                  << "78" + nul << "";
    QTest::newRow("whole number, fraction") << "integer"
                                            << "7,5"
                                            << "";
    // 9223372036854775808 is one more than the largest 64-bit signed integer, so it must be
    // refused rather than wrap or saturate.
    QTest::newRow("whole number, too large") << "integer"
                                             << "9223372036854775808"
                                             << "";
    QTest::newRow("whole number, other digits") << "integer" << QString::fromUtf8("٧٨") << "";
    QTest::newRow("number, NUL inside") << "number"
                                        << "78" + nul + "50"
                                        << "";
    QTest::newRow("number, NUL after comma") << "number"
                                             << "1," + nul + "5"
                                             << "";
    QTest::newRow("date") << "date"
                          << "1/3/2016"
                          << "2016-03-01";
    QTest::newRow("date, NUL inside") << "date"
                                      << "01/03/2016" + nul + "9"
                                      << "";
    QTest::newRow("stored date") << "iso"
                                 << "2016-03-01"
                                 << "2016-03-01";
    QTest::newRow("stored date, NUL inside") << "iso"
                                             << "2016-03-0" + nul << "";
    // A blank inside the stored ISO form is refused; it is not read as the digit it stands in
    // front of.
    QTest::newRow("stored date, blank inside") << "iso"
                                               << "2016-03- 1"
                                               << "";
}

void TestValues::parsersReadTheWholeText()
{
    QFETCH(QString, parser);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QString got;
    if (parser == QLatin1String("integer")) {
        if (const auto v = Values::parseInteger(text))
            got = QString::number(*v);
    } else if (parser == QLatin1String("number")) {
        if (const auto v = Values::parseNumber(text))
            got = QString::number(*v);
    } else if (parser == QLatin1String("date")) {
        if (const auto v = Values::parseDate(text))
            got = Values::isoFromDate(*v);
    } else if (const auto v = Values::dateFromIso(text)) {
        got = Values::isoFromDate(*v);
    }
    QCOMPARE(got, expected);
}

void TestValues::like()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    // Rows cover '%', '_', case and accent folding, anchoring at both ends, and pathological run
    // counts.
    QCOMPARE(TextFold::like(pattern, text), matches);
}

void TestValues::compare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order"); // -1: a first, 0: equal, 1: b first

    QTest::newRow("accent before plain letter") << "Álvaro"
                                                << "Bruno" << -1;
    // Accents are ignored, not ordered: "Érica" folds to "erica", which sorts after "eduardo"
    // because 'r' follows 'd'.
    QTest::newRow("accent ignored") << "Érica"
                                    << "Eduardo" << 1;
    QTest::newRow("case and accent") << "JOÃO"
                                     << "joão" << 0;
    QTest::newRow("accent only") << "ÁGUA"
                                 << "agua" << 0;
    // Case is ignored too: "maria" and "mário" compare as "maria" against "mario", and 'a' comes
    // before 'o'.
    QTest::newRow("lower before upper letter") << "maria"
                                               << "MÁRIO" << -1;
    QTest::newRow("prefix first") << "Ana"
                                  << "ana maria" << -1;
    QTest::newRow("cedilla as c") << "Conceição"
                                  << "CONCEICAO" << 0;
}

void TestValues::compare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    const int c = TextFold::compare(a, b);
    // (c > 0) − (c < 0) reduces any comparison result to −1, 0 or 1. The reversed call must give
    // the opposite sign, so the order is antisymmetric.
    QCOMPARE((c > 0) - (c < 0), order);
    const int reverse = TextFold::compare(b, a);
    QCOMPARE((reverse > 0) - (reverse < 0), -order);
}

// The choices the pages offer are stored as they are and compared exactly by every
// part of the program and by earlier files: not a byte of them may change.
void TestValues::storedChoices_data()
{
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("TIPTIT") << Schema::titleTypes() << QByteArray("Real|Previsão");
    QTest::newRow("SITTIT, receivables")
        << Schema::receivableSituations()
        << QByteArray("Aberto|Recebido|Substituido|Protestado|Cancelado");
    QTest::newRow("SITTIT, payables")
        << Schema::payableSituations() << QByteArray("Aberto|Pago|Protestado|Cancelado");
    QTest::newRow("CLAGAS") << Schema::expenseClasses()
                            << QByteArray("Custo Operacional (Direto)|Impostos|Custos Fixos "
                                          "(Indiretos)|Despesas com Pessoal|Despesas "
                                          "Comerciais|Despesas Administrativas|Despesas "
                                          "Financeiras|Retiradas de Sócios|Investimentos e "
                                          "Aplicações");
    QTest::newRow("TIPMOV") << Schema::movementTypes()
                            << QByteArray("Pagamento com Débito (Baixa Contas a Pagar)|Pagamento "
                                          "com Cheque (Baixa Contas a Pagar)|Pagamentos "
                                          "Diversos|Recebimento de Título (Baixa Contas a "
                                          "Receber)|Recebimento Diversos|Tarifas e Outros "
                                          "Débitos Financeiros|Transferências (Entre "
                                          "Contas)|Cheque Avulso");
    QTest::newRow("CREDEB") << Schema::creditDebit() << QByteArray("Crédito|Débito");
    QTest::newRow("CONMOV") << Schema::yesNo() << QByteArray("Sim|Não");
}

void TestValues::storedChoices()
{
    QFETCH(QStringList, choices);
    QFETCH(QByteArray, bytes);
    // Joined with '|' and compared as UTF-8 bytes, so a change in wording, order, accent or
    // Unicode normalization of any stored choice fails here.
    QCOMPARE(choices.join(QLatin1Char('|')).toUtf8(), bytes);
}

// Runs every private slot of TestValues under a QCoreApplication without a GUI, row by row for the
// data-driven ones.
QTEST_GUILESS_MAIN(TestValues)
#include "tst_values.moc"
