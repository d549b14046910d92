/*
 * Main window that holds every page as an overlapping child of one central widget, with only one
 * page shown at a time. The constructor builds the pages, wraps each in a numbered sheet, wires
 * their signals to the handlers below and opens the process flow. start() then reads the stored
 * credentials, runs the login and shows the window. Search pages record where they were opened
 * from in the Retorno_Pesquisa_* route fields. Their back buttons and grid double clicks read
 * those routes to choose the page to show and what to do with the chosen row. Closing first asks
 * about records still being typed.
 */
#include "app/TFVODIRI1.h"

#include "app/Login.h"
#include "app/PageKeys.h"
#include "app/ProcessFlowPage.h"
#include "bank/ReconciliationPage.h"
#include "db/DbError.h"
#include "db/MainDatasets.h"
#include "db/SchemaKeys.h"
#include "db/TableDataset.h"
#include "manual/Manual.h"
#include "prompts/Dialogs.h"
#include "prompts/Guard.h"
#include "prompts/PendingRecord.h"
#include "registers/AccountsPage.h"
#include "registers/CompanyPage.h"
#include "registers/PartyPage.h"
#include "registers/PartySearchPage.h"
#include "reports/AccountStatement.h"
#include "reports/AgingReport.h"
#include "reports/CashFlowReport.h"
#include "reports/FinancialResultReport.h"
#include "reports/PartiesReport.h"
#include "reports/TitlesReport.h"
#include "titles/TitleDatasets.h"
#include "titles/TitlePage.h"
#include "titles/TitleSearchPage.h"
#include "treasury/AccountPickerPage.h"
#include "treasury/MovementSearchPage.h"
#include "treasury/TForm_TESTC.h"
#include "treasury/TitleSettlement.h"
#include "treasury/TreasuryPage.h"
#include "widgets/DBEdit.h"
#include "widgets/DBNavigator.h"
#include "widgets/PageStyle.h"
#include "widgets/QtDialogs.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <utility>
#include <vector>

TFVODIRI1::TFVODIRI1(MainDatasets &data, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                              Qt::CustomizeWindowHint),
      m_data(data)
{
    // Prompts of every action are the Qt dialogs unless a test installed its own.
    QtDialogs::installAsFallback();
    setObjectName(QStringLiteral("FVODIRI1"));
    setWindowTitle(QStringLiteral("VODIri - Controle Financeiro"));
    // The pages are not placed by a layout. They lie on top of each other at the control's full
    // size, and visibility alone chooses which one is seen.
    m_pageControl = new QWidget(this);
    m_pageControl->setObjectName(QStringLiteral("PageControl1"));
    setCentralWidget(m_pageControl);
    setFixedSize(PageStyle::windowSize);

    // Pages are created without a parent. addPage reparents each one into its sheet, so the window
    // ends up owning them.
    m_flow = new ProcessFlowPage;
    m_company = new CompanyPage(data);
    m_party = new PartyPage(data);
    m_receivables = new TitlePage(data, TitleKind::Receivable);
    m_payables = new TitlePage(data, TitleKind::Payable);
    // The transfer dialog reads the accounts over a connection of its own to the
    // same file; it lives as long as the window and is shown again for each transfer.
    m_transferDialog = new TForm_TESTC(data.database().location(), this);
    // The treasury page gets the shared transfer dialog instead of making its own.
    m_treasury = new TreasuryPage(data, m_transferDialog);
    m_accounts = new AccountsPage(data);
    m_partySearch = new PartySearchPage(data);
    m_receivablesSearch = new TitleSearchPage(data, TitleKind::Receivable);
    m_payablesSearch = new TitleSearchPage(data, TitleKind::Payable);
    m_movementSearch = new MovementSearchPage(data);
    m_accountPicker = new AccountPickerPage(data);

    // Pages must be added in the numeric order of Page, starting at 1. tabSheet finds a sheet by
    // its position, number minus one, so any other order would show the wrong page.
    addPage(Page::ProcessFlow, QStringLiteral("Fluxo do Processo"), m_flow);
    addPage(Page::Company, QStringLiteral("Empresa"), m_company);
    addPage(Page::Parties, QStringLiteral("Clientes e Fornecedores"), m_party);
    addPage(Page::Receivables, QStringLiteral("Contas a Receber"), m_receivables);
    addPage(Page::Payables, QStringLiteral("Contas a Pagar"), m_payables);
    addPage(Page::Treasury, QStringLiteral("Tesouraria"), m_treasury);
    addPage(Page::Accounts, QStringLiteral("Conta"), m_accounts);
    addPage(Page::PartySearch, QStringLiteral("Pesquisa_Cliente"), m_partySearch);
    addPage(Page::ReceivablesSearch, QStringLiteral("Pesquisa_CRE"), m_receivablesSearch);
    addPage(Page::PayablesSearch, QStringLiteral("Pesquisa_CPA"), m_payablesSearch);
    addPage(Page::MovementSearch, QStringLiteral("Pesquisa_TES"), m_movementSearch);
    addPage(Page::AccountPicker, QStringLiteral("Pesquisa_Contas"), m_accountPicker);

    connectPages();
    PageKeys::install(*this);
    // findChildren reaches the navigators only because addPage has already made every page a
    // descendant of this window.
    nameNavigatorRecords();
    // Opens the process flow and computes the cash projection line before the window is first
    // shown.
    FormActivate();

    // Centres the window on the primary screen. With no screen, the window stays where it is.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QWidget *TFVODIRI1::addPage(Page number, const QString &caption, QWidget *content)
{
    auto *page = new QWidget(m_pageControl);
    page->setObjectName(QStringLiteral("TabSheet%1").arg(int(number)));
    page->setProperty("caption", caption);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(page);
    layout->addWidget(content);
    // Each sheet covers the whole page control. resizeEvent keeps this true when the control's
    // size changes.
    page->setGeometry(m_pageControl->rect());
    m_pages.append(page);
    return page;
}

void TFVODIRI1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // No layout holds the sheets, so their size is set here by hand.
    for (QWidget *page : m_pages)
        page->setGeometry(m_pageControl->rect());
}

void TFVODIRI1::closeEvent(QCloseEvent *event)
{
    // Closing is refused as soon as any one pending record is not settled.
    if (settlePendingRecords())
        event->accept();
    else
        event->ignore();
}

namespace {

// How the question about a record still being typed names each page's record.
std::vector<std::pair<Dataset *, QString>> pendingRecordNames(MainDatasets &data)
{
    // Order matters here. settlePendingRecords asks about the records in this order and stops at
    // the first one not settled.
    return {
        {data.ADOTable_EMP001, QStringLiteral("da Empresa")},
        {data.ADOTable_PES085, QStringLiteral("de Clientes e Fornecedores")},
        {data.ADOTable_CRE200, QStringLiteral("de Contas a Receber")},
        {data.ADOTable_CAP100, QStringLiteral("de Contas a Pagar")},
        {data.ADOTable_TES310, QStringLiteral("da Tesouraria")},
        {data.ADOTable_TES300, QStringLiteral("de Contas")},
    };
}

} // namespace

bool TFVODIRI1::settlePendingRecords()
{
    for (const auto &[dataset, name] : pendingRecordNames(m_data))
        if (!settlePendingRecord(*dataset, name))
            return false;
    return true;
}

// Esc on a page asks about its record as closing does, so the navigators learn the
// names the question uses.
void TFVODIRI1::nameNavigatorRecords()
{
    const auto names = pendingRecordNames(m_data);
    for (DBNavigator *navigator : findChildren<DBNavigator *>())
        for (const auto &[dataset, name] : names)
            if (navigator->dataset() == dataset)
                navigator->setRecordName(name);
}

QWidget *TFVODIRI1::tabSheet(int number) const
{
    // QList::value gives nullptr for a position out of range. A number of 0, or one past the last
    // page, yields no sheet.
    return m_pages.value(number - 1);
}

int TFVODIRI1::visiblePage() const
{
    // Returns the first sheet that is not hidden, counted from 1, or 0 when every sheet is hidden.
    // The switching methods hide all sheets before showing one, so this is normally the page on
    // screen.
    for (int i = 0; i < m_pages.size(); ++i)
        if (!m_pages[i]->isHidden())
            return i + 1;
    return 0;
}

bool TFVODIRI1::start()
{
    QString user;
    QString password;
    // Credentials that cannot be read must not open the books without a login.
    if (!guarded([&] {
            Dataset *company = m_data.ADOTable_EMP001;
            user = company->fieldText(QStringLiteral("USUSIS"));
            password = company->fieldText(QStringLiteral("SENUSU"));
        }))
        return false;
    // When runLogin refuses, the window is never shown and start returns false.
    if (!runLogin(user, password, nullptr))
        return false;
    show();
    activateWindow();
    // FormActivate runs again after the login, so the projection is computed from the data as it
    // stands when the window opens.
    FormActivate();
    // Runs only once the window is up, so any message about repeated keys comes after the login.
    nameRepeatedKeys();
    return true;
}

void TFVODIRI1::nameRepeatedKeys()
{
    // Said once, when the file first gets the check: the repeats it kept from before
    // are the user's to resolve, and the check refuses new ones from now on.
    if (!m_data.database().keyChecksAdded())
        return;
    QString text;
    // A failure while listing the repeats leaves the text empty, and then no message is shown.
    guarded([&] { text = SchemaKeys::repeatsMessage(SchemaKeys::repeats(m_data.database())); });
    if (!text.isEmpty())
        Dialogs::instance().showMessage(text);
}

void TFVODIRI1::LimpaTabShett()
{
    // Hides every sheet. Callers follow this with showTabSheet to show exactly one.
    for (QWidget *page : m_pages)
        page->setVisible(false);
}

void TFVODIRI1::showTabSheet(Page number)
{
    // A Page with no sheet shows nothing and leaves every sheet hidden.
    if (QWidget *page = tabSheet(number))
        page->setVisible(true);
}

void TFVODIRI1::switchTo(Page number)
{
    LimpaTabShett();
    showTabSheet(number);
    // Each return to the flow recomputes the projection, so the line follows changes made on the
    // other pages.
    if (number == Page::ProcessFlow)
        refreshCashProjection();
}

void TFVODIRI1::FormActivate()
{
    switchTo(Page::ProcessFlow);
}

void TFVODIRI1::Panel8Click()
{
    guarded([this] { CashFlowReport::run(m_data, Dialogs::instance()); });
}

void TFVODIRI1::refreshCashProjection()
{
    try {
        const CashProjection::Projection &projection =
            m_projection.project(m_data.database(), QDate::currentDate());
        // A shortfall that is present marks the line as a warning. An absent one shows the line
        // plainly.
        const auto shortfall = projection.shortfall();
        m_flow->setCashProjection(CashProjection::message(shortfall), shortfall.has_value());
        m_flow->setCashProjectionChart(&projection);
    } catch (const DbError &) {
        // A file that cannot be read just now leaves the page without the line rather
        // than stopping the user on the way in; the pages say why when used.
        m_flow->setCashProjection(QString(), false);
        // nullptr hides the chart together with the emptied line.
        m_flow->setCashProjectionChart(nullptr);
    }
}

void TFVODIRI1::cashProjectionClick()
{
    guarded([this] {
        const QDate today = QDate::currentDate();
        // Covers the same span as the projection line: from today through today plus horizonDays.
        CashFlowReport::run(m_data, Dialogs::instance(), today,
                            today.addDays(CashProjection::horizonDays));
    });
}

void TFVODIRI1::Panel16Click()
{
    guarded([this] { FinancialResultReport::run(m_data, Dialogs::instance()); });
}

void TFVODIRI1::VencimentoClick()
{
    guarded([this] { AgingReport::run(m_data, Dialogs::instance()); });
}

void TFVODIRI1::Panel27Click()
{
    guarded([this] { PartiesReport::run(m_data, Dialogs::instance()); });
}

void TFVODIRI1::Panel20Click()
{
    guarded([this] { TitlesReport::run(m_data, Dialogs::instance(), TitleKind::Receivable); });
}

void TFVODIRI1::Panel24Click()
{
    guarded([this] { TitlesReport::run(m_data, Dialogs::instance(), TitleKind::Payable); });
}

void TFVODIRI1::ExtratoClick()
{
    guarded([this] { AccountStatement::run(m_data, Dialogs::instance()); });
}

void TFVODIRI1::ImportarExtratoClick()
{
    guarded([this] { ReconciliationPage::importStatement(m_data, this); });
}

void TFVODIRI1::connectPages()
{
    // The process flow.
    connect(m_flow, &ProcessFlowPage::companyRequested, this, [this] { switchTo(Page::Company); });
    // Each register figure shows its page through switchTo, which hides all other sheets first.
    connect(m_flow, &ProcessFlowPage::partiesRequested, this, [this] { switchTo(Page::Parties); });
    connect(m_flow, &ProcessFlowPage::accountsRequested, this,
            [this] { switchTo(Page::Accounts); });
    connect(m_flow, &ProcessFlowPage::receivablesRequested, this,
            [this] { switchTo(Page::Receivables); });
    connect(m_flow, &ProcessFlowPage::payablesRequested, this,
            [this] { switchTo(Page::Payables); });
    connect(m_flow, &ProcessFlowPage::treasuryRequested, this,
            [this] { switchTo(Page::Treasury); });
    connect(m_flow, &ProcessFlowPage::cashFlowRequested, this, &TFVODIRI1::Panel8Click);
    connect(m_flow, &ProcessFlowPage::financialResultRequested, this, &TFVODIRI1::Panel16Click);
    connect(m_flow, &ProcessFlowPage::titlesByDueDateRequested, this, &TFVODIRI1::VencimentoClick);
    connect(m_flow, &ProcessFlowPage::cashProjectionRequested, this,
            &TFVODIRI1::cashProjectionClick);
    connect(m_flow, &ProcessFlowPage::helpRequested, this, [] {
        // The user always gets a manual: the program's own copy when the folder has none.
        Manual::ensureInWorkingDirectory();
        Dialogs::instance().openWithShell(manualFileName());
    });
    connect(m_flow, &ProcessFlowPage::webPageRequested, this,
            [] { Dialogs::instance().openWithShell(ProcessFlowPage::webAddress()); });

    // "Voltar" of the data pages.
    connect(m_company, &CompanyPage::backRequested, this, &TFVODIRI1::VoltarClick);
    // The back button of every data page returns to the process flow, which also refreshes the
    // projection.
    connect(m_party, &PartyPage::backRequested, this, &TFVODIRI1::VoltarClick);
    connect(m_receivables, &TitlePage::backRequested, this, &TFVODIRI1::VoltarClick);
    connect(m_payables, &TitlePage::backRequested, this, &TFVODIRI1::VoltarClick);
    connect(m_treasury, &TreasuryPage::backRequested, this, &TFVODIRI1::VoltarClick);
    connect(m_accounts, &AccountsPage::backRequested, this, &TFVODIRI1::VoltarClick);

    // Search entries.
    connect(m_party, &PartyPage::partySearchRequested, this, &TFVODIRI1::SpeedButton5Click);
    // From the title pages, the party search runs before it shows. From the party register,
    // SpeedButton5Click only shows the page.
    connect(m_receivables, &TitlePage::partySearchRequested, this, &TFVODIRI1::SpeedButton6Click);
    connect(m_payables, &TitlePage::partySearchRequested, this, &TFVODIRI1::SpeedButton11Click);
    connect(m_receivables, &TitlePage::titleSearchRequested, this, &TFVODIRI1::SpeedButton9Click);
    connect(m_payables, &TitlePage::titleSearchRequested, this, &TFVODIRI1::SpeedButton10Click);
    connect(m_treasury, &TreasuryPage::movementSearchRequested, this,
            &TFVODIRI1::SpeedButton13Click);
    connect(m_treasury, &TreasuryPage::accountSearchRequested, this,
            &TFVODIRI1::SpeedButton14Click);
    // The signal carries the title kind, so one handler serves settling both receivables and
    // payables.
    connect(m_treasury, &TreasuryPage::settlementSearchRequested, this,
            &TFVODIRI1::openSettlementSearch);

    // Returns.
    connect(m_partySearch, &PartySearchPage::backRequested, this, &TFVODIRI1::Image13Click);
    // Each search page's back button returns by the route that was stored when the page was
    // opened.
    connect(m_receivablesSearch, &TitleSearchPage::backRequested, this, &TFVODIRI1::Image17Click);
    connect(m_payablesSearch, &TitleSearchPage::backRequested, this, &TFVODIRI1::Image14Click);
    connect(m_movementSearch, &MovementSearchPage::backRequested, this, &TFVODIRI1::Image18Click);
    // Both picking an account and double clicking a result lead back to the page that asked,
    // carrying the chosen row.
    connect(m_accountPicker, &AccountPickerPage::accountPicked, this,
            &TFVODIRI1::DBGrid_Pesquisa_TES300DblClick);
    connect(m_movementSearch, &MovementSearchPage::gridDoubleClicked, this,
            &TFVODIRI1::DBGrid_Pesquisa_TES310DblClick);
    connect(m_partySearch, &PartySearchPage::gridDoubleClicked, this,
            &TFVODIRI1::DBGrid_Pesquisa_PES085DblClick);
    connect(m_receivablesSearch, &TitleSearchPage::gridDoubleClicked, this,
            &TFVODIRI1::DBGrid_Pesquisa_CRE200DblClick);
    connect(m_payablesSearch, &TitleSearchPage::gridDoubleClicked, this,
            &TFVODIRI1::DBGrid_Pesquisa_CPA100DblClick);

    // Reports.
    connect(m_party, &PartyPage::reportRequested, this, &TFVODIRI1::Panel27Click);
    connect(m_receivables, &TitlePage::reportRequested, this, &TFVODIRI1::Panel20Click);
    connect(m_payables, &TitlePage::reportRequested, this, &TFVODIRI1::Panel24Click);
    connect(m_treasury, &TreasuryPage::statementRequested, this, &TFVODIRI1::ExtratoClick);
    connect(m_treasury, &TreasuryPage::statementImportRequested, this,
            &TFVODIRI1::ImportarExtratoClick);
}

QString TFVODIRI1::manualFileName()
{
    return Manual::fileName();
}

TFVODIRI1::TitleRoute TFVODIRI1::titleRoute(TitleKind kind) const
{
    // Only Payable selects the payable route. Any other kind uses the receivable one.
    return kind == TitleKind::Payable ? Retorno_Pesquisa_CPA : Retorno_Pesquisa_CRE;
}

// Writes through a reference to whichever route field the kind selects, mirroring titleRoute.
void TFVODIRI1::setTitleRoute(TitleKind kind, TitleRoute route)
{
    (kind == TitleKind::Payable ? Retorno_Pesquisa_CPA : Retorno_Pesquisa_CRE) = route;
}

void TFVODIRI1::VoltarClick()
{
    // Back always leads to the process flow.
    FormActivate();
}

// The party search opened from the register shows the last result as it stands.
void TFVODIRI1::SpeedButton5Click()
{
    Retorno_Pesquisa_Cliente = PartyRoute::Register;
    // switchTo shows the page without running a search, so the previous result stays.
    switchTo(Page::PartySearch);
}

// Opened from a title page it searches first, with the chooser as the user left it.
// A search that fails is reported and its page is shown all the same, so the user
// is never left before an empty window and can mend the chooser there.
void TFVODIRI1::openPartySearch(PartyRoute route)
{
    // The route is set first, so a later back or double click knows where to return even if the
    // search below fails.
    Retorno_Pesquisa_Cliente = route;
    LimpaTabShett();
    guarded([this] { m_partySearch->search(); });
    showTabSheet(Page::PartySearch);
}

void TFVODIRI1::SpeedButton6Click()
{
    openPartySearch(PartyRoute::Receivables);
}

void TFVODIRI1::SpeedButton11Click()
{
    openPartySearch(PartyRoute::Payables);
}

// The title searches set their route only once the search has run and the page
// shows.
void TFVODIRI1::openTitleSearch(TitleKind kind)
{
    const bool payables = kind == TitleKind::Payable;
    LimpaTabShett();
    // guarded's result is ignored, so the route below is set even when the search failed.
    guarded([&] { (payables ? m_payablesSearch : m_receivablesSearch)->search(); });
    showTabSheet(payables ? Page::PayablesSearch : Page::ReceivablesSearch);
    setTitleRoute(kind, TitleRoute::TitlePage);
}

// Settling a title: the route is set before the search runs, and a double click on
// the grid then settles the title into the movement.
void TFVODIRI1::openSettlementSearch(TitleKind kind)
{
    const bool payables = kind == TitleKind::Payable;
    LimpaTabShett();
    // The route is set before the search, so it is Settlement whatever the search does.
    // titleDoubleClick reads it on a double click.
    setTitleRoute(kind, TitleRoute::Settlement);
    guarded([&] { (payables ? m_payablesSearch : m_receivablesSearch)->search(); });
    showTabSheet(payables ? Page::PayablesSearch : Page::ReceivablesSearch);
}

void TFVODIRI1::SpeedButton9Click()
{
    openTitleSearch(TitleKind::Receivable);
}

void TFVODIRI1::SpeedButton10Click()
{
    openTitleSearch(TitleKind::Payable);
}

void TFVODIRI1::SpeedButton13Click()
{
    LimpaTabShett();
    // The movement search stores no route, because its back button always goes to the treasury.
    guarded([this] { m_movementSearch->search(); });
    showTabSheet(Page::MovementSearch);
}

void TFVODIRI1::SpeedButton14Click()
{
    // The account picker is shown without running a search.
    switchTo(Page::AccountPicker);
}

namespace {

// The page a route value names; a route never set yet has nowhere to return to
// and leads to the process flow.
using Page = TFVODIRI1::Page;

// Routes count from 1 and map to the list's entries in order. With route 2 and {Receivables,
// Treasury}, the result is Treasury; route 0 or 3 gives ProcessFlow.
Page routePage(int route, std::initializer_list<Page> pages)
{
    if (route < 1 || route > int(pages.size()))
        return Page::ProcessFlow;
    // std::initializer_list has no operator[], so the begin pointer is indexed instead.
    return pages.begin()[route - 1];
}

} // namespace

void TFVODIRI1::Image13Click()
{
    // The list order must follow PartyRoute's numeric values, because the route is turned into a
    // position in this list.
    switchTo(routePage(int(Retorno_Pesquisa_Cliente),
                       {Page::Parties, Page::Receivables, Page::Payables}));
}

void TFVODIRI1::Image17Click()
{
    // The order follows TitleRoute's numeric values: the title page first, then the treasury for
    // settling.
    switchTo(routePage(int(Retorno_Pesquisa_CRE), {Page::Receivables, Page::Treasury}));
}

void TFVODIRI1::Image14Click()
{
    switchTo(routePage(int(Retorno_Pesquisa_CPA), {Page::Payables, Page::Treasury}));
}

void TFVODIRI1::Image18Click()
{
    switchTo(Page::Treasury);
}

void TFVODIRI1::DBGrid_Pesquisa_PES085DblClick()
{
    LimpaTabShett();
    const PartyRoute route = Retorno_Pesquisa_Cliente;
    // The target page is shown before the tax number is read, so a failed read still leaves the
    // user on the page they came from.
    showTabSheet(routePage(int(route), {Page::Parties, Page::Receivables, Page::Payables}));
    QString taxNumber;
    // A failed read stops here, with the page shown and nothing filled in.
    if (!guarded([&] { taxNumber = m_partySearch->selectedTaxNumber(); }))
        return;
    switch (route) {
    case PartyRoute::Register:
        guarded([&] {
            // On the register, the party table itself moves to the searched tax number; nothing is
            // typed into a field.
            m_data.ADOTable_PES085->locate(QStringLiteral("CNPCPF"), {taxNumber},
                                           LocateOption::CaseInsensitive |
                                               LocateOption::PartialKey);
        });
        break;
    case PartyRoute::Receivables:
        // The number is typed into the title page's CNPCPF editor, so whatever that editor does
        // with typed input runs as well.
        m_receivables->cnpcpfEditor()->typeText(taxNumber);
        break;
    case PartyRoute::Payables:
        m_payables->cnpcpfEditor()->typeText(taxNumber);
        break;
    // A route that was never set already led to the process flow above, and nothing more is done.
    default:
        break;
    }
}

void TFVODIRI1::titleDoubleClick(TitleKind kind)
{
    const bool payables = kind == TitleKind::Payable;
    const TitleRoute route = titleRoute(kind);
    LimpaTabShett();
    // Settlement takes precedence over the normal return: the treasury page shows and the selected
    // title is settled into the movement there.
    if (route == TitleRoute::Settlement) {
        showTabSheet(Page::Treasury);
        guarded([&] { TitleSettlement(m_data, kind).settle(); });
        return;
    }
    // The list has one entry, so only route value 1 shows the title page. Any other value shows
    // the process flow and returns below.
    showTabSheet(routePage(int(route), {payables ? Page::Payables : Page::Receivables}));
    if (route != TitleRoute::TitlePage)
        return;
    guarded([&] {
        const QString number =
            (payables ? m_payablesSearch : m_receivablesSearch)->selectedTitleNumber();
        // The title table of that kind moves to the number picked in the grid.
        TitleKinds::titleTable(m_data, kind)
            ->locate(QStringLiteral("NUMTIT"), {number},
                     LocateOption::CaseInsensitive | LocateOption::PartialKey);
    });
}

void TFVODIRI1::DBGrid_Pesquisa_CRE200DblClick()
{
    titleDoubleClick(TitleKind::Receivable);
}

void TFVODIRI1::DBGrid_Pesquisa_CPA100DblClick()
{
    titleDoubleClick(TitleKind::Payable);
}

// The movement picked on the search page, found on the treasury page by account,
// date and document. An empty result grid moves nothing.
void TFVODIRI1::DBGrid_Pesquisa_TES310DblClick()
{
    switchTo(Page::Treasury);
    guarded([this] {
        QueryDataset *found = m_data.ADOQuery_TES310_Pes;
        // An inactive query, or a recNo below 0 meaning no current row, leaves the treasury page
        // as it is.
        if (!found->isActive() || found->recNo() < 0)
            return;
        const QStringList key = {found->fieldText(QStringLiteral("NUMCON")),
                                 found->fieldText(QStringLiteral("DATMOV")),
                                 found->fieldText(QStringLiteral("DOCLAN"))};
        // The three values are given as text in the same order as the field names, and together
        // they identify the movement.
        m_data.ADOTable_TES310->locate(QStringLiteral("NUMCON; DATMOV; DOCLAN"), key,
                                       LocateOption::CaseInsensitive | LocateOption::PartialKey);
    });
}

// The account picked goes into the movement being edited.
void TFVODIRI1::DBGrid_Pesquisa_TES300DblClick()
{
    // The treasury page is shown before the account is read, as with the movement search.
    switchTo(Page::Treasury);
    guarded([this] {
        const QString account = m_accountPicker->selectedAccount();
        // An empty account text leaves the movement being edited untouched.
        if (!account.isEmpty())
            m_treasury->takeAccount(account);
    });
}
