// Whole report pages, line by line, against the expected pages under expected/,
// and the search queries as each report leaves them.

#include "ReportPage.h"
#include "ScriptedDialogs.h"
#include "ScriptedProgress.h"
#include "TestWorkspace.h"

#include "db/MainDatasets.h"
#include "prompts/Guard.h"
#include "reports/AccountStatement.h"
#include "reports/CashFlowReport.h"
#include "reports/FinancialResultReport.h"
#include "reports/PartiesReport.h"
#include "reports/TitlesReport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <QSet>

#include <algorithm>
#include <functional>

namespace {

using Report = std::function<void(MainDatasets &, Dialogs &)>;

// Fixed "today" passed to the cash flow and titles reports. It is 15/03/2013, so the seeded
// receivables always land the same way around it: NF1 a day overdue, NF2 due today, NF3 ten days
// ahead.
const QDate today(2013, 3, 15);

// Marker for a text answer that cancels its prompt. script() queues it as a TextAnswer whose first
// field is false; any other string, the empty one included, is queued with true.
const QString cancel = QStringLiteral("<cancel>");

// Account 1 and 2 with movements around January 2013.
const QStringList accounts{
    "INSERT INTO TES300 (NUMCON,DESCON,DATABE,SALINI) VALUES ('1','Caixa Geral','2013-01-01',1000)",
    "INSERT INTO TES300 (NUMCON,DESCON,DATABE,SALINI) VALUES ('2','Banco & Cia','2013-01-01',0)",
    "INSERT INTO TES310 (NUMCON,DATMOV,DOCLAN,TIPMOV,CREDEB,VLRMOV,HISMOV,CONMOV) VALUES "
    "('1','2013-01-05','D1','Recebimento Diversos','Crédito',200,'Venda à vista','Sim')",
    "INSERT INTO TES310 (NUMCON,DATMOV,DOCLAN,TIPMOV,CREDEB,VLRMOV,HISMOV,CONMOV) VALUES "
    "('2','2013-01-08','B1','Pagamentos Diversos','Débito',30,'Aluguel <jan>','Não')",
    "INSERT INTO TES310 (NUMCON,DATMOV,DOCLAN,TIPMOV,CREDEB,VLRMOV,HISMOV,CONMOV) VALUES "
    "('1','2013-01-20','D2','Tarifas e Outros Débitos Financeiros','Débito',50,'Tarifa 😀','Não')"};

// Titles of the first days of March 2013: one due on the start of the flow (left
// out), one received for nothing, one cancelled.
const QStringList flowTitles{
    "INSERT INTO CRE200 (NUMTIT,CNPCPF,DATVEN,VLRTIT,TIPTIT,SITTIT) VALUES "
    "('R0','111','2013-03-01',70,'Real','Aberto')",
    "INSERT INTO CRE200 (NUMTIT,CNPCPF,DATVEN,VLRTIT,TIPTIT,SITTIT) VALUES "
    "('R1','111','2013-03-02',50,'Real','Aberto')",
    "INSERT INTO CAP100 (NUMTIT,CNPCPF,DATVEN,VLRTIT,TIPTIT,SITTIT) VALUES "
    "('P1','222','2013-03-03',200,'Real','Aberto')",
    "INSERT INTO CRE200 (NUMTIT,CNPCPF,DATVEN,VLRTIT,TIPTIT,SITTIT,VLRREC,DATBAI) VALUES "
    "('R2','111','2013-03-05',40,'Real','Recebido',0,'2013-03-05')",
    "INSERT INTO CAP100 (NUMTIT,CNPCPF,DATVEN,VLRTIT,TIPTIT,SITTIT) VALUES "
    "('P2','222','2013-03-05',15,'Real','Cancelado')",
    "INSERT INTO CAP100 (NUMTIT,CNPCPF,DATVEN,VLRTIT,TIPTIT,SITTIT,VLRPAG,DATBAI) VALUES "
    "('P3','222','2013-03-05',25,'Previsão','Pago',25,'2013-03-05')"};

// Titles due on one day, entered in an order that is neither their numbers' nor
// their amounts'.
const QStringList sameDayTitles{
    "INSERT INTO CRE200 (NUMTIT,CNPCPF,DATVEN,VLRTIT,TIPTIT,SITTIT) VALUES "
    "('R9','111','2013-03-02',90,'Real','Aberto')",
    "INSERT INTO CRE200 (NUMTIT,CNPCPF,DATVEN,VLRTIT,TIPTIT,SITTIT,VLRREC,DATBAI) VALUES "
    "('R5','111','2013-03-02',5,'Real','Recebido',6,'2013-03-02')",
    "INSERT INTO CAP100 (NUMTIT,CNPCPF,DATVEN,VLRTIT,TIPTIT,SITTIT) VALUES "
    "('P9','222','2013-03-02',9,'Previsão','Aberto')",
    "INSERT INTO CRE200 (NUMTIT,CNPCPF,DATVEN,VLRTIT,TIPTIT,SITTIT) VALUES "
    "('R7','111','2013-03-02',30,'Real','Aberto')",
    "INSERT INTO CAP100 (NUMTIT,CNPCPF,DATVEN,VLRTIT,TIPTIT,SITTIT) VALUES "
    "('P4','222','2013-03-02',4,'Real','Aberto')"};

// Receivables for the financial result rows, with no party or type. Three are due in January
// (open, received for 520 on a value of 500, cancelled) and one is due in February, the month the
// "negative after the taxes" row reports on.
const QStringList receipts{
    "INSERT INTO CRE200 (NUMTIT,DATVEN,VLRTIT,SITTIT) VALUES ('R1','2013-01-10',1000,'Aberto')",
    "INSERT INTO CRE200 (NUMTIT,DATVEN,VLRTIT,SITTIT,VLRREC) VALUES "
    "('R2','2013-01-15',500,'Recebido',520)",
    "INSERT INTO CRE200 (NUMTIT,DATVEN,VLRTIT,SITTIT) VALUES ('R3','2013-01-20',300,'Cancelado')",
    "INSERT INTO CRE200 (NUMTIT,DATVEN,VLRTIT,SITTIT) VALUES ('R4','2013-02-10',100,'Aberto')"};
// Payables for the financial result, each with a class. Four are due in January and P5 (250,
// Impostos) is due in February. With the receipts, February holds only R4's 100 against P5's 250.
const QStringList expenses{"INSERT INTO CAP100 (NUMTIT,DATVEN,VLRTIT,SITTIT,CLAGAS) VALUES "
                           "('P1','2013-01-10',300,'Aberto','Custo Operacional (Direto)')",
                           "INSERT INTO CAP100 (NUMTIT,DATVEN,VLRTIT,SITTIT,VLRPAG,CLAGAS) VALUES "
                           "('P2','2013-01-11',150,'Pago',160,'Impostos')",
                           "INSERT INTO CAP100 (NUMTIT,DATVEN,VLRTIT,SITTIT,CLAGAS) VALUES "
                           "('P3','2013-01-12',200,'Aberto','Despesas com Pessoal')",
                           "INSERT INTO CAP100 (NUMTIT,DATVEN,VLRTIT,SITTIT,CLAGAS) VALUES "
                           "('P4','2013-01-13',50,'Protestado','Despesas Comerciais')",
                           "INSERT INTO CAP100 (NUMTIT,DATVEN,VLRTIT,SITTIT,CLAGAS) VALUES "
                           "('P5','2013-02-10',250,'Aberto','Impostos')"};
// Account movements of four kinds, all in January, so only the rows over the January period see
// them.
const QStringList resultMovements{
    "INSERT INTO TES310 (NUMCON,DATMOV,DOCLAN,TIPMOV,CREDEB,VLRMOV) VALUES "
    "('1','2013-01-12','M1','Recebimento Diversos','Crédito',80)",
    "INSERT INTO TES310 (NUMCON,DATMOV,DOCLAN,TIPMOV,CREDEB,VLRMOV) VALUES "
    "('1','2013-01-13','M2','Pagamentos Diversos','Débito',40)",
    "INSERT INTO TES310 (NUMCON,DATMOV,DOCLAN,TIPMOV,CREDEB,VLRMOV) VALUES "
    "('1','2013-01-14','M3','Tarifas e Outros Débitos Financeiros','Débito',16)",
    "INSERT INTO TES310 (NUMCON,DATMOV,DOCLAN,TIPMOV,CREDEB,VLRMOV) VALUES "
    "('1','2013-01-16','M4','Transferências (Entre Contas)','Débito',99)"};

// The two parties the titles refer to. The first name carries "&" and "<x>", characters that HTML
// treats as markup, so the expected pages show how they are written out.
const QStringList parties{
    "INSERT INTO PES085 (TIPEMP,CNPCPF,NOMEMP) VALUES ('Jurídica','111','A & B <x>')",
    "INSERT INTO PES085 (TIPEMP,CNPCPF,NOMEMP) VALUES ('Física','222','Bruno Ltda')"};

// Receivables around 15/03/2013: overdue by a day, due today, due in ten days,
// received three days late, and one of a party no longer registered.
const QStringList receivables{
    "INSERT INTO CRE200 (NUMTIT,CNPCPF,DATVEN,VLRTIT,VLRJUR,VLRMUL,TIPTIT,SITTIT) VALUES "
    "('NF1','111','2013-03-14',100,1.5,2,'Real','Aberto')",
    "INSERT INTO CRE200 (NUMTIT,CNPCPF,DATVEN,VLRTIT,TIPTIT,SITTIT) VALUES "
    "('NF2','222','2013-03-15',200,'Real','Aberto')",
    "INSERT INTO CRE200 (NUMTIT,CNPCPF,DATVEN,VLRTIT,TIPTIT,SITTIT) VALUES "
    "('NF3','111','2013-03-25',300,'Previsão','Aberto')",
    "INSERT INTO CRE200 (NUMTIT,CNPCPF,DATVEN,VLRTIT,VLRJUR,TIPTIT,SITTIT,DATBAI,VLRREC,NUMCON,"
    "DOCLAN) VALUES "
    "('NF4','222','2013-03-01',400,4,'Real','Recebido','2013-03-04',404,'1','DEP-9')",
    "INSERT INTO CRE200 (NUMTIT,CNPCPF,DATVEN,VLRTIT,TIPTIT,SITTIT) VALUES "
    "('NF5','999','2013-03-10',999,'Real','Aberto')"};

// Payables from the 10th to the 30th of March, all of registered parties. Four classes start with
// "Despesas" (P1, P3, P5, P7), which is why the "class Despesas" row expects 4 rows. P4 has no
// class at all.
const QStringList payables{
    "INSERT INTO CAP100 (NUMTIT,CNPCPF,DATVEN,VLRTIT,TIPTIT,SITTIT,DATBAI,VLRPAG,NUMCON,DOCLAN,"
    "CLAGAS) VALUES ('P1','111','2013-03-10',100,'Real','Pago','2013-03-12',100,'1','CH-1',"
    "'Despesas com Pessoal')",
    "INSERT INTO CAP100 (NUMTIT,CNPCPF,DATVEN,VLRTIT,VLRMUL,TIPTIT,SITTIT,CLAGAS) VALUES "
    "('P2','222','2013-03-20',50,1,'Real','Aberto','Impostos')",
    "INSERT INTO CAP100 (NUMTIT,CNPCPF,DATVEN,VLRTIT,TIPTIT,SITTIT,CLAGAS) VALUES "
    "('P3','222','2013-03-18',70,'Previsão','Aberto','Despesas Financeiras')",
    "INSERT INTO CAP100 (NUMTIT,CNPCPF,DATVEN,VLRTIT,TIPTIT,SITTIT) VALUES "
    "('P4','111','2013-03-30',80,'Real','Aberto')",
    "INSERT INTO CAP100 (NUMTIT,CNPCPF,DATVEN,VLRTIT,TIPTIT,SITTIT,CLAGAS) VALUES "
    "('P5','222','2013-03-16',90,'Real','Aberto','Despesas Administrativas')",
    "INSERT INTO CAP100 (NUMTIT,CNPCPF,DATVEN,VLRTIT,TIPTIT,SITTIT,CLAGAS) VALUES "
    "('P6','111','2013-03-17',10,'Real','Aberto','Investimentos e Aplicações')",
    "INSERT INTO CAP100 (NUMTIT,CNPCPF,DATVEN,VLRTIT,TIPTIT,SITTIT,CLAGAS) VALUES "
    "('P7','222','2013-03-19',20,'Real','Aberto','Despesas Comerciais')"};

// Parties for the parties report. Two are in SP (111 in Campinas, 222 in Santos), and 333 is in
// Campinas but RJ. So "SP" yields 2 rows, and "Campinas" with "SP" yields 1.
const QStringList register_{
    "INSERT INTO PES085 (TIPEMP,CNPCPF,NOMEMP,CEPLOC,ENDEMP,NUMEND,BAIEND,CIDEND,SIGUFS,EMAEMP,"
    "FONEMP,PESCT1,FONCT1,EMACT1,PESCT2,FONCT2,EMACT2) VALUES ('Jurídica','111','Alfa Comércio',"
    "'13000-000','Rua A','10','Centro','Campinas','SP','alfa@x.com','1111','João','2222',"
    "'joao@x.com','Maria','3333','maria@x.com')",
    "INSERT INTO PES085 (TIPEMP,CNPCPF,NOMEMP,ENDEMP,BAIEND,CIDEND,SIGUFS) VALUES "
    "('Física','222','Beta','Rua B','Vila','Santos','SP')",
    "INSERT INTO PES085 (TIPEMP,CNPCPF,NOMEMP,ENDEMP,NUMEND,CIDEND,SIGUFS) VALUES "
    "('Jurídica','333','Gama','Av C','5','Campinas','RJ')"};

// Queues the scripted answers in the order the report will ask for them: Yes/No answers from the
// characters of yesNo, then one text answer per entry of texts.
void script(ScriptedDialogs &dialogs, const QString &yesNo, const QStringList &texts)
{
    // Only 'Y' queues a Yes; 'N' or any other character queues a No. An empty string queues no
    // Yes/No answers at all.
    for (const QChar c : yesNo)
        dialogs.yesNoAnswers << (c == QLatin1Char('Y'));
    for (const QString &t : texts)
        dialogs.textAnswers << ScriptedDialogs::TextAnswer{t != cancel, t};
}

} // namespace

// Lets Qt Test carry the std::function in its data tables, through QTest::addColumn<Report> and
// QFETCH.
Q_DECLARE_METATYPE(Report)

class TestReportPages : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test function, so the macro's check applies to
    // every test below.
    void initTestCase() { VODIRI_NEED_ENGINE(); }
    // Each *_data slot fills the table of rows that Qt Test runs its namesake with, once per row.
    void pages_data();
    void pages();
    void cancelled_data();
    void cancelled();
    void unreadableSettlementDate_data();
    void unreadableSettlementDate();
    void proposedOpeningBalance_data();
    void proposedOpeningBalance();
    void unreadableAmounts_data();
    void unreadableAmounts();
    void titleStatements_data();
    void titleStatements();
    void resultTotalsWithoutDetail_data();
    void resultTotalsWithoutDetail();
    void cashFlowTellsEachEmptyAmount_data();
    void cashFlowTellsEachEmptyAmount();
};

// One row per report page. Each row is run by pages() and, through cancelled_data(), by
// cancelled() as well.
void TestReportPages::pages_data()
{
    // A row holds the report to run, the SQL rows seeded before it, the scripted answers, the file
    // it must write and open, the expected page to compare against, and the state of one search
    // query afterwards.
    QTest::addColumn<Report>("report");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("yesNo");     // answers to the Yes/No questions, in order
    QTest::addColumn<QStringList>("texts"); // answers to the prompts; <cancel> cancels
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("query"); // the search query the report leaves
    QTest::addColumn<int>("queryRows"); // its rows; -1: closed

    // Reports whose run() already has the (MainDatasets &, Dialogs &) shape are taken by address.
    // The others are wrapped in lambdas that add the fixed date and, for titles, the kind.
    const Report statement = &AccountStatement::run;
    const Report cashFlow = [](MainDatasets &d, Dialogs &g) { CashFlowReport::run(d, g, today); };
    const Report result = &FinancialResultReport::run;
    const Report receivable = [](MainDatasets &d, Dialogs &g) {
        TitlesReport::run(d, g, TitleKind::Receivable, today);
    };
    const Report payable = [](MainDatasets &d, Dialogs &g) {
        TitlesReport::run(d, g, TitleKind::Payable, today);
    };
    const Report party = &PartiesReport::run;
    // File names come from the report classes themselves, so the rows follow any change of name.
    const QString extrato = AccountStatement::fileName();
    const QString fluxo = CashFlowReport::fileName();
    const QString drf = FinancialResultReport::fileName();
    const QString receber = TitlesReport::fileName(TitleKind::Receivable);
    const QString pagar = TitlesReport::fileName(TitleKind::Payable);
    const QString clifor = PartiesReport::fileName();

    // The fourth text answer, to the opening balance prompt, is cancelled, which the row name ties
    // to the proposed balance. By the rule checked in proposedOpeningBalance, that is account 1's
    // 1000 plus D1's credit of 200 from before the 10th.
    QTest::newRow("statement of account 1, proposed opening balance")
        << statement << accounts << "N" << QStringList{"10/01/2013", "31/01/2013", "1", cancel}
        << extrato << "extrato_conta1.html"
        << "ADOQuery_TES300" << 1;
    // No text answers are queued. The row expects the default start and both accounts, so
    // ADOQuery_TES300 is left with 2 rows.
    QTest::newRow("statement of all accounts from the default start")
        << statement << accounts << "N" << QStringList{} << extrato << "extrato_todas.html"
        << "ADOQuery_TES300" << 2;
    // "Y" asks for not-reconciled movements only. Account 2 opens at 0 and its only movement, B1,
    // is a debit of 30 marked 'Não', so the statement falls to -30.
    QTest::newRow("statement falling to -30, not reconciled only")
        << statement << accounts << "Y" << QStringList{"01/01/2013", "31/01/2013", "2", cancel}
        << extrato << "extrato_negativo.html"
        << "ADOQuery_TES300" << 1;

    // The first Yes/No chooses between the detailed and the synthetic flow. The texts are the
    // period and an opening balance of 100. Every cash flow row expects the named query closed
    // (-1).
    QTest::newRow("cash flow, synthetic")
        << cashFlow << flowTitles << "NNN" << QStringList{"01/03/2013", "03/03/2013", "100"}
        << fluxo << "fluxo_sintetico.html"
        << "ADOQuery_CRE200" << -1;
    // Same period and balance as the synthetic row, with the listing asked for by the leading 'Y'.
    QTest::newRow("cash flow, detailed")
        << cashFlow << flowTitles << "YNN" << QStringList{"01/03/2013", "03/03/2013", "100"}
        << fluxo << "fluxo_detalhado.html"
        << "ADOQuery_CAP100" << -1;
    // All five same-day titles fall on 02/03. They were entered as R9, R5, P9, R7, P4, which is
    // neither their numbers' order nor their amounts', so the expected page pins down the order in
    // which they are listed.
    QTest::newRow("cash flow, a day's titles in the order they were entered")
        << cashFlow << flowTitles + sameDayTitles << "YNN"
        << QStringList{"01/03/2013", "03/03/2013", "0"} << fluxo << "fluxo_mesmo_dia.html"
        << "ADOQuery_CAP100" << -1;
    // "NYY": no listing, and the two later answers narrow the flow to Real, open titles. The
    // period reaches 05/03 so the received, cancelled and Previsão titles of that day are in range
    // to be left out.
    QTest::newRow("cash flow, only Real and open titles")
        << cashFlow << flowTitles << "NYY" << QStringList{"01/03/2013", "05/03/2013", "100"}
        << fluxo << "fluxo_real_aberto.html"
        << "ADOQuery_CAP100" << -1;
    // Starts after the titles of the 1st to 3rd, with an opening of -20.
    QTest::newRow("cash flow, a day that adds up to zero, negative opening")
        << cashFlow << flowTitles << "YNN" << QStringList{"04/03/2013", "05/03/2013", "-20"}
        << fluxo << "fluxo_dia_zero.html"
        << "ADOQuery_CRE200" << -1;

    // Period prompts of the financial result: start and end of January 2013.
    const QStringList january{"01/01/2013", "31/01/2013"};
    // "N": totals only. Receipts, expenses and movements are all in play.
    QTest::newRow("financial result, totals only")
        << result << receipts + expenses + resultMovements << "N" << january << drf
        << "drf_resumo.html"
        << "ADOQuery_CAP100" << -1;
    QTest::newRow("financial result, with detail")
        << result << receipts + expenses + resultMovements << "Y" << january << drf
        << "drf_detalhe.html"
        << "ADOQuery_CRE200" << -1;
    // February only, without account movements: R4's 100 against P5's 250 of Impostos.
    QTest::newRow("financial result, negative after the taxes")
        << result << receipts + expenses << "N" << QStringList{"01/02/2013", "28/02/2013"} << drf
        << "drf_negativo.html"
        << "ADOQuery_CAP100" << -1;
    // With receipts only, CAP100 holds no rows at all.
    QTest::newRow("financial result, no payables at all")
        << result << receipts << "N" << january << drf << "drf_sem_pagar.html"
        << "ADOQuery_CRE200" << -1;
    // With expenses only, CRE200 holds no rows at all; this row asks for the detail.
    QTest::newRow("financial result, no receivables at all")
        << result << expenses << "Y" << january << drf << "drf_sem_receber.html"
        << "ADOQuery_CAP100" << -1;

    // No text answers at all. Of the five receivables, NF5 belongs to party 999, which is not in
    // PES085. The statement joins on PES085.CNPCPF, so 4 rows remain.
    QTest::newRow("receivables, cancel everywhere")
        << receivable << parties + receivables << "N" << QStringList{} << receber
        << "receber_todos.html"
        << "ADOQuery_CRE200" << 4;
    // The two date prompts are cancelled, the type is "Real" and the situation answer is empty.
    // Among registered parties, NF1, NF2 and NF4 are Real (NF3 is Previsão), which gives 3 rows.
    QTest::newRow("receivables by client, Real, situation cleared")
        << receivable << parties + receivables << "Y" << QStringList{cancel, cancel, "Real", ""}
        << receber << "receber_real.html"
        << "ADOQuery_CRE200" << 3;

    // All seven payables belong to parties 111 or 222, both registered, so all 7 rows stay.
    QTest::newRow("payables by supplier")
        << payable << parties + payables << "Y" << QStringList{} << pagar << "pagar_fornecedor.html"
        << "ADOQuery_CAP100" << 7;
    // The answers cancel the two dates and the type, ask for class "Despesas" and cancel the
    // situation. P1, P3, P5 and P7 match, which gives 4 rows.
    QTest::newRow("payables of the class Despesas")
        << payable << parties + payables << "N"
        << QStringList{cancel, cancel, cancel, "Despesas", cancel} << pagar << "pagar_despesas.html"
        << "ADOQuery_CAP100" << 4;
    QTest::newRow("payables, (todos) in lower case selects nothing")
        << payable << parties + payables << "N" << QStringList{cancel, cancel, "(todos)"} << pagar
        << "pagar_vazio.html"
        << "ADOQuery_CAP100" << 0;

    // The parties report asks no Yes/No question. The city prompt is cancelled and the state is
    // "SP".
    QTest::newRow("parties of SP")
        << party << register_ << "" << QStringList{cancel, "SP"} << clifor << "clifor_sp.html"
        << "ADOQuery_PES085" << 2;
    QTest::newRow("parties of Campinas in SP")
        << party << register_ << "" << QStringList{"Campinas", "SP"} << clifor
        << "clifor_campinas_sp.html"
        << "ADOQuery_PES085" << 1;
}

// Seeds a fresh workspace, runs the report against the scripted answers and expects it to finish
// with nothing said. It then expects exactly the one page opened, that page identical to the
// expected one, and the named query left as the row says.
void TestReportPages::pages()
{
    QFETCH(Report, report);
    QFETCH(QStringList, rows);
    QFETCH(QString, yesNo);
    QFETCH(QStringList, texts);
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QFETCH(QString, query);
    QFETCH(int, queryRows);

    TestWorkspace ws;
    for (const QString &sql : rows)
        ws.exec(sql);
    ScriptedDialogs dialogs;
    script(dialogs, yesNo, texts);
    // guarded() returning true is what this test takes as the report ending normally; cancelled()
    // expects false from the same call when the progress window cancels.
    QVERIFY(guarded([&] { report(ws.data(), dialogs); }));
    // On failure, the whole dialog log is printed, so the unexpected error or message can be seen.
    QVERIFY2(dialogs.errors.isEmpty() && dialogs.messages.isEmpty(),
             qPrintable(dialogs.log.join(QLatin1Char('\n'))));
    // Exactly one shell open, and of this file: the page is opened once, and nothing else is.
    QCOMPARE(dialogs.shellOpens, QStringList{file});

    // compareFiles gives an empty string when the written page matches the expected one line for
    // line, and otherwise the text printed on failure.
    const QString diff =
        ReportPage::compareFiles(file, QStringLiteral(EXPECTED_PAGES "/") + expected);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));

    // A search grid on the same query shows what the report left there.
    const auto *q = ws.data().findChild<QueryDataset *>(query);
    // The query is looked up by its object name among the workspace's children, so a name with no
    // such child fails here rather than crashing below.
    QVERIFY(q);
    // A closed query counts as -1, so one number covers both "closed" and "open with n rows".
    QCOMPARE(q->isActive() ? q->recordCount() : -1, queryRows);
}

// Reuses every page row, so each report is also cancelled half-way with the same data and answers.
void TestReportPages::cancelled_data()
{
    pages_data();
}

// "Cancelar" in the progress window, half-way through the rows (or at the start of a
// report without any): no page is written, the older one stays, nothing is said.
void TestReportPages::cancelled()
{
    QFETCH(Report, report);
    QFETCH(QStringList, rows);
    QFETCH(QString, yesNo);
    QFETCH(QStringList, texts);
    QFETCH(QString, file);

    TestWorkspace ws;
    for (const QString &sql : rows)
        ws.exec(sql);
    ScriptedDialogs dialogs;
    // The progress object is not passed to the report; the test reads what it records during the
    // run: windows begun, advances, open windows and where to cancel.
    ScriptedProgress progress;
    script(dialogs, yesNo, texts);
    QVERIFY(guarded([&] { report(ws.data(), dialogs); }));
    // The first run is a dry run. It must have shown a progress window whose text starts with the
    // report's "Gerando relatório…" title.
    QVERIFY2(!progress.begun.isEmpty() &&
                 progress.begun.first().startsWith(QStringLiteral("Gerando relatório… | ")),
             qPrintable(progress.begun.join(QLatin1Char('\n'))));
    // Every progress window begun must be closed again.
    QCOMPARE(progress.open, 0);
    // The number of advances the full run made, used to pick the cancel point.
    const int asked = progress.advances;

    const QByteArray older("<p>a página anterior</p>\r\n");
    {
        // The file is closed at the end of this block, before the report runs again.
        QFile page(file);
        QVERIFY(page.open(QIODevice::WriteOnly) && page.write(older) == older.size());
    }
    // Both scripted objects are cleared and the answers queued again, so the second run sees the
    // same questions and answers as the first.
    dialogs.clear();
    progress.clear();
    // Cancels half-way, rounding up. 5 advances cancel at 3 and 1 cancels at 1; a report that made
    // none cancels at 0, before its first advance.
    progress.cancelAt = (asked + 1) / 2;
    script(dialogs, yesNo, texts);
    // A cancelled run must make guarded() return false.
    QVERIFY(!guarded([&] { report(ws.data(), dialogs); }));
    QVERIFY2(dialogs.errors.isEmpty() && dialogs.messages.isEmpty() && dialogs.shellOpens.isEmpty(),
             qPrintable(dialogs.log.join(QLatin1Char('\n'))));
    // The progress window must be closed even though the run was cancelled.
    QCOMPARE(progress.open, 0);
    QFile page(file);
    QVERIFY(page.open(QIODevice::ReadOnly));
    QCOMPARE(page.readAll(), older);
    // Only one file in the working directory has the page's name in its own, so no second copy of
    // the page is left beside it.
    QCOMPARE(QDir().entryList(QDir::Files).filter(file), QStringList{file});
    // The titles' search grid shows the answers' rows however the report ends.
    QFETCH(QString, query);
    QFETCH(int, queryRows);
    // Only the titles reports are checked here: their search query must still hold the rows the
    // answers chose, even after a cancel.
    if (file == TitlesReport::fileName(TitleKind::Receivable) ||
        file == TitlesReport::fileName(TitleKind::Payable)) {
        const auto *q = ws.data().findChild<QueryDataset *>(query);
        QVERIFY(q);
        QCOMPARE(q->isActive() ? q->recordCount() : -1, queryRows);
    }
}

// Two settled situations, one per table, each with an empty settlement date. The expected message
// names the title and the situation.
void TestReportPages::unreadableSettlementDate_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("datbai"); // as stored; empty: none
    QTest::addColumn<QString>("message");

    QTest::newRow("received, no date") << "CRE200"
                                       << "Recebido"
                                       << ""
                                       << "Título NF9: está Recebido, mas a Data da Baixa está "
                                          "vazia; informe a Data da Baixa do título.";
    QTest::newRow("paid, no date") << "CAP100"
                                   << "Pago"
                                   << ""
                                   << "Título NF9: está Pago, mas a Data da Baixa está vazia; "
                                      "informe a Data da Baixa do título.";
}

// A settled title whose settlement date cannot be read stops the report with a
// message the user can act on, and no page is written.
void TestReportPages::unreadableSettlementDate()
{
    // Seeds the parties first so NF9's party 111 is registered, then one settled title whose
    // DATBAI is as the row gives it.
    QFETCH(QString, table);
    QFETCH(QString, situation);
    QFETCH(QString, datbai);
    QFETCH(QString, message);

    TestWorkspace ws;
    for (const QString &sql : parties)
        ws.exec(sql);
    // QString::arg with three arguments fills %1, %2 and %3 in turn. An empty datbai becomes an
    // unquoted SQL NULL; any other value is quoted.
    ws.exec(QStringLiteral("INSERT INTO %1 (NUMTIT,CNPCPF,DATVEN,VLRTIT,TIPTIT,SITTIT,DATBAI) "
                           "VALUES ('NF9','111','2013-03-01',10,'Real','%2',%3)")
                .arg(table, situation,
                     datbai.isEmpty() ? QStringLiteral("NULL")
                                      : QLatin1Char('\'') + datbai + QLatin1Char('\'')));
    // CRE200 runs the receivables report and any other table runs the payables report.
    const TitleKind kind =
        table == QLatin1String("CRE200") ? TitleKind::Receivable : TitleKind::Payable;
    // No answers are scripted. The test only checks that the report stops with this single error.
    ScriptedDialogs dialogs;
    QVERIFY(!guarded([&] { TitlesReport::run(ws.data(), dialogs, kind, today); }));
    QCOMPARE(dialogs.errors, QStringList{message});
    QVERIFY(dialogs.shellOpens.isEmpty());
    // No page may exist under the report's file name after the stop.
    QVERIFY(!QFileInfo::exists(TitlesReport::fileName(kind)));
}

// Worked values come from the rows seeded in proposedOpeningBalance: account 10 opens at 500 and
// account 1 at 1000.
void TestReportPages::proposedOpeningBalance_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("yesNo");
    QTest::addColumn<QString>("proposed");

    // From the 10th, account 1 gives 1000, plus its 200 credit of the 5th, minus account 10's 30
    // debit of the 6th: 1170.
    QTest::newRow("1 takes the balance of account 1 and the movements of 1 and 10") << "1"
                                                                                    << "10/01/2013"
                                                                                    << "N"
                                                                                    << "1170";
    // From the 21st, add the 49,5 debit of the 20th as well, though it is reconciled ('Sim') and
    // only not-reconciled movements were asked for: 1120,5.
    QTest::newRow("not reconciled only still counts every earlier movement") << "1"
                                                                             << "21/01/2013"
                                                                             << "Y"
                                                                             << "1120,5";
    // Nothing moved before 01/01, so account 10 offers its initial 500 alone.
    QTest::newRow("nothing before the first movement") << "10"
                                                       << "01/01/2013"
                                                       << "N"
                                                       << "500";
    // Both initial balances, 1500, plus 200, minus 30, minus 49,5: 1620,5.
    QTest::newRow("(Todos) takes every account") << "(Todos)"
                                                 << "21/01/2013"
                                                 << "N"
                                                 << "1620,5";
}

// The opening balance proposed to the user: the account's initial balance (every
// account's, over all of them) and every movement before the period.
void TestReportPages::proposedOpeningBalance()
{
    QFETCH(QString, account);
    QFETCH(QString, start);
    QFETCH(QString, yesNo);
    QFETCH(QString, proposed);

    TestWorkspace ws;
    // Bare rows with only the fields the proposed balance reads; every movement is in January
    // 2013.
    for (const char *sql : {"INSERT INTO TES300 (NUMCON,SALINI) VALUES ('10',500)",
                            "INSERT INTO TES300 (NUMCON,SALINI) VALUES ('1',1000)",
                            "INSERT INTO TES310 (NUMCON,DATMOV,CREDEB,VLRMOV,CONMOV) VALUES "
                            "('1','2013-01-05','Crédito',200,'Não')",
                            "INSERT INTO TES310 (NUMCON,DATMOV,CREDEB,VLRMOV,CONMOV) VALUES "
                            "('10','2013-01-06','Débito',30,'Não')",
                            "INSERT INTO TES310 (NUMCON,DATMOV,CREDEB,VLRMOV,CONMOV) VALUES "
                            "('1','2013-01-20','Débito',49.5,'Sim')",
                            "INSERT INTO TES310 (NUMCON,DATMOV,CREDEB,VLRMOV,CONMOV) VALUES "
                            "('1','2013-01-21','Crédito',1000,'Não')"})
        ws.exec(QString::fromUtf8(sql));
    ScriptedDialogs dialogs;
    // Answers the start, end and account. The balance prompt that follows gets no queued answer;
    // the test only reads how it was asked.
    script(dialogs, yesNo, {start, "31/01/2013", account});
    QVERIFY(guarded([&] { AccountStatement::run(ws.data(), dialogs); }));
    // The last prompt the report showed, as recorded: title, question and, last, the value it
    // offered.
    QCOMPARE(dialogs.textPrompts.last(),
             QStringLiteral("Saldo Inicial | Informe o saldo inicial do Extrato | ") + proposed);
}

// Each row feeds one amount that cannot be read as a number. The file column holds the page
// expected to be opened all the same, or is empty when none is.
void TestReportPages::unreadableAmounts_data()
{
    QTest::addColumn<Report>("report");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("yesNo");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("file"); // written all the same; empty: no page

    // A received title with its settlement date but no VLRREC.
    const QString settledWithoutAmount =
        "INSERT INTO CRE200 (NUMTIT,DATVEN,VLRTIT,TIPTIT,SITTIT,DATBAI) VALUES "
        "('R9','2013-03-02',10,'Real','Recebido','2013-03-02')";
    // The three cancels reach the opening balance prompt, which gets "mil", not a number. No rows
    // are needed, and no page is expected.
    QTest::newRow("statement opening balance")
        << Report(&AccountStatement::run) << QStringList{} << "N"
        << QStringList{cancel, cancel, cancel, "mil"} << "";
    // The cash flow's opening balance "cem" is not a number, yet a page is still expected.
    QTest::newRow("cash flow opening balance")
        << Report([](MainDatasets &d, Dialogs &g) { CashFlowReport::run(d, g, today); })
        << QStringList{} << "NNN" << QStringList{"01/03/2013", "03/03/2013", "cem"}
        << CashFlowReport::fileName();
    QTest::newRow("cash flow, received without the received amount")
        << Report([](MainDatasets &d, Dialogs &g) { CashFlowReport::run(d, g, today); })
        << QStringList{settledWithoutAmount} << "YNN"
        << QStringList{"01/03/2013", "03/03/2013", "0"} << CashFlowReport::fileName();
    QTest::newRow("financial result, received without the received amount")
        << Report(&FinancialResultReport::run) << QStringList{settledWithoutAmount} << "Y"
        << QStringList{} << FinancialResultReport::fileName();
}

// An amount that is not a number is told once; the statement stops, the others go on
// counting it as nothing.
void TestReportPages::unreadableAmounts()
{
    // Expects the run to finish, one message about the number, and the page opened only where the
    // row names one.
    QFETCH(Report, report);
    QFETCH(QStringList, rows);
    QFETCH(QString, yesNo);
    QFETCH(QStringList, texts);
    QFETCH(QString, file);

    TestWorkspace ws;
    for (const QString &sql : rows)
        ws.exec(sql);
    ScriptedDialogs dialogs;
    script(dialogs, yesNo, texts);
    QVERIFY(guarded([&] { report(ws.data(), dialogs); }));
    // Exactly one message: the amount is told once, not once per place it is used.
    QCOMPARE(dialogs.messages, QStringList{QStringLiteral("Numero inválido para Entrada!!!")});
    QCOMPARE(dialogs.shellOpens, file.isEmpty() ? QStringList() : QStringList{file});
}

// Filters are given as the later text answers. Payables take type, class and situation;
// receivables take type and situation. A cancel leaves that filter out of the statement.
void TestReportPages::titleStatements_data()
{
    QTest::addColumn<bool>("receivable");
    QTest::addColumn<QStringList>("filters"); // type, [class,] situation; <cancel>: (Todos)
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QStringList>("params");

    // Short name for a cancelled filter, to keep the rows readable.
    const QString a = cancel;
    // The period bound when both date prompts are cancelled, as every row here does.
    const QString start = QStringLiteral("01/01/1950");
    const QString end = QStringLiteral("01/01/2900");
    // Both receivable filters are present. Parameters are numbered in the order the clauses
    // appear, and each filter value is wrapped in % for LIKE.
    QTest::newRow("receivables, type and situation")
        << true << QStringList{"Real", "Aberto"}
        << " WHERE TIPTIT LIKE :Param1 AND SITTIT like :Param2 AND DATVEN >= :Param3 AND "
           "DATVEN <= :Param4 AND PES085.CNPCPF = CRE200.CNPCPF"
        << QStringList{"%Real%", "%Aberto%", start, end};
    // The type cancelled: the situation clause comes first and takes :Param1, and the dates shift
    // to :Param2 and :Param3.
    QTest::newRow("receivables, situation")
        << true << QStringList{a, "Aberto"}
        << " WHERE SITTIT like :Param1 AND DATVEN >= :Param2 AND DATVEN <= :Param3 AND "
           "PES085.CNPCPF = CRE200.CNPCPF"
        << QStringList{"%Aberto%", start, end};
    QTest::newRow("payables, all three")
        << false << QStringList{"Real", "Imp", "Pago"}
        << " WHERE TIPTIT LIKE :Param1 AND CLAGAS like :Param2 AND SITTIT like :Param3 AND "
           "DATVEN >= :Param4 AND DATVEN <= :Param5 AND PES085.CNPCPF = CAP100.CNPCPF"
        << QStringList{"%Real%", "%Imp%", "%Pago%", start, end};
    // With the type cancelled, the class becomes the first clause and is written with upper-case
    // LIKE. The same class clause is written "like" when it follows the type.
    QTest::newRow("payables, class and situation")
        << false << QStringList{a, "Impostos", "Aberto"}
        << " WHERE CLAGAS LIKE :Param1 AND SITTIT like :Param2 AND DATVEN >= :Param3 AND "
           "DATVEN <= :Param4 AND PES085.CNPCPF = CAP100.CNPCPF"
        << QStringList{"%Impostos%", "%Aberto%", start, end};
    QTest::newRow("payables, type and class")
        << false << QStringList{"Real", "Imp", a}
        << " WHERE TIPTIT LIKE :Param1 AND CLAGAS like :Param2 AND DATVEN >= :Param3 AND "
           "DATVEN <= :Param4 AND PES085.CNPCPF = CAP100.CNPCPF"
        << QStringList{"%Real%", "%Imp%", start, end};
    QTest::newRow("payables, class") << false << QStringList{a, "Imp", a}
                                     << " WHERE CLAGAS LIKE :Param1 AND DATVEN >= :Param2 AND "
                                        "DATVEN <= :Param3 AND PES085.CNPCPF = CAP100.CNPCPF"
                                     << QStringList{"%Imp%", start, end};
    // No filters at all: only the period and the party join remain, with :Param1 and :Param2.
    QTest::newRow("payables, none") << false << QStringList{a, a, a}
                                    << " WHERE DATVEN >= :Param1 AND DATVEN <= :Param2 AND "
                                       "PES085.CNPCPF = CAP100.CNPCPF"
                                    << QStringList{start, end};
}

// The statement a filter choice composes, as the search grid is left holding it.
void TestReportPages::titleStatements()
{
    // Runs a titles report on empty tables, with two cancelled dates before the filters. It then
    // reads back the SQL text and the bound values left on the query.
    QFETCH(bool, receivable);
    QFETCH(QStringList, filters);
    QFETCH(QString, condition);
    QFETCH(QStringList, params);

    TestWorkspace ws;
    ScriptedDialogs dialogs;
    script(dialogs, "N", QStringList{cancel, cancel} + filters);
    const TitleKind kind = receivable ? TitleKind::Receivable : TitleKind::Payable;
    QVERIFY(guarded([&] { TitlesReport::run(ws.data(), dialogs, kind, today); }));
    // The query is reached as a member of the datasets here, not looked up by name.
    const QueryDataset *q = receivable ? ws.data().ADOQuery_CRE200 : ws.data().ADOQuery_CAP100;
    QCOMPARE(q->sql(),
             QStringLiteral("SELECT * FROM %1, PES085")
                     .arg(receivable ? QStringLiteral("CRE200") : QStringLiteral("CAP100")) +
                 condition + QStringLiteral(" Order By DATVEN"));
    // Bound values are collected in parameter order, so each must match its :ParamN position in
    // the expected list.
    QStringList bound;
    for (int i = 0; i < q->paramCount(); ++i)
        bound << q->paramValue(q->paramName(i)).toString();
    QCOMPARE(bound, params);
}

// Each row gives the seeded rows and how many unreadable-amount messages the totals page should
// raise.
void TestReportPages::resultTotalsWithoutDetail_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("told"); // messages about amounts that cannot be read
    // Classes and kinds written as users type them: the totals count them alike.
    const QStringList folded{
        "INSERT INTO CAP100 (NUMTIT,DATVEN,VLRTIT,SITTIT,CLAGAS) VALUES "
        "('F1','2013-01-05',11,'Aberto','impostos')",
        "INSERT INTO CAP100 (NUMTIT,DATVEN,VLRTIT,SITTIT,VLRPAG,CLAGAS) VALUES "
        "('F2','2013-01-06',12,'PAGO',13,'INVESTIMENTOS E APLICACOES')",
        "INSERT INTO CAP100 (NUMTIT,DATVEN,VLRTIT,SITTIT,CLAGAS) VALUES "
        "('F3','2013-01-07',14,'Aberto','Outros Gastos')",
        "INSERT INTO CAP100 (NUMTIT,DATVEN,VLRTIT,SITTIT) VALUES ('F4','2013-01-08',15,'Aberto')",
        "INSERT INTO TES310 (NUMCON,DATMOV,DOCLAN,TIPMOV,CREDEB,VLRMOV) VALUES "
        "('1','2013-01-09','F5','cheque avulso','Débito',17)",
        "INSERT INTO TES310 (NUMCON,DATMOV,DOCLAN,TIPMOV,CREDEB,VLRMOV) VALUES "
        "('1','2013-01-10','F6','RECEBIMENTO DIVERSOS','Crédito',18)",
        "INSERT INTO TES310 (NUMCON,DATMOV,DOCLAN,TIPMOV,CREDEB,VLRMOV) VALUES "
        "('1','2013-01-11','F7','Tarifas e outros debitos financeiros','Débito',19)"};
    // The base set: every class and movement kind as written in the seeded rows.
    QTest::newRow("every class and kind") << receipts + expenses + resultMovements << 0;
    QTest::newRow("written in other cases and accents")
        << receipts + expenses + resultMovements + folded << 0;
    // Folded rows without any receivable.
    QTest::newRow("no receivables") << expenses + resultMovements + folded << 0;
    QTest::newRow("no payables") << receipts + resultMovements << 0;
    // Settled without the amount paid, a movement without its amount: each is told
    // once, and counts as nothing.
    const QStringList empty{
        "INSERT INTO CRE200 (NUMTIT,DATVEN,VLRTIT,SITTIT) VALUES ('E1','2013-01-03',21,'Recebido')",
        "INSERT INTO CAP100 (NUMTIT,DATVEN,VLRTIT,SITTIT,CLAGAS) VALUES "
        "('E2','2013-01-04',22,'Pago','Impostos')",
        "INSERT INTO CAP100 (NUMTIT,DATVEN,VLRTIT,SITTIT,CLAGAS) VALUES "
        "('E3','2013-01-05',23,'Pago','Impostos')",
        "INSERT INTO TES310 (NUMCON,DATMOV,DOCLAN,TIPMOV,CREDEB) VALUES "
        "('1','2013-01-12','E4','Cheque Avulso','Débito')"};
    // Four empty amounts: E1 received, E2 and E3 paid, and E4's movement without VLRMOV, each told
    // once.
    QTest::newRow("empty amounts") << receipts + expenses + resultMovements + empty << 4;
}

// The totals-only page is the detailed page without its heading and detail rows:
// both count the same titles and movements in every row.
void TestReportPages::resultTotalsWithoutDetail()
{
    // Builds the financial result twice, totals only and detailed, on the same data. It then
    // checks that stripping the detail from the detailed page leaves exactly the totals page.
    QFETCH(QStringList, rows);
    QFETCH(int, told);
    TestWorkspace ws;
    for (const QString &sql : rows)
        ws.exec(sql);
    QStringList totalsMessages;
    QStringList detailedMessages;
    // build() returns the page's lines without writing or opening a file. An empty result becomes
    // an empty list, which the non-empty check below rejects.
    auto page = [&](const QString &yesNo, QStringList &messages) {
        ScriptedDialogs dialogs;
        script(dialogs, yesNo, {"01/01/2013", "31/01/2013"});
        const auto lines = FinancialResultReport::build(ws.data(), dialogs);
        messages = dialogs.messages;
        return lines ? *lines : QStringList();
    };
    // Both pages are built from the same seeded data, each with its own fresh dialogs.
    const QStringList totals = page(QStringLiteral("N"), totalsMessages);
    QStringList detailed = page(QStringLiteral("Y"), detailedMessages);
    QCOMPARE(totalsMessages.size(), told);
    // Both pages must raise the same messages in the same order, so listing the detail never tells
    // an amount twice.
    QCOMPARE(totalsMessages, detailedMessages);
    // A detail or heading row is a block whose closing cells are empty.
    for (qsizetype i = 0; i < detailed.size();) {
        // The next closing row tag from i, or -1 when none is left. end > i guards against both
        // that case and a tag found at i itself.
        const qsizetype end = detailed.indexOf(QStringLiteral(" </tr>"), i);
        if (detailed[i] == QStringLiteral("<!-- Linha Do Cabeçalho -->") && end > i &&
            detailed.mid(i, end - i).contains(QStringLiteral("   &nbsp;<B></B>")))
            detailed.remove(i, end - i + 1);
        else
            ++i;
    }
    // Guards against two empty pages comparing equal.
    QVERIFY(!totals.isEmpty());
    QCOMPARE(totals, detailed);
}

// The same data with the titles listed and only summed.
void TestReportPages::cashFlowTellsEachEmptyAmount_data()
{
    QTest::addColumn<QString>("yesNo");
    QTest::newRow("with the listing") << "YNN";
    QTest::newRow("without it") << "NNN";
}

// Two received titles without the amount received and one open payable without its
// value: each is told once and counts as nothing, whether the titles are listed or
// only summed.
void TestReportPages::cashFlowTellsEachEmptyAmount()
{
    // Seeds one open receivable of 30 on the 2nd, two received titles without VLRREC and one open
    // payable without VLRTIT.
    QFETCH(QString, yesNo);
    TestWorkspace ws;
    for (const char *sql : {"INSERT INTO CRE200 (NUMTIT,DATVEN,VLRTIT,TIPTIT,SITTIT) VALUES "
                            "('R1','2013-03-02',30,'Real','Aberto')",
                            "INSERT INTO CRE200 (NUMTIT,DATVEN,VLRTIT,TIPTIT,SITTIT) VALUES "
                            "('R2','2013-03-02',40,'Real','Recebido')",
                            "INSERT INTO CRE200 (NUMTIT,DATVEN,VLRTIT,TIPTIT,SITTIT) VALUES "
                            "('R3','2013-03-03',50,'Real','Recebido')",
                            "INSERT INTO CAP100 (NUMTIT,DATVEN,TIPTIT,SITTIT) VALUES "
                            "('P1','2013-03-03','Real','Aberto')"})
        ws.exec(QString::fromUtf8(sql));
    ScriptedDialogs dialogs;
    script(dialogs, yesNo, {"01/03/2013", "03/03/2013", "100"});
    // Answers the period 1st to 3rd March and an opening balance of 100.
    QVERIFY(guarded([&] { CashFlowReport::run(ws.data(), dialogs, today); }));
    // Three messages for the three empty amounts, all with the same text, as the set of distinct
    // messages has one member.
    QCOMPARE(dialogs.messages.size(), 3);
    QCOMPARE(QSet<QString>(dialogs.messages.cbegin(), dialogs.messages.cend()).size(), 1);
    QFile written(CashFlowReport::fileName());
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The balance that the day ends with: the opening 100 and the open title's 30.
    const QStringList lines = QString::fromLatin1(written.readAll()).split(QStringLiteral("\r\n"));
    QVERIFY(std::any_of(lines.cbegin(), lines.cend(),
                        [](const QString &line) { return line.trimmed() == "130,00"; }));
}

// Qt Test's main: it builds the application object and runs every private slot, each test with its
// _data rows.
QTEST_MAIN(TestReportPages)
#include "tst_reportpages.moc"
