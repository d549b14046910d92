#include "registers/PartyPage.h"

#include "db/DataSets.h"
#include "db/Schema.h"
#include "registers/PartyRates.h"
#include "resources/Resources.h"
#include "widgets/BackFrame.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBNavigator.h"
#include "widgets/Dialogs.h"
#include "widgets/Guard.h"
#include "widgets/PageHeader.h"
#include "widgets/PictureButton.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor ReportFrame(0x5c, 0x35, 0x66);

// Places a caption and its entry in a form of label/entry column pairs.
void place(QGridLayout *grid, int row, int pair, const QString &caption, QWidget *entry,
           QWidget *buddy = nullptr, int columnSpan = 1)
{
    auto *label = new QLabel(caption, grid->parentWidget());
    label->setBuddy(buddy ? buddy : entry);
    grid->addWidget(label, row, pair * 2);
    grid->addWidget(entry, row, pair * 2 + 1, 1, columnSpan);
}

DBEdit *edit(Dataset *dataset, const char *column, int maxLength, QWidget *parent,
             const char *name = nullptr)
{
    auto *e = new DBEdit(dataset, QLatin1String(column), maxLength, parent);
    e->setObjectName(name ? QLatin1String(name)
                          : QStringLiteral("DBEdit_PES085_") + QLatin1String(column));
    return e;
}

DBComboBox *combo(Dataset *dataset, const char *column, const QStringList &items, QWidget *parent)
{
    auto *c = new DBComboBox(dataset, QLatin1String(column), items, parent);
    c->setObjectName(QStringLiteral("DBComboBox_PES085_") + QLatin1String(column));
    c->setMaxVisibleItems(14);
    return c;
}

QGridLayout *formGrid(QGroupBox *box)
{
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return grid;
}

} // namespace

PartyPage::PartyPage(DataSets &data, QWidget *parent) : QWidget(parent), m_data(data)
{
    Dataset *pes = data.ADOTable_PES085;

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(8, 4, 8, 6);
    page->setSpacing(8);
    page->addWidget(new PageHeader(QStringLiteral("Cadastro de Clientes/Fornecedores"), this));

    // Entries are made in screen order, which is the order the Tab key follows.
    auto *step1 = new QGroupBox(QStringLiteral("Passo 1 - Dados da Empresa"), this);
    step1->setObjectName(QStringLiteral("GroupBox_Passo1"));
    QGridLayout *g1 = formGrid(step1);
    {
        // The "?" sits beside the key it looks up.
        auto *keyRow = new QWidget(step1);
        auto *keyLayout = new QHBoxLayout(keyRow);
        keyLayout->setContentsMargins(0, 0, 0, 0);
        keyLayout->setSpacing(4);
        DBEdit *key = edit(pes, "CNPCPF", 0, keyRow);
        auto *search = new QToolButton(keyRow);
        search->setObjectName(QStringLiteral("SpeedButton5"));
        search->setText(QStringLiteral("?"));
        search->setToolTip(QStringLiteral("Consulta de Clientes Cadastrados"));
        search->setFocusPolicy(Qt::NoFocus);
        connect(search, &QToolButton::clicked, this, &PartyPage::partySearchRequested);
        keyLayout->addWidget(key, 1);
        keyLayout->addWidget(search);
        place(g1, 0, 0, QStringLiteral("CNPJCPF"), keyRow, key);
    }
    place(g1, 0, 1, QStringLiteral("Nome da Empresa"), edit(pes, "NOMEMP", 0, step1));
    place(g1, 1, 0, QStringLiteral("Tipo"), combo(pes, "TIPEMP", Schema::companyTypes(), step1));
    // The address takes up to 140 characters: it gets the whole width.
    place(g1, 2, 0, QStringLiteral("Endereço"), edit(pes, "ENDEMP", 140, step1), nullptr, 3);
    place(g1, 3, 0, QStringLiteral("NR"), edit(pes, "NUMEND", 4, step1));
    place(g1, 3, 1, QStringLiteral("CEP"), edit(pes, "CEPLOC", 0, step1));
    place(g1, 4, 0, QStringLiteral("Bairro"), edit(pes, "BAIEND", 0, step1));
    place(g1, 4, 1, QStringLiteral("Cidade"), edit(pes, "CIDEND", 0, step1));
    place(g1, 5, 0, QStringLiteral("UF"), combo(pes, "SIGUFS", Schema::states(), step1));
    place(g1, 5, 1, QStringLiteral("E-mail da Empresa"), edit(pes, "EMAEMP", 0, step1));
    page->addWidget(step1);

    auto *step2 = new QGroupBox(QStringLiteral("Passo 2 – Informações para Crédito "), this);
    step2->setObjectName(QStringLiteral("GroupBox_Passo2"));
    QGridLayout *g2 = formGrid(step2);
    m_rateEdit = edit(pes, "JURMES", 7, step2, "DBEdit_PES085_JUMES");
    m_fineEdit = edit(pes, "MULEMP", 7, step2, "DBEdit_PES085_MULEMP");
    place(g2, 0, 0, QStringLiteral("Juros Mês"), m_rateEdit);
    place(g2, 0, 1, QStringLiteral("Multa"), m_fineEdit);
    page->addWidget(step2);

    auto *step3 = new QGroupBox(QStringLiteral("Passo 3 - Contatos"), this);
    step3->setObjectName(QStringLiteral("GroupBox_Passo3"));
    QGridLayout *g3 = formGrid(step3);
    place(g3, 0, 0, QStringLiteral("Contato 1"), edit(pes, "PESCT1", 0, step3));
    place(g3, 0, 1, QStringLiteral("Fone"), edit(pes, "FONEMP", 0, step3));
    place(g3, 1, 0, QStringLiteral("Fone Contato 1"), edit(pes, "FONCT1", 0, step3));
    place(g3, 1, 1, QStringLiteral("E-mail Contato 1"), edit(pes, "EMACT1", 0, step3));
    place(g3, 2, 0, QStringLiteral("Contato 2"), edit(pes, "PESCT2", 0, step3));
    place(g3, 2, 1, QStringLiteral("Fone Contato 2"), edit(pes, "FONCT2", 0, step3));
    place(g3, 3, 0, QStringLiteral("E-mail Contato 2"), edit(pes, "EMACT2", 0, step3));
    page->addWidget(step3);

    page->addStretch(1);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(10);
    auto *back =
        new BackFrame(QStringLiteral("Image3"), QStringLiteral("Volta ao Fluxo do Processo"), this);
    back->setObjectName(QStringLiteral("GroupBox_Voltar3"));
    connect(back, &BackFrame::clicked, this, &PartyPage::backRequested);
    bottom->addWidget(back, 0, Qt::AlignLeft | Qt::AlignBottom);

    auto *report = new PictureButton(QString::fromLatin1(Icons::Report), ReportFrame, this);
    report->setObjectName(QStringLiteral("Panel27"));
    report->setPictureObjectName(QStringLiteral("Image33"));
    report->setFrameHint(QStringLiteral("Relatório de Clientes"));
    report->setPictureHint(QStringLiteral("Relatório de Clientes"));
    report->setFixedSize(61, 61);
    connect(report, &PictureButton::frameClicked, this, &PartyPage::reportRequested);
    connect(report, &PictureButton::pictureClicked, this, &PartyPage::reportRequested);
    bottom->addWidget(report, 0, Qt::AlignLeft | Qt::AlignBottom);
    bottom->addStretch(1);

    m_navigator = new DBNavigator(pes, DBNavigator::All, this);
    m_navigator->setObjectName(QStringLiteral("DBNavigator_PES085"));
    bottom->addWidget(m_navigator, 0, Qt::AlignRight | Qt::AlignBottom);
    page->addLayout(bottom);

    m_reportLines = new QListWidget(this);
    m_reportLines->setObjectName(QStringLiteral("ListBox_RelCliFor"));
    m_reportLines->hide();

    // The copy runs when the user moves into the field, not when the window merely
    // gets the focus back (after the message box, say), or the message would come
    // back for ever.
    m_rateEdit->installEventFilter(this);
    m_fineEdit->installEventFilter(this);
    connect(m_rateEdit, &DBEdit::entered, this, [this] {
        if (m_lastFocusReason != Qt::ActiveWindowFocusReason &&
            m_lastFocusReason != Qt::PopupFocusReason)
            DBEdit_PES085_JUMESEnter();
    });
    connect(m_fineEdit, &DBEdit::entered, this, [this] {
        if (m_lastFocusReason != Qt::ActiveWindowFocusReason &&
            m_lastFocusReason != Qt::PopupFocusReason)
            DBEdit_PES085_MULEMPEnter();
    });
}

bool PartyPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == m_rateEdit || watched == m_fineEdit))
        m_lastFocusReason = static_cast<QFocusEvent *>(event)->reason();
    return QWidget::eventFilter(watched, event);
}

void PartyPage::DBEdit_PES085_JUMESEnter()
{
    copyRate(QStringLiteral("JURMES"));
}

void PartyPage::DBEdit_PES085_MULEMPEnter()
{
    copyRate(QStringLiteral("MULEMP"));
}

void PartyPage::copyRate(const QString &column)
{
    guarded([&] {
        if (!copyCompanyRate(*m_data.ADOTable_EMP001, *m_data.ADOTable_PES085, column))
            Dialogs::instance().showMessage(
                QStringLiteral("O registro não está em modo e edição!"));
    });
}
