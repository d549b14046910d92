#include "treasury/MovementSearchPage.h"

#include "db/MainDatasets.h"
#include "prompts/Guard.h"
#include "resources/Resources.h"
#include "treasury/MovementSearch.h"
#include "widgets/BackFrame.h"
#include "widgets/DBGrid.h"
#include "widgets/PageFrame.h"
#include "widgets/PictureButton.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
const QColor TreasuryFrame(0xce, 0x5c, 0x00);
}

MovementSearchPage::MovementSearchPage(MainDatasets &data, QWidget *parent)
    : QWidget(parent), m_query(data.ADOQuery_TES310_Pes)
{
    setObjectName(QStringLiteral("MovementSearchPage_TES310"));
    PageFrame frame(this, QStringLiteral("Pesquisa de Movimentos da Tesouraria"));
    QVBoxLayout *page = frame.body();
    page->setSpacing(6);

    auto *step1 = new QGroupBox(QStringLiteral("Passo 1 - Definir campo de Pesquisa"), this);
    step1->setObjectName(QStringLiteral("GroupBox_Pesquisa1"));
    auto *form = new QGridLayout(step1);
    form->setContentsMargins(10, 6, 10, 8);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(2);
    m_text1 = new QLineEdit(step1);
    m_text1->setObjectName(QStringLiteral("Edit_Pesquisa_TES"));
    m_text2 = new QLineEdit(step1);
    m_text2->setObjectName(QStringLiteral("Edit_Pesquisa_TES2"));
    m_choice = new QComboBox(step1);
    m_choice->setObjectName(QStringLiteral("ComboBox_Pesquisa_TES"));
    m_choice->setEditable(true);
    m_choice->setInsertPolicy(QComboBox::NoInsert);
    m_choice->addItems(movementSearchChoices());
    m_choice->setMaxVisibleItems(m_choice->count());
    m_choice->setCurrentIndex(0);
    m_choice->setMinimumContentsLength(30);
    m_choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto *searchLabel = new QLabel(QStringLiteral("Pesquisar"), step1);
    searchLabel->setBuddy(m_text1);
    auto *fieldLabel = new QLabel(QStringLiteral("No Campo"), step1);
    fieldLabel->setBuddy(m_choice);
    form->addWidget(searchLabel, 0, 0);
    form->addWidget(m_text1, 1, 0);
    form->addWidget(m_text2, 1, 1);
    form->addWidget(fieldLabel, 0, 2);
    form->addWidget(m_choice, 1, 2);
    form->setColumnStretch(0, 3);
    form->setColumnStretch(1, 2);
    form->setColumnStretch(2, 3);

    auto *run = new PictureButton(QString::fromLatin1(Icons::RunSearch), TreasuryFrame, step1);
    run->setObjectName(QStringLiteral("Panel_Pesquisa_TES"));
    run->setPictureObjectName(QStringLiteral("Image_Pesquisa_TES"));
    run->setFrameHint(QStringLiteral("Click para executar a pesquisa"));
    run->setPictureHint(QStringLiteral("Click para executar a pesquisa"));
    run->setCaption(QStringLiteral("Pesquisar"));
    run->setFixedSize(run->sizeHint());
    connect(run, &PictureButton::frameClicked, this, &MovementSearchPage::PesquisarClick);
    connect(run, &PictureButton::pictureClicked, this, &MovementSearchPage::PesquisarClick);
    form->addWidget(run, 0, 3, 2, 1, Qt::AlignVCenter);
    page->addWidget(step1);

    auto *step2 = new QGroupBox(
        QStringLiteral("Passo 2 – Selecionar Registro conforme resultado da pesquisa"), this);
    step2->setObjectName(QStringLiteral("GroupBox_Pesquisa2"));
    auto *gridBox = new QVBoxLayout(step2);
    gridBox->setContentsMargins(8, 6, 8, 8);
    m_grid = new DBGrid(step2);
    m_grid->setObjectName(QStringLiteral("DBGrid_Pesquisa_TES310"));
    const QStringList columns = {"NUMCON", "DATMOV", "DOCLAN", "TIPMOV", "CREDEB",
                                 "VLRMOV", "HISMOV", "CONMOV", "EMICHE"};
    m_grid->setColumns(columns, columns);
    m_grid->setDataset(m_query);
    m_grid->horizontalHeader()->setDefaultSectionSize(90);
    m_grid->setColumnWidth(3, 200);
    m_grid->setColumnWidth(6, 220);
    connect(m_grid, &DBGrid::dblClick, this, &MovementSearchPage::gridDoubleClicked);
    gridBox->addWidget(m_grid);
    page->addWidget(step2, 1);

    BackFrame *back =
        frame.addBack(QStringLiteral("Image18"), QStringLiteral("Volta ao Fluxo do Processo"),
                      QStringLiteral("GroupBox_Voltar11"));
    connect(back, &BackFrame::clicked, this, &MovementSearchPage::backRequested);

    setTabOrder(m_text1, m_text2);
    setTabOrder(m_text2, m_choice);
    setTabOrder(m_choice, m_grid);
}

void MovementSearchPage::search()
{
    runMovementSearch(*m_query, m_choice->currentText(), m_text1->text(), m_text2->text());
}

void MovementSearchPage::PesquisarClick()
{
    guarded([this] { search(); });
}
