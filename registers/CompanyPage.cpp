#include "registers/CompanyPage.h"

#include "db/MainDatasets.h"
#include "db/Schema.h"
#include "widgets/BackFrame.h"
#include "widgets/DBNavigator.h"
#include "widgets/FormGrid.h"
#include "widgets/PageFrame.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

CompanyPage::CompanyPage(MainDatasets &data, QWidget *parent) : QWidget(parent)
{
    Dataset *emp = data.ADOTable_EMP001;

    PageFrame frame(this, QStringLiteral("Cadastro de Empresa"));
    QVBoxLayout *page = frame.body();

    // Entries are made in screen order, which is the order the Tab key follows.
    auto *step1 = new QGroupBox(QStringLiteral("Passo 1 - Dados da Empresa"), this);
    step1->setObjectName(QStringLiteral("GroupBox_Passo1"));
    FormGrid g1(step1, emp, QStringLiteral("EMP001"));
    g1.addEdit(0, 0, QStringLiteral("CNPJCPF"), "CNPCPF");
    g1.addEdit(0, 1, QStringLiteral("Nome da Empresa"), "NOMEMP");
    g1.addCombo(1, 0, QStringLiteral("Tipo"), "TIPEMP", Schema::companyTypes());
    g1.addEdit(2, 0, QStringLiteral("Endereço"), "ENDEMP", 140, 3);
    g1.addEdit(3, 0, QStringLiteral("NR"), "NUMEND", 4);
    g1.addEdit(3, 1, QStringLiteral("CEP"), "CEPLOC");
    g1.addEdit(4, 0, QStringLiteral("Bairro"), "BAIEND");
    g1.addEdit(4, 1, QStringLiteral("Cidade"), "CIDEND");
    g1.addCombo(5, 0, QStringLiteral("UF"), "SIGUFS", Schema::states());
    g1.addEdit(6, 0, QStringLiteral("E-mail da Empresa"), "EMAEMP");
    g1.addEdit(6, 1, QStringLiteral("Fone"), "FONEMP");
    page->addWidget(step1);

    auto *step2 = new QGroupBox(QStringLiteral("Passo 2 – Informações para Crédito "), this);
    step2->setObjectName(QStringLiteral("GroupBox_Passo2"));
    FormGrid g2(step2, emp, QStringLiteral("EMP001"));
    g2.addEdit(0, 0, QStringLiteral("Juros Mês"), "JURMES", 7);
    g2.addEdit(0, 1, QStringLiteral("Multa"), "MULEMP", 7);
    page->addWidget(step2);

    auto *step3 = new QGroupBox(QStringLiteral("Passo 3 - Senha de Acesso"), this);
    step3->setObjectName(QStringLiteral("GroupBox_Passo3"));
    FormGrid g3(step3, emp, QStringLiteral("EMP001"));
    g3.addEdit(0, 0, QStringLiteral("Usuário do Sistema"), "USUSIS", 100);
    // The password is stored as typed and the entry shows it as typed: the owner of
    // the business sets it here and must see what the login will ask for.
    g3.addEdit(0, 1, QStringLiteral("Senha de Acesso"), "SENUSU", 100);
    page->addWidget(step3);

    page->addStretch(1);

    BackFrame *back =
        frame.addBack(QStringLiteral("Image_Voltar2"), QStringLiteral("Volta ao Fluxo do Processo"),
                      QStringLiteral("GroupBox_Voltar2"));
    connect(back, &BackFrame::clicked, this, &CompanyPage::backRequested);
    // One record only: no insert, delete or movement between records.
    m_navigator = frame.addNavigator(emp, QStringLiteral("DBNavigator1"),
                                     DBNavigator::Edit | DBNavigator::Post | DBNavigator::Cancel |
                                         DBNavigator::Refresh);
}
