// The process-flow page: the nine picture buttons at their places on the diagram,
// each opening what it says by the mouse and by the keyboard, the arrow keys from
// figure to figure, and the two links to the web page.

#include "GuiTestHelpers.h"
#include "app/ProcessFlowPage.h"
#include "resources/Resources.h"
#include "widgets/PictureButton.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <map>
#include <memory>

namespace {

// The page's request signals, by name, so each row can say which one a click must
// raise and check that no other one is raised along with it.
const char *const RequestSignals[] = {
    "companyRequested",         "helpRequested",        "partiesRequested",
    "accountsRequested",        "receivablesRequested", "payablesRequested",
    "treasuryRequested",        "cashFlowRequested",    "financialResultRequested",
    "titlesByDueDateRequested", "webPageRequested"};

// Keeps one QSignalSpy per request signal, keyed by name. Because std::map keeps the keys sorted,
// raised() lists names in that order rather than in the order they were emitted.
class SignalRecorder
{
public:
    // Each signal is looked up as "name()", so only signals with no arguments are found. Q_ASSERT
    // stops debug builds when the page has no such signal.
    explicit SignalRecorder(ProcessFlowPage *page)
    {
        const QMetaObject *meta = page->metaObject();
        for (const char *name : RequestSignals) {
            const int index = meta->indexOfSignal((QByteArray(name) + "()").constData());
            Q_ASSERT(index >= 0);
            // Spies attach here, so only emissions made after the recorder is built are counted.
            m_spies[name] = std::make_unique<QSignalSpy>(page, meta->method(index));
        }
    }

    // Names of the signals raised so far, one entry per emission.
    QStringList raised() const
    {
        QStringList names;
        for (const auto &[name, spy] : m_spies)
            for (int i = 0; i < spy->count(); ++i)
                names << QString::fromLatin1(name);
        return names;
    }

    // Empties each spy's record but leaves it connected, so the next step of a test is counted
    // from zero.
    void clear()
    {
        for (auto &entry : m_spies)
            entry.second->clear();
    }

private:
    // Held through unique_ptr because QSignalSpy is a QObject and cannot be copied or moved into
    // the map.
    std::map<QByteArray, std::unique_ptr<QSignalSpy>> m_spies;
};

using GuiTest::clickAt;

} // namespace

class TestProcessFlowPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initVodiriResources(); }
    // init and cleanup give each test function, and each data row, a new page, so focus and spies
    // carry nothing over.
    void init();
    void cleanup();

    void buttons_data();
    void buttons();
    void arrowsGoToTheNeighbourFigure_data();
    void arrowsGoToTheNeighbourFigure();
    void webLinks_data();
    void webLinks();
    void pageParts();

private:
    std::unique_ptr<ProcessFlowPage> m_page;
};

void TestProcessFlowPage::init()
{
    m_page = std::make_unique<ProcessFlowPage>();
    // 801 x 582 is the page size that webLinks and pageParts measure against.
    m_page->resize(801, 582);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

void TestProcessFlowPage::cleanup()
{
    m_page.reset();
}

void TestProcessFlowPage::buttons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pictureName");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QString>("frameHint");
    QTest::addColumn<QString>("pictureHint");
    QTest::addColumn<QString>("onFrame");
    QTest::addColumn<QString>("onPicture");

    // Keeps each row to one call. The hints are read as UTF-8 because some carry accented letters.
    // An empty onFrame means a frame click must raise nothing.
    const auto row = [](const char *name, const char *picture, QPoint pos, const char *frameHint,
                        const char *pictureHint, const char *onFrame, const char *onPicture) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(picture) << pos
                            << QString::fromUtf8(frameHint) << QString::fromUtf8(pictureHint)
                            << QString::fromLatin1(onFrame) << QString::fromLatin1(onPicture);
    };
    // Panel2 covers x 12..72 and y 51..111, so Panel_Ajuda at x 73 starts on the next pixel and
    // Panel5 at y 111 begins on Panel2's last row.
    row("Panel2", "Image_Panel2", {12, 51}, "Click para abrir o cadastro de empresa",
        "Cadastro de Empresa", "companyRequested", "companyRequested");
    // Only the help picture reacts: a click on its frame does nothing.
    row("Panel_Ajuda", "Image_Ajuda", {73, 50}, "", "Ajuda do Sistema", "", "helpRequested");
    row("Panel5", "Image_Panel5", {72, 111}, "Click para abrir o cadastro de Clientes",
        "Cadastro de Clientes e Fornecedores", "partiesRequested", "partiesRequested");
    row("Panel11", "Image_Panel11", {72, 173}, "Click para abrir o cadastro de contas",
        "Cadastro de contas", "accountsRequested", "accountsRequested");
    row("Panel6", "Image_Panel6", {134, 173}, "Click para Abrir o Cadastro de Contas a Receber",
        "Contas a Receber", "receivablesRequested", "receivablesRequested");
    row("Panel9", "Image_Panel9", {197, 173}, "Click para abrir o cadastro de Contas a Pagar",
        "Contas a Pagar", "payablesRequested", "payablesRequested");
    row("Panel7", "Image_Panel7", {134, 234}, "Click para abrir a Tesouraria",
        "Movimentação de Tesouraria", "treasuryRequested", "treasuryRequested");
    row("Panel8", "Image_Panel8", {197, 292}, "Fluxo de Caixa", "Fluxo de Caixa",
        "cashFlowRequested", "cashFlowRequested");
    row("Panel16", "Image_Panel16", {260, 292}, "Resultado Financeiro", "Resultado Financeiro",
        "financialResultRequested", "financialResultRequested");
    row("Panel_Vencimento", "Image_Vencimento", {340, 292}, "Títulos por Vencimento",
        "Títulos por Vencimento", "titlesByDueDateRequested", "titlesByDueDateRequested");
}

// For each figure, checks its place, its hints and its picture, then that a frame click, a picture
// click and Return each raise exactly the expected request.
void TestProcessFlowPage::buttons()
{
    QFETCH(QString, name);
    QFETCH(QString, pictureName);
    QFETCH(QPoint, position);
    QFETCH(QString, frameHint);
    QFETCH(QString, pictureHint);
    QFETCH(QString, onFrame);
    QFETCH(QString, onPicture);

    auto *button = m_page->findChild<PictureButton *>(name);
    QVERIFY2(button, qPrintable(name));
    // The geometry is compared exactly, so a button one pixel off fails.
    QCOMPARE(button->geometry(), QRect(position, QSize(61, 61)));
    QCOMPARE(button->toolTip(), frameHint);
    auto *picture = button->findChild<QLabel *>(pictureName);
    QVERIFY2(picture, qPrintable(pictureName));
    QCOMPARE(picture->toolTip(), pictureHint);
    QVERIFY(!picture->pixmap().isNull());

    // Neighbouring buttons touch, so the clicks go through the window: whatever is under
    // the pointer gets them, as for the user.
    SignalRecorder recorder(m_page.get());
    // x = 0 is the button's left frame column, and y = 30 is about halfway down a 61-pixel button.
    clickAt(button, QPoint(0, 30));
    // The whole list is compared, so a second request raised alongside the expected one also
    // fails.
    QCOMPARE(recorder.raised(), onFrame.isEmpty() ? QStringList() : QStringList{onFrame});
    recorder.clear();
    clickAt(picture, picture->rect().center());
    QCOMPARE(recorder.raised(), QStringList{onPicture});
    // From the keyboard Enter opens what the picture opens.
    recorder.clear();
    // TabFocusReason gives the focus as if the user had tabbed to the button.
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(recorder.raised(), QStringList{onPicture});
}

// From which figure, which arrow, and which figure must then hold the focus. The last row expects
// the focus to stay put.
void TestProcessFlowPage::arrowsGoToTheNeighbourFigure_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("arrow");
    QTest::addColumn<QString>("to");

    // Panel_Ajuda at (73, 50) lies right of Panel2 at (12, 51), and Panel5 at (72, 111) lies below
    // both.
    QTest::newRow("Empresa, right: Ajuda") << "Panel2" << int(Qt::Key_Right) << "Panel_Ajuda";
    QTest::newRow("Empresa, down: Clientes") << "Panel2" << int(Qt::Key_Down) << "Panel5";
    QTest::newRow("Ajuda, down: Clientes") << "Panel_Ajuda" << int(Qt::Key_Down) << "Panel5";
    QTest::newRow("Receber, left: Contas") << "Panel6" << int(Qt::Key_Left) << "Panel11";
    QTest::newRow("Tesouraria, up: Receber") << "Panel7" << int(Qt::Key_Up) << "Panel6";
    QTest::newRow("Pagar, down: Fluxo de Caixa") << "Panel9" << int(Qt::Key_Down) << "Panel8";
    QTest::newRow("Resultado, up: Pagar") << "Panel16" << int(Qt::Key_Up) << "Panel9";
    QTest::newRow("Resultado, right: Títulos por Vencimento")
        << "Panel16" << int(Qt::Key_Right) << "Panel_Vencimento";
    // Panel_Vencimento at x 340 is the rightmost figure, so Right leaves the focus where it is.
    QTest::newRow("Títulos por Vencimento, right: nothing there")
        << "Panel_Vencimento" << int(Qt::Key_Right) << "Panel_Vencimento";
}

void TestProcessFlowPage::arrowsGoToTheNeighbourFigure()
{
    QFETCH(QString, from);
    QFETCH(int, arrow);
    QFETCH(QString, to);

    // The page must be the active window before focus moves can be observed.
    QApplication::setActiveWindow(m_page.get());
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    auto *start = m_page->findChild<PictureButton *>(from);
    QVERIFY(start);
    start->setFocus(Qt::TabFocusReason);
    QTest::keyClick(start, Qt::Key(arrow));
    QCOMPARE(QApplication::focusWidget()->objectName(), to);
}

void TestProcessFlowPage::webLinks_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("version") << QStringLiteral("Versão Beta 1.02.001 - 05/07/2016");
    QTest::newRow("address") << ProcessFlowPage::webAddress();
}

// Finds the label showing the text (the last match if there are several), checks that it sits
// visibly at the lower left, then that a click on it raises only webPageRequested.
void TestProcessFlowPage::webLinks()
{
    QFETCH(QString, text);

    QLabel *link = nullptr;
    const auto labels = m_page->findChildren<QLabel *>();
    for (QLabel *label : labels)
        if (label->text() == text)
            link = label;
    QVERIFY2(link, qPrintable(text));
    QVERIFY(link->isVisible());
    // Lower left of the page, fully inside it.
    QVERIFY(link->geometry().left() < 100);
    // 582 / 2 = 291, so the label's top must be in the lower half of the page.
    QVERIFY(link->geometry().top() > 582 / 2);
    QVERIFY(m_page->rect().contains(link->geometry()));

    SignalRecorder recorder(m_page.get());
    clickAt(link, link->rect().center());
    QCOMPARE(recorder.raised(), QStringList{QStringLiteral("webPageRequested")});
}

void TestProcessFlowPage::pageParts()
{
    QVERIFY(ProcessFlowPage::webAddress().startsWith(QLatin1String("https://")));

    // The list must exist on the page but stay hidden.
    auto *buffer = m_page->findChild<QListWidget *>(QStringLiteral("ListBox_drf"));
    QVERIFY(buffer);
    QVERIFY(!buffer->isVisible());

    bool headingFound = false;
    const auto labels = m_page->findChildren<QLabel *>();
    for (QLabel *label : labels)
        headingFound |=
            label->text() == QLatin1String("VODIRI - Controle Financeiro") && label->isVisible();
    QVERIFY(headingFound);

    // Every label and button lies inside the 801 x 582 page.
    const auto widgets = m_page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *widget : widgets)
        if (widget->isVisible())
            QVERIFY2(m_page->rect().contains(widget->geometry()), qPrintable(widget->objectName()));
}

QTEST_MAIN(TestProcessFlowPage)
#include "tst_processflowpage.moc"
