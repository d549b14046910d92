/*
 * Builds the parties register page on PES085 in three steps: identity and address, credit terms,
 * and contacts. It adds a search button beside the tax number, a red warning label for a bad tax
 * number, a report button and a navigator. Its signals only ask the owner to open the search, the
 * report or the process flow. Entering the rate or fine entry runs copyRate, which hands the
 * company and party datasets to copyCompanyRate and shows a message when that returns false.
 */
#include "registers/PartyPage.h"

#include "db/MainDatasets.h"
#include "db/Schema.h"
#include "prompts/Dialogs.h"
#include "prompts/Guard.h"
#include "registers/PartyRates.h"
#include "registers/TaxId.h"
#include "resources/Resources.h"
#include "widgets/BackFrame.h"
#include "widgets/DBEdit.h"
#include "widgets/DBNavigator.h"
#include "widgets/FormGrid.h"
#include "widgets/PageFrame.h"
#include "widgets/PageStyle.h"
#include "widgets/PictureButton.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

PartyPage::PartyPage(MainDatasets &data, QWidget *parent) : QWidget(parent), m_data(data)
{
    Dataset *pes = data.ADOTable_PES085;

    PageFrame frame(this, QStringLiteral("Cadastro de Clientes/Fornecedores"));
    QVBoxLayout *page = frame.body();

    // Entries are made in screen order, which is the order the Tab key follows.
    auto *step1 = new QGroupBox(QStringLiteral("Passo 1 - Dados da Empresa"), this);
    step1->setObjectName(QStringLiteral("GroupBox_Passo1"));
    FormGrid g1(step1, pes, QStringLiteral("PES085"));
    {
        // The "?" sits beside the key it looks up.
        auto *keyRow = new QWidget(step1);
        auto *keyLayout = new QHBoxLayout(keyRow);
        keyLayout->setContentsMargins(0, 0, 0, 0);
        keyLayout->setSpacing(4);
        // The edit is made inside keyRow but not placed by itself; place below puts the whole row,
        // entry and button, under the CNPJCPF label, with key passed separately as the bound
        // entry.
        DBEdit *key = g1.edit("CNPCPF", 0, keyRow);
        auto *search = new QToolButton(keyRow);
        search->setObjectName(QStringLiteral("SpeedButton5"));
        search->setText(QStringLiteral("?"));
        search->setToolTip(QStringLiteral("Consulta de Clientes Cadastrados"));
        // NoFocus keeps the button out of the Tab chain, so Tab goes from the key straight on to
        // the next entry.
        search->setFocusPolicy(Qt::NoFocus);
        connect(search, &QToolButton::clicked, this, &PartyPage::partySearchRequested);
        keyLayout->addWidget(key, 1);
        keyLayout->addWidget(search);
        g1.place(0, 0, QStringLiteral("CNPJCPF"), keyRow, key);

        // A wrong check digit is only told, never refused: the register keeps what
        // the user typed. Checked when the entry is left and when a party is opened.
        auto *warning = new QLabel(step1);
        warning->setObjectName(QStringLiteral("Label_PES085_CNPCPF_Aviso"));
        warning->setStyleSheet(QStringLiteral("color: #c00000;"));
        // Added straight to the layout, at row 1 from column 2 across two columns, instead of
        // through FormGrid.
        g1.layout()->addWidget(warning, 1, 2, 1, 2);
        // Reads the field from the dataset, not the edit's text, and shows TaxId::warning of it;
        // that text is empty for a valid or empty number, so correcting the number clears the
        // label.
        const auto checkKey = [warning, pes] {
            warning->setText(TaxId::warning(pes->fieldText(QStringLiteral("CNPCPF"))));
        };
        connect(key, &DBEdit::exited, warning, checkKey);
        // With the label as context, both connections end when the label is destroyed;
        // currentChanged rechecks whenever another party becomes current.
        connect(pes, &Dataset::currentChanged, warning, checkKey);
    }
    g1.addEdit(0, 1, QStringLiteral("Nome da Empresa"), "NOMEMP");
    g1.addCombo(1, 0, QStringLiteral("Tipo"), "TIPEMP", Schema::companyTypes());
    // The address takes up to 140 characters: it gets the whole width.
    g1.addEdit(2, 0, QStringLiteral("Endereço"), "ENDEMP", 140, 3);
    g1.addEdit(3, 0, QStringLiteral("NR"), "NUMEND", 4);
    g1.addEdit(3, 1, QStringLiteral("CEP"), "CEPLOC");
    g1.addEdit(4, 0, QStringLiteral("Bairro"), "BAIEND");
    g1.addEdit(4, 1, QStringLiteral("Cidade"), "CIDEND");
    g1.addCombo(5, 0, QStringLiteral("UF"), "SIGUFS", Schema::states());
    g1.addEdit(5, 1, QStringLiteral("E-mail da Empresa"), "EMAEMP");
    page->addWidget(step1);

    auto *step2 = new QGroupBox(QStringLiteral("Passo 2 – Informações para Crédito "), this);
    step2->setObjectName(QStringLiteral("GroupBox_Passo2"));
    FormGrid g2(step2, pes, QStringLiteral("PES085"));
    m_rateEdit = g2.addEdit(0, 0, QStringLiteral("Juros Mês"), "JURMES", 7);
    // This entry's name drops the R of its column.
    m_rateEdit->setObjectName(QStringLiteral("DBEdit_PES085_JUMES"));
    m_fineEdit = g2.addEdit(0, 1, QStringLiteral("Multa"), "MULEMP", 7);
    page->addWidget(step2);

    auto *step3 = new QGroupBox(QStringLiteral("Passo 3 - Contatos"), this);
    step3->setObjectName(QStringLiteral("GroupBox_Passo3"));
    FormGrid g3(step3, pes, QStringLiteral("PES085"));
    g3.addEdit(0, 0, QStringLiteral("Contato 1"), "PESCT1");
    g3.addEdit(0, 1, QStringLiteral("Fone"), "FONEMP");
    g3.addEdit(1, 0, QStringLiteral("Fone Contato 1"), "FONCT1");
    g3.addEdit(1, 1, QStringLiteral("E-mail Contato 1"), "EMACT1");
    g3.addEdit(2, 0, QStringLiteral("Contato 2"), "PESCT2");
    g3.addEdit(2, 1, QStringLiteral("Fone Contato 2"), "FONCT2");
    g3.addEdit(3, 0, QStringLiteral("E-mail Contato 2"), "EMACT2");
    page->addWidget(step3);

    page->addStretch(1);

    BackFrame *back =
        frame.addBack(QStringLiteral("Image3"), QStringLiteral("Volta ao Fluxo do Processo"),
                      QStringLiteral("GroupBox_Voltar3"));
    connect(back, &BackFrame::clicked, this, &PartyPage::backRequested);

    auto *report =
        new PictureButton(QString::fromLatin1(Icons::Report), PageStyle::Reports.strong, this);
    report->setObjectName(QStringLiteral("Panel27"));
    report->setPictureObjectName(QStringLiteral("Image33"));
    report->setFrameHint(QStringLiteral("Relatório de Clientes"));
    report->setPictureHint(QStringLiteral("Relatório de Clientes"));
    report->setFixedSize(61, 61);
    // Both the frame and the picture emit the same request, so either click asks for the report.
    connect(report, &PictureButton::frameClicked, this, &PartyPage::reportRequested);
    connect(report, &PictureButton::pictureClicked, this, &PartyPage::reportRequested);
    frame.addToBottom(report);
    m_navigator = frame.addNavigator(pes, QStringLiteral("DBNavigator_PES085"));

    m_reportLines = new QListWidget(this);
    m_reportLines->setObjectName(QStringLiteral("ListBox_RelCliFor"));
    // Never shown: it only holds the report's lines, reached through reportLines.
    m_reportLines->hide();

    // Connected last, after both entries exist; each entry's entered signal runs its own slot,
    // which passes the column that entry is bound to.
    connect(m_rateEdit, &DBEdit::entered, this, &PartyPage::DBEdit_PES085_JUMESEnter);
    connect(m_fineEdit, &DBEdit::entered, this, &PartyPage::DBEdit_PES085_MULEMPEnter);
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
    // Run inside guarded, the same wrapper the search page uses around calls that may throw.
    guarded([&] {
        // copyCompanyRate returns true when the party field already holds a value, and also when
        // it copied or had nothing to copy. Only false, an empty field while the party is neither
        // inserted nor edited, reaches the message.
        if (!copyCompanyRate(*m_data.ADOTable_EMP001, *m_data.ADOTable_PES085, column))
            Dialogs::instance().showMessage(
                QStringLiteral("O registro não está em modo e edição!"));
    });
}
