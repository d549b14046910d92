#pragma once

#include <QString>
#include <QStringList>

class DBComboBox;
class DBEdit;
class Dataset;
class QGridLayout;
class QGroupBox;
class QWidget;

// The form inside a register page's group box: captions and entries in column pairs
// (caption in column 2 * pair, entry in the next one), the entries bound to columns
// of one dataset and named after its table and the column, "DBEdit_EMP001_NOMEMP".
// Entries are made in the order they are added, which is the order the Tab key follows.
class FormGrid
{
public:
    // `table` is the name part of the entries, "EMP001".
    FormGrid(QGroupBox *box, Dataset *dataset, const QString &table);

    QGridLayout *layout() const { return m_grid; }

    // A bound entry, not yet placed; its parent is the box unless one is given.
    DBEdit *edit(const char *column, int maxLength = 0, QWidget *parent = nullptr) const;
    DBComboBox *combo(const char *column, const QStringList &items) const;

    // Places a caption and its entry; the caption's buddy is `buddy` when the entry
    // holds the real one.
    void place(int row, int pair, const QString &caption, QWidget *entry, QWidget *buddy = nullptr,
               int columnSpan = 1) const;

    DBEdit *addEdit(int row, int pair, const QString &caption, const char *column,
                    int maxLength = 0, int columnSpan = 1) const;
    DBComboBox *addCombo(int row, int pair, const QString &caption, const char *column,
                         const QStringList &items) const;

private:
    QGroupBox *m_box;
    QGridLayout *m_grid;
    Dataset *m_dataset;
    QString m_table;
};
