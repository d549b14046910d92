#pragma once

#include <QPointer>

#include "db/Dataset.h"
#include <QWidget>

class QToolButton;

// The record navigator: first, prior, next, last, insert, delete, edit, post,
// cancel, refresh, each page choosing which it shows. Buttons are enabled as the
// dataset's state allows; delete asks "Delete record?" first.
class DBNavigator : public QWidget
{
    Q_OBJECT
public:
    enum Button {
        First = 0x1,
        Prior = 0x2,
        Next = 0x4,
        Last = 0x8,
        Insert = 0x10,
        Delete = 0x20,
        Edit = 0x40,
        Post = 0x80,
        Cancel = 0x100,
        Refresh = 0x200,
        All = 0x3FF
    };
    Q_DECLARE_FLAGS(Buttons, Button)

    explicit DBNavigator(QWidget *parent = nullptr);
    DBNavigator(Dataset *dataset, Buttons buttons, QWidget *parent = nullptr);

    void setDataset(Dataset *dataset);
    Dataset *dataset() const { return m_dataset; }
    void setButtons(Buttons buttons);
    // The button's objectName is the button's English name ("Delete", "Post" ...).
    QToolButton *button(Button which) const;
    // Runs a button's action as a click does.
    void click(Button which);

private:
    void updateButtons();
    void act(Button which);

    QPointer<Dataset> m_dataset;
    Buttons m_buttons = All;
    QList<QToolButton *> m_all;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DBNavigator::Buttons)
