/*
 * Builds the form page of one title register, receivables or payables, bound to that kind's table
 * dataset. It is made of four step boxes of bound entries and lists, side buttons for duplicating
 * and the report, and a bottom bar with the back frame and a navigator. The constructor builds the
 * steps first, then sets the keyboard order and connects the rules, because those two read the
 * member pointers the build steps fill. Entering some entries runs TitleRules fillers. The party
 * name and the due-date warning follow the dataset's moves and field changes. The duplicate
 * buttons hand what the editors show, through editorTexts, to duplicateTitle or generateParcels.
 */
#include "titles/TitlePage.h"
#include "titles/TitleDatasets.h"

#include "db/MainDatasets.h"
#include "db/Schema.h"
#include "db/Values.h"
#include "prompts/Dialogs.h"
#include "prompts/Guard.h"
#include "registers/PartyLookup.h"
#include "resources/Resources.h"
#include "titles/TitleRules.h"
#include "widgets/BackFrame.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBNavigator.h"
#include "widgets/PageFrame.h"
#include "widgets/PageStyle.h"
#include "widgets/PictureButton.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The stage colours of the process-flow page: titles green, reports purple.

// Four columns of captions over their entries: the page holds some twenty entries and
// this keeps every caption whole at the window's fixed size.
constexpr int FormColumns = 4;

// The gap between two columns is shared by the cells beside it, so that an entry
// spanning two columns ends where the entries under it end.
constexpr int HalfGap = 5;

// Sets up a step box with four equal columns of at least 150 pixels each. The horizontal gaps come
// from the HalfGap margins of the cells, not from the grid. For example, the outer margin of 8 − 5
// = 3 plus a cell's 5 puts each entry 8 pixels from the box edge, and two neighbouring cells give
// a 10 pixel gap.
QGroupBox *stepBox(const QString &title, const QString &name, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(8 - HalfGap, 2, 8 - HalfGap, 7);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(6);
    // Equal columns, so that the entries of the four steps line up.
    for (int c = 0; c < FormColumns; ++c) {
        grid->setColumnStretch(c, 1);
        grid->setColumnMinimumWidth(c, 150);
    }
    return box;
}

// A caption over its entry in cell (row, column) of a step's form.
void place(QGroupBox *box, int row, int column, int span, const QString &caption, QWidget *entry,
           QWidget *buddy = nullptr)
{
    // Each caption-and-entry pair lives in its own cell widget, whose side margins of HalfGap make
    // up half of the gap on each side.
    auto *cell = new QWidget(box);
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(HalfGap, 0, HalfGap, 0);
    layout->setSpacing(1);
    auto *label = new QLabel(caption, cell);
    // When the entry is a wrapper row, the caller passes the real edit as the buddy, so that the
    // caption's mnemonic focuses the edit and not the row.
    label->setBuddy(buddy ? buddy : entry);
    entry->setParent(cell);
    layout->addWidget(label);
    layout->addWidget(entry);
    // This only works on boxes built by stepBox, whose layout is a QGridLayout.
    static_cast<QGridLayout *>(box->layout())->addWidget(cell, row, column, 1, span);
}

// A warning in the style of the party page's tax number check: red text that tells,
// never refuses.
QLabel *warningLabel(const QString &name, QWidget *parent)
{
    // The label starts empty; the show functions set its text later.
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: #c00000;"));
    return label;
}

QToolButton *searchButton(const char *name, const QString &hint, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QStringLiteral("?"));
    b->setToolTip(hint);
    // The Tab key goes from entry to entry only.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// An entry with its "?" button at its right.
QWidget *withButton(QWidget *entry, QToolButton *button, QWidget *parent, QWidget *extra = nullptr)
{
    // With an extra widget the entry keeps its minimum width and the extra takes the remaining
    // stretch; without one the entry stretches.
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    entry->setParent(row);
    button->setParent(row);
    layout->addWidget(entry, extra ? 0 : 1);
    layout->addWidget(button);
    if (extra) {
        extra->setParent(row);
        layout->addSpacing(4);
        layout->addWidget(extra, 1);
    }
    return row;
}

} // namespace

TitlePage::TitlePage(MainDatasets &data, TitleKind kind, QWidget *parent)
    : QWidget(parent), m_data(data), m_kind(kind), m_titles(TitleKinds::titleTable(data, kind))
{
    // The object names of the page and its widgets differ by kind.
    const bool receivable = kind == TitleKind::Receivable;
    setObjectName(receivable ? QStringLiteral("TitlePage_CRE200")
                             : QStringLiteral("TitlePage_CAP100"));

    PageFrame frame(this, TitleKinds::pageTitle(kind));
    frame.body()->setSpacing(5);
    // The four steps in a column, the duplicate and report buttons at the top right.
    auto *body = new QHBoxLayout;
    body->setSpacing(8);
    auto *steps = new QVBoxLayout;
    steps->setSpacing(6);
    steps->addWidget(buildGeneralStep());
    steps->addWidget(buildClassificationStep());
    steps->addWidget(buildOriginStep());
    steps->addWidget(buildSettlementStep());
    // The stretch keeps the steps at the top when the page is taller than they are.
    steps->addStretch(1);
    body->addLayout(steps, 1);
    body->addLayout(buildSideButtons());
    frame.body()->addLayout(body, 1);
    buildBottomBar(frame);

    // The report's line buffer: never shown.
    m_reportLines = new QListWidget(this);
    m_reportLines->setObjectName(receivable ? QStringLiteral("ListBox_ContasReceber")
                                            : QStringLiteral("ListBox_ContasPagar"));
    // The list stays on the page but is never shown.
    m_reportLines->hide();

    // Both calls need the entries built above, so they must come last.
    setKeyboardOrder();
    connectRules();
}

QGroupBox *TitlePage::buildGeneralStep()
{
    const bool receivable = m_kind == TitleKind::Receivable;
    auto *step1 = stepBox(QStringLiteral("Passo 1 - Dados Gerais do Título"),
                          QStringLiteral("GroupBox_Passo1"), this);
    // A limit of 0 is passed for the number and the tax number, unlike the explicit limits of the
    // other entries.
    m_number = addEdit(QStringLiteral("NUMTIT"), 0, step1);
    m_cnpcpf = addEdit(QStringLiteral("CNPCPF"), 0, step1);
    // The party name is shown only: read-only, left out of the Tab order, with a window background
    // so it does not look editable.
    m_partyName = new QLineEdit(step1);
    m_partyName->setObjectName(QStringLiteral("Edit_NOMEMP_") + suffix());
    m_partyName->setReadOnly(true);
    m_partyName->setFocusPolicy(Qt::NoFocus);
    m_partyName->setToolTip(QStringLiteral("Nome da Empresa"));
    m_partyName->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));
    // The name's place tells when no party has the number typed.
    m_partyWarning = warningLabel(QStringLiteral("Label_%1_CNPCPF_Aviso").arg(suffix()), step1);
    // Hidden at first; showPartyName decides which of the name and the warning is visible.
    m_partyWarning->hide();
    // The name and the warning share one slot beside the tax number, and only one of them is
    // visible at a time.
    auto *party = new QWidget(step1);
    auto *partyLayout = new QHBoxLayout(party);
    partyLayout->setContentsMargins(0, 0, 0, 0);
    partyLayout->addWidget(m_partyName, 1);
    partyLayout->addWidget(m_partyWarning, 1);
    auto *titleSearch = searchButton(receivable ? "SpeedButton9" : "SpeedButton10",
                                     QStringLiteral("Consulta de Títulos Cadastrados"), step1);
    connect(titleSearch, &QToolButton::clicked, this, &TitlePage::titleSearchRequested);
    auto *partySearch =
        searchButton(receivable ? "SpeedButton6" : "SpeedButton11",
                     receivable ? QStringLiteral("Consulta de Clientes Cadastrados")
                                : QStringLiteral("Consulta de Fornecedores Cadastrados"),
                     step1);
    connect(partySearch, &QToolButton::clicked, this, &TitlePage::partySearchRequested);
    // Room for a whole CNPJ ("00.000.000/0000-00") beside the party's name.
    m_cnpcpf->setMinimumWidth(
        m_cnpcpf->fontMetrics().horizontalAdvance(QStringLiteral("00.000.000/0000-000")) + 16);
    // The entry given to place is the wrapper row, so the edit itself is passed as the buddy.
    place(step1, 0, 0, 1, QStringLiteral("Título"), withButton(m_number, titleSearch, step1),
          m_number);
    // The tax number spans columns 1 to 3, with the party slot filling the width left after its
    // "?" button.
    place(step1, 0, 1, 3, QStringLiteral("CNPJCPF"),
          withButton(m_cnpcpf, partySearch, step1, party), m_cnpcpf);

    // Dates are limited to 10 characters and amounts to 12.
    m_issueDate = addEdit(QStringLiteral("DATEMI"), 10, step1);
    m_value = addEdit(QStringLiteral("VLRTIT"), 12, step1);
    m_dueDate = addEdit(QStringLiteral("DATVEN"), 10, step1);
    // Only on payables is the default object name replaced.
    m_extendedDueDate = addEdit(QStringLiteral("DATPRO"), 10, step1,
                                receivable ? QString() : QStringLiteral("DBEdit_DATPRO_cap100"));
    place(step1, 1, 0, 1, QStringLiteral("Data da Emissão"), m_issueDate);
    place(step1, 1, 1, 1, QStringLiteral("Valor do Título"), m_value);
    place(step1, 1, 2, 1, QStringLiteral("Data do Vencimento"), m_dueDate);
    place(step1, 1, 3, 1, QStringLiteral("Vencimento Prorrogado"), m_extendedDueDate);
    // Under the due date, its line kept so that nothing moves when the warning shows.
    m_dueDateWarning = warningLabel(QStringLiteral("Label_%1_DATVEN_Aviso").arg(suffix()), step1);
    // The same side margins as the cells keep the warning's text in line with the entries above
    // it.
    m_dueDateWarning->setContentsMargins(HalfGap, 0, HalfGap, 0);
    // The fixed height of one text line is kept even when the label is empty.
    m_dueDateWarning->setFixedHeight(m_dueDateWarning->fontMetrics().height());
    // Row 2, columns 2 to 3, places the warning under the due date and the extended due date.
    static_cast<QGridLayout *>(step1->layout())->addWidget(m_dueDateWarning, 2, 2, 1, 2);

    m_interestPerDay = addEdit(QStringLiteral("JURDIA"), 12, step1,
                               receivable ? QString() : QStringLiteral("DBEdit_JURDIA_cap100"));
    m_interest = addEdit(QStringLiteral("VLRJUR"), 12, step1);
    m_fine = addEdit(QStringLiteral("VLRMUL"), 12, step1,
                     receivable ? QString() : QStringLiteral("DBEdit_vlrmul_cap100"));
    m_abatement = addEdit(QStringLiteral("VLRABT"), 12, step1);
    place(step1, 3, 0, 1, QStringLiteral("Valor Juros Dia"), m_interestPerDay);
    place(step1, 3, 1, 1, QStringLiteral("Valor do Juros"), m_interest);
    place(step1, 3, 2, 1, QStringLiteral("Valor da Multa"), m_fine);
    place(step1, 3, 3, 1, QStringLiteral("Valor de Abatimentos"), m_abatement);

    // The notes span all four columns.
    m_notes = addEdit(QStringLiteral("OBSTIT"), 200, step1);
    place(step1, 4, 0, FormColumns, QStringLiteral("Observações"), m_notes);
    return step1;
}

QVBoxLayout *TitlePage::buildSideButtons()
{
    const bool receivable = m_kind == TitleKind::Receivable;
    auto *side = new QVBoxLayout;
    side->setSpacing(8);
    auto *duplicate =
        new PictureButton(QString::fromLatin1(Icons::Duplicate), PageStyle::Titles.strong, this);
    duplicate->setObjectName(receivable ? QStringLiteral("Panel21") : QStringLiteral("Panel22"));
    duplicate->setPictureObjectName(receivable ? QStringLiteral("Image27")
                                               : QStringLiteral("Image19"));
    duplicate->setFrameHint(QStringLiteral("Duplicar um título"));
    duplicate->setPictureHint(QStringLiteral("Duplicar título"));
    duplicate->setCaption(QStringLiteral("Duplicar"));
    // The size is fixed at the duplicate button's hint, and the report button copies this size so
    // that both match.
    duplicate->setFixedSize(duplicate->sizeHint());
    // A click on the picture copies the title shown on both pages.
    connect(duplicate, &PictureButton::pictureClicked, this,
            receivable ? &TitlePage::Image27Click : &TitlePage::Image19Click);
    // The frame starts the parcel generator, which only the receivables page has; on
    // the payables page the whole button copies the payable shown.
    connect(duplicate, &PictureButton::frameClicked, this,
            receivable ? &TitlePage::Panel21Click : &TitlePage::Image19Click);
    side->addWidget(duplicate, 0, Qt::AlignTop | Qt::AlignHCenter);

    auto *report =
        new PictureButton(QString::fromLatin1(Icons::Report), PageStyle::Reports.strong, this);
    report->setObjectName(receivable ? QStringLiteral("Panel20") : QStringLiteral("Panel24"));
    report->setPictureObjectName(receivable ? QStringLiteral("Image26")
                                            : QStringLiteral("Image30"));
    const QString reportHint = receivable ? QStringLiteral("Relatório de Contas a Receber")
                                          : QStringLiteral("Relatório de Contas a Pagar");
    report->setFrameHint(reportHint);
    report->setPictureHint(reportHint);
    report->setCaption(QStringLiteral("Relatório"));
    report->setFixedSize(duplicate->size());
    // Both the frame and the picture of the report button ask for the report.
    connect(report, &PictureButton::frameClicked, this, &TitlePage::reportRequested);
    connect(report, &PictureButton::pictureClicked, this, &TitlePage::reportRequested);
    side->addWidget(report, 0, Qt::AlignTop | Qt::AlignHCenter);
    side->addStretch(1);
    return side;
}

QGroupBox *TitlePage::buildClassificationStep()
{
    const bool receivable = m_kind == TitleKind::Receivable;
    auto *step2 = stepBox(QStringLiteral("Passo 2 - Classificação do Título"),
                          QStringLiteral("GroupBox_Passo2"), this);
    // Both pages have a type list and a situation list; the situations come from the register's
    // kind.
    m_type = addCombo(QStringLiteral("TIPTIT"), Schema::titleTypes(), step2,
                      receivable ? QStringLiteral("DBComboBox_TIPTIT_Cre200")
                                 : QStringLiteral("DBComboBox4"));
    m_situation = addCombo(QStringLiteral("SITTIT"), TitleKinds::situations(m_kind), step2,
                           receivable ? QStringLiteral("DBComboBox_SITTIT_Cre200")
                                      : QStringLiteral("DBComboBox5"));
    place(step2, 0, 0, 1, QStringLiteral("Tipo"), m_type);
    place(step2, 0, 1, 1, QStringLiteral("Situação"), m_situation);
    // Only the payables page creates the expense class list, in columns 2 to 3; the code further
    // on checks it before use.
    if (!receivable) {
        m_expenseClass = addCombo(QStringLiteral("CLAGAS"), Schema::expenseClasses(), step2,
                                  QStringLiteral("DBComboBox6"));
        place(step2, 0, 2, 2, QStringLiteral("Classificação do Gasto"), m_expenseClass);
    }
    return step2;
}

QGroupBox *TitlePage::buildOriginStep()
{
    auto *step3 = stepBox(QStringLiteral("Passo 3 -Origem do Título"),
                          QStringLiteral("GroupBox_Passo3"), this);
    m_invoiceDate = addEdit(QStringLiteral("DATMOV"), 10, step3);
    m_invoiceNumber = addEdit(QStringLiteral("NUMNFE"), 8, step3);
    m_instalment = addEdit(QStringLiteral("NUMPAR"), 4, step3);
    place(step3, 0, 0, 1, QStringLiteral("Data da NF Origem"), m_invoiceDate);
    place(step3, 0, 1, 1, QStringLiteral("NF de Origem"), m_invoiceNumber);
    // The instalment takes two columns so that its long caption fits.
    place(step3, 0, 2, 2, QStringLiteral("Parcera Correspondente da NF Origem"), m_instalment);
    return step3;
}

QGroupBox *TitlePage::buildSettlementStep()
{
    auto *step4 = stepBox(QStringLiteral("Passo 4 -Baixa do Título"),
                          QStringLiteral("GroupBox_Passo4"), this);
    m_settlementDate = addEdit(QStringLiteral("DATBAI"), 10, step4);
    // The settled entry binds to VLRREC on receivables and to VLRPAG on payables.
    m_settled = addEdit(TitleKinds::settledColumn(m_kind), 12, step4);
    m_account = addEdit(QStringLiteral("NUMCON"), 0, step4);
    m_document = addEdit(QStringLiteral("DOCLAN"), 20, step4);
    place(step4, 0, 0, 1, QStringLiteral("Data da Baixa"), m_settlementDate);
    place(step4, 0, 1, 1, QStringLiteral("Valor Baixado"), m_settled);
    place(step4, 0, 2, 1, QStringLiteral("Conta"), m_account);
    place(step4, 0, 3, 1, QStringLiteral("Documento"), m_document);
    return step4;
}

void TitlePage::buildBottomBar(PageFrame &frame)
{
    const bool receivable = m_kind == TitleKind::Receivable;
    BackFrame *back = frame.addBack(
        receivable ? QStringLiteral("Image_Voltar4") : QStringLiteral("Image_Voltar5"),
        QStringLiteral("Volta ao Fluxo do Processo"),
        receivable ? QStringLiteral("GroupBox_Voltar4") : QStringLiteral("GroupBox_Voltar5"));
    connect(back, &BackFrame::clicked, this, &TitlePage::backRequested);
    // The navigator is bound to this page's table dataset.
    m_navigator = frame.addNavigator(m_titles, QStringLiteral("DBNavigator_") + suffix());
}

// Each entry is chained to the one before it, so Tab follows this list whatever the layout's
// order. The expense class, on payables, comes right after the situation. The "?" buttons take no
// focus and are not in the list.
void TitlePage::setKeyboardOrder()
{
    // The keyboard order of the entries, whatever the layout's order.
    QList<QWidget *> order = {
        m_number,   m_cnpcpf, m_issueDate, m_value, m_dueDate, m_extendedDueDate, m_interestPerDay,
        m_interest, m_fine,   m_abatement, m_notes, m_type,    m_situation};
    if (m_expenseClass)
        order << m_expenseClass;
    order << m_invoiceDate << m_invoiceNumber << m_instalment << m_settlementDate << m_settled
          << m_account << m_document;
    // The loop starts at 1 so that each pair is a previous entry and the next one.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TitlePage::connectRules()
{
    // Each rule runs when its entry is entered.
    onEntry(m_type, &TitlePage::enterType);
    onEntry(m_situation, &TitlePage::enterSituation);
    if (m_expenseClass)
        onEntry(m_expenseClass, &TitlePage::enterExpenseClass);
    onEntry(m_extendedDueDate, &TitlePage::enterExtendedDueDate);
    onEntry(m_interestPerDay, &TitlePage::enterInterestPerDay);
    onEntry(m_fine, &TitlePage::enterFine);

    // Just before any post, the classification is filled in; the flag tells it whether the page is
    // for payables.
    connect(m_titles, &Dataset::aboutToPost, this,
            [this] { TitleRules::fillClassification(*m_titles, m_kind == TitleKind::Payable); });

    // The party's name and the warnings follow the title: every move, every change of
    // its CNPCPF or dates. That no party has the number is told once the entry is
    // left, not at each key of a number being typed.
    for (auto signal : {&Dataset::currentChanged, &Dataset::rowsReset}) {
        connect(m_titles, signal, this, &TitlePage::showPartyName);
        connect(m_titles, signal, this, &TitlePage::showDueDateWarning);
    }
    // fieldChanged gives a column index, so its name is looked up to choose which display to
    // refresh; other columns refresh neither.
    connect(m_titles, &Dataset::fieldChanged, this, [this](int column) {
        const QString name = m_titles->column(column).name;
        if (name == QLatin1String("CNPCPF"))
            showPartyName();
        else if (name == QLatin1String("DATEMI") || name == QLatin1String("DATVEN"))
            showDueDateWarning();
    });
    // Leaving the tax number runs the lookup again, now without focus, which is what lets the "not
    // registered" warning show.
    connect(m_cnpcpf, &DBEdit::exited, this, &TitlePage::showPartyName);
    // The first calls show the state of whatever record the dataset is on when the page is built.
    showPartyName();
    showDueDateWarning();
}

// The table name is used as the suffix, such as CRE200 or CAP100.
QString TitlePage::suffix() const
{
    return TitleKinds::tableName(m_kind);
}

// The default object name is "DBEdit_<column>_<table>". For example, DATEMI on payables gives
// DBEdit_DATEMI_CAP100.
DBEdit *TitlePage::addEdit(const QString &column, int limit, QWidget *parent,
                           const QString &objectName)
{
    auto *e = new DBEdit(m_titles, column, limit, parent);
    e->setObjectName(objectName.isEmpty() ? QStringLiteral("DBEdit_%1_%2").arg(column, suffix())
                                          : objectName);
    return e;
}

DBComboBox *TitlePage::addCombo(const QString &column, const QStringList &items, QWidget *parent,
                                const QString &objectName)
{
    auto *c = new DBComboBox(m_titles, column, items, parent);
    c->setObjectName(objectName);
    // Every item shows without scrolling when the list drops down.
    c->setMaxVisibleItems(items.size());
    // The column decides the width, not the longest item.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(6);
    return c;
}

// The member-function pointer is wrapped in a lambda so that one helper serves both kinds of
// entry. A widget that is neither a DBEdit nor a DBComboBox gets no connection.
void TitlePage::onEntry(QWidget *entry, void (TitlePage::*rule)())
{
    auto run = [this, rule] { (this->*rule)(); };
    if (auto *edit = qobject_cast<DBEdit *>(entry))
        connect(edit, &DBEdit::entered, this, run);
    else if (auto *combo = qobject_cast<DBComboBox *>(entry))
        connect(combo, &DBComboBox::entered, this, run);
}

// The list's text at entry time is passed together with the default type.
void TitlePage::enterType()
{
    guarded([this] {
        TitleRules::fillChoice(*m_titles, QStringLiteral("TIPTIT"), m_type->text(),
                               TitleRules::defaultType());
    });
}

void TitlePage::enterSituation()
{
    guarded([this] {
        TitleRules::fillChoice(*m_titles, QStringLiteral("SITTIT"), m_situation->text(),
                               TitleRules::defaultSituation());
    });
}

void TitlePage::enterExpenseClass()
{
    guarded([this] {
        TitleRules::fillChoice(*m_titles, QStringLiteral("CLAGAS"), m_expenseClass->text(),
                               TitleRules::defaultExpenseClass());
    });
}

void TitlePage::enterExtendedDueDate()
{
    guarded([this] { TitleRules::fillExtendedDueDate(*m_titles); });
}

void TitlePage::enterInterestPerDay()
{
    guarded([this] {
        // The value is taken from the entry's text as shown, not from the stored field, along with
        // the party register and the dialogs.
        TitleRules::fillInterestPerDay(*m_titles, *m_data.ADOTable_PES085, m_value->text(),
                                       Dialogs::instance());
    });
}

void TitlePage::enterFine()
{
    guarded([this] {
        TitleRules::fillFine(*m_titles, *m_data.ADOTable_PES085, m_value->text(),
                             Dialogs::instance());
    });
}

// The name is taken from the party dataset after locate succeeds, so it comes from the record
// locate leaves current. An inactive dataset or an empty tax number leaves the name empty and no
// warning. The warning is only marked while the tax number entry lacks focus, so a number still
// being typed is not flagged.
void TitlePage::showPartyName()
{
    QString name;
    bool missing = false;
    guarded([&] {
        if (!m_titles->isActive())
            return;
        const QString taxNumber = m_titles->fieldText(QStringLiteral("CNPCPF"));
        // A title without a party shows no name and leaves the party register alone.
        if (taxNumber.isEmpty())
            return;
        TableDataset *parties = m_data.ADOTable_PES085;
        if (PartyLookup::locate(*parties, taxNumber))
            name = parties->fieldText(QStringLiteral("NOMEMP"));
        else
            missing = !m_cnpcpf->hasFocus();
    });
    m_partyName->setText(name);
    // Cursor position 0 shows the start of a name longer than the field.
    m_partyName->setCursorPosition(0);
    // The warning names a customer on receivables and a supplier on payables.
    m_partyWarning->setText(!missing ? QString()
                            : m_kind == TitleKind::Receivable
                                ? QStringLiteral("Cliente não cadastrado")
                                : QStringLiteral("Fornecedor não cadastrado"));
    // Exactly one of the name and the warning is visible.
    m_partyName->setVisible(!missing);
    m_partyWarning->setVisible(missing);
}

void TitlePage::showDueDateWarning()
{
    // Told, never refused: a bill can be due before its invoice is issued.
    QString warning;
    if (m_titles->isActive()) {
        const auto issued = Values::parseDate(m_titles->fieldText(QStringLiteral("DATEMI")));
        const auto due = Values::parseDate(m_titles->fieldText(QStringLiteral("DATVEN")));
        // Both dates must parse; an empty or unreadable date gives no warning. A due date five
        // days before the issue date does.
        if (issued && due && *due < *issued)
            warning = QStringLiteral("O vencimento é anterior à data da emissão.");
    }
    // The text is always set, which clears an earlier warning when the dates no longer call for
    // one.
    m_dueDateWarning->setText(warning);
}

// Everything is read from the editors, not from the dataset, so unsaved typing is included. CLAGAS
// stays empty on receivables, and settled comes from the VLRREC or VLRPAG entry.
TitleEditorTexts TitlePage::editorTexts() const
{
    TitleEditorTexts t;
    t.NUMTIT = m_number->text();
    t.CNPCPF = m_cnpcpf->text();
    t.DATEMI = m_issueDate->text();
    t.VLRTIT = m_value->text();
    t.DATVEN = m_dueDate->text();
    t.DATPRO = m_extendedDueDate->text();
    t.JURDIA = m_interestPerDay->text();
    t.VLRJUR = m_interest->text();
    t.VLRMUL = m_fine->text();
    t.VLRABT = m_abatement->text();
    t.OBSTIT = m_notes->text();
    t.TIPTIT = m_type->text();
    t.SITTIT = m_situation->text();
    if (m_expenseClass)
        t.CLAGAS = m_expenseClass->text();
    t.DATBAI = m_settlementDate->text();
    t.settled = m_settled->text();
    t.NUMCON = m_account->text();
    t.DOCLAN = m_document->text();
    t.DATMOV = m_invoiceDate->text();
    t.NUMNFE = m_invoiceNumber->text();
    t.NUMPAR = m_instalment->text();
    return t;
}

void TitlePage::duplicate()
{
    // The copy is posted through this page's own table dataset.
    guarded([this] { duplicateTitle(*m_titles, m_kind, editorTexts(), Dialogs::instance()); });
}

void TitlePage::Image27Click()
{
    duplicate();
}

void TitlePage::Image19Click()
{
    duplicate();
}

// On payables the frame is connected to Image19Click instead, and this check stops the generator
// there anyway.
void TitlePage::Panel21Click()
{
    if (m_kind != TitleKind::Receivable)
        return;
    guarded([this] { generateParcels(m_data, editorTexts(), Dialogs::instance()); });
}
