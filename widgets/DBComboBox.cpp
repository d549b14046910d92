#include "widgets/DBComboBox.h"

#include "widgets/FieldLink.h"

#include "db/Dataset.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

#include <optional>

DBComboBox::DBComboBox(QWidget *parent)
    : QComboBox(parent), m_link(new FieldLink(this, [this](const QString &t) { showField(t); }))
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &text) { m_link->userEdited(text); });
    // The list completes what the user types ("Can" shows "Cancelado") without an
    // edit signal; what the list shows is what the record takes, at once, so that
    // a post from the navigator or any way out of the list stores the whole item.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString &typed) {
        if (m_showing || !(hasFocus() || lineEdit()->hasFocus()))
            return;
        // The completion keeps the case the user typed ("imp" shows "impostos");
        // other parts compare these texts exactly, so the list's own spelling is
        // shown and stored, the completed part still selected.
        const QString text = listSpelling(typed);
        if (text != typed) {
            QLineEdit *edit = lineEdit();
            const int cursor = edit->cursorPosition();
            const int start = edit->selectionStart();
            const int length = edit->selectionLength();
            const QSignalBlocker blocker(edit);
            edit->setText(text);
            if (length > 0 && start + length == text.size())
                edit->setSelection(text.size(), start - text.size());
            else
                edit->setCursorPosition(cursor);
        }
        if (text != m_link->fieldText())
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

QString DBComboBox::listSpelling(const QString &text) const
{
    const int index = findText(text, Qt::MatchFixedString);
    return index < 0 ? text : itemText(index);
}

void DBComboBox::showField(const QString &text)
{
    if (text == currentText())
        return;
    const bool blocked = blockSignals(true);
    m_showing = true;
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    setCurrentIndex(index);
    setEditText(text);
    m_showing = false;
    blockSignals(blocked);
}

void DBComboBox::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    // Coming back to the window (after a message box, say) or closing the list
    // does not enter the field again; only a move into it does, or a rule whose
    // message reappears would run for ever.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    const QString before = currentText();
    {
        // A default filled in because the program moved the focus here is kept
        // only along with something the user changed.
        std::optional<Dataset::ProgramWrites> programWrites;
        if (!isUserFocusReason(event->reason()))
            programWrites.emplace(dataset());
        emit entered();
    }
    // A value the list's rule wrote is selected, so that typing replaces it.
    if (hasFocus() && currentText() != before) {
        lineEdit()->selectAll();
        // A mouse press that brought the focus places the cursor afterwards.
        if (event->reason() == Qt::MouseFocusReason)
            QTimer::singleShot(0, this, [this] {
                if (hasFocus())
                    lineEdit()->selectAll();
            });
    }
}

void DBComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    emit exited();
}
