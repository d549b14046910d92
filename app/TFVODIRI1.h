#pragma once

#include "reports/CashProjection.h"
#include "titles/TitleKind.h"

#include <QMainWindow>
#include <QVector>

class AccountPickerPage;
class AccountsPage;
class CompanyPage;
class MainDatasets;
class MovementSearchPage;
class PartyPage;
class PartySearchPage;
class ProcessFlowPage;
class TForm_TESTC;
class TitlePage;
class TitleSearchPage;
class TreasuryPage;

// The main window: twelve pages of which exactly one is visible, no tabs, menus or
// toolbars. It owns the page switching and the three route values by which the
// search pages know where to return; the pages themselves only ask.
class TFVODIRI1 : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int pageCount = 12;
    // The twelve pages, numbered as their TabSheet names.
    enum class Page {
        ProcessFlow = 1,
        Company,
        Parties,
        Receivables,
        Payables,
        Treasury,
        Accounts,
        PartySearch,
        ReceivablesSearch,
        PayablesSearch,
        MovementSearch,
        AccountPicker,
    };

    explicit TFVODIRI1(MainDatasets &data, QWidget *parent = nullptr);

    MainDatasets &data() const { return m_data; }
    QWidget *tabSheet(int number) const; // TabSheet1 .. TabSheet12
    QWidget *tabSheet(Page page) const { return tabSheet(int(page)); }
    // Number of the visible page, 0 when none is (a switch interrupted by an error).
    int visiblePage() const;

    // The first showing: the login, then the window on the process-flow page, then
    // the keys that an older file repeats, if it has any. Returns false when the
    // login failed and the program must end.
    bool start();

    // Page switch: hide all twelve pages, then the caller shows one.
    void LimpaTabShett();
    void showTabSheet(Page page);
    void showTabSheet(int number) { showTabSheet(Page(number)); }
    // The activation steps: the process-flow page, run after the login and after
    // each "Voltar" (not on every re-activation, so closing a prompt never throws
    // the user out of the page being worked on).
    void FormActivate();

    // Where a search page returns to, kept from the entry that opened it until another
    // entry sets it again; leaving a search page does not reset it.
    enum class PartyRoute { None = 0, Register = 1, Receivables = 2, Payables = 3 };
    enum class TitleRoute { None = 0, TitlePage = 1, Settlement = 2 };
    PartyRoute partyRoute() const { return Retorno_Pesquisa_Cliente; }
    void setPartyRoute(PartyRoute route) { Retorno_Pesquisa_Cliente = route; }
    TitleRoute titleRoute(TitleKind kind) const;
    void setTitleRoute(TitleKind kind, TitleRoute route);

    // Search entries and returns.
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton11Click();
    void SpeedButton9Click();
    void SpeedButton10Click();
    void SpeedButton13Click();
    void SpeedButton14Click();
    void Image13Click();
    void Image17Click();
    void Image14Click();
    void Image18Click();
    void DBGrid_Pesquisa_PES085DblClick();
    void DBGrid_Pesquisa_CRE200DblClick();
    void DBGrid_Pesquisa_CPA100DblClick();
    void DBGrid_Pesquisa_TES310DblClick();
    void DBGrid_Pesquisa_TES300DblClick();
    void VoltarClick();

    // The report buttons; each runs its report inside the guard.
    void Panel8Click();     // cash flow
    void Panel16Click();    // financial result
    void VencimentoClick(); // titles by due date
    void Panel27Click();    // clients and suppliers
    void Panel20Click();    // receivables
    void Panel24Click();    // payables
    void ExtratoClick();    // account statement, the treasury page's "Extrato"
    // The treasury page's "Importar extrato (OFX)": the bank statement's import.
    void ImportarExtratoClick();
    // The cash projection line: recomputed whenever the process-flow page is shown
    // (every post is made on another page); its click is the cash flow of its period.
    void refreshCashProjection();
    void cashProjectionClick();

    ProcessFlowPage *processFlowPage() const { return m_flow; }
    CompanyPage *companyPage() const { return m_company; }
    PartyPage *partyPage() const { return m_party; }
    TitlePage *receivablesPage() const { return m_receivables; }
    TitlePage *payablesPage() const { return m_payables; }
    TreasuryPage *treasuryPage() const { return m_treasury; }
    AccountsPage *accountsPage() const { return m_accounts; }
    PartySearchPage *partySearchPage() const { return m_partySearch; }
    TitleSearchPage *receivablesSearchPage() const { return m_receivablesSearch; }
    TitleSearchPage *payablesSearchPage() const { return m_payablesSearch; }
    MovementSearchPage *movementSearchPage() const { return m_movementSearch; }
    AccountPickerPage *accountPickerPage() const { return m_accountPicker; }
    TForm_TESTC *transferDialog() const { return m_transferDialog; }

    // The web page of the product and the manual beside the data file.
    static QString manualFileName();

protected:
    void resizeEvent(QResizeEvent *event) override;
    // A record still being typed on a data page is not lost by closing: the user is
    // asked whether to save it, drop it, or stay.
    void closeEvent(QCloseEvent *event) override;

private:
    bool settlePendingRecords();
    // A file that held repeated keys before it had its key check: named to the user.
    void nameRepeatedKeys();
    void nameNavigatorRecords();
    QWidget *addPage(Page page, const QString &caption, QWidget *content);
    void switchTo(Page page);
    void connectPages();
    void openPartySearch(PartyRoute route);
    void openTitleSearch(TitleKind kind);
    void titleDoubleClick(TitleKind kind);
    // A settlement type chosen on the treasury page: the title search in return mode 2.
    void openSettlementSearch(TitleKind kind);

    PartyRoute Retorno_Pesquisa_Cliente = PartyRoute::None;
    TitleRoute Retorno_Pesquisa_CRE = TitleRoute::None;
    TitleRoute Retorno_Pesquisa_CPA = TitleRoute::None;

    MainDatasets &m_data;
    QWidget *m_pageControl;
    QVector<QWidget *> m_pages;

    ProcessFlowPage *m_flow;
    CompanyPage *m_company;
    PartyPage *m_party;
    TitlePage *m_receivables;
    TitlePage *m_payables;
    TreasuryPage *m_treasury;
    AccountsPage *m_accounts;
    PartySearchPage *m_partySearch;
    TitleSearchPage *m_receivablesSearch;
    TitleSearchPage *m_payablesSearch;
    MovementSearchPage *m_movementSearch;
    AccountPickerPage *m_accountPicker;
    TForm_TESTC *m_transferDialog;
    CashProjection::Cache m_projection;
};
