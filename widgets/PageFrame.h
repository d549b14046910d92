#pragma once

#include "widgets/DBNavigator.h"

#include <QList>
#include <QString>

#include <functional>

class BackFrame;
class DBGrid;
class Dataset;
class QLineEdit;
class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

// Builds what every page has around its steps: the margins, the header band with the
// page title, the body where the steps go, and the bottom bar with the "Voltar" frame
// at the left and the record navigator at the right. The page keeps the keyboard's
// place while the window shows other pages (PageFocus).
class PageFrame
{
public:
    PageFrame(QWidget *page, const QString &title);

    // The steps of the page go here, top to bottom.
    QVBoxLayout *body() const { return m_body; }
    // A widget of the bottom bar, after "Voltar" and before the navigator.
    void addToBottom(QWidget *widget);

    // The "Voltar" frame holding the back picture; `frameName` names the frame itself.
    BackFrame *addBack(const QString &pictureName, const QString &hint,
                       const QString &frameName = QString());
    // The record navigator at the right of the bottom bar.
    DBNavigator *addNavigator(Dataset *dataset, const QString &name,
                              DBNavigator::Buttons buttons = DBNavigator::All);

    // The keys of a search page: Enter in one of `texts` runs `search` (which says
    // whether it ran) and, when rows were found, takes the focus to `grid`; Enter on a
    // row of `grid` does what a double click on it does, and Tab leaves the grid.
    static void searchWithEnter(const QList<QLineEdit *> &texts, DBGrid *grid,
                                const std::function<bool()> &search);
    static void pickWithEnter(DBGrid *grid);

private:
    QWidget *m_page;
    QVBoxLayout *m_body;
    QHBoxLayout *m_bottom;
    int m_leftCount = 0; // widgets at the left of the bar's stretch
};
