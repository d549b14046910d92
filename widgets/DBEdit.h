#pragma once

#include <QLineEdit>

class Dataset;
class FieldLink;

// An edit box bound to a column of a dataset. Typing puts the record into edit
// state; `entered` fires when the box receives the focus, before the user types,
// so a page can fill a default into an empty field.
class DBEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DBEdit(QWidget *parent = nullptr);
    DBEdit(Dataset *dataset, const QString &field, int maxLength = 0, QWidget *parent = nullptr);

    void bind(Dataset *dataset, const QString &field);
    Dataset *dataset() const;
    QString fieldName() const;

    // Puts `text` into the box as if the user had typed it.
    void typeText(const QString &text);

signals:
    void entered();
    void exited();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void showField(const QString &text);
    FieldLink *m_link;
    int m_typingLimit = 0; // the entry's limit, 0 for none
    QString m_shown;       // the text before the user's latest edit
    bool m_selectOnPress = false;
};
