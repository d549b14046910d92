// The main window driven from the keyboard alone, as a bookkeeper who never takes the
// mouse: from the process flow into a register, a title and the treasury page, a
// record typed, posted, started again and dropped with Esc, the records walked
// through, a search run and picked with Enter, and back with Alt+V.

#include "ScriptedDialogs.h"
#include "TestWorkspace.h"

#include "app/TFVODIRI1.h"
#include "db/MainDatasets.h"
#include "db/TableDataset.h"
#include "resources/Resources.h"
#include "widgets/DBGrid.h"
#include "widgets/PictureButton.h"

#include <QApplication>
#include <QDir>
#include <QtTest>

#include <memory>

using Answer = Dialogs::Answer;
// Registering the metatype lets `Answer` be a QTest data column and be read back with QFETCH in
// escAsksAsClosingDoes.
Q_DECLARE_METATYPE(Dialogs::Answer)

class TestKeyboard : public QObject
{
    Q_OBJECT

private:
    // Rebuilt for every test function by init(), so each one starts from the same seeded rows.
    std::unique_ptr<TestWorkspace> ws;
    std::unique_ptr<ScriptedDialogs> dialogs;
    // Built over ws->data(), so it must go before the workspace; cleanup resets it first.
    std::unique_ptr<TFVODIRI1> window;

    // A key pressed where the user's keys go: the control with the focus.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A failed QVERIFY2 here returns from press only; the failure is still recorded and the
        // test function carries on.
        QWidget *target = QApplication::focusWidget();
        QVERIFY2(target, "no control has the focus");
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }

    // Sends one click per character, looking the focus widget up again for each one, so a move of
    // focus in the middle of the text is followed.
    static void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
    }

    // The table name and the condition are pasted into the SQL text. The default "1" makes the
    // WHERE clause true for every row. The two first() calls take the first column of the first
    // row.
    int count(const QString &table, const QString &where = QStringLiteral("1"))
    {
        return ws->database()
            .select(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where))
            .first()
            .first()
            .toInt();
    }

    // Returns the first TableDataset whose object name ends with `name`, or nullptr if none does.
    // For example, "CRE200" matches any object name that ends in CRE200.
    TableDataset *table(const QString &name)
    {
        for (Dataset *d : ws->data().all())
            if (auto *t = qobject_cast<TableDataset *>(d); t && t->objectName().endsWith(name))
                return t;
        return nullptr;
    }

private slots:
    void initTestCase() { initVodiriResources(); }

    void init()
    {
        // Seeds two parties, two receivables of party 111, two treasury accounts and one movement
        // for each account. After one record is posted, each table checked below holds three rows.
        ws = std::make_unique<TestWorkspace>();
        ws->exec("INSERT INTO PES085 (CNPCPF, NOMEMP) VALUES ('111', 'Ana'), ('222', 'Bia')");
        ws->exec("INSERT INTO CRE200 (NUMTIT, CNPCPF, VLRTIT) VALUES ('R1', '111', 10), "
                 "('R2', '111', 20)");
        ws->exec("INSERT INTO TES300 (NUMCON, DESCON) VALUES ('001', 'Caixa'), ('002', 'Banco')");
        ws->exec("INSERT INTO TES310 (NUMCON, DATMOV, DOCLAN) VALUES ('001', '2024-03-01', 'M1'), "
                 "('002', '2024-03-02', 'M2')");
        dialogs = std::make_unique<ScriptedDialogs>();
        window = std::make_unique<TFVODIRI1>(ws->data());
        // start() must succeed. Waiting until the window is active makes sure the key clicks that
        // follow reach its controls.
        QVERIFY(window->start());
        QTRY_COMPARE(QApplication::activeWindow(), window.get());
    }

    void cleanup()
    {
        // Freed in reverse order of creation, so the window never outlives the data it was built
        // on.
        window.reset();
        dialogs.reset();
        ws.reset();
    }

    void walkThroughAPage_data()
    {
        // Each arrow is pressed in turn on the focused control, starting from Panel2.
        QTest::addColumn<QList<int>>("arrows"); // from the first figure to the page's
        QTest::addColumn<QString>("figure");
        QTest::addColumn<int>("openKey");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("searchPage");
        QTest::addColumn<bool>("pickAccount");  // F2 and Enter fill the account first
        QTest::addColumn<QStringList>("typed"); // entry after entry, Tab between
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key"); // column=value of the record typed
        QTest::addColumn<QString>("recordName");

        // One Down moves from Panel2 to Panel5, Return opens page 3, and F3 later shows page 8.
        // The two entries are the CPF/CNPJ and the name.
        QTest::newRow("parties") << QList<int>{Qt::Key_Down} << "Panel5" << int(Qt::Key_Return) << 3
                                 << 8 << false << QStringList{"777", "Zeca Ltda"} << "PES085"
                                 << "CNPCPF=777"
                                 << "de Clientes e Fornecedores";
        // The party "111" is one of the seeded parties. Dates are typed as dd/MM/yyyy.
        QTest::newRow("receivables")
            << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Right} << "Panel6"
            << int(Qt::Key_Space) << 4 << 9 << false
            << QStringList{"NF-9", "111", "01/03/2024", "100", "31/03/2024"} << "CRE200"
            << "NUMTIT=NF-9"
            << "de Contas a Receber";
        // The keypad Enter opens this page, while the other rows use Return and Space. The account
        // is picked through F2 rather than typed, which is why the typed list starts at the date.
        QTest::newRow("treasury") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}
                                  << "Panel7" << int(Qt::Key_Enter) << 6 << 11 << true
                                  << QStringList{"10/03/2024", "DOC-9"} << "TES310"
                                  << "DOCLAN=DOC-9"
                                  << "da Tesouraria";
    }

    void walkThroughAPage()
    {
        QFETCH(QList<int>, arrows);
        QFETCH(QString, figure);
        QFETCH(int, openKey);
        QFETCH(int, page);
        QFETCH(int, searchPage);
        QFETCH(bool, pickAccount);
        QFETCH(QStringList, typed);
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, recordName);
        // "NUMTIT=NF-9" gives the column "NUMTIT" and the value "NF-9", and `where` becomes
        // "NUMTIT = 'NF-9'". section(1) keeps everything after the first '='.
        const QString keyColumn = key.section('=', 0, 0);
        const QString keyValue = key.section('=', 1);
        const QString where = QStringLiteral("%1 = '%2'").arg(keyColumn, keyValue);
        // `this->` is needed because the fetched QString `table` hides the member function.
        TableDataset *records = this->table(table);
        QVERIFY(records);

        // Open the page from the first one.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Panel2"));
        for (const int arrow : arrows)
            press(arrow);
        QCOMPARE(QApplication::focusWidget()->objectName(), figure);
        press(openKey);
        QCOMPARE(window->visiblePage(), page);

        // Insert, type, post.
        press(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(records->state(), DatasetState::Insert);
        // F2 opens the account picker, and Return takes its current row. The check expects that
        // row to be "001", the first seeded account.
        if (pickAccount) {
            press(Qt::Key_F2);
            QCOMPARE(window->visiblePage(), int(TFVODIRI1::Page::AccountPicker));
            press(Qt::Key_Return);
            QCOMPARE(window->visiblePage(), page);
            QCOMPARE(records->fieldText("NUMCON"), QStringLiteral("001"));
        }
        // Tab goes only between entries, so n entries take n-1 Tabs. The first entry must already
        // have the focus after Ctrl+N.
        for (int i = 0; i < typed.size(); ++i) {
            if (i > 0)
                press(Qt::Key_Tab);
            type(typed[i]);
        }
        press(Qt::Key_S, Qt::ControlModifier);
        // Any error messages collected while posting are joined into the failure text.
        QVERIFY2(dialogs->errors.isEmpty(), qPrintable(dialogs->errors.join('\n')));
        QCOMPARE(records->state(), DatasetState::Browse);
        QCOMPARE(count(table, where), 1);

        // Insert again, type, and drop it with Esc: the question of closing, answered No.
        const int rows = count(table);
        press(Qt::Key_N, Qt::ControlModifier);
        type(QStringLiteral("X"));
        // Clearing the log leaves only the question raised by Esc to compare.
        dialogs->log.clear();
        // The answer is queued before Esc, because the question is answered as it is asked.
        dialogs->yesNoCancelAnswers.enqueue(Answer::No);
        press(Qt::Key_Escape);
        QCOMPARE(dialogs->log, QStringList{QStringLiteral("yesnocancel: Sair | O registro %1 ainda "
                                                          "não foi gravado.\nDeseja gravá-lo "
                                                          "antes de sair?")
                                               .arg(recordName)});
        QCOMPARE(records->state(), DatasetState::Browse);
        QCOMPARE(count(table), rows);

        // Move through the records.
        press(Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(records->recNo(), 0);
        press(Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(records->recNo(), 1);
        press(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(records->recNo(), rows - 1);
        press(Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(records->recNo(), rows - 2);

        // Search: Enter runs it and goes to the rows, Enter on the last row picks it.
        press(Qt::Key_F3);
        QCOMPARE(window->visiblePage(), searchPage);
        press(Qt::Key_Return);
        QVERIFY(qobject_cast<DBGrid *>(QApplication::focusWidget()));
        press(Qt::Key_End, Qt::ControlModifier);
        press(Qt::Key_Return);
        QCOMPARE(window->visiblePage(), page);
        QCOMPARE(records->fieldText(keyColumn), keyValue);

        // And back, to the figure that opened the page.
        press(Qt::Key_V, Qt::AltModifier);
        // Alt+V returns to page 1, with the focus back on the figure that opened the page.
        QCOMPARE(window->visiblePage(), 1);
        QCOMPARE(QApplication::focusWidget()->objectName(), figure);
        QVERIFY(dialogs->errors.isEmpty());
        // mkpath creates the folder when it is missing. Each data row saves its own file, for
        // example keyboard-Panel5.png.
        const QString folder = QStringLiteral(SCREENSHOT_DIR);
        QDir().mkpath(folder);
        QVERIFY(window->grab().save(QDir(folder).filePath("keyboard-" + figure + ".png")));
    }

    // Esc drops a record being typed, but never typed work without the question that
    // closing the window asks; a record nobody typed into goes without a word.
    void escAsksAsClosingDoes_data()
    {
        // The first entry goes into the field that has the focus after Ctrl+N.
        QTest::addColumn<QStringList>("typed"); // from "Título" on, Tab between
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("errors");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("stillTyping");

        // `before` is the seeded titles. `kept` adds T-1 at the end, matching the rowid order read
        // below.
        const QStringList before{"R1", "R2"};
        const QStringList kept{"R1", "R2", "T-1"};
        // Nothing was typed, so no question is expected. The queued Cancel is then never used, and
        // the log stays empty.
        QTest::newRow("nothing typed")
            << QStringList() << Answer::Cancel << false << 0 << before << false;
        QTest::newRow("Sim") << QStringList{"T-1"} << Answer::Yes << true << 0 << kept << false;
        // The fourth entry gets the word "dez". The Yes answer then tries to post and raises one
        // error, nothing is stored, and the record stays in Insert with T-1 still in it.
        QTest::newRow("Sim, value refused")
            << QStringList{"T-1", "", "", "dez"} << Answer::Yes << true << 1 << before << true;
        QTest::newRow("Não") << QStringList{"T-1"} << Answer::No << true << 0 << before << false;
        // Cancel keeps the record in Insert with what was typed.
        QTest::newRow("Cancelar") << QStringList{"T-1"} << Answer::Cancel << true << 0 << before
                                  << true;
    }

    void escAsksAsClosingDoes()
    {
        QFETCH(QStringList, typed);
        QFETCH(Answer, answer);
        QFETCH(bool, asked);
        QFETCH(int, errors);
        QFETCH(QStringList, titles);
        QFETCH(bool, stillTyping);
        TableDataset *records = ws->data().ADOTable_CRE200;
        // The receivables page is opened directly, without walking there from the first page by
        // keyboard.
        window->LimpaTabShett();
        window->showTabSheet(TFVODIRI1::Page::Receivables);
        press(Qt::Key_N, Qt::ControlModifier);
        for (int i = 0; i < typed.size(); ++i) {
            if (i > 0)
                press(Qt::Key_Tab);
            type(typed[i]);
        }
        dialogs->yesNoCancelAnswers.enqueue(answer);
        press(Qt::Key_Escape);

        // The log holds the question plus any error. For example, "Sim, value refused" expects 1 +
        // 1 = 2 entries.
        QCOMPARE(dialogs->log.size(), int(asked) + errors);
        QCOMPARE(dialogs->errors.size(), errors);
        QStringList stored;
        // Ordering by rowid gives the rows in the order they were stored, so a kept title appears
        // after R1 and R2.
        for (const auto &row : ws->database().select("SELECT NUMTIT FROM CRE200 ORDER BY rowid"))
            stored << row.first().toString();
        QCOMPARE(stored, titles);
        QCOMPARE(records->state(), stillTyping ? DatasetState::Insert : DatasetState::Browse);
        if (stillTyping)
            QCOMPARE(records->fieldText("NUMTIT"), QStringLiteral("T-1"));
    }
};

// Moc output for a Q_OBJECT class declared in a .cpp file has to be included at the end of that
// same file.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
