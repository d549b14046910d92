#pragma once

// Small helpers the register tests share: finding a control and using it as the
// user would, with the page shown in an active window so that focus moves.

#include "GuiTestHelpers.h"
#include "widgets/DBNavigator.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace RegisterTest {

using GuiTest::find;
using GuiTest::showActive;

// Moves into an entry with the mouse, as a user does.
inline void enter(QWidget *entry)
{
    QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(5, entry->height() / 2));
}

// Types text key by key; QTest::keyClicks takes ASCII only, and the users type "ã".
inline void typeKeys(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Replaces an entry's text by typing.
inline void retype(QLineEdit *entry, const QString &text)
{
    enter(entry);
    entry->selectAll();
    if (text.isEmpty())
        QTest::keyClick(entry, Qt::Key_Delete);
    else
        typeKeys(entry, text);
}

inline void clickNavigator(QWidget *page, const QString &navigator, const QString &button)
{
    auto *nav = find<DBNavigator>(page, navigator);
    QVERIFY(nav);
    auto *b = nav->findChild<QToolButton *>(button);
    QVERIFY(b);
    QVERIFY2(b->isEnabled(), qPrintable(button + QStringLiteral(" is disabled")));
    QTest::mouseClick(b, Qt::LeftButton);
}

inline void clickPicture(QWidget *page, const QString &pictureName)
{
    auto *picture = find<QLabel>(page, pictureName);
    QVERIFY(picture);
    QTest::mouseClick(picture, Qt::LeftButton);
}

} // namespace RegisterTest
