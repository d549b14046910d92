#pragma once

#include "bank/Reconciliation.h"

#include <QDialog>

class MainDatasets;
class QLabel;
class QListWidget;
class QTableView;
class ReconciliationModel;

// The reconciliation page ("Conciliação do Extrato"): the lines of the bank's
// statement beside what the program proposes for each, to check, change and import.
// It is a window of its own over the main window, whose twelve pages stay as they
// are. From the keyboard: the arrows move between lines, Space marks or unmarks
// one, Enter or F2 opens its proposal's choices, Alt+I imports and Esc cancels.
class ReconciliationPage : public QDialog
{
    Q_OBJECT
public:
    ReconciliationPage(Reconciliation &reconciliation, QWidget *parent = nullptr);

    // The treasury's "Importar extrato (OFX)": the file chooser (in the folder used
    // last), the accounts, this page, and the import with its outcome. Returns true
    // when lines were written.
    static bool importStatement(MainDatasets &data, QWidget *parent);

    static QString title() { return QStringLiteral("Conciliação do Extrato"); }

    Reconciliation &reconciliation() const { return m_reconciliation; }
    QTableView *table() const { return m_table; }
    ReconciliationModel *model() const { return m_model; }
    const Reconciliation::Summary &summary() const { return m_summary; }

public slots:
    void ImportarClick();
    void CancelarClick();
    // "Outro título…" of the current line: its number is asked.
    void chooseOtherTitle(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Reconciliation &m_reconciliation;
    ReconciliationModel *m_model;
    QTableView *m_table;
    QLabel *m_summaryLabel;
    QListWidget *m_balances;
    Reconciliation::Summary m_summary;
};
