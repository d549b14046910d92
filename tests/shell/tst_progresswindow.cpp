// The program's progress window: nothing for work that ends quickly; past half a
// second a window with what is being done, the work's name, a bar and "Cancelar",
// whose click stops the work.

#include "GuiTestHelpers.h"

#include "app/ProgressWindow.h"

#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

class TestProgressWindow : public QObject
{
    Q_OBJECT

private slots:
    void showsLongWorkAndCancels_data();
    void showsLongWorkAndCancels();
};

void TestProgressWindow::showsLongWorkAndCancels_data()
{
    QTest::addColumn<qint64>("total"); // 0: not known, the bar only moves
    QTest::newRow("rows of a known count") << qint64(400);
    QTest::newRow("rows of an unknown count") << qint64(0);
    QTest::newRow("bytes beyond the bar's range") << qint64(5000000000);
}

void TestProgressWindow::showsLongWorkAndCancels()
{
    QFETCH(qint64, total);
    ProgressWindow window;
    const auto shown = [] {
        return QApplication::topLevelWidgets().count() > 0
                   ? qobject_cast<QProgressDialog *>(QApplication::activeModalWidget())
                   : nullptr;
    };
    window.begin(QStringLiteral("Gerando relatório…"), QStringLiteral("Fluxo de Caixa"));
    QVERIFY(window.advance(0, total));
    QVERIFY(window.advance(total / 4, total));
    QVERIFY(!shown());

    QTest::qWait(600);
    QVERIFY(window.advance(total / 2, total));
    QProgressDialog *dialog = shown();
    QVERIFY(dialog);
    QCOMPARE(dialog->labelText(), QStringLiteral("Gerando relatório…\nFluxo de Caixa"));
    // Half done, the bar stands at half.
    if (total > 0)
        QCOMPARE(qRound(200.0 * dialog->value() / dialog->maximum()), 100);
    else
        QCOMPARE(dialog->maximum(), 0);
    auto *cancel = dialog->findChild<QPushButton *>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QStringLiteral("Cancelar"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(!window.advance(total * 3 / 4, total));
    window.end();
    QTRY_VERIFY(!shown());

    // The next work starts afresh.
    window.begin(QStringLiteral("Gerando relatório…"), QStringLiteral("Extrato de Conta"));
    QVERIFY(window.advance(1, total));
    window.end();
}

QTEST_MAIN(TestProgressWindow)
#include "tst_progresswindow.moc"
