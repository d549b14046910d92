/*
 * Lays out a page as a header, a body that takes the spare height and a bottom bar, all in a
 * vertical layout installed on the page, and lets callers fill the body and the bar. The bar
 * starts with one stretch: addBack and addToBottom insert before it, counted by m_leftCount, while
 * addNavigator appends after it, so left widgets run left to right and navigators sit at the right
 * edge. The two static helpers only wire keys onto existing texts and a grid.
 */
#include "widgets/PageFrame.h"

#include "widgets/BackFrame.h"
#include "widgets/PageFocus.h"
#include "widgets/PageHeader.h"

#include "widgets/DBGrid.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QShortcut>
#include <QVBoxLayout>

PageFrame::PageFrame(QWidget *page, const QString &title) : m_page(page)
{
    new PageFocus(page);
    // Passing the page installs this as the page's layout, so the page must not have a layout yet.
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(8, 4, 8, 6);
    outer->setSpacing(8);
    outer->addWidget(new PageHeader(title, page));
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(8);
    // Stretch 1 gives the body all spare height; the header and the bar keep their size hints.
    outer->addLayout(m_body, 1);
    m_bottom = new QHBoxLayout;
    m_bottom->setSpacing(8);
    m_bottom->addStretch(1);
    outer->addLayout(m_bottom);
}

BackFrame *PageFrame::addBack(const QString &pictureName, const QString &hint,
                              const QString &frameName)
{
    auto *back = new BackFrame(pictureName, hint, m_page);
    if (!frameName.isEmpty())
        back->setObjectName(frameName);
    // Index 0 puts the back frame before every left widget added so far; counting it keeps later
    // addToBottom calls after it.
    m_bottom->insertWidget(0, back, 0, Qt::AlignLeft | Qt::AlignBottom);
    ++m_leftCount;
    return back;
}

void PageFrame::addToBottom(QWidget *widget)
{
    // Index m_leftCount is the stretch's slot, so the widget lands just before it. Example: back
    // at 0, stretch at 1; this inserts at 1, the stretch moves to 2, and the count becomes 2.
    m_bottom->insertWidget(m_leftCount++, widget, 0, Qt::AlignLeft | Qt::AlignBottom);
}

DBNavigator *PageFrame::addNavigator(Dataset *dataset, const QString &name,
                                     DBNavigator::Buttons buttons)
{
    auto *navigator = new DBNavigator(dataset, buttons, m_page);
    navigator->setObjectName(name);
    // Appended after the stretch, so a second navigator would sit to the right of the first.
    m_bottom->addWidget(navigator, 0, Qt::AlignRight | Qt::AlignBottom);
    return navigator;
}

void PageFrame::searchWithEnter(const QList<QLineEdit *> &texts, DBGrid *grid,
                                const std::function<bool()> &search)
{
    for (QLineEdit *text : texts)
        QObject::connect(text, &QLineEdit::returnPressed, grid, [grid, search] {
            // The focus moves only when the search ran and found at least one row; otherwise it
            // stays in the entry.
            if (search() && grid->model()->rowCount() > 0)
                grid->setFocus(Qt::OtherFocusReason);
        });
}

void PageFrame::pickWithEnter(DBGrid *grid)
{
    // The arrows move in the rows; Tab leaves the grid, as it leaves any entry.
    grid->setTabKeyNavigation(false);
    // Shortcuts of the grid alone, so Enter elsewhere on the page keeps its meaning.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Parented to the grid, the shortcut goes away with it; with auto repeat off, holding
        // Enter runs dblClick once.
        auto *shortcut = new QShortcut(QKeySequence(key), grid);
        shortcut->setContext(Qt::WidgetShortcut);
        shortcut->setAutoRepeat(false);
        QObject::connect(shortcut, &QShortcut::activated, grid, &DBGrid::dblClick);
    }
}
