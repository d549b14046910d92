// The titles by due date report ("Títulos por Vencimento"), whole pages against the
// expected ones: every column's edges (0, 1, 30, 31, 60, 61, 90 and 91 days
// overdue), parties by tax number whatever its mask, a tax number no party holds,
// a title without a due date, and what an unreadable reference date does.

#include "ReportPage.h"
#include "ScriptedDialogs.h"
#include "TestWorkspace.h"

#include "app/TFVODIRI1.h"
#include "prompts/Guard.h"
#include "reports/AgingReport.h"
#include "resources/Resources.h"

#include <QTest>

namespace {

// Each title's suffix is its days overdue against 15/03/2013; 2013-02-13 is 30 days before it and
// 2012-12-15 is 90. R-60 names party '111' through the masked '1.1.1', and R-91 names '333', which
// no party holds. R-X has no due date and a lowercase 'aberto'. R-P, R-C and P-3 are received,
// cancelled and paid. The first party's name holds characters special in HTML.
const QStringList titles{
    "INSERT INTO PES085 (CNPCPF,NOMEMP) VALUES ('111','A & B <x>'), ('222','Bruno Ltda')",
    "INSERT INTO CRE200 (NUMTIT,CNPCPF,DATVEN,VLRTIT,SITTIT) VALUES "
    "('R-0','111','2013-03-15',100,'Aberto'), ('R-1','111','2013-03-14',10.5,'Aberto'), "
    "('R-30','222','2013-02-13',30,'Aberto'), ('R-31','222','2013-02-12',31,'Aberto'), "
    "('R-60','1.1.1','2013-01-14',60,'Aberto'), ('R-61','111','2013-01-13',61,'Aberto'), "
    "('R-90','222','2012-12-15',90,'Aberto'), ('R-91','333','2012-12-14',91,'Aberto'), "
    "('R-X','222',NULL,5,'aberto'), ('R-P','111','2013-01-01',7,'Recebido'), "
    "('R-C','222','2013-01-01',8,'Cancelado')",
    "INSERT INTO CAP100 (NUMTIT,CNPCPF,DATVEN,VLRTIT,SITTIT) VALUES "
    "('P-1','222','2013-04-01',200,'Aberto'), ('P-2','111','2012-01-01',300.25,'Aberto'), "
    "('P-3','222','2012-01-01',400,'Pago')"};

} // namespace

class TestAgingReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { VODIRI_NEED_ENGINE(); }
    void pages_data()
    {
        QTest::addColumn<QString>("yesNo");
        QTest::addColumn<QStringList>("texts"); // "<cancel>" cancels the prompt
        QTest::addColumn<QString>("expected");  // the page; empty: none is written
        QTest::addColumn<QString>("said");

        // Answers are taken in order: both yes/no prompts get yes, and the text prompt gets
        // 15/03/2013.
        QTest::newRow("receivables with their titles")
            << "YY" << QStringList{"15/03/2013"} << "vencimento_receber.html"
            << "";
        // Cancelled, the reference is the day offered: today.
        QTest::newRow("payables, totals only")
            << "NN" << QStringList{"<cancel>"} << "vencimento_pagar.html"
            << "";
        // 31/02/2013 is no real date, so no page is written and only the message is shown.
        QTest::newRow("a reference that is no date")
            << "Y" << QStringList{"31/02/2013"} << ""
            << "Data de Entrada Inválida, utilizar DD/MM/AAAA!!!";
    }

    void pages()
    {
        QFETCH(QString, yesNo);
        QFETCH(QStringList, texts);
        QFETCH(QString, expected);
        QFETCH(QString, said);
        TestWorkspace ws;
        for (const QString &sql : titles)
            ws.exec(sql);
        ScriptedDialogs dialogs;
        // Each 'Y' becomes yes; any other character becomes no.
        for (const QChar c : yesNo)
            dialogs.yesNoAnswers << (c == QLatin1Char('Y'));
        // A text answer counts as accepted unless it is "<cancel>".
        for (const QString &t : texts)
            dialogs.textAnswers << ScriptedDialogs::TextAnswer{t != "<cancel>", t};
        // guarded fails when the run throws. Passing 15/03/2013 as today makes the cancelled
        // prompt's default that same date, so both pages can match fixed files.
        QVERIFY(guarded([&] { AgingReport::run(ws.data(), dialogs, QDate(2013, 3, 15)); }));
        QCOMPARE(dialogs.messages, said.isEmpty() ? QStringList() : QStringList{said});
        QVERIFY(dialogs.errors.isEmpty());
        if (expected.isEmpty()) {
            QVERIFY(dialogs.shellOpens.isEmpty());
            return;
        }
        // The page must be opened once, then compared whole against the stored page.
        QCOMPARE(dialogs.shellOpens, QStringList{AgingReport::fileName()});
        const QString diff = ReportPage::compareFiles(
            AgingReport::fileName(), QStringLiteral(EXPECTED_PAGES "/") + expected);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // The figure beside the other reports of the process flow runs it.
    void figureOfTheProcessFlow()
    {
        initVodiriResources();
        TestWorkspace ws;
        for (const QString &sql : titles)
            ws.exec(sql);
        ScriptedDialogs dialogs;
        TFVODIRI1 window(ws.data());
        QVERIFY(window.start());
        // Answers are queued before the click: two noes follow the payables row, and a typed date
        // replaces that row's cancel, so the same page is expected.
        dialogs.yesNoAnswers << false << false;
        dialogs.textAnswers << ScriptedDialogs::TextAnswer{true, "15/03/2013"};
        auto *figure = window.findChild<QWidget *>("Image_Vencimento");
        // The figure is found by its object name and must be visible, else the click would reach
        // nothing.
        QVERIFY(figure && figure->isVisible());
        QTest::mouseClick(figure, Qt::LeftButton);
        QVERIFY(dialogs.errors.isEmpty());
        QCOMPARE(dialogs.shellOpens, QStringList{AgingReport::fileName()});
        const QString diff = ReportPage::compareFiles(
            AgingReport::fileName(), QStringLiteral(EXPECTED_PAGES "/vencimento_pagar.html"));
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }
};

QTEST_MAIN(TestAgingReport)
#include "tst_agingreport.moc"
