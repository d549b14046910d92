#pragma once

#include <QObject>
#include <QPointer>

#include "db/Dataset.h"
#include <QString>

#include <functional>

// Whether a focus change came from the user (mouse, Tab, a shortcut) rather than
// from the program moving the focus.
bool isUserFocusReason(Qt::FocusReason reason);

// Binds one control to one column of a dataset: the control shows the current
// record's field, and what the user types goes into the record, putting it into
// edit state first (an empty table starts a new record).
class FieldLink : public QObject
{
    Q_OBJECT
public:
    using Show = std::function<void(const QString &)>;

    FieldLink(QObject *owner, Show show);

    void bind(Dataset *dataset, const QString &field);
    Dataset *dataset() const { return m_dataset; }
    const QString &fieldName() const { return m_field; }
    int column() const { return m_column; }

    // The text of the field as the dataset holds it now.
    QString fieldText() const;
    // The user typed or chose `text`. Returns false when the record could not take it
    // (the control then shows the field again).
    bool userEdited(const QString &text);
    // Shows the field in the control.
    void refresh();

private:
    QPointer<Dataset> m_dataset;
    QString m_field;
    int m_column = -1;
    Show m_show;
    bool m_writing = false;
};
