/*
 * Connects one control to one field. refresh() pushes the field's text through the Show callback
 * whenever the dataset moves, resets, changes state or changes that field. userEdited() writes
 * typed text back into the record. The column index is looked up lazily, once the dataset is
 * active.
 */
#include "widgets/FieldLink.h"

#include "db/Dataset.h"
#include "db/DbError.h"
#include "prompts/Guard.h"

bool isUserFocusReason(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    default:
        return false;
    }
}

FieldLink::FieldLink(QObject *owner, Show show) : QObject(owner), m_show(std::move(show)) {}

void FieldLink::bind(Dataset *dataset, const QString &field)
{
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    m_field = field;
    // A new field must be looked up again; refresh() does that once the dataset is active.
    m_column = -1;
    if (dataset) {
        connect(dataset, &Dataset::currentChanged, this, &FieldLink::refresh);
        connect(dataset, &Dataset::rowsReset, this, &FieldLink::refresh);
        connect(dataset, &Dataset::stateChanged, this, &FieldLink::refresh);
        connect(dataset, &Dataset::fieldChanged, this, [this](int column) {
            // A change to any other field leaves this control alone.
            if (column == this->column())
                refresh();
        });
    }
    refresh();
}

QString FieldLink::fieldText() const
{
    if (!m_dataset || column() < 0)
        return QString();
    // Also called while Qt updates the screen: a read that fails is reported once
    // and the entry shows nothing rather than the program stopping.
    try {
        return m_dataset->fieldText(m_column);
    } catch (const DbError &e) {
        reportLater(e.message());
        return QString();
    }
}

bool FieldLink::userEdited(const QString &text)
{
    if (!m_dataset)
        return false;
    const bool ok = guarded([&] {
        // While writing, refresh() returns early, so the signals set off by the write do not push
        // text back into the control the user is typing in; Reset clears the flag even when the
        // write throws.
        m_writing = true;
        struct Reset {
            bool &flag;
            ~Reset() { flag = false; }
        } reset{m_writing};
        if (!m_dataset->isEditing())
            m_dataset->edit();
        m_dataset->setFieldText(m_column, text);
    });
    // After a failure the control shows what the record actually holds.
    if (!ok)
        refresh();
    return ok;
}

void FieldLink::refresh()
{
    if (m_writing)
        return;
    if (m_dataset && m_column < 0 && m_dataset->isActive())
        m_column = m_dataset->fieldIndex(m_field);
    m_show(fieldText());
}
