#pragma once

#include "db/Database.h"
#include "db/Money.h"

#include <QDialog>

#include <memory>

class DBGrid;
class PictureButton;
class QKeyEvent;
class QLineEdit;
class QStackedWidget;
class TableDataset;

// The transfer dialog ("Transferencia entre contas"): in two steps it asks for the
// destination account and the value of a transfer. It writes nothing; the treasury
// page reads the result, the destination and the value once it closes. The accounts
// come through a read-only connection of its own to the same data file.
class TForm_TESTC : public QDialog
{
    Q_OBJECT
public:
    enum Result { Undecided = 0, Cancelled = 1, Finished = 2 };

    // `dataFile` is where the accounts are read from: the data file, or the server's
    // connection (Database::location()).
    explicit TForm_TESTC(const QString &dataFile, QWidget *parent = nullptr);
    ~TForm_TESTC() override;

    // Shows the dialog modally from step 1 with the result, destination and value
    // reset, and returns the result once it closes. `origin` is the account the value
    // leaves: it is never proposed as the destination, and "Próximo" refuses it.
    int showTransfer(const QString &origin = QString());

    int result() const { return m_result; }
    const QString &destination() const { return m_destination; }
    Money value() const { return m_value; }

    // The account list; closed after a transfer, opened again when next shown.
    TableDataset *accounts() const { return m_accounts.get(); }
    void closeAccounts();

    // The help texts, line by line.
    static QStringList accountHelp();
    static QStringList valueHelp();

public slots:
    void ProximoClick();
    void CancelarClick();
    void FinalizarClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void openAccounts();
    bool isOrigin(const QString &account) const;

    QString m_dataFile;
    Database m_db;
    std::unique_ptr<TableDataset> m_accounts;
    QStackedWidget *m_steps;
    DBGrid *m_grid;
    QLineEdit *m_valueText;
    int m_result = Undecided;
    QString m_destination;
    QString m_origin;
    bool m_selectOnClick = false;
    Money m_value;
};
