// Undoing a settlement ("Estornar baixa") through the treasury page of the main
// window: settled, undone and settled again, a file reports as if only the last
// settlement had happened; every refusal, and every No, leaves the file as it was.

#include "GuiTestHelpers.h"
#include "TreasuryTestSupport.h"

#include "reports/AccountStatement.h"
#include "reports/CashFlowReport.h"
#include "reports/FinancialResultReport.h"
#include "reports/TitlesReport.h"
#include "treasury/SettlementUndo.h"
#include "widgets/PictureButton.h"

#include <QFile>
#include <QtTest>

namespace {

// The movement types that lead to a settlement of a receivable and of a payable; startMovement
// writes them into TIPMOV as text.
const QString Receipt = QStringLiteral("Recebimento de Título (Baixa Contas a Receber)");
const QString ByDebit = QStringLiteral("Pagamento com Débito (Baixa Contas a Pagar)");

// An account, a party and one title of each kind, with interest, fine and abatement
// that a settlement overwrites.
void loadTitles(Database &db)
{
    // Account 001 is the one every settlement here uses; party 111's name "Acme & Cia" appears in
    // the undo question checked below.
    insertRow(db, "TES300", {{"NUMCON", "001"}, {"SALINI", 1000.0}});
    insertRow(db, "PES085", {{"CNPCPF", "111"}, {"NOMEMP", "Acme & Cia"}});
    // The same title NF-7 goes into both CRE200 and CAP100, so the payable flag only decides which
    // table and search grid a test uses. Its interest 2 and abatement 5 are what an undo must
    // bring back.
    for (const char *table : {"CRE200", "CAP100"})
        insertRow(db, table,
                  {{"NUMTIT", "NF-7"},
                   {"CNPCPF", "111"},
                   {"DATVEN", "2016-04-01"},
                   {"VLRTIT", 100.0},
                   {"VLRJUR", 2.0},
                   {"VLRMUL", 1.0},
                   {"VLRABT", 5.0},
                   {"TIPTIT", "Real"},
                   {"SITTIT", "Aberto"}});
}

// Order matters: the movement is started and the type selector's leave handler opens the title
// search; the amount answer is queued before the double click, during which it is asked; the
// navigator's post then stores movement and settlement together.
void settle(TreasuryWindow &t, bool payable, const QString &date, const QString &document,
            const QString &amount)
{
    t.startMovement("001", date, document, payable ? ByDebit : Receipt);
    t.page()->DBComboBox_TES310_TIPMOVExit();
    t.dialogs.textAnswers.enqueue({true, amount});
    t.doubleClick(payable ? "DBGrid_Pesquisa_CPA100" : "DBGrid_Pesquisa_CRE200", 0);
    t.clickNavigator(DBNavigator::Post);
    // QVERIFY2 in a helper only returns from the helper on failure, so the failure is recorded but
    // the calling test goes on.
    QVERIFY2(t.dialogs.errors.isEmpty(), qPrintable(t.dialogs.errors.join('\n')));
}

// Resets the tab sheets and shows the treasury page before clicking, so the undo button is on
// screen whatever page the last step left up.
void clickUndo(TreasuryWindow &t)
{
    t.window->LimpaTabShett();
    t.window->showTabSheet(TFVODIRI1::Page::Treasury);
    GuiTest::clickAt(t.window->findChild<QWidget *>("Image_EstornarBaixa"));
}

// Everything the undo could write, as text.
QStringList dump(Database &db)
{
    // Reads every table an undo could touch; ordering by the first three columns keeps the dump
    // independent of storage order, and "<null>" keeps a null apart from empty text.
    QStringList out;
    for (const char *table : {"TES310", "CRE200", "CAP100", "HISTORICO_BAIXA", "RESUMO_DIA"})
        for (const auto &row : db.select(
                 QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(QLatin1String(table)))) {
            QStringList cells{QLatin1String(table)};
            for (const QVariant &v : row)
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            out << cells.join(QLatin1Char('|'));
        }
    return out;
}

// The pages of every report that shows a title or a movement, as written.
QStringList reportPages(TreasuryWindow &t, bool payable)
{
    // The April 2016 bounds typed into a report's period prompts; cancel4 is four cancelled text
    // prompts.
    const QStringList april{"01/04/2016", "30/04/2016"};
    const QStringList cancel4(4, QString());
    // One report: the file it writes, its yes/no answers as Y/N characters and its text answers,
    // all queued before it runs.
    struct Run {
        QString file;
        QString yesNo;
        QStringList texts; // an empty text cancels the prompt
        std::function<void()> run;
    };
    const TitleKind kind = payable ? TitleKind::Payable : TitleKind::Receivable;
    // Each report gets the same answers in both windows, so any difference in its file comes from
    // the data alone.
    const QList<Run> runs = {
        {TitlesReport::fileName(kind), "N", cancel4,
         [&] { TitlesReport::run(t.data(), t.dialogs, kind, QDate(2016, 5, 1)); }},
        {AccountStatement::fileName(),
         "N",
         {},
         [&] { AccountStatement::run(t.data(), t.dialogs); }},
        {CashFlowReport::fileName(), "YNN", april + QStringList{"0"},
         [&] { CashFlowReport::run(t.data(), t.dialogs, QDate(2016, 5, 1)); }},
        {FinancialResultReport::fileName(), "Y", april,
         [&] { FinancialResultReport::run(t.data(), t.dialogs); }}};
    QStringList pages;
    for (const Run &r : runs) {
        // Each character becomes one queued answer: "YNN" gives yes, no, no.
        for (const QChar c : r.yesNo)
            t.dialogs.yesNoAnswers << (c == QLatin1Char('Y'));
        for (const QString &text : r.texts)
            t.dialogs.textAnswers << ScriptedDialogs::TextAnswer{!text.isEmpty(), text};
        r.run();
        // A report that wrote no file only warns; its entry then holds the name with no content,
        // which still has to match the other window's.
        QFile page(r.file);
        if (!page.open(QIODevice::ReadOnly))
            qWarning("no page %s", qPrintable(r.file));
        // The file name leads each page so a failing comparison shows which report differs.
        pages << r.file + QLatin1Char('\n') + QString::fromLatin1(page.readAll());
    }
    return pages;
}

} // namespace

class TestSettlementUndo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { VODIRI_NEED_ENGINE(); }
    void settleUndoSettleAgain_data();
    void settleUndoSettleAgain();
    void undo_data();
    void undo();
};

void TestSettlementUndo::settleUndoSettleAgain_data()
{
    QTest::addColumn<bool>("payable");
    QTest::newRow("receivable") << false;
    QTest::newRow("payable") << true;
}

// Settled at 110 (interest 14, no abatement), undone, settled again at 90 on another
// day: every report equals that of a file where only the second settlement happened.
void TestSettlementUndo::settleUndoSettleAgain()
{
    QFETCH(bool, payable);
    const QString table = payable ? "CAP100" : "CRE200";
    QStringList undone, once;
    QStringList titleUndone, titleOnce;
    const QString titleColumns = "SELECT * FROM " + table;
    // Unlike dump, nulls become empty text here, so this comparison does not tell a null from an
    // empty value.
    auto rows = [](Database &db, const QString &sql) {
        QStringList out;
        for (const auto &row : db.select(sql)) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << v.toString();
            out << cells.join('|');
        }
        return out;
    };
    {
        // Each window lives in its own block, so the first one is destroyed before the second is
        // built on a fresh data file.
        TreasuryWindow t;
        loadTitles(t.ws.database());
        t.reload();
        // Snapshot of the title row before any settlement, for the check right after the undo.
        const QStringList before = rows(t.ws.database(), titleColumns);
        settle(t, payable, "05/04/2016", "DOC 1", "110");
        // Paying 110 on this title stores interest 14, overwriting the 2 that the undo must
        // restore.
        QCOMPARE(t.stored(table, "VLRJUR", "NUMTIT = 'NF-7'"), QStringList{"14"});
        // Clearing the record makes log entry 0 the undo's question.
        t.dialogs.clear();
        t.dialogs.yesNoAnswers.enqueue(true);
        clickUndo(t);
        // The question names title, party and amount with a decimal comma, and says the movement
        // of 05/04/2016 on account 001 will be deleted.
        QCOMPARE(t.dialogs.log.value(0),
                 QStringLiteral("yesno: Estornar baixa | Estornar a baixa do título [NF-7] de Acme "
                                "& Cia, no valor de R$ 110,00?\n\nO título volta a ficar "
                                "\"Aberto\", com os valores de antes da baixa, e o movimento de "
                                "05/04/2016 na conta 001 é excluído."));
        QVERIFY2(t.dialogs.errors.isEmpty(), qPrintable(t.dialogs.errors.join('\n')));
        // Exactly as before the settlement: interest 2 and abatement 5 again.
        QCOMPARE(rows(t.ws.database(), titleColumns), before);
        // No TES310 rows remain: the undo deletes the settlement's movement.
        QCOMPARE(t.stored("TES310", "rowid", "true").size(), 0);
        // One history row is left, marked by ESTORNADO_EM: the undone settlement stays on record.
        QCOMPARE(t.stored("HISTORICO_BAIXA", "CASE WHEN ESTORNADO_EM IS NOT NULL THEN 1 ELSE 0 END",
                          "true"),
                 QStringList{"1"});
        // The second settlement, at 90 on another day, runs in the same window after the undo.
        settle(t, payable, "06/04/2016", "DOC 2", "90");
        undone = reportPages(t, payable);
        titleUndone = rows(t.ws.database(), titleColumns);
    }
    {
        // The reference window: the same title settled once at 90, never undone.
        TreasuryWindow t;
        loadTitles(t.ws.database());
        t.reload();
        settle(t, payable, "06/04/2016", "DOC 2", "90");
        once = reportPages(t, payable);
        titleOnce = rows(t.ws.database(), titleColumns);
    }
    QCOMPARE(titleUndone, titleOnce);
    // Four pages, one per run in reportPages; both lists come from the same runs, so once has as
    // many entries.
    QCOMPARE(undone.size(), 4);
    for (int i = 0; i < undone.size(); ++i)
        QCOMPARE(undone[i], once[i]);
}

void TestSettlementUndo::undo_data()
{
    // "setup" names how undo() prepares the movement and title; "said" is a piece of the first
    // dialog text, matched with contains, so some rows give only its start.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("answer"); // to the question, when one is asked
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("written");

    // The text for a title settled by the movement but with no history row of that settlement.
    const QString old = "O título [NF-7] de Acme & Cia foi baixado por este movimento, no valor "
                        "de R$ 110,00, antes de o programa guardar o registro das baixas.";
    QTest::newRow("a fee settled nothing")
        << "fee" << true << "Este movimento não baixou nenhum título: não há baixa a estornar."
        << false;
    QTest::newRow("title changed since the settlement")
        << "changed" << true
        << "O título [NF-7] foi alterado depois da baixa (Documento, Valor do Juros): estornar a "
           "baixa desfaria essa alteração, por isso nada foi gravado."
        << false;
    QTest::newRow("already undone by another copy")
        << "elsewhere" << true << "A baixa do título [NF-7] feita por este movimento já foi "
        << false;
    QTest::newRow("movement being typed")
        << "typing" << true
        << "Grave ou cancele o movimento em digitação antes de estornar uma baixa." << false;
    QTest::newRow("answered Não") << "settled" << false << "Estornar a baixa do título [NF-7]"
                                  << false;
    // Answering No to an old settlement writes nothing; Sim opens the title.
    QTest::newRow("old settlement, answered Não") << "old" << false << old << false;
    QTest::newRow("old settlement, answered Sim") << "old" << true << old << true;
}

// What is refused, or declined, writes nothing; an old settlement, once confirmed,
// opens the title with its interest and abatement as they are.
void TestSettlementUndo::undo()
{
    QFETCH(QString, setup);
    QFETCH(bool, answer);
    QFETCH(QString, said);
    QFETCH(bool, written);
    TreasuryWindow t;
    Database &db = t.ws.database();
    loadTitles(db);
    t.reload();
    // "fee" and "old" write the movement straight into the file, so no history row exists for it;
    // "old" also marks the title received through that movement (DOCLAN D, 05/04/2016, account
    // 001) with interest 9 and abatement 0.
    if (setup == "fee" || setup == "old") {
        insertRow(db, "TES310",
                  {{"NUMCON", "001"},
                   {"DATMOV", "2016-04-05"},
                   {"DOCLAN", "D"},
                   {"TIPMOV", setup == "fee" ? "Tarifas e Outros Débitos Financeiros" : Receipt},
                   {"CREDEB", "Crédito"},
                   {"VLRMOV", 110.0}});
        if (setup == "old")
            db.exec("UPDATE CRE200 SET SITTIT = 'Recebido', DATBAI = '2016-04-05', VLRREC = 110, "
                    "NUMCON = '001', DOCLAN = 'D', VLRJUR = 9, VLRABT = 0");
        t.reload();
    } else {
        // Every other setup settles through the page, which leaves a history row for the undo to
        // use.
        settle(t, false, "05/04/2016", "DOC 1", "110");
    }
    if (setup == "changed") {
        // A second Database opened through the workspace plays another copy of the program,
        // changing the title's interest and document behind the window's back; the expected
        // refusal names both fields.
        Database other;
        t.ws.openOther(other);
        other.exec("UPDATE CRE200 SET VLRJUR = 7, DOCLAN = 'OUTRO'");
    } else if (setup == "elsewhere") {
        Database other;
        t.ws.openOther(other);
        // The undo is planned and applied from the other connection on the movement the window is
        // on, so the window's own undo finds it already done.
        const qint64 id = t.data().ADOTable_TES310->currentRowId();
        const auto shown = other.select("SELECT * FROM TES310 WHERE rowid = ?1", {id}).value(0);
        SettlementUndo::apply(other, SettlementUndo::plan(other, id, shown));
    } else if (setup == "typing") {
        // Editing the stored movement must make the undo refuse.
        t.data().ADOTable_TES310->edit();
    }
    // Snapshot taken after setup, so only what the undo writes is compared.
    const QStringList before = dump(db);
    t.dialogs.clear();
    // The answer is queued in every row, though for a refusal no question is asked and it stays
    // unused.
    t.dialogs.yesNoAnswers.enqueue(answer);
    clickUndo(t);
    QVERIFY2(t.dialogs.errors.isEmpty(), qPrintable(t.dialogs.errors.join('\n')));
    // Entry 0 of the log must contain the expected text, question or refusal alike.
    QVERIFY2(t.dialogs.log.value(0).contains(said), qPrintable(t.dialogs.log.join('\n')));
    if (!written) {
        // Refused or declined rows must leave every table exactly as dumped.
        QCOMPARE(dump(db), before);
        return;
    }
    // Each value as the program reads it (a server's amounts are NUMERIC).
    QStringList title;
    for (const QVariant &v :
         db.select("SELECT SITTIT, VLRJUR, VLRABT, DATBAI, VLRREC, DOCLAN FROM CRE200").value(0))
        title << v.toString();
    // "Aberto" with interest 9 and abatement 0 as the old settlement left them; DATBAI, VLRREC and
    // DOCLAN come back empty.
    QCOMPARE(title.join('|'), QStringLiteral("Aberto|9|0|||"));
    QCOMPARE(t.stored("TES310", "rowid", "true").size(), 0);
    // The undo writes a history row with ORIGEM "Sem registro", already marked undone, for the
    // settlement that had none.
    QCOMPARE(t.stored("HISTORICO_BAIXA",
                      "ORIGEM || '|' || CASE WHEN ESTORNADO_EM IS NOT NULL THEN 1 ELSE 0 END",
                      "true"),
             QStringList{"Sem registro|1"});
}

// Expands to main(), which builds the application object and runs each private slot as a test.
QTEST_MAIN(TestSettlementUndo)
#include "tst_settlementundo.moc"
