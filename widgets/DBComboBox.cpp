#include "widgets/DBComboBox.h"

#include "widgets/FieldLink.h"

#include <QFocusEvent>
#include <QLineEdit>

DBComboBox::DBComboBox(QWidget *parent)
    : QComboBox(parent), m_link(new FieldLink(this, [this](const QString &t) { showField(t); }))
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        m_link->userEdited(text);
    });
    connect(this, &QComboBox::textActivated, this, [this](const QString &text) {
        if (text != m_link->fieldText())
            m_link->userEdited(text);
    });
}

DBComboBox::DBComboBox(Dataset *dataset, const QString &field, const QStringList &items,
                       QWidget *parent)
    : DBComboBox(parent)
{
    addItems(items);
    bind(dataset, field);
}

void DBComboBox::bind(Dataset *dataset, const QString &field)
{
    m_link->bind(dataset, field);
}

Dataset *DBComboBox::dataset() const
{
    return m_link->dataset();
}

QString DBComboBox::fieldName() const
{
    return m_link->fieldName();
}

void DBComboBox::showField(const QString &text)
{
    if (text == currentText())
        return;
    const bool blocked = blockSignals(true);
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    setCurrentIndex(index);
    setEditText(text);
    blockSignals(blocked);
}

void DBComboBox::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    // Coming back to the window (after a message box, say) or closing the list
    // does not enter the field again; only a move into it does, or a rule whose
    // message reappears would run for ever.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit entered();
}

void DBComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    emit exited();
}
