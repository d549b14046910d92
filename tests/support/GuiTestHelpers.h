#pragma once

// Helpers of the tests that drive pages: finding a control by name, and showing a
// page in an active window so that focus and the Tab key behave as for the user.

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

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

// A mouse click as the user makes it: through the window, on whatever lies at `pos`
// of `widget` (its centre when no point is given).
inline void clickAt(QWidget *widget, QPoint pos)
{
    QVERIFY(widget);
    QWidget *top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, pos));
}

inline void clickAt(QWidget *widget)
{
    QVERIFY(widget);
    clickAt(widget, widget->rect().center());
}

// Runs `answer` on the modal window of type T as soon as it is up, however long that
// takes: a modal dialog blocks the test in its own event loop, so it is answered from
// a timer that polls QApplication::activeModalWidget(). The watch belongs to `scope`
// and ends with it, or after it answered once.
template <typename T = QWidget> void whenModalUp(QObject *scope, std::function<void(T *)> answer)
{
    auto *poll = new QTimer(scope);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, scope, [poll, answer] {
        T *modal = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!modal)
            return;
        poll->stop();
        poll->deleteLater();
        answer(modal);
    });
    poll->start();
}

} // namespace GuiTest
