#include "widgets/DBEdit.h"

#include "widgets/FieldLink.h"

#include "db/Dataset.h"

#include <QFocusEvent>

#include <algorithm>
#include <optional>

DBEdit::DBEdit(QWidget *parent)
    : QLineEdit(parent), m_link(new FieldLink(this, [this](const QString &t) { showField(t); }))
{
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        // A long value the program wrote (an interest per day with 15 digits) is
        // shown whole, but what the user types still keeps to the entry's limit.
        if (m_typingLimit > 0 && text.size() > m_typingLimit && text.size() > m_shown.size()) {
            const bool blocked = blockSignals(true);
            setText(m_shown);
            blockSignals(blocked);
            return;
        }
        m_shown = text;
        m_link->userEdited(text);
    });
}

DBEdit::DBEdit(Dataset *dataset, const QString &field, int maxLength, QWidget *parent)
    : DBEdit(parent)
{
    if (maxLength > 0) {
        m_typingLimit = maxLength;
        setMaxLength(maxLength);
    }
    bind(dataset, field);
}

void DBEdit::bind(Dataset *dataset, const QString &field)
{
    m_link->bind(dataset, field);
}

Dataset *DBEdit::dataset() const
{
    return m_link->dataset();
}

QString DBEdit::fieldName() const
{
    return m_link->fieldName();
}

void DBEdit::typeText(const QString &text)
{
    setText(text);
    m_shown = text;
    m_link->userEdited(text);
}

void DBEdit::showField(const QString &text)
{
    if (text != this->text()) {
        const bool blocked = blockSignals(true);
        // The limit holds what the user types, not what the record holds: a value
        // longer than it (an interest per day with 15 digits) is shown whole.
        if (m_typingLimit > 0)
            setMaxLength(std::max(m_typingLimit, int(text.size())));
        setText(text);
        m_shown = text;
        blockSignals(blocked);
        setCursorPosition(0);
    }
}

void DBEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Coming back to the window (after a message box, say) or closing the list
    // does not enter the field again; only a move into it does, or a rule whose
    // message reappears would run for ever.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    const QString before = text();
    {
        // A default filled in because the program moved the focus here is kept
        // only along with something the user changed.
        std::optional<Dataset::ProgramWrites> programWrites;
        if (!isUserFocusReason(event->reason()))
            programWrites.emplace(dataset());
        emit entered();
    }
    // A value the entry's rule wrote is selected, so that typing replaces it. A
    // mouse press that brought the focus places the cursor after this, so it
    // selects again once it is through.
    if (hasFocus() && text() != before) {
        selectAll();
        m_selectOnPress = event->reason() == Qt::MouseFocusReason;
    }
}

void DBEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (m_selectOnPress) {
        m_selectOnPress = false;
        selectAll();
    }
}

void DBEdit::focusOutEvent(QFocusEvent *event)
{
    m_selectOnPress = false;
    QLineEdit::focusOutEvent(event);
    emit exited();
}
