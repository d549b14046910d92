#include "treasury/TForm_TESTC.h"

#include "db/DbError.h"
#include "db/TableDataset.h"
#include "db/TextFold.h"
#include "db/UserError.h"
#include "db/Values.h"
#include "prompts/Dialogs.h"
#include "prompts/Guard.h"
#include "resources/Resources.h"
#include "widgets/DBGrid.h"
#include "widgets/PageStyle.h"
#include "widgets/PictureButton.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QPixmap nextPicture()
{
    // The "Voltar" arrow turned round.
    return QPixmap(QString::fromLatin1(Icons::Back)).transformed(QTransform().scale(-1, 1));
}

QPixmap cancelPicture()
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xcc, 0x00, 0x00));
    p.drawEllipse(QRectF(5, 5, 38, 38));
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(17, 17), QPointF(31, 31));
    p.drawLine(QPointF(31, 17), QPointF(17, 31));
    return pixmap;
}

PictureButton *panel(const QString &name, const QPixmap &picture, const QString &caption,
                     QWidget *parent)
{
    auto *b = new PictureButton(parent);
    b->setObjectName(name);
    b->setPicture(picture);
    b->setFrameColor(PageStyle::Treasury.strong);
    b->setCaption(caption);
    b->setFrameHint(caption);
    b->setPictureHint(caption);
    b->setFixedSize(b->sizeHint());
    return b;
}

// One step: the heading over a read-only help text at the left and the step's
// entries at the right, its buttons at the lower right.
QWidget *stepPage(const QString &name, const QString &heading, const QStringList &help,
                  QWidget *entries, const QList<PictureButton *> &buttons)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    auto *layout = new QGridLayout(page);
    layout->setContentsMargins(10, 8, 10, 10);
    layout->setHorizontalSpacing(10);
    auto *title = new QLabel(heading, page);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    title->setFont(bold);
    layout->addWidget(title, 0, 0, 1, 2);
    auto *text = new QPlainTextEdit(page);
    text->setObjectName(name == QLatin1String("NomeConta") ? QStringLiteral("Memo1")
                                                           : QStringLiteral("Memo2"));
    text->setReadOnly(true);
    text->setFocusPolicy(Qt::NoFocus);
    text->setPlainText(help.join(QLatin1Char('\n')));
    // One line of the help per line on the screen: the lines are short on purpose.
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont small = text->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    text->setFont(small);
    int widest = 0;
    for (const QString &line : help)
        widest = std::max(widest, text->fontMetrics().horizontalAdvance(line));
    text->setFixedWidth(widest + 24);
    text->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #fffbe6; }"));
    layout->addWidget(text, 1, 0, 2, 1);
    entries->setParent(page);
    layout->addWidget(entries, 1, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (PictureButton *b : buttons) {
        b->setParent(page);
        row->addWidget(b);
    }
    layout->addLayout(row, 2, 1);
    layout->setRowStretch(1, 1);
    return page;
}

} // namespace

TForm_TESTC::TForm_TESTC(const QString &dataFile, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_dataFile(dataFile)
{
    setObjectName(QStringLiteral("Form_TESTC"));
    setWindowTitle(QStringLiteral("Transferencia entre contas"));
    setFixedSize(510, 335);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    // The steps are pages whose tabs are never shown.
    m_steps = new QStackedWidget(this);
    m_steps->setObjectName(QStringLiteral("PageControl1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_steps);

    m_grid = new DBGrid;
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->horizontalHeader()->setDefaultSectionSize(72);
    // The row indicator: a narrow band at the left that marks the current account.
    m_grid->verticalHeader()->setVisible(true);
    m_grid->verticalHeader()->setMinimumWidth(12);
    m_grid->verticalHeader()->setHighlightSections(true);
    m_grid->setShowGrid(true);
    auto *next =
        panel(QStringLiteral("Panel_Proximo"), nextPicture(), QStringLiteral("Próximo"), nullptr);
    auto *cancel1 = panel(QStringLiteral("Panel_Cancelar1"), cancelPicture(),
                          QStringLiteral("Cancelar"), nullptr);
    m_steps->addWidget(stepPage(QStringLiteral("NomeConta"),
                                QStringLiteral("Passo 1 - Definir a Conta Destino"), accountHelp(),
                                m_grid, {next, cancel1}));

    auto *valueBox = new QWidget;
    auto *valueLayout = new QVBoxLayout(valueBox);
    valueLayout->setContentsMargins(0, 20, 0, 0);
    auto *valueLabel = new QLabel(QStringLiteral("Valor da Transferência"), valueBox);
    m_valueText = new QLineEdit(valueBox);
    m_valueText->setObjectName(QStringLiteral("Edit_Valor"));
    valueLabel->setBuddy(m_valueText);
    m_valueText->installEventFilter(this);
    valueLayout->addWidget(valueLabel);
    valueLayout->addWidget(m_valueText);
    valueLayout->addStretch(1);
    auto *finish =
        panel(QStringLiteral("Panel_Finalizar"), QPixmap(QString::fromLatin1(Icons::Confirm)),
              QStringLiteral("Finalizar"), nullptr);
    auto *cancel2 = panel(QStringLiteral("Panel_Cancelar2"), cancelPicture(),
                          QStringLiteral("Cancelar"), nullptr);
    m_steps->addWidget(stepPage(QStringLiteral("Valor"),
                                QStringLiteral("Passo 2 - Definir o valor a ser transferido"),
                                valueHelp(), valueBox, {finish, cancel2}));

    for (PictureButton *b : {next, cancel1, finish, cancel2}) {
        void (TForm_TESTC::*act)() = b == next     ? &TForm_TESTC::ProximoClick
                                     : b == finish ? &TForm_TESTC::FinalizarClick
                                                   : &TForm_TESTC::CancelarClick;
        connect(b, &PictureButton::frameClicked, this, act);
        connect(b, &PictureButton::pictureClicked, this, act);
    }
    // Tab goes from each step's entry to its buttons, the way forward first; in the
    // account list the arrows move and Tab leaves it.
    m_grid->setTabKeyNavigation(false);
    setTabOrder(m_grid, next);
    setTabOrder(next, cancel1);
    setTabOrder(m_valueText, finish);
    setTabOrder(finish, cancel2);
}

TForm_TESTC::~TForm_TESTC()
{
    m_grid->setDataset(nullptr);
}

QStringList TForm_TESTC::accountHelp()
{
    return {"Transferência entre Contas é o ",
            "processo de saida de ",
            "recursos(Dinheiro) de uma contra para ",
            "outra.",
            "",
            "A conta de onde sairá o recuros é ",
            "chamada conta de Origem.",
            "",
            "Já a conta onde será dado entrada do ",
            "recuros é chamada conta de destino.",
            "",
            "O primeiro passo é definir o nome da ",
            "conta de destino do recursos.",
            "Ou seja o nome da conta que receberá ",
            "a importância transferida."};
}

QStringList TForm_TESTC::valueHelp()
{
    return {"Transferência entre Contas é o ",
            "processo de saida de ",
            "recursos(Dinheiro) de uma contra para ",
            "outra.",
            "",
            "O valor da transferencia será o mesmo ",
            "porem:",
            "A conta de onde sairá o valor será ",
            "debitado.",
            "",
            "Já a conta onde será dado entrada do ",
            "recuros o valor será creditado.",
            "",
            "Defina o valor que será transferido de ",
            "uma conta para a outra."};
}

void TForm_TESTC::openAccounts()
{
    if (!m_db.isOpen()) {
        // This connection only reads.
        m_db.openReadOnly(m_dataFile);
    }
    if (!m_accounts) {
        m_accounts = std::make_unique<TableDataset>(m_db, QStringLiteral("TES300"));
        m_accounts->setObjectName(QStringLiteral("ADOTable_TES300"));
        m_grid->setDataset(m_accounts.get());
    }
    // The accounts as the file holds them now, the first one current.
    if (m_accounts->isActive())
        m_accounts->close();
    m_accounts->open();
}

void TForm_TESTC::closeAccounts()
{
    if (m_accounts)
        m_accounts->close();
}

bool TForm_TESTC::eventFilter(QObject *watched, QEvent *event)
{
    // The value box keeps the last transfer's text: whenever it takes the focus, by
    // mouse or keyboard, the text is selected so that typing replaces it rather than
    // adding digits to it. The first click into it keeps the selection too, whether
    // that click brought the focus or found it already there after "Próximo"; only a
    // further click places the cursor.
    if (watched != m_valueText)
        return QDialog::eventFilter(watched, event);
    auto selectWhole = [box = m_valueText] {
        QTimer::singleShot(0, box, [box] {
            if (box->hasFocus())
                box->selectAll();
        });
    };
    switch (event->type()) {
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            selectWhole();
            m_selectOnClick = true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        if (m_selectOnClick) {
            selectWhole();
            if (event->type() == QEvent::MouseButtonRelease)
                m_selectOnClick = false;
        }
        break;
    case QEvent::KeyPress:
        m_selectOnClick = false;
        break;
    case QEvent::FocusOut: {
        // The window losing the focus for a moment is not leaving the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_selectOnClick = false;
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

bool TForm_TESTC::isOrigin(const QString &account) const
{
    return !m_origin.trimmed().isEmpty() &&
           TextFold::compare(account.trimmed(), m_origin.trimmed()) == 0;
}

int TForm_TESTC::showTransfer(const QString &origin)
{
    m_steps->setCurrentIndex(0);
    m_result = Undecided;
    m_value = Money();
    m_destination.clear();
    m_origin = origin;
    if (!guarded([this] {
            openAccounts();
            // The first account that is not the origin is proposed.
            for (; !m_accounts->eof() && isOrigin(m_accounts->fieldText(0)); m_accounts->next())
                ;
            if (m_accounts->eof())
                m_accounts->first();
        }))
        return m_result;
    // The arrow keys choose the account at once.
    m_grid->setFocus(Qt::OtherFocusReason);
    exec();
    return m_result;
}

void TForm_TESTC::keyPressEvent(QKeyEvent *event)
{
    // Enter is the step's way forward, "Próximo" and then "Finalizar", and Esc is
    // "Cancelar". The window's close box stays the way out without a choice. A
    // button with the focus takes Enter for itself.
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (m_steps->currentIndex() == 0)
            ProximoClick();
        else
            FinalizarClick();
        return;
    }
    if (plain && event->key() == Qt::Key_Escape) {
        CancelarClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm_TESTC::ProximoClick()
{
    guarded([this] {
        if (m_accounts && m_accounts->recNo() >= 0 && isOrigin(m_accounts->fieldText(0)))
            throw UserError(
                QStringLiteral("A conta [%1] é a própria conta de origem da transferência: escolha "
                               "outra conta de destino.")
                    .arg(m_accounts->fieldText(0)));
        m_steps->setCurrentIndex(1);
        m_valueText->setFocus(Qt::TabFocusReason);
        // The box may have kept the focus from the last transfer: no focus event then.
        m_valueText->selectAll();
        m_selectOnClick = true;
    });
}

void TForm_TESTC::CancelarClick()
{
    m_result = Cancelled;
    reject();
}

void TForm_TESTC::FinalizarClick()
{
    guarded([this] {
        const bool hasAccount = m_accounts && m_accounts->recNo() >= 0;
        const QString destination = hasAccount ? m_accounts->fieldText(0) : QString();
        const auto value = Money::parse(m_valueText->text());
        // The dialog stays on this step so that the value can be mended or the
        // transfer cancelled; closing it now is no transfer.
        if (!value)
            throw UserError(
                QStringLiteral("\"%1\" não é um valor válido.").arg(m_valueText->text()));
        if (*value < Money())
            throw UserError(QStringLiteral("O valor da transferência não pode ser negativo: "
                                           "\"%1\". Informe o valor sem sinal.")
                                .arg(m_valueText->text()));
        m_destination = destination;
        m_value = *value;
        m_result = Finished;
        accept();
    });
}
