#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Keeps the keyboard's place on a page that the window hides and shows again: a page
// shown without the focus inside takes it back on the control that had it when the
// page was left, or else on its first control that the Tab key reaches. So the keys
// go to the page on the screen, never to a control hidden with the page before it.
class PageFocus : public QObject
{
    Q_OBJECT
public:
    // Lives as long as `page`.
    explicit PageFocus(QWidget *page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restore();
    QWidget *firstControl() const;
    bool canTake(const QWidget *control) const;

    QWidget *m_page;
    QPointer<QWidget> m_last;
};
