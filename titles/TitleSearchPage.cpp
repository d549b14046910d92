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
    const bool receivable = kind == TitleKind::Receivable;
    setObjectName(receivable ? QStringLiteral("TitleSearchPage_CRE200")
                             : QStringLiteral("TitleSearchPage_CAP100"));

    PageFrame frame(this, receivable ? QStringLiteral("Pesquisa de Contas a Receber")
                                     : QStringLiteral("Pesquisa de Contas a Pagar"));
    QVBoxLayout *page = frame.body();
    page->setSpacing(6);

    auto *step1 = new QGroupBox(QStringLiteral("Passo 1 - Definir campo de Pesquisa"), this);
    step1->setObjectName(QStringLiteral("GroupBox_Pesquisa1"));
    auto *form = new QGridLayout(step1);
    form->setContentsMargins(10, 6, 10, 8);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(2);

    m_text1 = new QLineEdit(step1);
    m_text1->setObjectName(receivable ? QStringLiteral("Edit_Pesquisa_Cre")
                                      : QStringLiteral("Edit_Pesquisa_CPA"));
    m_text2 = new QLineEdit(step1);
    m_text2->setObjectName(receivable ? QStringLiteral("Edit_Pesquisa_Cre2")
                                      : QStringLiteral("Edit_Pesquisa_CPA2"));
    m_choice = new QComboBox(step1);
    m_choice->setObjectName(receivable ? QStringLiteral("ComboBox_Pesquisa_CRE")
                                       : QStringLiteral("ComboBox_Pesquisa_CPA"));
    m_choice->setEditable(true);
    m_choice->setInsertPolicy(QComboBox::NoInsert);
    m_choice->addItems(titleSearchChoices(kind));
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

    auto *run =
        new PictureButton(QString::fromLatin1(Icons::RunSearch), PageStyle::Titles.strong, step1);
    run->setObjectName(receivable ? QStringLiteral("Panel23") : QStringLiteral("Panel26"));
    run->setPictureObjectName(receivable ? QStringLiteral("Image_Pesquisa_CRE")
                                         : QStringLiteral("Image_Pesquisa_CPA"));
    run->setFrameHint(QStringLiteral("Click para executar a pesquisa"));
    run->setPictureHint(QStringLiteral("Click para executar a pesquisa"));
    run->setFixedSize(48, 48);
    connect(run, &PictureButton::frameClicked, this, &TitleSearchPage::runSearch);
    connect(run, &PictureButton::pictureClicked, this, &TitleSearchPage::runSearch);
    form->addWidget(run, 0, 3, 2, 1, Qt::AlignVCenter);
    page->addWidget(step1);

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
    m_grid->horizontalHeader()->setDefaultSectionSize(90);
    connect(m_grid, &DBGrid::dblClick, this, &TitleSearchPage::gridDoubleClicked);
    gridBox->addWidget(m_grid);
    page->addWidget(step2, 1);

    BackFrame *back = frame.addBack(
        receivable ? QStringLiteral("Image17") : QStringLiteral("Image14"),
        QStringLiteral("Volta ao Fluxo do Processo"),
        receivable ? QStringLiteral("GroupBox_Voltar9") : QStringLiteral("GroupBox_Voltar10"));
    connect(back, &BackFrame::clicked, this, &TitleSearchPage::backRequested);

    setTabOrder(m_text1, m_text2);
    setTabOrder(m_text2, m_choice);
    setTabOrder(m_choice, m_grid);
}

void TitleSearchPage::search()
{
    runTitleSearch(*m_query, m_kind, m_choice->currentText(), m_text1->text(), m_text2->text());
}

void TitleSearchPage::runSearch()
{
    guarded([this] { search(); });
}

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
    if (!m_query->isActive() || m_query->recNo() < 0 || m_query->fieldCount() == 0)
        return QString();
    return m_query->fieldText(0);
}
