/*
 * Lets the user review the proposed reconciliation of an OFX statement, and importStatement drives
 * the whole import around it. That function refuses to start while a treasury movement is being
 * edited, asks for the files, reads them, and builds a Reconciliation. It then chooses the
 * accounts and proposes, shows this dialog modally, and reports the Summary. The page shows a
 * ReconciliationModel in a table, with a combo-box delegate on the proposal column, the bank's
 * balance lines listed apart, and a summary that the model's changed signal keeps current. Import
 * runs under guarded, so a refusal leaves the dialog open with nothing written.
 */
#include "bank/ReconciliationPage.h"

#include "bank/OfxFile.h"
#include "bank/ReconciliationModel.h"
#include "db/MainDatasets.h"
#include "db/UserError.h"
#include "prompts/Dialogs.h"
#include "prompts/Guard.h"
#include "widgets/PageHeader.h"
#include "widgets/PageStyle.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// This item is appended after the line's own choices, so it is recognised by its text rather than
// by its index.
QString otherTitleText()
{
    return QStringLiteral("Outro título…");
}

// The proposal's editor: a list of the line's choices, and "Outro título…".
class ProposalDelegate : public QStyledItemDelegate
{
public:
    // The delegate is parented to the page, so it is deleted with the page.
    ProposalDelegate(ReconciliationPage *page) : QStyledItemDelegate(page), m_page(page) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        auto *box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("ComboBox_Proposta"));
        box->addItems(m_page->model()->choiceTexts(index.row()));
        box->addItem(otherTitleText());
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *box = static_cast<QComboBox *>(editor);
        // currentChoice returns -1 when the line's proposal text is not among its choices; in that
        // case the first item is selected.
        box->setCurrentIndex(std::max(0, m_page->model()->currentChoice(index.row())));
        // The list is open at once: one key less.
        QTimer::singleShot(0, box, [box] { box->showPopup(); });
    }
    void setModelData(QWidget *editor, QAbstractItemModel *,
                      const QModelIndex &index) const override
    {
        auto *box = static_cast<QComboBox *>(editor);
        const int row = index.row();
        if (box->currentText() == otherTitleText()) {
            // Asked once the editor has closed.
            QTimer::singleShot(0, m_page, [page = m_page, row] { page->chooseOtherTitle(row); });
            return;
        }
        const int choice = box->currentIndex();
        // A refusal thrown by choose goes to guarded instead of escaping the delegate, and the
        // line keeps its previous proposal.
        guarded([&] { m_page->model()->choose(row, choice); });
    }

private:
    ReconciliationPage *m_page;
};

QString folderKey()
{
    // QSettings key under which the folder of the last opened statement is stored.
    return QStringLiteral("Extrato/Pasta");
}

} // namespace

ReconciliationPage::ReconciliationPage(Reconciliation &reconciliation, QWidget *parent)
    : QDialog(parent), m_reconciliation(reconciliation)
{
    setObjectName(QStringLiteral("Form_Conciliacao"));
    setWindowTitle(title());
    resize(PageStyle::windowSize);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new PageHeader(title(), this));

    QStringList accounts;
    const BankStatement &statement = reconciliation.statement();
    // One entry per bank account of the statement, naming the TES300 account it goes into, or
    // "(nenhuma)" when it has none.
    for (int a = 0; a < statement.accounts.size(); ++a)
        accounts << QStringLiteral("%1 na conta %2")
                        .arg(statement.accounts[a].label, reconciliation.accountOf(a).isEmpty()
                                                              ? QStringLiteral("(nenhuma)")
                                                              : reconciliation.accountOf(a));
    QStringList files;
    // Only the file names are shown, not their folders.
    for (const QString &f : statement.files)
        files << QFileInfo(f).fileName();
    auto *about =
        new QLabel(QStringLiteral("Arquivo: %1. Lançamentos do %2.")
                       .arg(files.join(QStringLiteral(", ")), accounts.join(QStringLiteral("; "))),
                   this);
    about->setWordWrap(true);
    layout->addWidget(about);

    m_model = new ReconciliationModel(reconciliation, this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("Grid_Conciliacao"));
    m_table->setModel(m_model);
    m_table->setItemDelegateForColumn(ReconciliationModel::Proposal, new ProposalDelegate(this));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Single clicks only select, so moving through rows never opens a popup. Enter is handled by
    // eventFilter, since the view does not map it to editing here.
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_table->verticalHeader()->hide();
    // Row height is the font height plus 8 pixels.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 8);
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->resizeSection(ReconciliationModel::Check, 26);
    header->resizeSection(ReconciliationModel::Date, 80);
    header->resizeSection(ReconciliationModel::Description, 210);
    header->resizeSection(ReconciliationModel::Amount, 90);
    header->resizeSection(ReconciliationModel::Fitid, 80);
    header->resizeSection(ReconciliationModel::Account, 70);
    header->setStretchLastSection(true);
    // The filter lets Space and Enter act on the current row whichever column is current.
    m_table->installEventFilter(this);
    layout->addWidget(m_table, 1);

    const QStringList balances = m_model->balances();
    auto *balancesLabel = new QLabel(
        QStringLiteral("Saldos que o banco lista entre os lançamentos (não são movimentos, não "
                       "são importados):"),
        this);
    m_balances = new QListWidget(this);
    m_balances->setObjectName(QStringLiteral("ListBox_Saldos"));
    m_balances->addItems(balances);
    m_balances->setFocusPolicy(Qt::NoFocus);
    // The list is about three lines tall.
    m_balances->setMaximumHeight(m_balances->fontMetrics().height() * 3 + 10);
    // The label and the list are hidden when the statement has no balance lines.
    balancesLabel->setVisible(!balances.isEmpty());
    m_balances->setVisible(!balances.isEmpty());
    layout->addWidget(balancesLabel);
    layout->addWidget(m_balances);

    m_summaryLabel = new QLabel(this);
    m_summaryLabel->setObjectName(QStringLiteral("Label_Resumo"));
    m_summaryLabel->setWordWrap(true);
    layout->addWidget(m_summaryLabel);
    // The summary is set once here and again after each changed signal, which the model emits
    // after every edit.
    auto showSummary = [this] { m_summaryLabel->setText(m_model->summaryText()); };
    connect(m_model, &ReconciliationModel::changed, this, showSummary);
    showSummary();

    auto *buttons = new QHBoxLayout;
    auto *help = new QLabel(QStringLiteral("Espaço marca ou desmarca a linha; Enter ou F2 abre as "
                                           "propostas."),
                            this);
    buttons->addWidget(help, 1);
    auto *importButton = new QPushButton(QStringLiteral("&Importar"), this);
    importButton->setObjectName(QStringLiteral("Button_Importar"));
    // Auto-default is off so that neither button becomes the dialog's default for Enter, which is
    // meant to open proposals.
    importButton->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancel->setObjectName(QStringLiteral("Button_Cancelar"));
    cancel->setAutoDefault(false);
    buttons->addWidget(importButton);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(importButton, &QPushButton::clicked, this, &ReconciliationPage::ImportarClick);
    connect(cancel, &QPushButton::clicked, this, &ReconciliationPage::CancelarClick);

    m_table->setFocus();
    // The view starts on the first row's proposal, so Enter or F2 opens its list at once.
    if (m_model->rowCount() > 0)
        m_table->setCurrentIndex(m_model->index(0, ReconciliationModel::Proposal));
}

bool ReconciliationPage::eventFilter(QObject *watched, QEvent *event)
{
    // An open proposal list takes the keys itself; these reach the table only.
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int row = m_table->currentIndex().row();
        if (row >= 0 && key == Qt::Key_Space) {
            const QModelIndex check = m_model->index(row, ReconciliationModel::Check);
            // Space toggles the check only when the line is checkable. The key is consumed either
            // way, so the view never handles Space itself.
            if (m_model->flags(check) & Qt::ItemIsUserCheckable)
                m_model->setData(check,
                                 check.data(Qt::CheckStateRole).toInt() == Qt::Checked
                                     ? Qt::Unchecked
                                     : Qt::Checked,
                                 Qt::CheckStateRole);
            return true;
        }
        // Enter opens the current row's proposal editor even when another column is current. It is
        // consumed even when that row has no editor.
        if (row >= 0 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            const QModelIndex proposal = m_model->index(row, ReconciliationModel::Proposal);
            if (m_model->flags(proposal) & Qt::ItemIsEditable) {
                m_table->setCurrentIndex(proposal);
                m_table->edit(proposal);
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ReconciliationPage::chooseOtherTitle(int row)
{
    guarded([&] {
        QString number;
        // A cancelled or blank answer changes nothing. Otherwise the number is passed to
        // chooseTitle as typed, not trimmed.
        if (!Dialogs::instance().askText(title(),
                                         QStringLiteral("Número do título a baixar com esta "
                                                        "linha:"),
                                         number) ||
            number.trimmed().isEmpty())
            return;
        // Errors from chooseTitle, such as a title held by another line, are handled by the
        // surrounding guarded call.
        m_model->chooseTitle(row, number);
    });
}

void ReconciliationPage::ImportarClick()
{
    // A refusal leaves the page open with nothing written, to correct or cancel.
    if (guarded([this] { m_summary = m_reconciliation.import(); }))
        accept();
}

void ReconciliationPage::CancelarClick()
{
    reject();
}

// Returns true only when the import was written. Any cancel or refusal along the way returns
// false.
bool ReconciliationPage::importStatement(MainDatasets &data, QWidget *parent)
{
    Dialogs &dialogs = Dialogs::instance();
    // The import is refused while a movement of TES310 is being edited.
    if (data.ADOTable_TES310->isEditing()) {
        dialogs.showMessage(QStringLiteral("Grave ou cancele o movimento que está sendo lançado "
                                           "antes de importar o extrato."));
        return false;
    }
    // The folder of the last statement, on this computer.
    QSettings settings(QStringLiteral("VODIri"), QStringLiteral("VODIri2"));
    const QStringList files =
        dialogs.askOpenFiles(QStringLiteral("Importar extrato (OFX)"),
                             settings.value(folderKey(), QDir::homePath()).toString(),
                             QStringLiteral("Extratos OFX (*.ofx *.OFX *.Ofx);;Todos os "
                                            "arquivos (*)"));
    if (files.isEmpty())
        return false;
    // The folder of the first chosen file is remembered right after choosing, even if the
    // statement later turns out empty.
    settings.setValue(folderKey(), QFileInfo(files.first()).absolutePath());

    BankStatement statement = OfxFile::read(files);
    // Nothing is built or proposed for a statement without lines.
    if (statement.lines.isEmpty()) {
        dialogs.showMessage(QStringLiteral("O extrato não tem lançamentos no período: não há o "
                                           "que importar."));
        return false;
    }
    Reconciliation reconciliation(data, std::move(statement));
    // Cancelling an account question ends the import with nothing written.
    if (!reconciliation.chooseAccounts())
        return false;
    reconciliation.propose();
    // The dialog runs modally while the Reconciliation lives on this stack frame, which its
    // reference requires.
    ReconciliationPage page(reconciliation, parent);
    if (page.exec() != QDialog::Accepted)
        return false;
    const Reconciliation::Summary &s = page.summary();
    // The treasury shows the last movement written.
    if (s.settled + s.created + s.transfers > 0)
        data.ADOTable_TES310->last();
    dialogs.showMessage(QStringLiteral("Extrato importado: %1 movimentos já lançados foram "
                                       "conciliados, %2 títulos baixados, %3 movimentos novos e "
                                       "%4 metades de transferência lançados.")
                            .arg(s.reconciled)
                            .arg(s.settled)
                            .arg(s.created)
                            .arg(s.transfers));
    return true;
}
