#include "registers/CompanyPage.h"

#include "db/DataSets.h"
#include "db/Schema.h"
#include "widgets/BackFrame.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBEdit.h"
#include "widgets/DBNavigator.h"
#include "widgets/PageHeader.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Places a caption and its entry in a form of label/entry column pairs.
void place(QGridLayout *grid, int row, int pair, const QString &caption, QWidget *entry,
           int columnSpan = 1)
{
    auto *label = new QLabel(caption, grid->parentWidget());
    label->setBuddy(entry);
    grid->addWidget(label, row, pair * 2);
    grid->addWidget(entry, row, pair * 2 + 1, 1, columnSpan);
}

DBEdit *edit(Dataset *dataset, const char *column, int maxLength, QWidget *parent)
{
    auto *e = new DBEdit(dataset, QLatin1String(column), maxLength, parent);
    e->setObjectName(QStringLiteral("DBEdit_EMP001_") + QLatin1String(column));
    return e;
}

DBComboBox *combo(Dataset *dataset, const char *column, const QStringList &items, QWidget *parent)
{
    auto *c = new DBComboBox(dataset, QLatin1String(column), items, parent);
    c->setObjectName(QStringLiteral("DBComboBox_EMP001_") + QLatin1String(column));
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

CompanyPage::CompanyPage(DataSets &data, QWidget *parent) : QWidget(parent)
{
    Dataset *emp = data.ADOTable_EMP001;

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(8, 4, 8, 6);
    page->setSpacing(8);
    page->addWidget(new PageHeader(QStringLiteral("Cadastro de Empresa"), this));

    // Entries are made in screen order, which is the order the Tab key follows.
    auto *step1 = new QGroupBox(QStringLiteral("Passo 1 - Dados da Empresa"), this);
    step1->setObjectName(QStringLiteral("GroupBox_Passo1"));
    QGridLayout *g1 = formGrid(step1);
    place(g1, 0, 0, QStringLiteral("CNPJCPF"), edit(emp, "CNPCPF", 0, step1));
    place(g1, 0, 1, QStringLiteral("Nome da Empresa"), edit(emp, "NOMEMP", 0, step1));
    place(g1, 1, 0, QStringLiteral("Tipo"), combo(emp, "TIPEMP", Schema::companyTypes(), step1));
    place(g1, 2, 0, QStringLiteral("Endereço"), edit(emp, "ENDEMP", 140, step1), 3);
    place(g1, 3, 0, QStringLiteral("NR"), edit(emp, "NUMEND", 4, step1));
    place(g1, 3, 1, QStringLiteral("CEP"), edit(emp, "CEPLOC", 0, step1));
    place(g1, 4, 0, QStringLiteral("Bairro"), edit(emp, "BAIEND", 0, step1));
    place(g1, 4, 1, QStringLiteral("Cidade"), edit(emp, "CIDEND", 0, step1));
    place(g1, 5, 0, QStringLiteral("UF"), combo(emp, "SIGUFS", Schema::states(), step1));
    place(g1, 6, 0, QStringLiteral("E-mail da Empresa"), edit(emp, "EMAEMP", 0, step1));
    place(g1, 6, 1, QStringLiteral("Fone"), edit(emp, "FONEMP", 0, step1));
    page->addWidget(step1);

    auto *step2 = new QGroupBox(QStringLiteral("Passo 2 – Informações para Crédito "), this);
    step2->setObjectName(QStringLiteral("GroupBox_Passo2"));
    QGridLayout *g2 = formGrid(step2);
    place(g2, 0, 0, QStringLiteral("Juros Mês"), edit(emp, "JURMES", 7, step2));
    place(g2, 0, 1, QStringLiteral("Multa"), edit(emp, "MULEMP", 7, step2));
    page->addWidget(step2);

    auto *step3 = new QGroupBox(QStringLiteral("Passo 3 - Senha de Acesso"), this);
    step3->setObjectName(QStringLiteral("GroupBox_Passo3"));
    QGridLayout *g3 = formGrid(step3);
    place(g3, 0, 0, QStringLiteral("Usuário do Sistema"), edit(emp, "USUSIS", 100, step3));
    // The password is stored as typed and the entry shows it as typed: the owner of
    // the business sets it here and must see what the login will ask for.
    place(g3, 0, 1, QStringLiteral("Senha de Acesso"), edit(emp, "SENUSU", 100, step3));
    page->addWidget(step3);

    page->addStretch(1);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    auto *back = new BackFrame(QStringLiteral("Image_Voltar2"),
                               QStringLiteral("Volta ao Fluxo do Processo"), this);
    back->setObjectName(QStringLiteral("GroupBox_Voltar2"));
    connect(back, &BackFrame::clicked, this, &CompanyPage::backRequested);
    bottom->addWidget(back, 0, Qt::AlignLeft | Qt::AlignBottom);
    bottom->addStretch(1);
    // One record only: no insert, delete or movement between records.
    m_navigator = new DBNavigator(
        emp, DBNavigator::Edit | DBNavigator::Post | DBNavigator::Cancel | DBNavigator::Refresh,
        this);
    m_navigator->setObjectName(QStringLiteral("DBNavigator1"));
    bottom->addWidget(m_navigator, 0, Qt::AlignRight | Qt::AlignBottom);
    page->addLayout(bottom);
}
