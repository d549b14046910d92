#pragma once

#include "titles/TitleKind.h"

#include "widgets/PageStyle.h"

#include <QWidget>

class MainDatasets;
class DBComboBox;
class DBEdit;
class DBNavigator;
class PageFrame;
class QCalendarWidget;
class QGroupBox;
class QListWidget;
class QVBoxLayout;
class TForm_TESTC;
class TableDataset;

// The treasury page ("Movimento de Tesouraria (Caixa e Bancos)"): one movement of a
// cash or bank account at a time, entered in four steps. The movement type drives the
// rest: the settlement types hand over to a title search (asked for by signal, since
// the main window switches the pages), the transfer runs the transfer dialog and
// stores both movements, the other types fill their history, sign and reconciled mark.
class TreasuryPage : public QWidget
{
    Q_OBJECT
public:
    TreasuryPage(MainDatasets &data, TForm_TESTC *transferDialog, QWidget *parent = nullptr);

    TableDataset *movements() const { return m_movements; }
    DBEdit *accountEditor() const { return m_account; }
    DBEdit *dateEditor() const { return m_date; }
    QCalendarWidget *calendar() const { return m_calendar; }
    DBComboBox *typeSelector() const { return m_type; }

    // Writes a picked account into the movement being edited and leaves the focus in
    // the date box. Without a movement in edit nothing is written and the user is told
    // how to start one.
    void takeAccount(const QString &account);

    QSize sizeHint() const override { return PageStyle::windowSize; }

public slots:
    // Leaving the type selector: what the type shown does (see MovementTypes).
    void DBComboBox_TES310_TIPMOVExit();
    // The calendar's date into the movement; the focus moves on to the document.
    void MonthCalendar_TES310_datmovClick();
    // "Estornar baixa": undoes the settlement made by the movement shown.
    void undoSettlement();

signals:
    void movementSearchRequested();
    void accountSearchRequested();
    // A settlement type was chosen: the main window opens that title search for it.
    void settlementSearchRequested(TitleKind kind);
    void statementRequested();
    // "Importar extrato (OFX)": the main window runs the bank statement's import.
    void statementImportRequested();
    void backRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QGroupBox *buildGeneralStep();
    QGroupBox *buildTypeStep();
    QGroupBox *buildAmountStep();
    QGroupBox *buildReconciledStep();
    QVBoxLayout *buildStatementButton();
    void buildBottomBar(PageFrame &frame);
    void setKeyboardOrder();
    void connectEntries();

    void transfer();
    // The calendar shows the movement's date whenever there is one.
    void followDate();

    MainDatasets &m_data;
    TForm_TESTC *m_transferDialog;
    TableDataset *m_movements;
    DBEdit *m_account = nullptr;
    DBEdit *m_date = nullptr;
    QCalendarWidget *m_calendar = nullptr;
    DBEdit *m_document = nullptr;
    DBComboBox *m_type = nullptr;
    DBComboBox *m_sign = nullptr;
    DBEdit *m_value = nullptr;
    DBEdit *m_history = nullptr;
    DBComboBox *m_reconciled = nullptr;
    DBNavigator *m_navigator = nullptr;
    QListWidget *m_reportLines = nullptr;
};
