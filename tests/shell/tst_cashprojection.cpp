// The cash projection line of the process-flow page, on the real main window:
// what it says for a file that runs short, one that does not and an empty one, that
// it follows the file's changes, and that its click offers the cash flow of its
// ninety days.

#include "ScriptedDialogs.h"
#include "TestRows.h"
#include "TestWorkspace.h"

#include "app/CashProjectionChart.h"
#include "app/ProcessFlowPage.h"
#include "app/TFVODIRI1.h"
#include "db/Values.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>

#include <memory>

namespace {

QDate today()
{
    return QDate::currentDate();
}

// "{+10}" in an expected text stands for today plus ten days.
QString expand(QString text)
{
    static const QRegularExpression day(QStringLiteral("\\{([+-]\\d+)\\}"));
    for (auto m = day.match(text); m.hasMatch(); m = day.match(text))
        text.replace(m.capturedStart(), m.capturedLength(),
                     Values::formatDate(today().addDays(m.captured(1).toInt())));
    return text;
}

// One row of the file per line, with dates as days from today:
//   "conta 1000"               an account and its initial balance
//   "mov Crédito 200 -1"       a movement
//   "rec Aberto Real 300 +5"   a receivable; "pag ..." a payable
void load(Database &db, const QStringList &rows)
{
    int n = 0;
    for (const QString &line : rows) {
        const QStringList f = line.split(QLatin1Char(' '));
        const auto on = [&](const QString &offset) {
            return Values::isoFromDate(today().addDays(offset.toInt()));
        };
        if (f[0] == QLatin1String("conta"))
            insertRow(db, "TES300",
                      {{"NUMCON", QString::number(++n)}, {"SALINI", f[1].toDouble()}});
        else if (f[0] == QLatin1String("mov"))
            insertRow(db, "TES310",
                      {{"NUMCON", "1"},
                       {"CREDEB", f[1]},
                       {"VLRMOV", f[2].toDouble()},
                       {"DATMOV", on(f[3])}});
        else
            insertRow(db, f[0] == QLatin1String("rec") ? "CRE200" : "CAP100",
                      {{"NUMTIT", QString::number(++n)},
                       {"SITTIT", f[1]},
                       {"TIPTIT", f[2]},
                       {"VLRTIT", f[3].toDouble()},
                       {"DATVEN", on(f[4])}});
    }
}

const QString positive = QStringLiteral("Saldo projetado positivo nos próximos 90 dias");

} // namespace

class TestCashProjection : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorkspace> ws;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<TFVODIRI1> window;

    QLabel *line() { return window->findChild<QLabel *>(QStringLiteral("Label_SaldoProjetado")); }

    void open()
    {
        window = std::make_unique<TFVODIRI1>(ws->data());
        QVERIFY(window->start());
    }

private slots:
    void initTestCase()
    {
        VODIRI_NEED_ENGINE();
        initVodiriResources();
    }

    void init()
    {
        ws = std::make_unique<TestWorkspace>();
        dialogs = std::make_unique<ScriptedDialogs>();
    }

    void cleanup()
    {
        window.reset();
        dialogs.reset();
        ws.reset();
    }

    void lineStatesTheFirstNegativeDay_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty file") << QStringList() << positive;
        // 1000 + 200 - 100 moved, +300 in, -2550,50 out: -1150,50 on day ten. The
        // movement after today, the settled, cancelled and late titles do not count.
        QTest::newRow("runs short")
            << QStringList{"conta 1000",
                           "mov Crédito 200 -1",
                           "mov Débito 100 0",
                           "mov Crédito 5000 +1",
                           "rec Aberto Real 300 +5",
                           "pag Pago Real 9000 +3",
                           "pag Cancelado Real 9000 +4",
                           "pag Aberto Real 2550.5 +10",
                           "pag Aberto Real 10 +12",
                           "pag Aberto Real 99999 +91"}
            << "Atenção: o saldo projetado fica negativo em {+10} (R$ -1.150,50)";
        QTest::newRow("overdue payable counts today")
            << QStringList{"conta 100", "pag Aberto Real 150 -20"}
            << "Atenção: o saldo projetado fica negativo em {+0} (R$ -50,00)";
        QTest::newRow("overdue receivable counts today")
            << QStringList{"conta -10", "rec Aberto Real 20 -3", "pag Aberto Real 15 +1"}
            << "Atenção: o saldo projetado fica negativo em {+1} (R$ -5,00)";
        QTest::newRow("forecast counts, all accounts")
            << QStringList{"conta 100", "conta 1234567", "pag Aberto Previsão 1234767 +30"}
            << "Atenção: o saldo projetado fica negativo em {+30} (R$ -100,00)";
        // The cents a report shows for the same amount: an exact half cent to the even one.
        QTest::newRow("half a cent short")
            << QStringList{"conta 0", "pag Aberto Real 0.125 +2"}
            << "Atenção: o saldo projetado fica negativo em {+2} (R$ -0,12)";
        QTest::newRow("zero on day ninety stays positive")
            << QStringList{"conta 100", "pag Aberto Real 100 +90", "pag Aberto Real 1 +91"}
            << positive;
        QTest::newRow("same day inflow covers outflow")
            << QStringList{"conta 0", "pag Aberto Real 500 +7", "rec Aberto Real 500 +7"}
            << positive;
    }

    void lineStatesTheFirstNegativeDay()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, text);
        load(ws->database(), rows);
        open();
        QLabel *l = line();
        QVERIFY(l);
        QCOMPARE(l->text(), expand(text));
        QVERIFY(!l->isHidden());
        QCOMPARE(l->styleSheet().contains(QLatin1String("#cc0000")),
                 text.startsWith(QStringLiteral("Atenção")));
    }

    // A title posted elsewhere shows on the way back to the page.
    void lineFollowsTheFile()
    {
        load(ws->database(), {"conta 100"});
        open();
        QCOMPARE(line()->text(), positive);
        window->showTabSheet(TFVODIRI1::Page::Payables);
        load(ws->database(), {"pag Aberto Real 300 +2"});
        window->FormActivate();
        QCOMPARE(line()->text(),
                 expand("Atenção: o saldo projetado fica negativo em {+2} (R$ -200,00)"));
    }

    // The chart under the line: the same days, steps and first negative day, and
    // Enter on it opens the same cash flow as a click on the line.
    void chartDrawsTheLinesProjection_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("steps"); // "day:in:out=balance" of each day that moves
        QTest::addColumn<int>("negative");  // the first day below zero, -1 for none
        QTest::newRow("runs short on day five")
            << QStringList{"conta 100", "rec Aberto Real 50 +2", "pag Aberto Real 200 +5",
                           "pag Aberto Real 30 -3", "pag Pago Real 999 +1"}
            << "0:0:30=70 2:50:0=120 5:0:200=-80" << 5;
        QTest::newRow("back above zero, marked where it first fell")
            << QStringList{"conta 10", "pag Aberto Real 20 +1", "rec Aberto Real 50 +3",
                           "pag Aberto Real 100 +90", "rec Aberto Real 1 +91"}
            << "1:0:20=-10 3:50:0=40 90:0:100=-60" << 1;
        QTest::newRow("stays positive")
            << QStringList{"conta 1000", "rec Aberto Previsão 10 +90"} << "90:10:0=1010" << -1;
    }

    void chartDrawsTheLinesProjection()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, steps);
        QFETCH(int, negative);
        load(ws->database(), rows);
        open();
        auto *chart = window->findChild<CashProjectionChart *>("Chart_SaldoProjetado");
        QVERIFY(chart && !chart->isHidden());
        const CashProjection::Projection &p = chart->projection();
        QCOMPARE(p.days.size(), 91);
        QCOMPARE(p.days.first().day, today());
        QStringList moved;
        for (int i = 0; i < p.days.size(); ++i)
            if (!p.days[i].in.isZero() || !p.days[i].out.isZero())
                moved << QStringLiteral("%1:%2:%3=%4")
                             .arg(i)
                             .arg(p.days[i].in.text(), p.days[i].out.text(),
                                  p.days[i].balance.text());
        QCOMPARE(moved.join(' '), steps);
        QCOMPARE(p.shortfallIndex(), negative);
        QCOMPARE(line()->text().contains(Values::formatDate(today().addDays(negative))),
                 negative >= 0);
        // Tab from the last figure of the diagram reaches it.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->findChild<QWidget *>("Panel_Vencimento")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), chart);
        QTest::keyClick(chart, Qt::Key_Return);
        QCOMPARE(dialogs->shellOpens, QStringList{QStringLiteral("Fluxo_de_caixa.html")});
    }

    void clickOffersTheCashFlowOfTheNinetyDays()
    {
        open();
        QTest::mouseClick(line(), Qt::LeftButton);
        QVERIFY(dialogs->errors.isEmpty());
        const QString prompts = dialogs->textPrompts.join(QLatin1Char('\n'));
        QVERIFY2(prompts.contains(QStringLiteral("Período Inicial | Informe data de Inicio do "
                                                 "período a pesquisar: | ") +
                                  Values::formatDate(today())),
                 qPrintable(prompts));
        QVERIFY2(prompts.contains(QStringLiteral("Período Final | Informe data Final do período a "
                                                 "pesquisar: | ") +
                                  Values::formatDate(today().addDays(90))),
                 qPrintable(prompts));
        QCOMPARE(dialogs->shellOpens, QStringList{QStringLiteral("Fluxo_de_caixa.html")});
    }
};

QTEST_MAIN(TestCashProjection)
#include "tst_cashprojection.moc"
