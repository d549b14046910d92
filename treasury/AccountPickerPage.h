#pragma once

#include <QWidget>

class DataSets;

// The account picker: the accounts register's own dataset in a grid. It has no back
// button; a double click on an account returns to the treasury page.
class AccountPickerPage : public QWidget
{
    Q_OBJECT
public:
    explicit AccountPickerPage(DataSets &data, QWidget *parent = nullptr);

signals:
    void accountPicked();
};
