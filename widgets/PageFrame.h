#pragma once

#include "widgets/DBNavigator.h"

#include <QString>

class BackFrame;
class Dataset;
class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

// Builds what every page has around its steps: the margins, the header band with the
// page title, the body where the steps go, and the bottom bar with the "Voltar" frame
// at the left and the record navigator at the right.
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

private:
    QWidget *m_page;
    QVBoxLayout *m_body;
    QHBoxLayout *m_bottom;
    int m_leftCount = 0; // widgets at the left of the bar's stretch
};
