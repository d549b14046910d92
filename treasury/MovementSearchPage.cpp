/*
 * Builds the treasury movement search page and runs its search on the movement search query from
 * MainDatasets. The constructor lays out step 1 from SearchStep, then a grid over the query with
 * nine fixed columns, then the back frame, and sets the keyboard order last. A click on the button
 * and Enter in a text both end in search(), which passes the chooser text and both texts to
 * runMovementSearch. PesquisarClick and the Enter handler run it inside guarded.
 */
#include "treasury/MovementSearchPage.h"

#include "db/MainDatasets.h"
#include "prompts/Guard.h"
#include "resources/Resources.h"
#include "treasury/MovementSearch.h"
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

MovementSearchPage::MovementSearchPage(MainDatasets &data, QWidget *parent)
    : QWidget(parent), m_query(data.ADOQuery_TES310_Pes)
{
    setObjectName(QStringLiteral("MovementSearchPage_TES310"));
    PageFrame frame(this, QStringLiteral("Pesquisa de Movimentos da Tesouraria"));
    QVBoxLayout *page = frame.body();
    page->setSpacing(6);

    SearchStep step1(this, QStringLiteral("Edit_Pesquisa_TES"),
                     QStringLiteral("Edit_Pesquisa_TES2"), QStringLiteral("ComboBox_Pesquisa_TES"),
                     movementSearchChoices());
    // step1 is a local, so its widgets go into members for search() to read later.
    m_text1 = step1.text1;
    m_text2 = step1.text2;
    m_choice = step1.choice;
    PictureButton *run =
        step1.addRunButton(PageStyle::Treasury.strong, QStringLiteral("Panel_Pesquisa_TES"),
                           QStringLiteral("Image_Pesquisa_TES"));
    // Unlike the title page's button, this one carries a caption and takes its size from its size
    // hint.
    run->setCaption(QStringLiteral("Pesquisar"));
    run->setFixedSize(run->sizeHint());
    connect(run, &PictureButton::frameClicked, this, &MovementSearchPage::PesquisarClick);
    connect(run, &PictureButton::pictureClicked, this, &MovementSearchPage::PesquisarClick);
    page->addWidget(step1.box);

    auto *step2 = new QGroupBox(
        QStringLiteral("Passo 2 – Selecionar Registro conforme resultado da pesquisa"), this);
    step2->setObjectName(QStringLiteral("GroupBox_Pesquisa2"));
    auto *gridBox = new QVBoxLayout(step2);
    gridBox->setContentsMargins(8, 6, 8, 8);
    m_grid = new DBGrid(step2);
    m_grid->setObjectName(QStringLiteral("DBGrid_Pesquisa_TES310"));
    const QStringList columns = {"NUMCON", "DATMOV", "DOCLAN", "TIPMOV", "CREDEB",
                                 "VLRMOV", "HISMOV", "CONMOV", "EMICHE"};
    // The field names serve as their own captions.
    m_grid->setColumns(columns, columns);
    m_grid->setDataset(m_query);
    m_grid->horizontalHeader()->setDefaultSectionSize(90);
    // The indices follow the list above: 3 is TIPMOV and 6 is HISMOV, and the other columns keep
    // the 90-pixel default.
    m_grid->setColumnWidth(3, 200);
    m_grid->setColumnWidth(6, 220);
    connect(m_grid, &DBGrid::dblClick, this, &MovementSearchPage::gridDoubleClicked);
    gridBox->addWidget(m_grid);
    page->addWidget(step2, 1);

    BackFrame *back =
        frame.addBack(QStringLiteral("Image18"), QStringLiteral("Volta ao Fluxo do Processo"),
                      QStringLiteral("GroupBox_Voltar11"));
    connect(back, &BackFrame::clicked, this, &MovementSearchPage::backRequested);

    // The tab order runs texts, chooser, button, grid. It is set last because it needs every
    // widget already made.
    setTabOrder(m_text1, m_text2);
    setTabOrder(m_text2, m_choice);
    setTabOrder(m_choice, run);
    setTabOrder(run, m_grid);
    PageFrame::searchWithEnter({m_text1, m_text2, m_choice->lineEdit()}, m_grid,
                               [this] { return guarded([this] { search(); }); });
    PageFrame::pickWithEnter(m_grid);
}

void MovementSearchPage::search()
{
    // The widgets are read at call time, so the search uses what is on screen now.
    runMovementSearch(*m_query, m_choice->currentText(), m_text1->text(), m_text2->text());
}

void MovementSearchPage::PesquisarClick()
{
    guarded([this] { search(); });
}
