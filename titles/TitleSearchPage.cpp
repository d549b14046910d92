/*
 * Builds the receivables or payables search page and runs its search. The constructor lays out
 * step 1 (texts, chooser and run button from SearchStep), then step 2 (a grid bound to the kind's
 * search query), then the back frame, and last wires the keyboard. A click on the run button,
 * Enter in a text, or either name-based slot ends in search(), which hands the chooser and the
 * texts to runTitleSearch. runSearch and the Enter handler call search() inside guarded.
 * selectedTitleNumber reads the query's current row once a search has opened it.
 */
#include "titles/TitleSearchPage.h"
#include "titles/TitleDatasets.h"

#include "db/MainDatasets.h"
#include "prompts/Guard.h"
#include "resources/Resources.h"
#include "titles/TitleSearch.h"
#include "widgets/BackFrame.h"
#include "widgets/DBGrid.h"
#include "widgets/PageFrame.h"
#include "widgets/PageStyle.h"
#include "widgets/PictureButton.h"
#include "widgets/SearchStep.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
}

TitleSearchPage::TitleSearchPage(MainDatasets &data, TitleKind kind, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_query(TitleKinds::searchQuery(data, kind))
{
    // Any kind other than Receivable gets the payable names and captions below.
    const bool receivable = kind == TitleKind::Receivable;
    setObjectName(receivable ? QStringLiteral("TitleSearchPage_CRE200")
                             : QStringLiteral("TitleSearchPage_CAP100"));

    PageFrame frame(this, receivable ? QStringLiteral("Pesquisa de Contas a Receber")
                                     : QStringLiteral("Pesquisa de Contas a Pagar"));
    QVBoxLayout *page = frame.body();
    page->setSpacing(6);

    SearchStep step1(
        this,
        receivable ? QStringLiteral("Edit_Pesquisa_Cre") : QStringLiteral("Edit_Pesquisa_CPA"),
        receivable ? QStringLiteral("Edit_Pesquisa_Cre2") : QStringLiteral("Edit_Pesquisa_CPA2"),
        receivable ? QStringLiteral("ComboBox_Pesquisa_CRE")
                   : QStringLiteral("ComboBox_Pesquisa_CPA"),
        titleSearchChoices(kind));
    // step1 is a local, so its widgets are kept in members: search() reads them after the
    // constructor returns.
    m_text1 = step1.text1;
    m_text2 = step1.text2;
    m_choice = step1.choice;
    PictureButton *run = step1.addRunButton(
        PageStyle::Titles.strong,
        receivable ? QStringLiteral("Panel23") : QStringLiteral("Panel26"),
        receivable ? QStringLiteral("Image_Pesquisa_CRE") : QStringLiteral("Image_Pesquisa_CPA"));
    // This button gets no caption, unlike the movement page's, and is given a fixed square size
    // instead.
    run->setFixedSize(48, 48);
    // Both the frame and the picture run the search, so a click anywhere on the button counts.
    connect(run, &PictureButton::frameClicked, this, &TitleSearchPage::runSearch);
    connect(run, &PictureButton::pictureClicked, this, &TitleSearchPage::runSearch);
    page->addWidget(step1.box);

    auto *step2 = new QGroupBox(
        receivable ? QStringLiteral("Passo 2 – Selecionar Registro conforme campo de pesquisa")
                   : QStringLiteral("Passo 2 – Selecionar Registro conforme resultado da pesquisa"),
        this);
    step2->setObjectName(QStringLiteral("GroupBox_Pesquisa2"));
    auto *gridBox = new QVBoxLayout(step2);
    gridBox->setContentsMargins(8, 6, 8, 8);
    m_grid = new DBGrid(step2);
    m_grid->setObjectName(receivable ? QStringLiteral("DBGrid_Pesquisa_CRE200")
                                     : QStringLiteral("DBGrid_Pesquisa_CPA100"));
    // No fixed column list: every column of the result, in the result's order.
    m_grid->setDataset(m_query);
    // With no fixed column list there are no per-column widths, so every column starts at 90
    // pixels.
    m_grid->horizontalHeader()->setDefaultSectionSize(90);
    connect(m_grid, &DBGrid::dblClick, this, &TitleSearchPage::gridDoubleClicked);
    gridBox->addWidget(m_grid);
    // Stretch 1 gives the grid box all the spare height, while step 1 keeps its natural height.
    page->addWidget(step2, 1);

    BackFrame *back = frame.addBack(
        receivable ? QStringLiteral("Image17") : QStringLiteral("Image14"),
        QStringLiteral("Volta ao Fluxo do Processo"),
        receivable ? QStringLiteral("GroupBox_Voltar9") : QStringLiteral("GroupBox_Voltar10"));
    connect(back, &BackFrame::clicked, this, &TitleSearchPage::backRequested);

    // The tab order runs texts, chooser, run button, grid. It is set last because every widget it
    // names must already exist.
    setTabOrder(m_text1, m_text2);
    setTabOrder(m_text2, m_choice);
    setTabOrder(m_choice, run);
    setTabOrder(run, m_grid);
    PageFrame::searchWithEnter({m_text1, m_text2, m_choice->lineEdit()}, m_grid,
                               [this] { return guarded([this] { search(); }); });
    PageFrame::pickWithEnter(m_grid);
}

void TitleSearchPage::search()
{
    // The widgets are read at call time, so each search uses what is on screen now, not what was
    // there at the last search.
    runTitleSearch(*m_query, m_kind, m_choice->currentText(), m_text1->text(), m_text2->text());
}

void TitleSearchPage::runSearch()
{
    guarded([this] { search(); });
}

// The run button is wired to runSearch directly. This slot and Panel26Click reach the same search
// whatever the page's kind.
void TitleSearchPage::Panel23Click()
{
    runSearch();
}

void TitleSearchPage::Panel26Click()
{
    runSearch();
}

QString TitleSearchPage::selectedTitleNumber() const
{
    // The result is empty in three cases: the query was never opened, it has no current row (an
    // empty result), or its result has no columns.
    if (!m_query->isActive() || m_query->recNo() < 0 || m_query->fieldCount() == 0)
        return QString();
    return m_query->fieldText(0);
}
