#pragma once

#include "widgets/PageStyle.h"

#include <QWidget>

class MainDatasets;
class DBGrid;
class TableDataset;

// The account picker: the accounts register's own dataset in a grid. It has no back
// button; a double click on an account returns to the treasury page with it.
class AccountPickerPage : public QWidget
{
    Q_OBJECT
public:
    explicit AccountPickerPage(MainDatasets &data, QWidget *parent = nullptr);

    // The number of the grid's current account; empty when there is none.
    QString selectedAccount() const;

    QSize sizeHint() const override { return PageStyle::windowSize; }

signals:
    void accountPicked();

private:
    TableDataset *m_accounts;
    DBGrid *m_grid;
};
