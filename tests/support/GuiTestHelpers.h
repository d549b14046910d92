#pragma once

// Helpers of the tests that drive pages: finding a control by name, and showing a
// page in an active window so that focus and the Tab key behave as for the user.

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace GuiTest {

template <typename T> T *find(QWidget *parent, const QString &name)
{
    T *child = parent->findChild<T *>(name);
    if (!child)
        qWarning("no control named %s", qPrintable(name));
    return child;
}

// Shows the page at the size of the main window's page area and makes it the
// active window.
inline bool showActive(QWidget &page)
{
    page.resize(801, 582);
    page.show();
    QApplication::setActiveWindow(&page);
    return QTest::qWaitForWindowActive(&page);
}

} // namespace GuiTest
