#pragma once

#include <QKeySequence>
#include <QPointer>
#include <QString>

#include "db/Dataset.h"
#include <QWidget>

class QKeyEvent;
class QToolButton;

// The record navigator: first, prior, next, last, insert, delete, edit, post,
// cancel, refresh, each page choosing which it shows. Buttons are enabled as the
// dataset's state allows; delete asks "Delete record?" first.
//
// Each button has a key, shown in its hint, that works while the navigator's page is
// shown, whichever entry has the focus: the buttons themselves stay out of the Tab
// key's way. Esc is the cancel button, except that a record the user changed is not
// dropped without the question that closing the window asks.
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

    // The button's key, and the key as its hint and the manual write it.
    static QKeySequence key(Button which);
    static QString keyText(Button which);
    // How the question of Esc names the record ("de Contas a Receber").
    void setRecordName(const QString &name) { m_recordName = name; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateButtons();
    void act(Button which);
    void keyPressed(Button which);
    void escape();
    bool ownsKey(QObject *target, const QKeyEvent *event) const;

    QPointer<Dataset> m_dataset;
    Buttons m_buttons = All;
    QList<QToolButton *> m_all;
    QString m_recordName;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DBNavigator::Buttons)
