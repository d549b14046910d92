#pragma once

#include <QComboBox>

class Dataset;
class FieldLink;

// A drop-down list bound to a column: offers its items in order and also takes
// other typed text. Choosing or typing puts the record into edit state.
class DBComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DBComboBox(QWidget *parent = nullptr);
    DBComboBox(Dataset *dataset, const QString &field, const QStringList &items,
               QWidget *parent = nullptr);

    void bind(Dataset *dataset, const QString &field);
    Dataset *dataset() const;
    QString fieldName() const;
    // The list's text.
    QString text() const { return currentText(); }

signals:
    void entered();
    void exited();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The list item equal to `text` but for case, else `text` itself.
    QString listSpelling(const QString &text) const;
    void showField(const QString &text);
    FieldLink *m_link;
    bool m_showing = false; // the list shows the field, nobody is typing
};
