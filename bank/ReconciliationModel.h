#pragma once

#include "bank/Reconciliation.h"

#include <QAbstractTableModel>

// The lines of a reconciliation as a table: a check box, the bank's date,
// description, amount and FITID, the account of the books and the proposal, which
// the user changes by picking one of the line's choices. Balance lines are not
// rows: they are listed apart (balances()).
class ReconciliationModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Check, Date, Description, Amount, Fitid, Account, Proposal, ColumnCount };

    explicit ReconciliationModel(Reconciliation &reconciliation, QObject *parent = nullptr);

    Reconciliation &reconciliation() const { return m_reconciliation; }
    int lineOf(int row) const { return m_rows.value(row, -1); }
    // The balances the bank listed as lines, as the user reads them.
    QStringList balances() const;
    // "12 linhas: 3 já lançadas, ..." for what is checked now.
    QString summaryText() const;

    // The proposal's choices of a row, by text, and picking one of them.
    QStringList choiceTexts(int row) const;
    int currentChoice(int row) const;
    void choose(int row, int choice);
    void chooseTitle(int row, const QString &number);
    void setAllChecked(bool checked);

    // An amount as the pages show it: "-1.234,50".
    static QString amountText(Money amount);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

signals:
    void changed();

private:
    void refreshAll();

    Reconciliation &m_reconciliation;
    QVector<int> m_rows; // line of each row
};
