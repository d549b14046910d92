#include "widgets/PageFocus.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

PageFocus::PageFocus(QWidget *page) : QObject(page), m_page(page)
{
    page->installEventFilter(this);
}

bool PageFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page) {
        if (event->type() == QEvent::Hide) {
            // Still the control that had it: the focus moves on after the page hid.
            QWidget *focus = QApplication::focusWidget();
            if (focus && m_page->isAncestorOf(focus))
                m_last = focus;
        } else if (event->type() == QEvent::Show) {
            restore();
        }
    }
    return QObject::eventFilter(watched, event);
}

void PageFocus::restore()
{
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus->isVisible() && m_page->isAncestorOf(focus))
        return;
    QWidget *control = canTake(m_last) ? m_last.data() : firstControl();
    // Given back as when the window itself comes back: the page was not entered
    // anew, so no entry's rule for entering it runs.
    if (control)
        control->setFocus(Qt::ActiveWindowFocusReason);
}

QWidget *PageFocus::firstControl() const
{
    for (QWidget *w = m_page->nextInFocusChain(); w && w != m_page; w = w->nextInFocusChain())
        if (canTake(w))
            return w;
    return nullptr;
}

bool PageFocus::canTake(const QWidget *control) const
{
    return control && m_page->isAncestorOf(control) && control->isVisible() &&
           control->isEnabled() && (control->focusPolicy() & Qt::TabFocus);
}
