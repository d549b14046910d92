/*
 * Creates entries bound to one dataset under a page's group box and lays them out in a grid where
 * pair n puts its caption in column 2n and its entry in column 2n+1. The constructor sets the
 * margins and spacing once; each add call creates, names and places one entry.
 */
#include "widgets/FormGrid.h"

#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

FormGrid::FormGrid(QGroupBox *box, Dataset *dataset, const QString &table)
    : m_box(box), m_grid(new QGridLayout(box)), m_dataset(dataset), m_table(table)
{
    m_grid->setContentsMargins(10, 8, 10, 8);
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(6);
    // Only the entry columns of the first two pairs stretch; the captions keep their natural
    // width.
    m_grid->setColumnStretch(1, 1);
    m_grid->setColumnStretch(3, 1);
}

DBEdit *FormGrid::edit(const char *column, int maxLength, QWidget *parent) const
{
    auto *e = new DBEdit(m_dataset, QLatin1String(column), maxLength, parent ? parent : m_box);
    e->setObjectName(QStringLiteral("DBEdit_%1_%2").arg(m_table, QLatin1String(column)));
    return e;
}

DBComboBox *FormGrid::combo(const char *column, const QStringList &items) const
{
    auto *c = new DBComboBox(m_dataset, QLatin1String(column), items, m_box);
    c->setObjectName(QStringLiteral("DBComboBox_%1_%2").arg(m_table, QLatin1String(column)));
    c->setMaxVisibleItems(14);
    return c;
}

void FormGrid::place(int row, int pair, const QString &caption, QWidget *entry, QWidget *buddy,
                     int columnSpan) const
{
    auto *label = new QLabel(caption, m_box);
    // The caption's mnemonic sends the focus to its buddy.
    label->setBuddy(buddy ? buddy : entry);
    // Example: pair 1 on row 2 puts the caption in column 2 and the entry in column 3; columnSpan
    // widens the entry to the right.
    m_grid->addWidget(label, row, pair * 2);
    m_grid->addWidget(entry, row, pair * 2 + 1, 1, columnSpan);
}

DBEdit *FormGrid::addEdit(int row, int pair, const QString &caption, const char *column,
                          int maxLength, int columnSpan) const
{
    DBEdit *e = edit(column, maxLength);
    place(row, pair, caption, e, nullptr, columnSpan);
    return e;
}

DBComboBox *FormGrid::addCombo(int row, int pair, const QString &caption, const char *column,
                               const QStringList &items) const
{
    DBComboBox *c = combo(column, items);
    place(row, pair, caption, c);
    return c;
}
