#pragma once

#include "titles/TitleDuplication.h"
#include "titles/TitleKind.h"

#include "widgets/PageStyle.h"

#include <QWidget>

class MainDatasets;
class DBComboBox;
class DBEdit;
class PageFrame;
class QGroupBox;
class QLabel;
class QVBoxLayout;
class DBNavigator;
class QLineEdit;
class QListWidget;
class TableDataset;

// The receivables page ("Contas a Receber") or the payables page ("Contas a Pagar"):
// the current title of the page's table through bound entries in the keyboard order,
// the rules that fill empty fields on entry, the party's name beside its tax number
// (or a warning that no party has it), a warning beside a due date that comes before
// the issue date, and the buttons of the searches, the report and the duplication.
// Navigation is only asked for by signals; the main window decides what it means.
class TitlePage : public QWidget
{
    Q_OBJECT
public:
    TitlePage(MainDatasets &data, TitleKind kind, QWidget *parent = nullptr);

    TitleKind kind() const { return m_kind; }
    TableDataset *titles() const { return m_titles; }
    // The party entry, where the party search puts the tax number it brings back.
    DBEdit *cnpcpfEditor() const { return m_cnpcpf; }
    // What the entries show now, saved or not.
    TitleEditorTexts editorTexts() const;

    QSize sizeHint() const override { return PageStyle::windowSize; }

public slots:
    // The picture of the duplicate button: a copy of the title shown (receivables
    // Image27, payables Image19; both names run this page's copy). On the payables
    // page the button's frame runs it too.
    void Image27Click();
    void Image19Click();
    // The frame of the receivables page's duplicate button: the parcel generator,
    // which copies the receivable shown. The payables page has no generator: its
    // receivables would be written from a page the user is not looking at.
    void Panel21Click();

signals:
    void titleSearchRequested();
    void partySearchRequested();
    void reportRequested();
    void backRequested();

private:
    // The page is built step by step, in the order the user fills it.
    QGroupBox *buildGeneralStep();
    QGroupBox *buildClassificationStep();
    QGroupBox *buildOriginStep();
    QGroupBox *buildSettlementStep();
    QVBoxLayout *buildSideButtons();
    void buildBottomBar(PageFrame &frame);
    void setKeyboardOrder();
    void connectRules();

    DBEdit *addEdit(const QString &column, int limit, QWidget *parent,
                    const QString &objectName = QString());
    DBComboBox *addCombo(const QString &column, const QStringList &items, QWidget *parent,
                         const QString &objectName);
    QString suffix() const;
    void duplicate();
    // A rule runs when the user (or the program) moves into its entry, not when the
    // window merely gets the focus back after a message box, or a failing rule would
    // show its message for ever.
    void onEntry(QWidget *entry, void (TitlePage::*rule)());
    void enterType();
    void enterSituation();
    void enterExpenseClass();
    void enterExtendedDueDate();
    void enterInterestPerDay();
    void enterFine();
    void showPartyName();
    void showDueDateWarning();

    MainDatasets &m_data;
    const TitleKind m_kind;
    TableDataset *m_titles;

    DBEdit *m_number = nullptr;
    DBEdit *m_cnpcpf = nullptr;
    DBEdit *m_issueDate = nullptr;
    DBEdit *m_value = nullptr;
    DBEdit *m_dueDate = nullptr;
    DBEdit *m_extendedDueDate = nullptr;
    DBEdit *m_interestPerDay = nullptr;
    DBEdit *m_interest = nullptr;
    DBEdit *m_fine = nullptr;
    DBEdit *m_abatement = nullptr;
    DBEdit *m_notes = nullptr;
    DBComboBox *m_type = nullptr;
    DBComboBox *m_situation = nullptr;
    DBComboBox *m_expenseClass = nullptr; // payables only
    DBEdit *m_invoiceDate = nullptr;
    DBEdit *m_invoiceNumber = nullptr;
    DBEdit *m_instalment = nullptr;
    DBEdit *m_settlementDate = nullptr;
    DBEdit *m_settled = nullptr;
    DBEdit *m_account = nullptr;
    DBEdit *m_document = nullptr;

    QLineEdit *m_partyName = nullptr;
    QLabel *m_partyWarning = nullptr;   // in place of the name when no party has the number
    QLabel *m_dueDateWarning = nullptr; // a due date before the issue date
    DBNavigator *m_navigator = nullptr;
    QListWidget *m_reportLines = nullptr;
};
