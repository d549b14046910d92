// The user manual: one section per page of the program with its picture, the keys
// it lists, the copy that Ajuda writes when the folder has none, and a file the user
// keeps untouched.

#include "app/PageKeys.h"
#include "app/TFVODIRI1.h"
#include "manual/Manual.h"
#include "manual/ManualResource.h"
#include "resources/Resources.h"
#include "widgets/BackFrame.h"
#include "widgets/DBNavigator.h"

#include "GuiTestHelpers.h"
#include "ScriptedDialogs.h"
#include "TestWorkspace.h"

#include <QFile>
#include <QtTest>

// Each test reads the manual's text afresh through source(), so a row can fail without affecting
// any other row.
class TestManual : public QObject
{
    Q_OBJECT

private slots:
    // Both resource sets are registered once, before the first row of any test runs.
    void initTestCase()
    {
        initVodiriResources();
        initManualResource();
    }

    // Pairs each page with its heading: page n gets the picture name "TabSheet" followed by n and
    // the heading at index n - 1. For example, page 3 gives TabSheet3 and "Clientes e
    // Fornecedores". The list must therefore hold at least TFVODIRI1::pageCount headings.
    void everyPageHasItsSection_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("heading");
        const QStringList headings{"Fluxo do Processo",
                                   "Empresa",
                                   "Clientes e Fornecedores",
                                   "Contas a Receber",
                                   "Contas a Pagar",
                                   "Tesouraria",
                                   "Contas",
                                   "Pesquisa de Clientes e Fornecedores",
                                   "Pesquisa de Contas a Receber",
                                   "Pesquisa de Contas a Pagar",
                                   "Pesquisa de Movimentos da Tesouraria",
                                   "Pesquisa de Contas"};
        // Each row is named after its heading, so a failure names the section at fault.
        for (int n = 1; n <= TFVODIRI1::pageCount; ++n)
            QTest::newRow(qPrintable(headings[n - 1]))
                << QStringLiteral("TabSheet%1").arg(n) << headings[n - 1];
    }

    // Each page has a section of its own whose first picture is that page.
    void everyPageHasItsSection()
    {
        QFETCH(QString, picture);
        QFETCH(QString, heading);
        // An unreadable manual gives an empty text, so the verify below fails instead of the test
        // crashing.
        const QString text = source();
        QVERIFY(Manual::sectionHeadings(text).contains(heading));
        // The heading is searched as a whole line with a newline on each side, so "Contas" does
        // not match the start of "## Contas a Receber".
        const qsizetype at = text.indexOf(QStringLiteral("\n## ") + heading + QLatin1Char('\n'));
        QVERIFY2(at >= 0, qPrintable(heading));
        // For the last section no later "## " exists and indexOf gives -1. The negative length
        // then makes mid() return everything up to the end of the text.
        const qsizetype next = text.indexOf(QStringLiteral("\n## "), at + 1);
        // value(0) gives an empty string when the section has no picture, so the comparison fails
        // instead of indexing out of range.
        QCOMPARE(Manual::pictureNames(text.mid(at, next - at)).value(0), picture);
    }

    // The page "Teclado" lists every key the program answers, as the hints name them.
    void keyboardSectionListsTheKeys_data()
    {
        QTest::addColumn<QString>("key");
        // The Button values are walked as single bits, doubling from First until the value passes
        // Refresh. Each flag on that path gets a row spelled as keyText gives it.
        for (int bit = DBNavigator::First; bit <= DBNavigator::Refresh; bit <<= 1) {
            const QString key = DBNavigator::keyText(DBNavigator::Button(bit));
            QTest::newRow(qPrintable(key)) << key;
        }
        // The row name uses the native spelling of the key, but the value checked is PortableText,
        // which is the spelling the manual must contain.
        for (const QKeySequence &key : {BackFrame::key(), PageKeys::search(), PageKeys::lookup()})
            QTest::newRow(qPrintable(key.toString())) << key.toString(QKeySequence::PortableText);
    }

    void keyboardSectionListsTheKeys()
    {
        QFETCH(QString, key);
        const QString text = source();
        // The keyboard section must have the exact heading "Teclado" on a line of its own.
        const qsizetype at = text.indexOf(QStringLiteral("\n## Teclado\n"));
        QVERIFY(at >= 0);
        // As with the page sections, the section runs to the next "## " heading, or to the end of
        // the text when it is the last one.
        const QString section = text.mid(at, text.indexOf(QStringLiteral("\n## "), at + 1) - at);
        QVERIFY2(section.contains(key), qPrintable(key));
    }

    void everyReportIsDescribed_data()
    {
        QTest::addColumn<QString>("file");
        for (const char *f : {"Contas_a_Receber.html", "Contas_a_Pagar.html", "Rel_CadCliFor.html",
                              "Extrato_Conta.html", "Fluxo_de_caixa.html", "DRF.html"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }

    void everyReportIsDescribed()
    {
        QFETCH(QString, file);
        // Each report file must be named in bold, wrapped in double asterisks, somewhere in the
        // manual.
        QVERIFY(source().contains(QStringLiteral("**") + file + QStringLiteral("**")));
    }

    void ajudaWritesTheManualWhenMissing_data()
    {
        QTest::addColumn<bool>("userHasOne");
        QTest::newRow("folder without a manual") << false;
        QTest::newRow("the user's own file stays") << true;
    }

    // Ajuda hands the manual to the shell, after writing the program's own copy into
    // the working directory when there is none; a file already there is kept.
    void ajudaWritesTheManualWhenMissing()
    {
        QFETCH(bool, userHasOne);
        TestWorkspace workspace;
        ScriptedDialogs dialogs;
        // The user's file is written under the same name the window uses later, so the window
        // finds it already in place when it is clicked.
        if (userHasOne) {
            QFile own(Manual::fileName());
            QVERIFY(own.open(QIODevice::WriteOnly));
            own.write("meu manual");
        }
        TFVODIRI1 window(workspace.data());
        auto *help = GuiTest::find<QWidget>(&window, QStringLiteral("Image_Ajuda"));
        QVERIFY(help);
        window.show();
        // The click lands on the centre of the picture, where a user would press it.
        QTest::mouseClick(help, Qt::LeftButton, {}, help->rect().center());
        // The shell must be asked exactly once, with the manual's own file name.
        QCOMPARE(dialogs.shellOpens, QStringList{Manual::fileName()});
        QFile written(Manual::fileName());
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        // The user's ten bytes must come back unchanged.
        if (userHasOne) {
            QCOMPARE(bytes, QByteArray("meu manual"));
        } else {
            // "%PDF" is the standard opening of a PDF file, so the written copy must be a real PDF
            // document.
            QVERIFY(bytes.startsWith("%PDF"));
            QVERIFY(bytes.size() > 50000); // the printed pages with their pictures
        }
    }

private:
    // Reads the manual text from the path given by the MANUAL_SOURCE macro and decodes it as
    // UTF-8. It returns an empty string when the file cannot be opened.
    static QString source()
    {
        QFile f(QStringLiteral(MANUAL_SOURCE));
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(f.readAll());
    }
};

QTEST_MAIN(TestManual)
#include "tst_manual.moc"
