// CPF and CNPJ check digits: the arithmetic on published numbers, and the warning
// beside the party's CNPJCPF entry on the real main window.

#include "RegisterTestSupport.h"
#include "ScriptedDialogs.h"
#include "TestWorkspace.h"

#include "app/TFVODIRI1.h"
#include "registers/TaxId.h"
#include "resources/Resources.h"
#include "widgets/DBEdit.h"

#include <QLabel>
#include <QTest>

using namespace RegisterTest;

namespace {

// Shared by the verdict rows and the window rows, so both tests pin the same check-digit wording
// for each kind.
const QString BadCpf = QStringLiteral("CPF inválido: dígito verificador não confere");
const QString BadCnpj = QStringLiteral("CNPJ inválido: dígito verificador não confere");

} // namespace

// Two data-driven tests: the first calls TaxId directly, and the second drives the parties page of
// a real main window over a scratch workspace.
class TestTaxId : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        VODIRI_NEED_ENGINE();
        initVodiriResources();
    }

    void verdict_data();
    void verdict();
    void warningBesideTheEntry_data();
    void warningBesideTheEntry();
};

// Each row gives the input text, the expected kind and verdict as ints, and the warning text,
// which the row helper leaves empty when no warning is expected.
void TestTaxId::verdict_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QString>("warning");

    using K = TaxId::Kind;
    using V = TaxId::Verdict;
    const auto row = [](const char *name, const char *number, K kind, V verdict,
                        const QString &warning = QString()) {
        // fromUtf8 keeps accented inputs, such as the one in the accented-letter row, as the
        // characters that were typed.
        QTest::newRow(name) << QString::fromUtf8(number) << int(kind) << int(verdict) << warning;
    };
    // Published numbers: the usual examples and the CNPJs of well-known companies.
    row("CNPJ example, masked", "11.222.333/0001-81", K::Cnpj, V::Valid);
    // The bare form must get the same verdict as the masked one, so punctuation is dropped before
    // the digits are weighed.
    row("CNPJ example, bare", "11444777000161", K::Cnpj, V::Valid);
    row("CNPJ Banco do Brasil", "00.000.000/0001-91", K::Cnpj, V::Valid);
    row("CNPJ Petrobras", "33.000.167/0001-01", K::Cnpj, V::Valid);
    row("CNPJ second digit 0 from rest 0", "60.701.190/0001-04", K::Cnpj, V::Valid);
    row("alphanumeric CNPJ example", "12.ABC.345/01DE-35", K::Cnpj, V::Valid);
    row("alphanumeric CNPJ in lower case", "12.abc.345/01de-35", K::Cnpj, V::Valid);
    row("alphanumeric CNPJ bare", "12ABC34501DE35", K::Cnpj, V::Valid);
    // First digit: 5,2,9,9,8,2,2,4,7 weighted 10 down to 2 sum to 295, 295 mod 11 is 9, and 11 − 9
    // gives 2. With that 2 added and weights 11 down to 2, the sum is 347, the remainder 6 and the
    // digit 5.
    row("CPF example, masked", "529.982.247-25", K::Cpf, V::Valid);
    row("CPF example, bare", "11144477735", K::Cpf, V::Valid);
    // Weights 10 down to 2 over the digits 1 to 9 sum to 210, with remainder 1. A remainder below
    // 2 gives the digit 0, not 10 or 11.
    row("CPF with a first digit 0", "123.456.789-09", K::Cpf, V::Valid);
    // Blanks are dropped like mask characters.
    row("CPF with blanks", " 935 411 347 80 ", K::Cpf, V::Valid);

    row("CPF first check digit wrong", "529.982.247-35", K::Cpf, V::CheckDigits, BadCpf);
    row("CPF second check digit wrong", "529.982.247-24", K::Cpf, V::CheckDigits, BadCpf);
    // Swapping two base digits puts them under other weights, so the sum changes and the check
    // digits no longer match.
    row("CPF two digits swapped", "259.982.247-25", K::Cpf, V::CheckDigits, BadCpf);
    row("CNPJ check digit wrong", "11.222.333/0001-82", K::Cnpj, V::CheckDigits, BadCnpj);
    row("CNPJ digits swapped", "11.222.333/0010-81", K::Cnpj, V::CheckDigits, BadCnpj);
    // A letter changed keeps the form and must still fail the digits.
    row("alphanumeric CNPJ letter changed", "12.ABD.345/01DE-35", K::Cnpj, V::CheckDigits, BadCnpj);

    // These pass the arithmetic: eleven ones give a weighted sum of 54, remainder 10, digit 1.
    // Only a rule of their own refuses them.
    row("CPF all equal", "111.111.111-11", K::Cpf, V::AllEqual,
        QStringLiteral("CPF inválido: todos os dígitos iguais"));
    row("CPF all zeros", "000.000.000-00", K::Cpf, V::AllEqual,
        QStringLiteral("CPF inválido: todos os dígitos iguais"));
    row("CNPJ all equal", "00.000.000/0000-00", K::Cnpj, V::AllEqual,
        QStringLiteral("CNPJ inválido: todos os dígitos iguais"));

    // A letter in a CPF is reported as a character fault, not as wrong digits. A CNPJ takes
    // letters in its base but not in its last two places.
    row("letters in a CPF", "529.98A.247-25", K::Cpf, V::Characters,
        QStringLiteral("CPF inválido: só pode ter algarismos"));
    row("letter among the CNPJ check digits", "12.ABC.345/01DE-3A", K::Cnpj, V::Characters,
        QStringLiteral("CNPJ inválido: só pode ter letras e algarismos, e termina em dois "
                       "algarismos"));
    row("accented letter in a CNPJ", "12.ÁBC.345/01DE-35", K::Cnpj, V::Characters,
        QStringLiteral("CNPJ inválido: só pode ter letras e algarismos, e termina em dois "
                       "algarismos"));
    // Ten digits match neither length, so no kind is chosen and the warning names both lengths.
    row("a digit short", "529.982.247-2", K::None, V::Length,
        QStringLiteral("CPF/CNPJ inválido: o CPF tem 11 dígitos e o CNPJ 14 caracteres"));
    // An empty entry, or one holding only the mask, gets no warning at all.
    row("empty", "", K::None, V::Empty);
    row("mask alone", "  .   .   -  ", K::None, V::Empty);
}

void TestTaxId::verdict()
{
    QFETCH(QString, number);
    QFETCH(int, kind);
    QFETCH(int, verdict);
    QFETCH(QString, warning);

    // The kind and verdict come from check, but the warning is computed again from the raw text,
    // so comparing both keeps the two from disagreeing on a row.
    const TaxId::Result r = TaxId::check(number);
    QCOMPARE(int(r.kind), kind);
    QCOMPARE(int(r.verdict), verdict);
    QCOMPARE(TaxId::warning(number), warning);
    // The digits computed for a valid number's base are its own.
    if (r.verdict == TaxId::Verdict::Valid) {
        const QString n = TaxId::normalized(number);
        // The base is the first 9 characters of a CPF or the first 12 of a CNPJ. The digits
        // recomputed from it must equal the number's last two.
        const QString digits = r.kind == TaxId::Kind::Cpf ? TaxId::cpfCheckDigits(n.left(9))
                                                          : TaxId::cnpjCheckDigits(n.left(12));
        QCOMPARE(digits, n.right(2));
        // Masking and then normalizing must give back the bare form, so the mask adds only
        // punctuation.
        QCOMPARE(TaxId::normalized(TaxId::masked(n)), n);
    }
}

// Each row holds the second party's stored number, the text typed over it, the warning shown when
// that party is opened, and the warning once the entry is left.
void TestTaxId::warningBesideTheEntry_data()
{
    QTest::addColumn<QString>("stored"); // the second party's number in the file
    QTest::addColumn<QString>("typed");  // typed over it; the entry is then left
    QTest::addColumn<QString>("onOpen");
    QTest::addColumn<QString>("afterLeave");

    QTest::newRow("bad CPF corrected") << "529.982.247-35"
                                       << "529.982.247-25" << BadCpf << "";
    // The number is stored bare, so this row also shows that it is saved without a mask being
    // added.
    QTest::newRow("good CPF mistyped") << "52998224725"
                                       << "52998224752"
                                       << "" << BadCpf;
    // Emptying the entry removes the warning, since an empty number is not judged.
    QTest::newRow("bad CNPJ emptied") << "11.222.333/0001-18"
                                      << "" << BadCnpj << "";
    QTest::newRow("alphanumeric CNPJ mistyped") << "12.ABC.345/01DE-35"
                                                << "12.ABC.345/01ED-35"
                                                << "" << BadCnpj;
    // The warning switches from the CNPJ text to the CPF text, because the kind follows the length
    // typed.
    QTest::newRow("bad CNPJ turned into bad CPF") << "11.222.333/0001-18"
                                                  << "111.444.777-53" << BadCnpj << BadCpf;
}

void TestTaxId::warningBesideTheEntry()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, onOpen);
    QFETCH(QString, afterLeave);

    ScriptedDialogs dialogs;
    TestWorkspace ws;
    // The first party holds a valid CNPJ, so moving to it must clear any warning.
    ws.exec("INSERT INTO PES085 (CNPCPF, NOMEMP) VALUES ('11.222.333/0001-81', 'Primeira')");
    ws.exec("INSERT INTO PES085 (CNPCPF, NOMEMP) VALUES ('" + stored + "', 'Segunda')");
    TFVODIRI1 window(ws.data());
    QVERIFY(window.start());
    window.showTabSheet(TFVODIRI1::Page::Parties);
    // The window must be active for Tab to move focus and for focusWidget to report where focus
    // went.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget *page = window.tabSheet(TFVODIRI1::Page::Parties);

    auto *key = find<DBEdit>(page, "DBEdit_PES085_CNPCPF");
    auto *name = find<DBEdit>(page, "DBEdit_PES085_NOMEMP");
    auto *warning = find<QLabel>(page, "Label_PES085_CNPCPF_Aviso");
    QVERIFY(key && name && warning);
    // The window opens on the first, valid party, so no warning is shown yet.
    QCOMPARE(warning->text(), QString());

    // Opening the party tells at once.
    clickNavigator(page, "DBNavigator_PES085", "Next");
    // After Next, the second party, the one under test, is current.
    QCOMPARE(key->text(), stored);
    QCOMPARE(warning->text(), onOpen);
    QCOMPARE(warning->isVisible(), true);

    // Typing is not judged; leaving the entry is.
    retype(key, typed);
    QCOMPARE(warning->text(), onOpen);
    // Tab leaves the entry for the name field, and leaving is when the number is judged.
    QTest::keyClick(key, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), name);
    QCOMPARE(warning->text(), afterLeave);

    // Nothing stops the user: the number is kept as typed.
    clickNavigator(page, "DBNavigator_PES085", "Post");
    // The warning is the only notice: posting raises no message and no error dialog.
    QCOMPARE(dialogs.messages, QStringList());
    QCOMPARE(dialogs.errors, QStringList());
    const auto rows = ws.database().select("SELECT CNPCPF FROM PES085 WHERE NOMEMP = 'Segunda'");
    QCOMPARE(rows.size(), 1);
    // The saved value is exactly the typed text, bare or masked as it was entered.
    QCOMPARE(rows.first().value(0).toString(), typed);

    // A valid party clears it, and going back brings it again.
    clickNavigator(page, "DBNavigator_PES085", "First");
    QCOMPARE(warning->text(), QString());
    clickNavigator(page, "DBNavigator_PES085", "Last");
    // Last is the second party again, since the workspace holds only two. Its warning now comes
    // from the value just posted.
    QCOMPARE(warning->text(), afterLeave);
    // A new party starts clean; cancelling it shows the party left behind again.
    clickNavigator(page, "DBNavigator_PES085", "Insert");
    QCOMPARE(warning->text(), QString());
    // Cancel drops the new record, and the second party is current again.
    clickNavigator(page, "DBNavigator_PES085", "Cancel");
    QCOMPARE(warning->text(), afterLeave);
}

QTEST_MAIN(TestTaxId)
#include "tst_taxid.moc"
