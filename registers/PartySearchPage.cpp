/*
 * Builds the party search page: a chooser and a text entry in step 1, a results grid over the
 * ADOQuery_PES085 query in step 2, and a back frame. The run button, and Enter in the text or in
 * the chooser's own line edit, all call search under guarded. search hands the chooser text and
 * the typed text to runPartySearch on that query. A double click on the grid is passed on as
 * gridDoubleClicked, and the owner then reads the chosen key through selectedTaxNumber.
 */
#include "registers/PartySearchPage.h"

#include "db/MainDatasets.h"
#include "prompts/Guard.h"
#include "registers/PartySearch.h"
#include "resources/Resources.h"
#include "widgets/BackFrame.h"
#include "widgets/DBGrid.h"
#include "widgets/DatasetModel.h"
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

#include <iterator>

namespace {

// The grid's columns, in order: the second one is the key a double click carries back.
const char *const gridFields[] = {"TIPEMP", "CNPCPF", "NOMEMP", "CEPLOC", "ENDEMP",
                                  "NUMEND", "BAIEND", "CIDEND", "SIGUFS", "EMAEMP",
                                  "FONEMP", "JURMES", "MULEMP", "PESCT1", "FONCT1",
                                  "EMACT1", "PESCT2", "FONCT2", "EMACT2"};
const char *const gridTitles[] = {"Tipo",      "CNPCPF",      "Empresa",      "CEP",
                                  "Endereço",  "Número",      "Bairro",       "Cidade",
                                  "UFs",       "E-mail",      "Fone",         "Juros a.m.",
                                  "Multa",     "Contato 1",   "Fone Cont.1",  "E-mail Cont. 1",
                                  "Contato 2", "Fone Cont.2", "E-mail Cont.2"};
// Fields and titles pair by position, so the build fails if one list gains an entry the other
// lacks; both hold 19.
static_assert(std::size(gridFields) == std::size(gridTitles));

// Index of CNPCPF in gridFields, the column selectedTaxNumber reads.
constexpr int KeyColumn = 1;

} // namespace

PartySearchPage::PartySearchPage(MainDatasets &data, QWidget *parent)
    : QWidget(parent), m_data(data)
{
    PageFrame frame(this, QStringLiteral("Pesquisa de Clientes e Fornecedores"));
    QVBoxLayout *page = frame.body();

    auto *step1 = new QGroupBox(QStringLiteral("Passo 1 - Definir campo de Pesquisa"), this);
    step1->setObjectName(QStringLiteral("GroupBox_Passo1"));
    auto *g1 = new QGridLayout(step1);
    g1->setContentsMargins(10, 8, 10, 8);
    g1->setHorizontalSpacing(8);
    g1->setVerticalSpacing(4);

    m_chooser = new QComboBox(step1);
    m_chooser->setObjectName(QStringLiteral("ComboBox_PES085_Pesquisa"));
    // Editable: whatever is typed is compared with the items exactly, and a text
    // that is none of them is refused when the search runs.
    m_chooser->setEditable(true);
    // NoInsert stops Enter from adding the typed text as a new item, so the list stays the seven
    // choices.
    m_chooser->setInsertPolicy(QComboBox::NoInsert);
    m_chooser->addItems(partySearchChoices());
    m_chooser->setCurrentIndex(0);
    m_chooser->setMinimumContentsLength(12);

    m_text = new QLineEdit(step1);
    m_text->setObjectName(QStringLiteral("Edit_Pesquisa_Cliente"));

    auto *chooserLabel = new QLabel(QStringLiteral("No Campo"), step1);
    chooserLabel->setBuddy(m_chooser);
    auto *textLabel = new QLabel(QStringLiteral("Pesquisar"), step1);
    textLabel->setBuddy(m_text);

    auto *run = new PictureButton(QString::fromLatin1(Icons::RunSearch),
                                  PageStyle::Registers.strong, step1);
    run->setObjectName(QStringLiteral("Panel19"));
    run->setPictureObjectName(QStringLiteral("Image25"));
    run->setFrameHint(QStringLiteral("Click para executar a pesquisa"));
    run->setPictureHint(QStringLiteral("Click para executar a pesquisa"));
    run->setFixedSize(50, 50);
    connect(run, &PictureButton::frameClicked, this, &PartySearchPage::Panel19Click);
    connect(run, &PictureButton::pictureClicked, this, &PartySearchPage::Panel19Click);

    g1->addWidget(chooserLabel, 0, 0);
    g1->addWidget(textLabel, 0, 1);
    g1->addWidget(m_chooser, 1, 0);
    g1->addWidget(m_text, 1, 1);
    // Spans both rows in column 2, so the button sits beside both the labels and the fields;
    // column 1 takes the spare width.
    g1->addWidget(run, 0, 2, 2, 1, Qt::AlignVCenter);
    g1->setColumnStretch(1, 1);
    page->addWidget(step1);

    auto *step2 = new QGroupBox(
        QStringLiteral("Passo 2 – Selecionar Registro conforme resultado da pesquisa"), this);
    step2->setObjectName(QStringLiteral("GroupBox_Passo2"));
    auto *g2 = new QVBoxLayout(step2);
    g2->setContentsMargins(8, 8, 8, 8);
    m_grid = new DBGrid(step2);
    m_grid->setObjectName(QStringLiteral("DBGrid_Pesquisa_PES085"));
    QStringList fields, titles;
    for (const char *f : gridFields)
        fields << QLatin1String(f);
    for (const char *t : gridTitles)
        titles << QString::fromUtf8(t);
    m_grid->setColumns(fields, titles);
    m_grid->setDataset(data.ADOQuery_PES085);
    // Widths fitted to what each column usually holds.
    const int widths[] = {70,  140, 200, 80,  200, 60,  120, 120, 40, 170,
                          100, 70,  60,  130, 100, 170, 130, 100, 170};
    // One width per grid column, checked at compile time against gridFields.
    static_assert(std::size(widths) == std::size(gridFields));
    for (int c = 0; c < int(std::size(widths)); ++c)
        m_grid->setColumnWidth(c, widths[c]);
    connect(m_grid, &DBGrid::dblClick, this, &PartySearchPage::gridDoubleClicked);
    g2->addWidget(m_grid);
    page->addWidget(step2, 1);

    BackFrame *back =
        frame.addBack(QStringLiteral("Image13"), QStringLiteral("Volta para tela anterior"),
                      QStringLiteral("GroupBox_Voltar13"));
    connect(back, &BackFrame::clicked, this, &PartySearchPage::backRequested);

    // Chooser, text, run button, grid: the order in which the search is filled in and its result
    // picked.
    setTabOrder(m_chooser, m_text);
    setTabOrder(m_text, run);
    setTabOrder(run, m_grid);
    // Enter in either line edit runs the search under guarded, so a wrong chooser text or a
    // database error does not escape the key handler.
    PageFrame::searchWithEnter({m_text, m_chooser->lineEdit()}, m_grid,
                               [this] { return guarded([this] { search(); }); });
    PageFrame::pickWithEnter(m_grid);
}

void PartySearchPage::search()
{
    // Unguarded: errors from runPartySearch reach the caller.
    runPartySearch(*m_data.ADOQuery_PES085, m_chooser->currentText(), m_text->text());
}

void PartySearchPage::Panel19Click()
{
    guarded([this] { search(); });
}

QString PartySearchPage::selectedTaxNumber() const
{
    // Whatever statement last ran on the query (this search or the clients report),
    // the key is the text shown in the grid's second column of the current row.
    const Dataset *query = m_data.ADOQuery_PES085;
    // An inactive query or no current record (recNo below zero) gives an empty key.
    if (!query->isActive() || query->recNo() < 0)
        return QString();
    const DatasetModel *model = m_grid->datasetModel();
    // The query's record number is used as the model row, and the display text of column 1 is
    // returned, so the key comes back as the grid shows it.
    return model->data(model->index(query->recNo(), KeyColumn), Qt::DisplayRole).toString();
}
