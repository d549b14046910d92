/*
 * Builds the treasury movement page: four step boxes of entries bound to ADOTable_TES310, a
 * statement button, and a bottom bar holding back, undo-settlement, OFX import and the navigator.
 * Most actions leave the page as signals for others to handle: back, account and movement
 * searches, statement, import and title-settlement search. The page itself runs transfers through
 * the TForm_TESTC dialog and MovementTransfer, and undoes settlements through SettlementUndo.
 * Leaving the type selector is the central step: the type's action decides, only while a movement
 * is being edited, whether to request a title search, run a transfer or fill defaults. The
 * calendar follows the date entry, and a calendar click types into it.
 */
#include "treasury/TreasuryPage.h"

#include "db/MainDatasets.h"
#include "db/Schema.h"
#include "db/Values.h"
#include "prompts/Dialogs.h"
#include "prompts/Guard.h"
#include "resources/Resources.h"
#include "treasury/MovementRules.h"
#include "treasury/MovementTransfer.h"
#include "treasury/MovementTypes.h"
#include "treasury/SettlementUndo.h"
#include "treasury/TForm_TESTC.h"
#include "widgets/BackFrame.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBNavigator.h"
#include "widgets/PageFrame.h"
#include "widgets/PictureButton.h"

#include <QCalendarWidget>
#include <QCompleter>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The clicks are wired by the caller to the page's own signals.
QToolButton *searchButton(const char *name, const QString &text, const QString &hint,
                          QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setMinimumWidth(28);
    // The Tab key goes from entry to entry only.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Every step box owns a QGridLayout, and gridOf relies on that.
QGroupBox *stepBox(const QString &title, const char *name, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(10, 4, 10, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(5);
    return box;
}

QGridLayout *gridOf(QGroupBox *box)
{
    // The static_cast holds only for boxes made by stepBox, whose layout is always a QGridLayout.
    return static_cast<QGridLayout *>(box->layout());
}

// The buddy lets the label's mnemonic focus its entry. The minimum width lines up the first column
// across the separate grids of the four boxes.
QLabel *caption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    label->setMinimumWidth(120);
    return label;
}

} // namespace

TreasuryPage::TreasuryPage(MainDatasets &data, TForm_TESTC *transferDialog, QWidget *parent)
    : QWidget(parent), m_data(data), m_transferDialog(transferDialog),
      m_movements(data.ADOTable_TES310)
{
    setObjectName(QStringLiteral("TreasuryPage_TES310"));
    // This is called before any widget is bound to the movements table.
    MovementRules::install(data);
    PageFrame frame(this, QStringLiteral("Movimento de Tesouraria (Caixa e Bancos)"));
    QVBoxLayout *page = frame.body();
    page->setSpacing(5);

    // The four steps in a column, the statement's button at the top right.
    auto *body = new QHBoxLayout;
    body->setSpacing(8);
    auto *steps = new QVBoxLayout;
    steps->setSpacing(5);
    steps->addWidget(buildGeneralStep());
    steps->addWidget(buildTypeStep());
    steps->addWidget(buildAmountStep());
    steps->addWidget(buildReconciledStep());
    // The two short lists open as the user types.
    for (DBComboBox *list : {m_sign, m_reconciled})
        list->completer()->setCompletionMode(QCompleter::PopupCompletion);
    steps->addStretch(1);
    body->addLayout(steps, 1);
    body->addLayout(buildStatementButton());
    page->addLayout(body, 1);
    buildBottomBar(frame);

    // The account statement's line buffer: never shown.
    m_reportLines = new QListWidget(this);
    m_reportLines->setObjectName(QStringLiteral("ListBox_Tesouraria"));
    m_reportLines->hide();

    setKeyboardOrder();
    connectEntries();
    // The calendar starts on the current row's date, if the table is open and the date parses.
    followDate();
}

// Step 1: account (with its two search buttons), date (with the calendar beside it)
// and document.
QGroupBox *TreasuryPage::buildGeneralStep()
{
    auto *step1 =
        stepBox(QStringLiteral("Passo 1 - Dados Gerais do Movimento"), "GroupBox_Passo1", this);
    m_account = new DBEdit(m_movements, QStringLiteral("NUMCON"), 0, step1);
    m_account->setObjectName(QStringLiteral("DBEdit_TES310_NUMCON"));
    auto *accounts = searchButton("SpeedButton14", QStringLiteral("?"),
                                  QStringLiteral("Consulta Cadastro de Contas"), step1);
    auto *movements =
        searchButton("SpeedButton13", QStringLiteral("??"),
                     QStringLiteral("Consulta Movimento de Tesouraria Lançados"), step1);
    // Both buttons only emit page signals; the searches themselves are handled outside the page.
    connect(movements, &QToolButton::clicked, this, &TreasuryPage::movementSearchRequested);
    connect(accounts, &QToolButton::clicked, this, &TreasuryPage::accountSearchRequested);
    auto *accountRow = new QHBoxLayout;
    accountRow->setSpacing(3);
    accountRow->addWidget(m_account, 1);
    accountRow->addWidget(accounts);
    accountRow->addWidget(movements);
    m_date = new DBEdit(m_movements, QStringLiteral("DATMOV"), 10, step1);
    m_date->setObjectName(QStringLiteral("DBEdit_TES310_DATMOV"));
    m_document = new DBEdit(m_movements, QStringLiteral("DOCLAN"), 0, step1);
    m_document->setObjectName(QStringLiteral("DBEdit_TES310_docmov"));
    m_calendar = new QCalendarWidget(step1);
    m_calendar->setObjectName(QStringLiteral("MonthCalendar_TES310_datmov"));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    m_calendar->setLocale(Values::brazil());
    m_calendar->setFixedSize(250, 165);
    // Only a click reaches the calendar. It stays out of the Tab order set in setKeyboardOrder.
    m_calendar->setFocusPolicy(Qt::ClickFocus);
    QGridLayout *g1 = gridOf(step1);
    g1->addWidget(caption(QStringLiteral("Conta"), m_account, step1), 0, 0);
    g1->addLayout(accountRow, 0, 1);
    g1->addWidget(caption(QStringLiteral("Data do Movimento"), m_date, step1), 1, 0);
    g1->addWidget(m_date, 1, 1);
    g1->addWidget(caption(QStringLiteral("Documento"), m_document, step1), 2, 0);
    g1->addWidget(m_document, 2, 1);
    g1->addWidget(caption(QStringLiteral("Calendário"), m_calendar, step1), 0, 2,
                  Qt::AlignRight | Qt::AlignTop);
    // The calendar spans rows 0 to 3 of column 3. Row 3 is empty and stretches, taking whatever
    // height the calendar needs beyond the three entries.
    g1->addWidget(m_calendar, 0, 3, 4, 1);
    g1->setRowStretch(3, 1);
    g1->setColumnStretch(1, 1);
    return step1;
}

// Step 2: the movement type, which drives the rest.
QGroupBox *TreasuryPage::buildTypeStep()
{
    auto *step2 =
        stepBox(QStringLiteral("Passo 2 - Defina o tipo de movimentação"), "GroupBox_Passo2", this);
    m_type = new DBComboBox(m_movements, QStringLiteral("TIPMOV"), Schema::movementTypes(), step2);
    m_type->setObjectName(QStringLiteral("DBComboBox_TES310_TIPMOV"));
    // Every movement type is shown at once, without scrolling.
    m_type->setMaxVisibleItems(m_type->count());
    gridOf(step2)->addWidget(caption(QStringLiteral("Tipo de Movimentação"), m_type, step2), 0, 0);
    gridOf(step2)->addWidget(m_type, 0, 1);
    gridOf(step2)->setColumnStretch(1, 1);
    return step2;
}

// Step 3: credit or debit, the amount and the history.
QGroupBox *TreasuryPage::buildAmountStep()
{
    auto *step3 = stepBox(QStringLiteral("Passo 3 - Movimento na Conta"), "GroupBox_Passo3", this);
    m_sign = new DBComboBox(m_movements, QStringLiteral("CREDEB"), Schema::creditDebit(), step3);
    m_sign->setObjectName(QStringLiteral("DBComboBox_TES310_CREDEB"));
    m_value = new DBEdit(m_movements, QStringLiteral("VLRMOV"), 0, step3);
    m_value->setObjectName(QStringLiteral("DBEdit_TES310_VLRMOV"));
    m_history = new DBEdit(m_movements, QStringLiteral("HISMOV"), 0, step3);
    m_history->setObjectName(QStringLiteral("DBEdit_TES310_HISMOV"));
    QGridLayout *g3 = gridOf(step3);
    g3->addWidget(caption(QStringLiteral("Credito/Debito"), m_sign, step3), 0, 0);
    g3->addWidget(m_sign, 0, 1);
    g3->addWidget(caption(QStringLiteral("Valor do Movimento"), m_value, step3), 0, 2);
    g3->addWidget(m_value, 0, 3);
    g3->addWidget(caption(QStringLiteral("Hitórico"), m_history, step3), 1, 0);
    g3->addWidget(m_history, 1, 1, 1, 3);
    g3->setColumnStretch(1, 1);
    g3->setColumnStretch(3, 1);
    return step3;
}

// Step 4: whether the movement is reconciled.
QGroupBox *TreasuryPage::buildReconciledStep()
{
    auto *step4 = stepBox(QStringLiteral("Passo 4 - Movimento na Conta"), "GroupBox_Passo4", this);
    m_reconciled = new DBComboBox(m_movements, QStringLiteral("CONMOV"), Schema::yesNo(), step4);
    m_reconciled->setObjectName(QStringLiteral("DBComboBox_TES310_CONMOV"));
    gridOf(step4)->addWidget(caption(QStringLiteral("Conciliado"), m_reconciled, step4), 0, 0);
    m_reconciled->setMinimumContentsLength(8);
    // Set here rather than in buildAmountStep, so both short lists get the same width. This
    // requires buildAmountStep to have run first.
    m_sign->setMinimumContentsLength(8);
    gridOf(step4)->addWidget(m_reconciled, 0, 1);
    gridOf(step4)->setColumnStretch(2, 1);
    return step4;
}

// The account statement's picture button, in the reports' colour.
QVBoxLayout *TreasuryPage::buildStatementButton()
{
    auto *statement =
        new PictureButton(QString::fromLatin1(Icons::Report), PageStyle::Reports.strong, this);
    statement->setObjectName(QStringLiteral("Panel_Extrato"));
    statement->setPictureObjectName(QStringLiteral("Image_Extrato"));
    statement->setFrameHint(QStringLiteral("Click para executar o relatorio de Extrato de Conta"));
    statement->setPictureHint(
        QStringLiteral("Click para executar o relatorio de Extrato de Conta"));
    statement->setCaption(QStringLiteral("Extrato"));
    statement->setFixedSize(statement->sizeHint());
    // The frame and the picture both lead to the same signal, so a click anywhere on the button
    // works.
    connect(statement, &PictureButton::frameClicked, this, &TreasuryPage::statementRequested);
    connect(statement, &PictureButton::pictureClicked, this, &TreasuryPage::statementRequested);
    auto *side = new QVBoxLayout;
    side->addWidget(statement, 0, Qt::AlignTop | Qt::AlignHCenter);
    side->addStretch(1);
    return side;
}

void TreasuryPage::buildBottomBar(PageFrame &frame)
{
    BackFrame *back =
        frame.addBack(QStringLiteral("Image_Voltar6"), QStringLiteral("Volta ao Fluxo do Processo"),
                      QStringLiteral("GroupBox_Voltar6"));
    connect(back, &BackFrame::clicked, this, &TreasuryPage::backRequested);
    // In the bottom bar, beside "Voltar": it acts on the stored movement the
    // navigator shows, not on the steps being typed.
    auto *undo = new PictureButton(QString::fromLatin1(Icons::UndoSettlement),
                                   PageStyle::Treasury.strong, this);
    undo->setObjectName(QStringLiteral("Panel_EstornarBaixa"));
    undo->setPictureObjectName(QStringLiteral("Image_EstornarBaixa"));
    undo->setFrameHint(QStringLiteral("Estornar a baixa do título feita por este movimento"));
    undo->setPictureHint(QStringLiteral("Estornar a baixa do título feita por este movimento"));
    undo->setCaption(QStringLiteral("Estornar baixa"));
    undo->setFixedSize(undo->sizeHint());
    connect(undo, &PictureButton::frameClicked, this, &TreasuryPage::undoSettlement);
    connect(undo, &PictureButton::pictureClicked, this, &TreasuryPage::undoSettlement);
    frame.addToBottom(undo);
    // The bank statement's import sits in the bottom bar beside "Voltar", where the
    // page has room to spare; the steps keep their width.
    auto *import = new PictureButton(QString::fromLatin1(Icons::ImportStatement),
                                     PageStyle::Reports.strong, this);
    import->setObjectName(QStringLiteral("Panel_ImportarExtrato"));
    import->setPictureObjectName(QStringLiteral("Image_ImportarExtrato"));
    const QString importHint =
        QStringLiteral("Click para importar o extrato do banco (OFX) e conciliá-lo com os "
                       "movimentos e os títulos em aberto");
    import->setFrameHint(importHint);
    import->setPictureHint(importHint);
    import->setCaption(QStringLiteral("Importar extrato (OFX)"));
    import->setFixedSize(import->sizeHint());
    connect(import, &PictureButton::frameClicked, this, &TreasuryPage::statementImportRequested);
    connect(import, &PictureButton::pictureClicked, this, &TreasuryPage::statementImportRequested);
    frame.addToBottom(import);
    // The navigator is bound to the same movements table as the step entries. The undo button acts
    // on the row it shows.
    m_navigator = frame.addNavigator(m_movements, QStringLiteral("DBNavigator_TES310"));
}

void TreasuryPage::setKeyboardOrder()
{
    const QList<QWidget *> order = {m_account, m_date,  m_document, m_type,
                                    m_sign,    m_value, m_history,  m_reconciled};
    // Consecutive pairs are chained from account to reconciled. The calendar and search buttons
    // are not in the chain.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Leaving the type selector, the calendar, and the calendar following the date.
void TreasuryPage::connectEntries()
{
    // FocusOut on the type selector reaches eventFilter, which is where the type's action is
    // started.
    m_type->installEventFilter(this);
    connect(m_calendar, &QCalendarWidget::clicked, this,
            &TreasuryPage::MonthCalendar_TES310_datmovClick);
    connect(m_date, &DBEdit::exited, this, &TreasuryPage::followDate);
    connect(m_date, &QLineEdit::textEdited, this, &TreasuryPage::followDate);
    // The calendar is followed on row moves, resets and state changes, and through fieldChanged on
    // any change to DATMOV alone.
    connect(m_movements, &Dataset::currentChanged, this, &TreasuryPage::followDate);
    connect(m_movements, &Dataset::rowsReset, this, &TreasuryPage::followDate);
    connect(m_movements, &Dataset::stateChanged, this, &TreasuryPage::followDate);
    connect(m_movements, &Dataset::fieldChanged, this, [this](int column) {
        if (column == m_movements->fieldIndex(QStringLiteral("DATMOV")))
            followDate();
    });
}

bool TreasuryPage::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the type selector for another control of the page. Its own list
    // opening, or a message box taking the window's focus, is not leaving it. The
    // handler runs once the focus has settled, since it may switch pages or open the
    // transfer dialog.
    if (watched == m_type && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // A popup or window-activation focus loss does not count as leaving, so opening the list
        // or a message box does not fire the action.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            QTimer::singleShot(0, this, [this] {
                // By the time the deferred call runs, the page may have been hidden, and then
                // nothing happens.
                if (isVisible())
                    DBComboBox_TES310_TIPMOVExit();
            });
    }
    return QWidget::eventFilter(watched, event);
}

void TreasuryPage::DBComboBox_TES310_TIPMOVExit()
{
    guarded([this] {
        using MovementTypes::Action;
        const QString type = m_type->text();
        // The action depends on the type and the current sign together. Nothing returns before the
        // edit check, so a type without an action never shows the message.
        const Action action = MovementTypes::actionFor(type, m_sign->text());
        if (action == Action::Nothing)
            return;
        // The type handling writes into the movement: it never puts a stored movement
        // into edit by itself.
        if (!m_movements->isEditing()) {
            Dialogs::instance().showMessage(MovementTypes::noMovementMessage());
            return;
        }
        switch (action) {
        case Action::ReceivableSettlement:
            // The page only requests the search. The settlement itself happens in TitleSettlement
            // once a title is picked.
            emit settlementSearchRequested(TitleKind::Receivable);
            break;
        case Action::PayableSettlement:
            emit settlementSearchRequested(TitleKind::Payable);
            break;
        case Action::Transfer:
            transfer();
            break;
        case Action::Defaults:
            MovementTypes::applyDefaults(*m_movements, *MovementTypes::defaultsFor(type));
            break;
        case Action::Nothing:
            break;
        }
    });
}

void TreasuryPage::transfer()
{
    // Without a dialog, a transfer type does nothing.
    if (!m_transferDialog)
        return;
    // The origin is checked before the dialog opens, so a movement with an unacceptable origin
    // never shows it.
    MovementTransfer::checkOrigin(m_data);
    // The movement's account is the origin the dialog refuses as a destination. Anything other
    // than Finished leaves the movement as it was.
    if (m_transferDialog->showTransfer(m_movements->fieldText(QStringLiteral("NUMCON"))) !=
        TForm_TESTC::Finished)
        return;
    MovementTransfer::store(m_data, m_transferDialog->destination(), m_transferDialog->value());
    // Closed only after the store. The dialog opens the account list again the next time it is
    // shown.
    m_transferDialog->closeAccounts();
    Dialogs::instance().showMessage(QStringLiteral("Transferencia Realizada com sucesso!"));
}

void TreasuryPage::undoSettlement()
{
    // Acts on the stored movement the navigator shows, not on entries being typed. SettlementUndo
    // reports through Dialogs.
    guarded([this] { SettlementUndo(m_data).run(Dialogs::instance()); });
}

void TreasuryPage::takeAccount(const QString &account)
{
    // Like the type handling, this never puts a stored movement into edit by itself.
    if (!m_movements->isEditing()) {
        Dialogs::instance().showMessage(MovementTypes::noMovementMessage());
        return;
    }
    // The account is entered as if typed, and focus then moves to the date, the next entry in the
    // Tab order.
    m_account->typeText(account);
    m_date->setFocus(Qt::OtherFocusReason);
}

void TreasuryPage::MonthCalendar_TES310_datmovClick()
{
    // Focus skips the date the click has just filled and goes to the document.
    m_date->typeText(Values::formatDate(m_calendar->selectedDate()));
    m_document->setFocus(Qt::OtherFocusReason);
}

void TreasuryPage::followDate()
{
    // This returns before the table is open, or while it has no DATMOV column, since the field
    // cannot be read then.
    if (!m_movements->isActive() || m_movements->fieldIndex(QStringLiteral("DATMOV")) < 0)
        return;
    const QString text = m_movements->fieldText(QStringLiteral("DATMOV"));
    // An empty date leaves the calendar on whatever it last showed.
    if (text.isEmpty())
        return;
    // A date still being typed is not one yet; the calendar waits for it.
    if (const auto date = Values::parseDate(text)) {
        // Signals are blocked so the calendar's selection change does not echo back. The previous
        // blocking state is restored rather than forced off.
        const bool blocked = m_calendar->blockSignals(true);
        m_calendar->setSelectedDate(*date);
        m_calendar->blockSignals(blocked);
    }
}
