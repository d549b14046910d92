// The title pages as the user drives them: the keyboard order and the defaults it
// fills in, the party's name beside its number, and the page's buttons.

#include "ScriptedDialogs.h"
#include "TitleTestSupport.h"

#include "resources/Resources.h"
#include "titles/TitlePage.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBNavigator.h"
#include "widgets/PictureButton.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace TitleTest;

Q_DECLARE_METATYPE(TitleKind)

namespace {

// The control that has the focus, an editable list rather than its text box.
QWidget *focusedEntry()
{
    // An editable combo box passes the focus to its inner line edit, so the parent is returned,
    // giving the list's own name and bound column.
    QWidget *w = QApplication::focusWidget();
    if (w && qobject_cast<QComboBox *>(w->parentWidget()))
        return w->parentWidget();
    return w;
}

QString boundColumn(QWidget *w)
{
    // Empty for any control not bound to a column.
    if (auto *e = qobject_cast<DBEdit *>(w))
        return e->fieldName();
    if (auto *c = qobject_cast<DBComboBox *>(w))
        return c->fieldName();
    return QString();
}

} // namespace

class TestTitlePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        VODIRI_NEED_ENGINE();
        initVodiriResources();
    }

    void tabThroughNewTitle_data();
    void tabThroughNewTitle();
    void ruleNotRepeatedOnWindowReturn_data();
    void ruleNotRepeatedOnWindowReturn();
    void partyName_data();
    void partyName();
    void buttons_data();
    void buttons();
    void longValuesShownWhole();
};

void TestTitlePage::tabThroughNewTitle_data()
{
    QTest::addColumn<TitleKind>("kind");
    QTest::addColumn<QStringList>("entries"); // "objectName column", in keyboard order
    QTest::addColumn<QStringList>("filled");  // "column=value", in the order filled

    // Defaults expected for a 1000 title whose party has rates 3 and 2: JURDIA 1 and VLRMUL 20
    // equal 1000 × 3% ÷ 30 and 1000 × 2%, and DATPRO repeats the due date.
    const QStringList common = {"DATPRO=10/05/2024", "JURDIA=1", "VLRMUL=20", "TIPTIT=Real",
                                "SITTIT=Aberto"};
    // Each entry is "objectName column" in Tab order; the receivables' lists are named with
    // _Cre200.
    QTest::newRow("receivables")
        << TitleKind::Receivable
        << QStringList{"DBEdit_NUMTIT_CRE200 NUMTIT",     "DBEdit_CNPCPF_CRE200 CNPCPF",
                       "DBEdit_DATEMI_CRE200 DATEMI",     "DBEdit_VLRTIT_CRE200 VLRTIT",
                       "DBEdit_DATVEN_CRE200 DATVEN",     "DBEdit_DATPRO_CRE200 DATPRO",
                       "DBEdit_JURDIA_CRE200 JURDIA",     "DBEdit_VLRJUR_CRE200 VLRJUR",
                       "DBEdit_VLRMUL_CRE200 VLRMUL",     "DBEdit_VLRABT_CRE200 VLRABT",
                       "DBEdit_OBSTIT_CRE200 OBSTIT",     "DBComboBox_TIPTIT_Cre200 TIPTIT",
                       "DBComboBox_SITTIT_Cre200 SITTIT", "DBEdit_DATMOV_CRE200 DATMOV",
                       "DBEdit_NUMNFE_CRE200 NUMNFE",     "DBEdit_NUMPAR_CRE200 NUMPAR",
                       "DBEdit_DATBAI_CRE200 DATBAI",     "DBEdit_VLRREC_CRE200 VLRREC",
                       "DBEdit_NUMCON_CRE200 NUMCON",     "DBEdit_DOCLAN_CRE200 DOCLAN"}
        << common;
    // The payables' names mix cases, their lists are numbered, and CLAGAS follows SITTIT in Tab
    // order.
    QTest::newRow("payables")
        << TitleKind::Payable
        << QStringList{"DBEdit_NUMTIT_CAP100 NUMTIT", "DBEdit_CNPCPF_CAP100 CNPCPF",
                       "DBEdit_DATEMI_CAP100 DATEMI", "DBEdit_VLRTIT_CAP100 VLRTIT",
                       "DBEdit_DATVEN_CAP100 DATVEN", "DBEdit_DATPRO_cap100 DATPRO",
                       "DBEdit_JURDIA_cap100 JURDIA", "DBEdit_VLRJUR_CAP100 VLRJUR",
                       "DBEdit_vlrmul_cap100 VLRMUL", "DBEdit_VLRABT_CAP100 VLRABT",
                       "DBEdit_OBSTIT_CAP100 OBSTIT", "DBComboBox4 TIPTIT",
                       "DBComboBox5 SITTIT",          "DBComboBox6 CLAGAS",
                       "DBEdit_DATMOV_CAP100 DATMOV", "DBEdit_NUMNFE_CAP100 NUMNFE",
                       "DBEdit_NUMPAR_CAP100 NUMPAR", "DBEdit_DATBAI_CAP100 DATBAI",
                       "DBEdit_VLRPAG_CAP100 VLRPAG", "DBEdit_NUMCON_CAP100 NUMCON",
                       "DBEdit_DOCLAN_CAP100 DOCLAN"}
        << common + QStringList{"CLAGAS=Despesas Administrativas"};
}

void TestTitlePage::tabThroughNewTitle()
{
    QFETCH(TitleKind, kind);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, filled);

    ScriptedDialogs dialogs;
    TestWorkspace ws;
    // P1 has monthly rate 3 and fine rate 2, which the page reads when it fills the defaults.
    addParty(ws, "P1", "Primeira", "3", "2");
    TitlePage page(ws.data(), kind);
    QVERIFY(showActive(page));
    TableDataset &titles = *page.titles();

    auto *navigator = page.findChild<DBNavigator *>(
        kind == TitleKind::Receivable ? "DBNavigator_CRE200" : "DBNavigator_CAP100");
    QVERIFY(navigator);
    // A new title through the navigator, as the user would start one.
    QTest::mouseClick(navigator->button(DBNavigator::Insert), Qt::LeftButton);
    QCOMPARE(titles.state(), DatasetState::Insert);

    const QString suffix = kind == TitleKind::Receivable ? "_CRE200" : "_CAP100";
    find<DBEdit>(&page, "DBEdit_NUMTIT" + suffix)->typeText("T1");
    page.cnpcpfEditor()->typeText("P1");
    find<DBEdit>(&page, "DBEdit_VLRTIT" + suffix)->typeText("1000");
    find<DBEdit>(&page, "DBEdit_DATVEN" + suffix)->typeText("10/05/2024");

    QStringList filledOrder;
    // Connected after the typing, so filledOrder holds only what the page fills while the focus
    // moves.
    connect(&titles, &Dataset::fieldChanged, &page, [&](int column) {
        filledOrder << titles.column(column).name + "=" + titles.fieldText(column);
    });

    // The first entry gets the focus by mouse; the loop then presses Tab once per entry and
    // records each entry reached.
    find<QWidget>(&page, entries.first().section(' ', 0, 0))->setFocus(Qt::MouseFocusReason);
    QStringList visited;
    for (int i = 0; i < entries.size(); ++i) {
        QWidget *entry = focusedEntry();
        QVERIFY(entry);
        visited << entry->objectName() + " " + boundColumn(entry);
        // The key goes to the real focus widget, the inner line edit of a combo box included.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, entries);
    QCOMPARE(filledOrder, filled);
    QVERIFY(dialogs.messages.isEmpty());
    QVERIFY(dialogs.errors.isEmpty());

    // The defaults are pending changes like typed ones: the post writes them.
    QTest::mouseClick(navigator->button(DBNavigator::Post), Qt::LeftButton);
    // Back in Browse, which shows the post of the filled values succeeded.
    QCOMPARE(titles.state(), DatasetState::Browse);
    // Reread, so the values checked are the stored ones.
    titles.refresh();
    for (const QString &f : filled)
        QCOMPARE(titles.fieldText(f.section('=', 0, 0)), f.section('=', 1));
}

void TestTitlePage::ruleNotRepeatedOnWindowReturn_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("messages");

    // A message box closing gives the focus back to the entry: the rule must not
    // run again, or its message would return for ever.
    QTest::newRow("window active again") << int(Qt::ActiveWindowFocusReason) << 1;
    QTest::newRow("list popup closed") << int(Qt::PopupFocusReason) << 1;
    QTest::newRow("entered again by Tab") << int(Qt::TabFocusReason) << 2;
    QTest::newRow("entered again by mouse") << int(Qt::MouseFocusReason) << 2;
}

void TestTitlePage::ruleNotRepeatedOnWindowReturn()
{
    QFETCH(int, reason);
    QFETCH(int, messages);

    ScriptedDialogs dialogs;
    TestWorkspace ws;
    // A party with no rates, so entering JURDIA shows the conversion error instead of a derived
    // interest.
    addParty(ws, "P1", "Sem taxas");
    TitlePage page(ws.data(), TitleKind::Receivable);
    QVERIFY(showActive(page));
    page.titles()->insert();
    page.cnpcpfEditor()->typeText("P1");
    find<DBEdit>(&page, "DBEdit_VLRTIT_CRE200")->typeText("1000");

    auto *interest = find<DBEdit>(&page, "DBEdit_JURDIA_CRE200");
    // Entering by Tab runs the rule once and shows its message.
    interest->setFocus(Qt::TabFocusReason);
    QCOMPARE(dialogs.messages, QStringList{"Erro na conversão da taxa de juros!"});

    // A second FocusIn with the chosen reason: a return to the window or from a popup must not
    // show the message again, while entering by Tab or by mouse does.
    QFocusEvent again(QEvent::FocusIn, Qt::FocusReason(reason));
    QApplication::sendEvent(interest, &again);
    QCOMPARE(dialogs.messages.size(), messages);
    // The rate stays empty whichever way the entry is entered again.
    QCOMPARE(page.titles()->fieldText("JURDIA"), QString());
}

void TestTitlePage::partyName_data()
{
    QTest::addColumn<TitleKind>("kind");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<QString>("action"); // "move", "type" or "insert"
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("partyAfter");

    // Titles T1 "12", T2 "99" (no party), T3 "1", T4 none; parties "12", "1", "3".
    // clang-format off
    const QStringList rows = {
        "move to a title             | 3 | move   | 0 | Bruno | 12",
        "party missing               | 0 | move   | 1 |       | 3",
        "equal number, not a prefix  | 3 | move   | 2 | Ana   | 1",
        "title without party         | 0 | move   | 3 |       | 3",
        "number typed                | 1 | type   | 1 | Ana   | 1",
        "number typed in part        | 0 | type   | 9 |       | 3",
        "new title                   | 0 | insert |   |       | 3",
    };
    // clang-format on
    for (TitleKind kind : {TitleKind::Receivable, TitleKind::Payable}) {
        for (const QString &row : rows) {
            // Each row is split on '|' into the case name, start row, action, argument, name
            // expected and party left current. For example, "party missing" starts on T1, moves to
            // T2 whose 99 matches no party, shows no name and leaves the parties on 3.
            QStringList f = row.split('|');
            for (QString &field : f)
                field = field.trimmed();
            QTest::addRow("%s: %s", kind == TitleKind::Receivable ? "receivables" : "payables",
                          qPrintable(f[0]))
                << kind << f[1].toInt() << f[2] << f[3] << f[4] << f[5];
        }
    }
}

void TestTitlePage::partyName()
{
    QFETCH(TitleKind, kind);
    QFETCH(int, startRow);
    QFETCH(QString, action);
    QFETCH(QString, argument);
    QFETCH(QString, name);
    QFETCH(QString, partyAfter);

    ScriptedDialogs dialogs;
    TestWorkspace ws;
    // "12" comes first: a prefix lookup of "1" would find it instead of "1".
    addParty(ws, "12", "Bruno");
    addParty(ws, "1", "Ana");
    addParty(ws, "3", "Carla");
    const QString table = kind == TitleKind::Receivable ? "CRE200" : "CAP100";
    addRow(ws, table, {{"NUMTIT", "T1"}, {"CNPCPF", "12"}});
    addRow(ws, table, {{"NUMTIT", "T2"}, {"CNPCPF", "99"}});
    addRow(ws, table, {{"NUMTIT", "T3"}, {"CNPCPF", "1"}});
    addRow(ws, table, {{"NUMTIT", "T4"}});

    TitlePage page(ws.data(), kind);
    auto *shown = find<QLineEdit>(&page, "Edit_NOMEMP_" + table);
    QVERIFY(shown);
    // The party's name is shown and cannot be edited.
    QVERIFY(shown->isReadOnly());
    TableDataset &titles = *page.titles();
    TableDataset &parties = *ws.data().ADOTable_PES085;
    titles.moveTo(startRow);
    // The parties are parked on the last one, 3, so a lookup that finds nothing leaves 3 current.
    parties.last();

    // "move" takes a row index, "type" enters a number into the page's CNPCPF editor, and anything
    // else inserts a new title.
    if (action == "move")
        titles.moveTo(argument.toInt());
    else if (action == "type")
        page.cnpcpfEditor()->typeText(argument);
    else
        titles.insert();

    QCOMPARE(shown->text(), name);
    // The party left current is either the one found or still 3.
    QCOMPARE(parties.fieldText("CNPCPF"), partyAfter);
    QVERIFY(dialogs.errors.isEmpty());
}

void TestTitlePage::buttons_data()
{
    QTest::addColumn<TitleKind>("kind");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("part"); // "button", "frame" or "picture"
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QByteArray>("signal");

    const TitleKind r = TitleKind::Receivable;
    const TitleKind p = TitleKind::Payable;
    // SIGNAL() strings, so that QSignalSpy can take the signal from the data table.
    const QByteArray titleSearch = SIGNAL(titleSearchRequested());
    const QByteArray partySearch = SIGNAL(partySearchRequested());
    const QByteArray report = SIGNAL(reportRequested());
    const QByteArray back = SIGNAL(backRequested());
    const QString toFlow = "Volta ao Fluxo do Processo";
    // clang-format off
    QTest::newRow("receivables: title search") << r << "SpeedButton9" << "button"
        << "Consulta de Títulos Cadastrados" << titleSearch;
    QTest::newRow("payables: title search") << p << "SpeedButton10" << "button"
        << "Consulta de Títulos Cadastrados" << titleSearch;
    QTest::newRow("receivables: client search") << r << "SpeedButton6" << "button"
        << "Consulta de Clientes Cadastrados" << partySearch;
    QTest::newRow("payables: supplier search") << p << "SpeedButton11" << "button"
        << "Consulta de Fornecedores Cadastrados" << partySearch;
    // The report control is hit on its frame on receivables and through its picture on payables,
    // covering both click targets.
    QTest::newRow("receivables: report, frame") << r << "Panel20" << "frame"
        << "Relatório de Contas a Receber" << report;
    QTest::newRow("payables: report, picture") << p << "Panel24" << "picture"
        << "Relatório de Contas a Pagar" << report;
    QTest::newRow("receivables: back") << r << "Image_Voltar4" << "button" << toFlow << back;
    QTest::newRow("payables: back") << p << "Image_Voltar5" << "button" << toFlow << back;
    // clang-format on
}

void TestTitlePage::buttons()
{
    QFETCH(TitleKind, kind);
    QFETCH(QString, control);
    QFETCH(QString, part);
    QFETCH(QString, hint);
    QFETCH(QByteArray, signal);

    ScriptedDialogs dialogs;
    TestWorkspace ws;
    TitlePage page(ws.data(), kind);
    QVERIFY(showActive(page));
    auto *widget = find<QWidget>(&page, control);
    QVERIFY(widget);
    QCOMPARE(widget->toolTip(), hint);

    QSignalSpy spy(&page, signal.constData());
    // A frame is clicked at its corner, a picture through its label, and a plain button at its
    // centre.
    if (part == "frame")
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(0, 0));
    else if (part == "picture")
        QTest::mouseClick(qobject_cast<PictureButton *>(widget)->pictureLabel(), Qt::LeftButton);
    else
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    QCOMPARE(spy.count(), 1);
    // No dialog appears: the page only emits its request.
    QVERIFY(dialogs.log.isEmpty());
}

void TestTitlePage::longValuesShownWhole()
{
    // The entries limit what the user types, not what they show: an interest per day
    // with 15 digits is shown, and copied, whole.
    TestWorkspace ws;
    // Stored values longer than the entries let the user type.
    addRow(ws, "CRE200",
           {{"NUMTIT", "T1"}, {"VLRTIT", "1234567.891234"}, {"JURDIA", "0.333333333333333"}});
    TitlePage page(ws.data(), TitleKind::Receivable);
    for (const char *column : {"VLRTIT", "JURDIA"}) {
        auto *edit = find<DBEdit>(&page, QStringLiteral("DBEdit_%1_CRE200").arg(column));
        QVERIFY(edit);
        // The entry shows the dataset's text unchanged.
        QCOMPARE(edit->text(), page.titles()->fieldText(column));
    }
    // editorTexts, which the duplicates copy from, gives all 15 digits in comma form.
    QCOMPARE(page.editorTexts().JURDIA, QString("0,333333333333333"));
}

QTEST_MAIN(TestTitlePage)
#include "tst_titlepage.moc"
