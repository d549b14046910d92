// The registers and the title pages never store what the user did not mean: the main
// window driven by mouse and keyboard, and the file read back after each step. A rate
// the party holds stays, a key names one record, what others point to stays, a title
// borrows nothing from a party that is not its own, Cancel stores nothing, and an
// amount that cannot be right is refused.

#include "GuiTestHelpers.h"
#include "ScratchDir.h"
#include "ScriptedDialogs.h"
#include "TestRows.h"
#include "TestWorkspace.h"

#include "app/TFVODIRI1.h"
#include "db/MainDatasets.h"
#include "db/TableDataset.h"
#include "resources/Resources.h"
#include "widgets/DBEdit.h"
#include "widgets/DBGrid.h"
#include "widgets/DBNavigator.h"
#include "widgets/PictureButton.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

#include <memory>

using Page = TFVODIRI1::Page;
// Registers Page with the meta-type system so it can serve as a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(TFVODIRI1::Page)

namespace {

// What a page works on: its table and the entry of the key.
QString tableOf(Page page)
{
    switch (page) {
    case Page::Parties:
        return "PES085";
    case Page::Receivables:
        return "CRE200";
    case Page::Payables:
        return "CAP100";
    // Every page not listed, Accounts among them, maps to the accounts table TES300.
    default:
        return "TES300";
    }
}

// The key column of each table: CNPCPF for parties, NUMCON for accounts, and NUMTIT for both title
// tables. repeatedKeyRefused tells titles from registers by this NUMTIT result.
QString keyOf(const QString &table)
{
    return table == "PES085" ? "CNPCPF" : table == "TES300" ? "NUMCON" : "NUMTIT";
}

} // namespace

// Each test starts on a fresh workspace that init seeds and on a started, active main window.
// Results are checked by reading the file back with SQL rather than trusting what the widgets
// show.
class TestDataIntegrity : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestWorkspace> ws;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<TFVODIRI1> window;

    // Finds a named widget of type T under the main window. The default T returns a plain QWidget
    // that is good enough for clicking.
    template <typename T = QWidget> T *child(const QString &name)
    {
        return GuiTest::find<T>(window.get(), name);
    }

    // Every test reaches its page through this sequence. Making the window active afterwards lets
    // the simulated keys and clicks that follow land on it.
    void open(Page page)
    {
        window->LimpaTabShett();
        window->showTabSheet(page);
        QApplication::setActiveWindow(window.get());
    }

    // Clicks through the top-level QWindow at the widget's position mapped into it, so the click
    // goes through normal hit-testing. A point with a negative x, such as the default, means the
    // widget's centre; QPoint(0, 0) hits its top-left corner.
    void click(QWidget *w, QPoint at = QPoint(-1, -1))
    {
        QVERIFY(w);
        QWidget *top = w->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                          w->mapTo(top, at.x() < 0 ? w->rect().center() : at));
    }

    // Clicks one button of the navigator named after the page's table; for example, Payables gives
    // DBNavigator_CAP100.
    void press(Page page, DBNavigator::Button button)
    {
        auto *nav = child<DBNavigator>("DBNavigator_" + tableOf(page));
        QVERIFY(nav);
        click(nav->button(button));
    }

    // Types into whatever has the focus, key by key, accented letters included.
    static void typeKeys(const QString &text)
    {
        // Focus is fetched anew for each character, so a character that moves focus sends the rest
        // to the new widget. Characters below 128 go as ordinary key clicks. Anything else, such
        // as the Ã in SÃO-1, goes as a Key_unknown event that carries the character as its text.
        for (const QChar c : text) {
            QWidget *w = QApplication::focusWidget();
            if (c.unicode() < 128)
                QTest::keyClick(w, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), {});
        }
    }

    // Clicks into an entry and types over what it shows.
    void retype(const QString &entry, const QString &text)
    {
        // Ctrl+A selects the entry's content so that typing replaces it. For an empty text, Delete
        // removes the selection and leaves the entry blank.
        click(child(entry));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        else
            typeKeys(text);
    }

    // The first column of every row as text, in the query's order; the list is empty when no row
    // matches.
    QStringList column(const QString &sql)
    {
        QStringList values;
        for (const auto &row : ws->database().select(sql))
            values << row.value(0).toString();
        return values;
    }

    // Keys ordered by rowid, so a renamed record keeps its place in the list. The seeded
    // receivables, for example, read NF10, NF11, SÃO-1.
    QStringList keys(const QString &table)
    {
        return column(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(keyOf(table), table));
    }

    // QList::value returns a default for a missing index, so a query with no rows yields an
    // invalid QVariant instead of failing.
    QVariant stored(const QString &sql) { return ws->database().select(sql).value(0).value(0); }

private slots:
    void initTestCase() { initVodiriResources(); }

    void init()
    {
        ws = std::make_unique<TestWorkspace>();
        dialogs = std::make_unique<ScriptedDialogs>();
        // The company's interest and fine are both 2. The four parties hold 1 and 2, 3 and 5, 1.5
        // and 2, and no rates at all, so taking the company's rates by mistake shows as a
        // different number.
        ws->exec("INSERT INTO EMP001 (NOMEMP, JURMES, MULEMP) VALUES ('Loja', 2, 2)");
        // Two CPFs are stored with their mask and the CNPJ without it, so key and search matching
        // can be tested across masks in both directions.
        ws->exec("INSERT INTO PES085 (CNPCPF, NOMEMP, JURMES, MULEMP) VALUES "
                 "('284.617.395-00', 'Mariana Albuquerque Souza', 1, 2), "
                 "('713.920.468-00', 'João Carlos Pereira', 3, 5), "
                 "('45821937000166', 'Colégio Santa Clara Ltda', 1.5, 2), "
                 "('111.444.777-35', 'Sem Taxas', NULL, NULL)");
        // Mariana's receivable was typed without the mask.
        ws->exec("INSERT INTO CRE200 (NUMTIT, CNPCPF, DATEMI, VLRTIT, DATVEN) VALUES "
                 "('NF10', '28461739500', '2024-03-01', 100, '2024-04-01'), "
                 "('NF11', '713.920.468-00', '2024-03-01', 200, '2024-04-01'), "
                 "('SÃO-1', '713.920.468-00', '2024-03-01', 300, '2024-04-01')");
        // The only payable belongs to the first party. That gives the first party one title of
        // each kind and the second party two receivables only, the counts the delete refusals
        // quote.
        ws->exec("INSERT INTO CAP100 (NUMTIT, CNPCPF, DATEMI, VLRTIT, DATVEN) VALUES "
                 "('PG1', '284.617.395-00', '2024-03-01', 50, '2024-04-10')");
        ws->exec("INSERT INTO TES300 (NUMCON, DESCON) VALUES ('001', 'Caixa'), ('002', 'Banco')");
        // Account 001 gets two movements and account 002 none, which decides which account a
        // delete may remove.
        ws->exec("INSERT INTO TES310 (NUMCON, DATMOV, DOCLAN, CREDEB, VLRMOV) VALUES "
                 "('001', '2024-03-02', 'D1', 'Crédito', 10), "
                 "('001', '2024-03-03', 'D2', 'Débito', 5)");
        // The window works on the seeded datasets. It must start and become active before any test
        // sends it input.
        window = std::make_unique<TFVODIRI1>(ws->data());
        QVERIFY(window->start());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    // A No is queued for any yes/no/cancel question raised while the window closes, so an edit
    // left pending cannot block the teardown. The window goes before the workspace because it was
    // built on the workspace's datasets.
    void cleanup()
    {
        dialogs->yesNoCancelAnswers.enqueue(Dialogs::Answer::No);
        window.reset();
        dialogs.reset();
        ws.reset();
    }

    // ------------------------------------------------------------ a party's own rates

    void partyRatesSurviveTabbing_data()
    {
        // "first" and "last" are navigator moves to an existing party; "new" inserts one.
        QTest::addColumn<QString>("party"); // "new", or the navigator move to it
        QTest::addColumn<QVariant>("interest");
        QTest::addColumn<QVariant>("fine");

        // The first party keeps its own 1 and 2 instead of the company's 2 and 2. A new party and
        // the fourth party, whose rates are NULL, end up with the company's.
        QTest::newRow("Mariana keeps her negotiated rates")
            << "first" << QVariant(1.0) << QVariant(2.0);
        QTest::newRow("a new party takes the company's") << "new" << QVariant(2.0) << QVariant(2.0);
        QTest::newRow("a party without rates takes the company's")
            << "last" << QVariant(2.0) << QVariant(2.0);
    }

    // After the address is edited, sixty Tab presses take focus round the form more than once. The
    // visit counts prove that each rate entry was entered at least twice before the post. Entering
    // those entries must leave a party's own rates alone, and the stored rows must hold the
    // expected rates and the new address.
    void partyRatesSurviveTabbing()
    {
        QFETCH(QString, party);
        QFETCH(QVariant, interest);
        QFETCH(QVariant, fine);

        open(Page::Parties);
        QString number;
        if (party == "new") {
            press(Page::Parties, DBNavigator::Insert);
            number = "390.533.447-05";
            retype("DBEdit_PES085_CNPCPF", number);
        } else {
            press(Page::Parties, party == "first" ? DBNavigator::First : DBNavigator::Last);
            number = child<DBEdit>("DBEdit_PES085_CNPCPF")->text();
        }
        retype("DBEdit_PES085_ENDEMP", "Rua Nova");
        // Through the whole form and round again, as a user checking it does.
        QStringList visited;
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QVERIFY2(visited.count("DBEdit_PES085_JUMES") >= 2, qPrintable(visited.join(' ')));
        QVERIFY(visited.count("DBEdit_PES085_MULEMP") >= 2);
        press(Page::Parties, DBNavigator::Post);

        QVERIFY2(dialogs->errors.isEmpty(), qPrintable(dialogs->errors.join('\n')));
        QVERIFY(dialogs->messages.isEmpty());
        const QString where = QStringLiteral(" FROM PES085 WHERE CNPCPF = '%1'").arg(number);
        QCOMPARE(stored("SELECT JURMES" + where), interest);
        QCOMPARE(stored("SELECT MULEMP" + where), fine);
        QCOMPARE(stored("SELECT ENDEMP" + where), QVariant("Rua Nova"));
    }

    // ------------------------------------------------------------ payables "Duplicar"

    void payablesDuplicateButtonCopiesThePayable_data()
    {
        QTest::addColumn<bool>("frame");
        QTest::newRow("frame") << true;
        QTest::newRow("picture") << false;
    }

    // The payables Duplicar button must work whether clicked on its frame corner or on its
    // picture. The queued answers are Yes to the confirmation, then PG2, a due date and a third
    // answer. The copy must carry the new number, the due date in ISO form and the original's
    // party, and must leave the receivables untouched.
    void payablesDuplicateButtonCopiesThePayable()
    {
        QFETCH(bool, frame);

        open(Page::Payables);
        dialogs->yesNoAnswers << true;
        dialogs->textAnswers << ScriptedDialogs::TextAnswer{true, "PG2"}
                             << ScriptedDialogs::TextAnswer{true, "10/05/2024"}
                             << ScriptedDialogs::TextAnswer{true, "1"};
        auto *button = child<PictureButton>("Panel22");
        QVERIFY(button);
        click(button, frame ? QPoint(0, 0) : button->rect().center());

        QVERIFY2(dialogs->errors.isEmpty(), qPrintable(dialogs->errors.join('\n')));
        // value(0) gives an empty string when nothing was logged, so this also fails if no dialog
        // appeared at all.
        QCOMPARE(dialogs->log.value(0), QStringLiteral("yesno: Duplicar | Deseja duplicar o título "
                                                       "atual?"));
        QCOMPARE(keys("CAP100"), (QStringList{"PG1", "PG2"}));
        QCOMPARE(stored("SELECT DATVEN || ' ' || CNPCPF FROM CAP100 WHERE NUMTIT = 'PG2'"),
                 QVariant("2024-05-10 284.617.395-00"));
        QCOMPARE(keys("CRE200"), (QStringList{"NF10", "NF11", "SÃO-1"}));
    }

    // ------------------------------------------------------------ unique keys

    void repeatedKeyRefused_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<int>("row");       // the record edited; -1 for a new one
        QTest::addColumn<QString>("typed"); // as the key
        QTest::addColumn<QString>("said");  // in the refusal; empty: no refusal

        // Repeats are found regardless of case, accents and CPF/CNPJ masks, and the refusal quotes
        // both the typed key and the stored form. Numbers are unique within each title table only.
        // Retyping a record's own key in another form is not a repeat.
        QTest::newRow("receivables: the number in lower case")
            << Page::Receivables << -1 << "nf10"
            << "Já existe um título em Contas a Receber com o número \"nf10\" (gravado como "
               "\"NF10\")";
        QTest::newRow("receivables: the number without its accent")
            << Page::Receivables << -1 << "sao-1"
            << "(gravado como \"SÃO-1\")";
        QTest::newRow("receivables: a title renamed to another's number")
            << Page::Receivables << 1 << "NF10"
            << "com o número \"NF10\"";
        QTest::newRow("payables: the number again")
            << Page::Payables << -1 << "PG1"
            << "Já existe um título em Contas a Pagar com o número \"PG1\"";
        QTest::newRow("payables: a receivable's number is no repeat")
            << Page::Payables << -1 << "NF10"
            << "";
        QTest::newRow("parties: a CPF without its mask")
            << Page::Parties << -1 << "71392046800"
            << "Já existe um cliente ou fornecedor com o CNPJCPF \"71392046800\" (gravado como "
               "\"713.920.468-00\"): João Carlos Pereira";
        QTest::newRow("parties: a CNPJ with the mask the stored one lacks")
            << Page::Parties << -1 << "45.821.937/0001-66"
            << "(gravado como \"45821937000166\")";
        QTest::newRow("parties: a party's own number, retyped")
            << Page::Parties << 0 << "28461739500"
            << "";
        QTest::newRow("accounts: the account again") << Page::Accounts << -1 << "001"
                                                     << "Já existe uma conta com o número \"001\"";
    }

    void repeatedKeyRefused()
    {
        QFETCH(Page, page);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, said);

        const QString table = tableOf(page);
        const bool title = keyOf(table) == "NUMTIT";
        // Title entries are named field-then-table, for example DBEdit_NUMTIT_CRE200. The
        // registers' entries are named table-then-field, for example DBEdit_PES085_CNPCPF.
        const QString entry = QStringLiteral("DBEdit_%1_%2")
                                  .arg(title ? keyOf(table) : table, title ? table : keyOf(table));
        const QStringList before = keys(table);
        open(page);
        // For an edit, row counts the Next presses from the first record. The expected list
        // replaces that same index of keys().
        if (row < 0) {
            press(page, DBNavigator::Insert);
        } else {
            press(page, DBNavigator::First);
            for (int i = 0; i < row; ++i)
                press(page, DBNavigator::Next);
        }
        retype(entry, typed);
        press(page, DBNavigator::Post);

        // The keys expected if the post is accepted: appended for a new record, or replaced at row
        // for an edited one.
        QStringList after = before;
        if (row < 0)
            after << typed;
        else
            after[row] = typed;
        if (said.isEmpty()) {
            QVERIFY2(dialogs->errors.isEmpty(), qPrintable(dialogs->errors.join('\n')));
            QCOMPARE(keys(table), after);
            return;
        }
        // Refused, naming the key; the record stays on the page as typed.
        QCOMPARE(dialogs->errors.size(), 1);
        QVERIFY2(dialogs->errors.first().contains(said), qPrintable(dialogs->errors.first()));
        QCOMPARE(keys(table), before);
        // The dataset must still be editing and the entry must still show the typed key, so the
        // refusal loses nothing the user typed.
        auto *dataset = child<DBNavigator>("DBNavigator_" + table)->dataset();
        QVERIFY(dataset->isEditing());
        QCOMPARE(child<DBEdit>(entry)->text(), typed);
        // The user corrects the key and posts: stored once, as meant.
        retype(entry, "NOVO-1");
        press(page, DBNavigator::Post);
        // Still one error, so the corrected key posts without a second refusal. For a new
        // receivable the expected list becomes NF10, NF11, SÃO-1, NOVO-1.
        QCOMPARE(dialogs->errors.size(), 1);
        after[row < 0 ? after.size() - 1 : row] = "NOVO-1";
        QCOMPARE(keys(table), after);
    }

    // A file made before the keys were checked, holding repeats, opened by this program.
    void fileWithRepeatsFromBefore()
    {
        ScratchDir dir;
        const QString path = dir.filePath(Database::fileName());
        {
            Database old;
            old.create(path);
            // As the previous layout left it: no key triggers, version 3.
            for (const auto &t : old.select("SELECT name FROM sqlite_schema WHERE type = "
                                            "'trigger' AND name LIKE 'TR\\_%\\_CHAVE\\_%' "
                                            "ESCAPE '\\'"))
                old.exec("DROP TRIGGER " + t.value(0).toString());
            old.exec("PRAGMA user_version = 3");
            // Two repeats that the key checks would now refuse: NF10 against nf10, and one CPF
            // stored both with and without its mask.
            old.exec("INSERT INTO CRE200 (NUMTIT, VLRTIT, DATVEN) VALUES ('NF10', 100, "
                     "'2024-04-01'), ('nf10', 200, '2024-04-02'), ('NF11', 300, '2024-04-03')");
            old.exec("INSERT INTO PES085 (CNPCPF, NOMEMP) VALUES ('284.617.395-00', 'Mariana'), "
                     "('28461739500', 'Mariana de novo')");
        }
        // The seeded window is closed because this test builds its own on the old file.
        window.reset();
        // db and data belong to the caller's scope, so they outlive the window built on them.
        // Clearing the dialogs first leaves only this start's messages to count.
        auto start = [&](Database &db, std::unique_ptr<MainDatasets> &data) {
            db.open(path);
            data = std::make_unique<MainDatasets>(db);
            window = std::make_unique<TFVODIRI1>(*data);
            dialogs->clear();
            QVERIFY(window->start());
        };
        {
            Database db;
            std::unique_ptr<MainDatasets> data;
            start(db, data);
            // Named once, table, key and how many.
            QCOMPARE(dialogs->messages.size(), 1);
            const QString said = dialogs->messages.first();
            QVERIFY2(said.contains("- Clientes e Fornecedores: CNPJCPF \"284.617.395-00\" em 2 "
                                   "registros\n- Contas a Receber: título \"NF10\" em 2 registros"),
                     qPrintable(said));
            QVERIFY(!said.contains("NF11"));
            QCOMPARE(db.select("PRAGMA user_version").value(0).value(0).toInt(), Schema::version);

            // The first NF10's value can be corrected to 150. A new Nf10 is refused, and renaming
            // the second record to NF12 is accepted. nf12 is then refused as well, so the check
            // remains in force, leaving NF10=150, NF12=200, NF11=300.
            open(Page::Receivables);
            // A repeat's other fields can still be mended...
            retype("DBEdit_VLRTIT_CRE200", "150");
            press(Page::Receivables, DBNavigator::Post);
            // ...a new repeat is refused...
            press(Page::Receivables, DBNavigator::Insert);
            retype("DBEdit_NUMTIT_CRE200", "Nf10");
            press(Page::Receivables, DBNavigator::Post);
            QCOMPARE(dialogs->errors.size(), 1);
            press(Page::Receivables, DBNavigator::Cancel);
            // ...and renaming one of the two resolves it; the check stays.
            press(Page::Receivables, DBNavigator::Next);
            retype("DBEdit_NUMTIT_CRE200", "NF12");
            press(Page::Receivables, DBNavigator::Post);
            press(Page::Receivables, DBNavigator::Insert);
            retype("DBEdit_NUMTIT_CRE200", "nf12");
            press(Page::Receivables, DBNavigator::Post);
            QCOMPARE(dialogs->errors.size(), 2);
            press(Page::Receivables, DBNavigator::Cancel);
            QStringList titles;
            for (const auto &r : db.select("SELECT NUMTIT, VLRTIT FROM CRE200 ORDER BY rowid"))
                titles << r.value(0).toString() + "=" + r.value(1).toString();
            QCOMPARE(titles, (QStringList{"NF10=150", "NF12=200", "NF11=300"}));
            // The window must be destroyed while the db and data it uses still exist.
            window.reset();
        }
        // The next start has nothing more to say.
        Database db;
        std::unique_ptr<MainDatasets> data;
        start(db, data);
        QCOMPARE(dialogs->messages, QStringList());
        window.reset();
    }

    // ------------------------------------------------------------ deleting

    void deleteKeepsWhatOthersPointTo_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("said"); // the refusal; empty: deleted

        // A refusal counts the titles of each kind that point to the party, or the movements
        // posted to an account. The fourth party and account 002 have none, so they can be
        // deleted.
        QTest::newRow("Mariana, whose titles point to her")
            << Page::Parties << 0
            << "O cliente ou fornecedor de CNPJCPF \"284.617.395-00\" não pode ser excluído: 1 "
               "título a receber e 1 título a pagar apontam para ele";
        QTest::newRow("João, receivables only")
            << Page::Parties << 1 << "2 títulos a receber e nenhum título a pagar";
        QTest::newRow("a party without titles") << Page::Parties << 3 << "";
        QTest::newRow("an account with movements")
            << Page::Accounts << 0
            << "A conta \"001\" não pode ser excluída: há 2 movimentos da tesouraria lançados "
               "nela";
        QTest::newRow("an account without movements") << Page::Accounts << 1 << "";
    }

    // OK is queued for the delete confirmation. After a refusal the file must keep every key and
    // the dataset must stay on the same record. The payables page must also still show the name of
    // its payable's party.
    void deleteKeepsWhatOthersPointTo()
    {
        QFETCH(Page, page);
        QFETCH(int, row);
        QFETCH(QString, said);

        const QString table = tableOf(page);
        const QStringList before = keys(table);
        open(page);
        press(page, DBNavigator::First);
        for (int i = 0; i < row; ++i)
            press(page, DBNavigator::Next);
        dialogs->okCancelAnswers << true;
        press(page, DBNavigator::Delete);

        QStringList after = before;
        if (said.isEmpty()) {
            QVERIFY2(dialogs->errors.isEmpty(), qPrintable(dialogs->errors.join('\n')));
            after.removeAt(row);
            QCOMPARE(keys(table), after);
            return;
        }
        QCOMPARE(dialogs->errors.size(), 1);
        QVERIFY2(dialogs->errors.first().contains(said), qPrintable(dialogs->errors.first()));
        QCOMPARE(keys(table), before);
        auto *dataset = child<DBNavigator>("DBNavigator_" + table)->dataset();
        QCOMPARE(dataset->fieldText(keyOf(table)), before[row]);
        // The payables page still shows a party that still exists.
        open(Page::Payables);
        QCOMPARE(child<QLineEdit>("Edit_NOMEMP_CAP100")->text(),
                 QStringLiteral("Mariana Albuquerque Souza"));
    }

    // ------------------------------------------------------------ a title's own party

    void titleRatesFromItsOwnParty_data()
    {
        QTest::addColumn<QString>("typed"); // the title's CNPJCPF
        QTest::addColumn<QVariant>("interest");
        QTest::addColumn<QVariant>("fine");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("warning");

        // The title is for 1000, and the stored numbers fit 1000 × monthly rate ÷ 100 ÷ 30 for the
        // daily interest and 1000 × fine ÷ 100 for the fine. So 1 % gives 0.333…, 1.5 % gives 0.5
        // and 2 % gives 20.
        QTest::newRow("as registered") << "284.617.395-00" << QVariant(0.333333333333333)
                                       << QVariant(20.0) << "Mariana Albuquerque Souza"
                                       << "";
        QTest::newRow("a CPF without its mask") << "28461739500" << QVariant(0.333333333333333)
                                                << QVariant(20.0) << "Mariana Albuquerque Souza"
                                                << "";
        QTest::newRow("a CNPJ with the mask the register lacks")
            << "45.821.937/0001-66" << QVariant(0.5) << QVariant(20.0) << "Colégio Santa Clara Ltda"
            << "";
        // An unknown CPF, or only the start of a registered one, matches no party. Both rates then
        // stay empty, the name stays blank and a warning appears.
        QTest::newRow("a CPF nobody has") << "999.999.999-99" << QVariant() << QVariant() << ""
                                          << "Cliente não cadastrado";
        QTest::newRow("the beginning of a registered CPF")
            << "284.617" << QVariant() << QVariant() << ""
            << "Cliente não cadastrado";
    }

    void titleRatesFromItsOwnParty()
    {
        QFETCH(QString, typed);
        QFETCH(QVariant, interest);
        QFETCH(QVariant, fine);
        QFETCH(QString, name);
        QFETCH(QString, warning);

        open(Page::Receivables);
        // The register stands on João (3 % and 5 %), whose rates must not be borrowed.
        press(Page::Receivables, DBNavigator::Next);
        // The party dataset follows the current receivable. A title that took its rates from the
        // current party record would get 3 and 5 instead of its own party's rates.
        QCOMPARE(ws->data().ADOTable_PES085->fieldText("NOMEMP"),
                 QStringLiteral("João Carlos Pereira"));
        press(Page::Receivables, DBNavigator::Insert);
        retype("DBEdit_NUMTIT_CRE200", "T-9");
        retype("DBEdit_CNPCPF_CRE200", typed);
        retype("DBEdit_VLRTIT_CRE200", "1000");
        // Focus passes through the interest and fine entries before the post, as a user moving
        // through the form would make it.
        click(child("DBEdit_JURDIA_CRE200"));
        click(child("DBEdit_VLRMUL_CRE200"));

        press(Page::Receivables, DBNavigator::Post);
        QVERIFY2(dialogs->errors.isEmpty(), qPrintable(dialogs->errors.join('\n')));
        QVERIFY(dialogs->messages.isEmpty());
        QCOMPARE(stored("SELECT JURDIA FROM CRE200 WHERE NUMTIT = 'T-9'"), interest);
        QCOMPARE(stored("SELECT VLRMUL FROM CRE200 WHERE NUMTIT = 'T-9'"), fine);
        QCOMPARE(stored("SELECT CNPCPF FROM CRE200 WHERE NUMTIT = 'T-9'"), QVariant(typed));
        // Beside the number: the party's name, or that there is none.
        QCOMPARE(child<QLineEdit>("Edit_NOMEMP_CRE200")->text(), name);
        auto *label = child<QLabel>("Label_CRE200_CNPCPF_Aviso");
        QVERIFY(label);
        // The warning counts only while the label is visible; a hidden label stands for no
        // warning.
        QCOMPARE(label->isVisible() ? label->text() : QString(), warning);
    }

    void partySearchByDigits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");

        QTest::newRow("a CPF without its mask") << "28461739500" << QStringList{"284.617.395-00"};
        QTest::newRow("part of a CPF with its mask") << "713.920" << QStringList{"713.920.468-00"};
        QTest::newRow("a CNPJ with the mask the register lacks")
            << "45.821.937/0001" << QStringList{"45821937000166"};
    }

    // SpeedButton5 opens the party search page. The chooser is set to the CNPJCPF field, and a
    // click on the corner of Panel19 runs the search. Column 1 of the result grid holds the stored
    // CNPJCPF, which must match by digits whatever mask the typed or the stored value has.
    void partySearchByDigits()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);

        open(Page::Parties);
        click(child("SpeedButton5"));
        QCOMPARE(window->visiblePage(), int(Page::PartySearch));
        auto *chooser = child<QComboBox>("ComboBox_PES085_Pesquisa");
        chooser->setCurrentIndex(chooser->findText("CNPJCPF"));
        retype("Edit_Pesquisa_Cliente", typed);
        click(child("Panel19"), QPoint(0, 0));

        auto *grid = child<DBGrid>("DBGrid_Pesquisa_PES085");
        QStringList listed;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            listed << grid->model()->index(r, 1).data().toString();
        QCOMPARE(listed, found);
    }

    // ------------------------------------------------------------ Cancel

    void duplicateCancelStoresNothing_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<int>("cancelled"); // the prompt answered Cancel

        // Six rows: each title page, with Cancel given at the first, second or third prompt.
        for (Page page : {Page::Receivables, Page::Payables})
            for (int prompt = 1; prompt <= 3; ++prompt)
                QTest::addRow("%s, prompt %d",
                              page == Page::Receivables ? "receivables" : "payables", prompt)
                    << page << prompt;
    }

    // Yes is queued for the confirmation, followed by accepted answers up to the prompt that gets
    // Cancel. No prompt may follow the Cancel. The file must keep its keys, no error may appear,
    // and the dataset must return to Browse.
    void duplicateCancelStoresNothing()
    {
        QFETCH(Page, page);
        QFETCH(int, cancelled);

        const QString table = tableOf(page);
        const QStringList before = keys(table);
        open(page);
        dialogs->yesNoAnswers << true;
        const QStringList answers = {"X-1", "10/05/2024", "2"};
        for (int i = 1; i < cancelled; ++i)
            dialogs->textAnswers << ScriptedDialogs::TextAnswer{true, answers[i - 1]};
        dialogs->textAnswers << ScriptedDialogs::TextAnswer{false, QString()};
        auto *button = child<PictureButton>(page == Page::Receivables ? "Panel21" : "Panel22");
        click(button->pictureLabel());

        QCOMPARE(dialogs->textPrompts.size(), cancelled);
        QVERIFY(dialogs->errors.isEmpty());
        QCOMPARE(keys(table), before);
        QCOMPARE(child<DBNavigator>("DBNavigator_" + table)->dataset()->state(),
                 DatasetState::Browse);
    }

    // ------------------------------------------------------------ amounts and dates

    void titleAmountsThatCannotBeRight_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<QString>("issued");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("warning");

        // A negative value is refused with an error naming the field and the typed value. Zero,
        // and a due date equal to the issue date, are accepted without remark. A due date before
        // the issue date is stored, but with a warning.
        const QString negative = "Valor inválido no campo \"Valor do Título\": \"-10\" é negativo";
        const QString early = "O vencimento é anterior à data da emissão.";
        QTest::newRow("receivables: a value below zero") << Page::Receivables << "01/03/2024"
                                                         << "31/03/2024"
                                                         << "-10" << negative << "";
        QTest::newRow("payables: a value below zero") << Page::Payables << "01/03/2024"
                                                      << "31/03/2024"
                                                      << "-10" << negative << "";
        QTest::newRow("a value of zero") << Page::Receivables << "01/03/2024"
                                         << "31/03/2024"
                                         << "0"
                                         << ""
                                         << "";
        QTest::newRow("due before the issue: stored, with a warning")
            << Page::Payables << "10/03/2024"
            << "05/03/2024"
            << "100"
            << "" << early;
        QTest::newRow("due on the issue date") << Page::Receivables << "10/03/2024"
                                               << "10/03/2024"
                                               << "100"
                                               << ""
                                               << "";
    }

    void titleAmountsThatCannotBeRight()
    {
        QFETCH(Page, page);
        QFETCH(QString, issued);
        QFETCH(QString, due);
        QFETCH(QString, value);
        QFETCH(QString, refusal);
        QFETCH(QString, warning);

        const QString table = tableOf(page);
        open(page);
        press(page, DBNavigator::Insert);
        retype("DBEdit_NUMTIT_" + table, "T-7");
        retype("DBEdit_DATEMI_" + table, issued);
        retype("DBEdit_VLRTIT_" + table, value);
        retype("DBEdit_DATVEN_" + table, due);
        // Clicking the observation entry moves focus off the due date before the post.
        click(child("DBEdit_OBSTIT_" + table));
        press(page, DBNavigator::Post);

        const QString sql = "SELECT VLRTIT FROM " + table + " WHERE NUMTIT = 'T-7'";
        // After a refusal nothing is stored and the record stays in Insert. Correcting the value
        // to 10 and posting must then store the title, with 10 as the expected value.
        if (!refusal.isEmpty()) {
            QCOMPARE(dialogs->errors.size(), 1);
            QVERIFY2(dialogs->errors.first().contains(refusal),
                     qPrintable(dialogs->errors.first()));
            QVERIFY(column(sql).isEmpty());
            QCOMPARE(child<DBNavigator>("DBNavigator_" + table)->dataset()->state(),
                     DatasetState::Insert);
            retype("DBEdit_VLRTIT_" + table, "10");
            press(page, DBNavigator::Post);
            value = "10";
        }
        // The correction adds no second error, and an accepted title causes none at all.
        QVERIFY2(dialogs->errors.size() == (refusal.isEmpty() ? 0 : 1),
                 qPrintable(dialogs->errors.join('\n')));
        QCOMPARE(stored(sql), QVariant(value.toDouble()));
        // The due date typed as dd/MM/yyyy must be stored in ISO form.
        QCOMPARE(stored("SELECT DATVEN FROM " + table + " WHERE NUMTIT = 'T-7'"),
                 QVariant(QDate::fromString(due, "dd/MM/yyyy").toString(Qt::ISODate)));
        auto *label = child<QLabel>(QStringLiteral("Label_%1_DATVEN_Aviso").arg(table));
        QVERIFY(label);
        // The label is compared whether or not it is shown, so it must be empty whenever the dates
        // are in order.
        QCOMPARE(label->text(), warning);
    }
};

QTEST_MAIN(TestDataIntegrity)
#include "tst_dataintegrity.moc"
