// Clicks on the picture buttons and on the "Voltar" frame, delivered through the window
// as a real mouse would, so that the hit test decides which part was clicked; and the
// keys that click a picture button that has the focus.

#include "GuiTestHelpers.h"
#include "resources/Resources.h"
#include "widgets/BackFrame.h"
#include "widgets/PictureButton.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The places a click can land; spotPoint turns each into a point in the button's own coordinates,
// so rows name a spot and the point follows whatever size the button gets.
enum class Spot { PictureCentre, PictureCorner, FrameTopLeft, FrameBottomRight, Caption };

using GuiTest::clickAt;

// For a 61 x 61 button, PictureCorner is (59, 59) and FrameBottomRight is (60, 60). With the
// picture label covering the button minus one pixel on each side (checked in pictureFillsFrame),
// the first is the picture's last pixel and the second is the frame's.
QPoint spotPoint(PictureButton *button, Spot spot)
{
    switch (spot) {
    case Spot::PictureCentre:
        return button->pictureLabel()->geometry().center();
    case Spot::PictureCorner:
        return QPoint(button->width() - 2, button->height() - 2);
    case Spot::FrameTopLeft:
        return QPoint(0, 0);
    case Spot::FrameBottomRight:
        return QPoint(button->width() - 1, button->height() - 1);
    // The caption is the first child QLabel, in findChildren order, that is not the picture label.
    case Spot::Caption: {
        const auto labels = button->findChildren<QLabel *>();
        for (QLabel *label : labels)
            if (label != button->pictureLabel())
                return label->mapTo(button, label->rect().center());
        // With no caption label this yields QPoint(0, 0), the FrameTopLeft point, so such a row
        // would click the frame.
        return {};
    }
    }
    // Reached only for a value outside the enum.
    return {};
}

} // namespace

// Lets Spot be a test-data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Spot)

class TestPictureButton : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, ahead of every PictureButton or QPixmap built from an Icons
    // path.
    void initTestCase() { initVodiriResources(); }

    void clicks_data();
    void clicks();
    void keys_data();
    void keys();
    void releaseOutsideCancels_data();
    void releaseOutsideCancels();
    void doubleClickIsOneClick_data();
    void doubleClickIsOneClick();
    void pictureFillsFrame_data();
    void pictureFillsFrame();
    void backFrameOnlyPictureReacts_data();
    void backFrameOnlyPictureReacts();
    void picturesAreCompiledIn_data();
    void picturesAreCompiledIn();
};

// Each row gives the caption, whether the frame reacts, where to click, and how many frameClicked
// and pictureClicked signals the click must raise. With frameClickable false, a frame click raises
// nothing.
void TestPictureButton::clicks_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("frameClickable");
    QTest::addColumn<Spot>("spot");
    QTest::addColumn<int>("frameClicks");
    QTest::addColumn<int>("pictureClicks");

    QTest::newRow("picture") << QString() << true << Spot::PictureCentre << 0 << 1;
    QTest::newRow("frame, top left") << QString() << true << Spot::FrameTopLeft << 1 << 0;
    QTest::newRow("frame, bottom right") << QString() << true << Spot::FrameBottomRight << 1 << 0;
    QTest::newRow("picture, last pixel inside the frame")
        << QString() << true << Spot::PictureCorner << 0 << 1;
    QTest::newRow("caption counts as picture")
        << QStringLiteral("Confirmar") << true << Spot::Caption << 0 << 1;
    QTest::newRow("picture above a caption")
        << QStringLiteral("Confirmar") << true << Spot::PictureCentre << 0 << 1;
    QTest::newRow("picture-only: frame ignored")
        << QString() << false << Spot::FrameTopLeft << 0 << 0;
    QTest::newRow("picture-only: caption is the picture")
        << QStringLiteral("Duplicar") << false << Spot::Caption << 0 << 1;
    QTest::newRow("picture-only: picture reacts")
        << QString() << false << Spot::PictureCentre << 0 << 1;
}

// Clicks the chosen spot of a button placed at its size hint, while a line edit below it holds the
// focus. Checks both signal counts and that the focus stayed in the edit.
void TestPictureButton::clicks()
{
    QFETCH(QString, caption);
    QFETCH(bool, frameClickable);
    QFETCH(Spot, spot);
    QFETCH(int, frameClicks);
    QFETCH(int, pictureClicks);

    QWidget top;
    auto *button = new PictureButton(QString::fromLatin1(Icons::Confirm), Qt::darkGreen, &top);
    button->setCaption(caption);
    button->setFrameClickable(frameClickable);
    // The spots are computed after this, so they use the size the button is actually given.
    button->setGeometry(QRect(QPoint(20, 20), button->sizeHint()));
    // At y = 160 the edit sits clear of the button; it exists so the final focus check has a
    // widget that must keep the focus.
    auto *entry = new QLineEdit(&top);
    entry->setGeometry(20, 160, 100, 24);
    top.resize(200, 200);
    top.show();
    // setFocus and focusWidget only behave as for a user once the window is active, so the test
    // waits for that before giving the edit the focus.
    QApplication::setActiveWindow(&top);
    QVERIFY(QTest::qWaitForWindowActive(&top));
    entry->setFocus();

    QSignalSpy frame(button, &PictureButton::frameClicked);
    QSignalSpy picture(button, &PictureButton::pictureClicked);
    clickAt(button, spotPoint(button, spot));
    QCOMPARE(frame.count(), frameClicks);
    QCOMPARE(picture.count(), pictureClicks);
    // The entry being typed in keeps the focus: a click is not leaving it.
    QCOMPARE(QApplication::focusWidget(), entry);
}

// Key, whether Shift is held, whether the frame reacts, and the expected signal counts. Plain
// Return, Enter and Space click the picture. Shift turns them to the frame, and if the frame has
// no action nothing fires. Other keys do nothing.
void TestPictureButton::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("frameClickable");
    QTest::addColumn<int>("frameClicks");
    QTest::addColumn<int>("pictureClicks");

    QTest::newRow("Return") << int(Qt::Key_Return) << false << true << 0 << 1;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << false << true << 0 << 1;
    QTest::newRow("Space") << int(Qt::Key_Space) << false << true << 0 << 1;
    QTest::newRow("Shift+Return: the frame") << int(Qt::Key_Return) << true << true << 1 << 0;
    QTest::newRow("Shift+Space, frame without action")
        << int(Qt::Key_Space) << true << false << 0 << 0;
    QTest::newRow("a letter") << int(Qt::Key_A) << false << true << 0 << 0;
}

// Brings the focus to the button from the edit with Tab, as a user would, then sends one key to
// it.
void TestPictureButton::keys()
{
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(bool, frameClickable);
    QFETCH(int, frameClicks);
    QFETCH(int, pictureClicks);

    QWidget top;
    // Created before the button, so it comes first in the tab chain and a Tab from it lands on the
    // button.
    auto *entry = new QLineEdit(&top);
    auto *button = new PictureButton(QString::fromLatin1(Icons::Report), Qt::blue, &top);
    // 61 x 61, the size the process-flow page gives its buttons.
    button->setGeometry(30, 40, 61, 61);
    button->setFrameClickable(frameClickable);
    top.resize(200, 200);
    top.show();
    QApplication::setActiveWindow(&top);
    QVERIFY(QTest::qWaitForWindowActive(&top));
    entry->setFocus();
    QTest::keyClick(entry, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), button);

    QSignalSpy frame(button, &PictureButton::frameClicked);
    QSignalSpy picture(button, &PictureButton::pictureClicked);
    // The key is kept as int in the data and cast back to Qt::Key; the button gets it directly
    // because it holds the focus.
    QTest::keyClick(button, Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(frame.count(), frameClicks);
    QCOMPARE(picture.count(), pictureClicks);
}

// Each row presses on one spot and releases elsewhere; no signal may follow.
void TestPictureButton::releaseOutsideCancels_data()
{
    QTest::addColumn<Spot>("pressAt");
    QTest::addColumn<QPoint>("releaseOffset");

    // Offsets are from the button's top-left corner.
    QTest::newRow("picture, released on the frame") << Spot::PictureCentre << QPoint(0, 0);
    // The button spans window x and y 30..90, so a release at the window point (130, 130) is off
    // the button but still inside the 200 x 200 window.
    QTest::newRow("picture, released off the button") << Spot::PictureCentre << QPoint(100, 100);
    // This maps to window point (20, 20): above and to the left of the button, inside the window.
    QTest::newRow("frame, released off the button") << Spot::FrameTopLeft << QPoint(-10, -10);
}

// Press and release are sent as separate events so they can land on different points.
void TestPictureButton::releaseOutsideCancels()
{
    QFETCH(Spot, pressAt);
    QFETCH(QPoint, releaseOffset);

    QWidget top;
    auto *button = new PictureButton(QString::fromLatin1(Icons::Help), Qt::blue, &top);
    button->setGeometry(30, 30, 61, 61);
    top.resize(200, 200);
    top.show();
    // Only exposure is awaited here, since no focus is involved.
    QVERIFY(QTest::qWaitForWindowExposed(&top));

    QSignalSpy frame(button, &PictureButton::frameClicked);
    QSignalSpy picture(button, &PictureButton::pictureClicked);
    // Sending to the QWindow lets Qt pick the widget under the point, as for a real mouse.
    QWindow *window = top.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, button->mapTo(&top, spotPoint(button, pressAt)));
    QTest::mouseRelease(window, Qt::LeftButton, {}, button->mapTo(&top, releaseOffset));
    QCOMPARE(frame.count(), 0);
    QCOMPARE(picture.count(), 0);
}

void TestPictureButton::doubleClickIsOneClick_data()
{
    QTest::addColumn<Spot>("spot");
    QTest::newRow("picture") << Spot::PictureCentre;
    QTest::newRow("frame") << Spot::FrameTopLeft;
}

// Double-clicks either part and counts both signals together.
void TestPictureButton::doubleClickIsOneClick()
{
    // A double click on a report button must not run the report twice.
    QFETCH(Spot, spot);

    QWidget top;
    auto *button = new PictureButton(QString::fromLatin1(Icons::Report), Qt::blue, &top);
    button->setGeometry(30, 30, 61, 61);
    top.resize(200, 200);
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));

    QSignalSpy frame(button, &PictureButton::frameClicked);
    QSignalSpy picture(button, &PictureButton::pictureClicked);
    QTest::mouseDClick(top.windowHandle(), Qt::LeftButton, {},
                       button->mapTo(&top, spotPoint(button, spot)));
    // The sum must be 1: neither two signals of one kind nor one of each.
    QCOMPARE(frame.count() + picture.count(), 1);
}

// A square button, a wide one whose room is not square, and a taller one that leaves room for a
// caption under the picture.
void TestPictureButton::pictureFillsFrame_data()
{
    QTest::addColumn<QSize>("buttonSize");
    QTest::addColumn<QString>("caption");

    QTest::newRow("61 x 61, as on the process flow") << QSize(61, 61) << QString();
    QTest::newRow("wide frame") << QSize(120, 61) << QString();
    QTest::newRow("with caption") << QSize(72, 80) << QStringLiteral("Confirmar");
}

void TestPictureButton::pictureFillsFrame()
{
    QFETCH(QSize, buttonSize);
    QFETCH(QString, caption);

    // A top-level button with no parent, shown as its own window.
    PictureButton button(QString::fromLatin1(Icons::Company), Qt::blue);
    button.setCaption(caption);
    button.resize(buttonSize);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    // The picture fills the button but for its one-pixel frame, caption or not...
    QCOMPARE(button.pictureLabel()->geometry(), button.rect().adjusted(1, 1, -1, -1));
    // ...and the image is scaled to the room left above the caption, keeping its
    // proportions: the 48-pixel picture grows to the shorter side of that room.
    const QRect room = button.pictureLabel()->contentsRect();
    const QPixmap shown = button.pictureLabel()->pixmap();
    // For the 120 x 61 row the label is 118 x 59; if its contents rect were the whole label, the
    // pixmap would have to be 59 x 59.
    QCOMPARE(qMax(shown.width(), shown.height()), qMin(room.width(), room.height()));
    QCOMPARE(shown.width(), shown.height());
}

// Only the picture of the back frame raises clicked; its title and the frame around the picture do
// not.
void TestPictureButton::backFrameOnlyPictureReacts_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("clicks");

    QTest::newRow("picture") << QStringLiteral("picture") << 1;
    QTest::newRow("title") << QStringLiteral("title") << 0;
    QTest::newRow("frame beside the picture") << QStringLiteral("frame") << 0;
}

void TestPictureButton::backFrameOnlyPictureReacts()
{
    QFETCH(QString, where);
    QFETCH(int, clicks);

    QWidget top;
    auto *back =
        new BackFrame(QStringLiteral("Image13"), QStringLiteral("Volta para tela anterior"), &top);
    back->setGeometry(10, 10, 120, 80);
    top.resize(200, 120);
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));

    // The picture label is found by the object name given as the first constructor argument.
    auto *picture = back->findChild<QLabel *>(QStringLiteral("Image13"));
    QVERIFY(picture);
    QCOMPARE(picture->toolTip(), QStringLiteral("Volta para tela anterior"));
    QCOMPARE(back->title(), QStringLiteral("Voltar"));

    QPoint pos;
    if (where == QLatin1String("picture")) {
        pos = picture->geometry().center();
    } else if (where == QLatin1String("title")) {
        // Asks the widget's style where a group box puts the label for this title text, so the
        // click lands on the drawn title whatever style is in use.
        QStyleOptionGroupBox option;
        option.initFrom(back);
        option.text = back->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label = back->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                          QStyle::SC_GroupBoxLabel, back);
        // An empty rectangle would mean no title was laid out, and its centre would be
        // meaningless.
        QVERIFY(!label.isEmpty());
        pos = label.center();
    } else {
        // Six pixels in from the left and bottom edges: on the frame, away from the picture.
        pos = QPoint(6, back->height() - 6);
    }
    // Guards the data: if a title or frame point fell inside the picture, the click would hit the
    // picture and the row would fail for the wrong reason.
    QVERIFY(!picture->geometry().contains(pos) || where == QLatin1String("picture"));

    QSignalSpy spy(back, &BackFrame::clicked);
    clickAt(back, pos);
    QCOMPARE(spy.count(), clicks);
}

// One row per picture path; the path also serves as the row's name.
void TestPictureButton::picturesAreCompiledIn_data()
{
    QTest::addColumn<QString>("path");
    const char *const all[] = {
        Icons::Company,         Icons::Help,      Icons::Parties,  Icons::Accounts,
        Icons::Receivables,     Icons::Payables,  Icons::Treasury, Icons::CashFlow,
        Icons::FinancialResult, Icons::Back,      Icons::Search,   Icons::RunSearch,
        Icons::Report,          Icons::Duplicate, Icons::Confirm,  Icons::Application};
    for (const char *path : all)
        QTest::newRow(path) << QString::fromLatin1(path);
}

void TestPictureButton::picturesAreCompiledIn()
{
    QFETCH(QString, path);
    // A null pixmap means the path did not resolve to a readable image; QVERIFY2 prints the path.
    const QPixmap pixmap(path);
    QVERIFY2(!pixmap.isNull(), qPrintable(path));
    // Large enough to fill a 61-pixel button without turning to mush.
    QVERIFY(pixmap.width() >= 48 && pixmap.height() >= 48);
}

// QTEST_MAIN creates the QApplication and runs the slots in their declared order, each _data
// function before its test.
QTEST_MAIN(TestPictureButton)
#include "tst_picturebutton.moc"
