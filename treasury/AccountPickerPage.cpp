/*
 * Builds the account picker: a grid bound straight to the accounts table dataset held in
 * MainDatasets. Moving in the grid moves that dataset's current row, and selectedAccount reads the
 * row back. A double click emits accountPicked, and the receiver then asks selectedAccount which
 * account was chosen.
 */
#include "treasury/AccountPickerPage.h"

#include "db/MainDatasets.h"
#include "widgets/DBGrid.h"
#include "widgets/PageFrame.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

AccountPickerPage::AccountPickerPage(MainDatasets &data, QWidget *parent)
    : QWidget(parent), m_accounts(data.ADOTable_TES300)
{
    setObjectName(QStringLiteral("AccountPickerPage_TES300"));
    // No way back but a double click on an account: the bottom bar stays empty.
    PageFrame frame(this, QStringLiteral("Pesquisa de Contas"));
    QVBoxLayout *page = frame.body();
    page->setSpacing(6);

    auto *step1 = new QGroupBox(QStringLiteral("Passo 1 - Selecione a Conta (Duplo Clik)"), this);
    step1->setObjectName(QStringLiteral("GroupBox_Passo1"));
    auto *box = new QVBoxLayout(step1);
    box->setContentsMargins(8, 6, 8, 8);
    m_grid = new DBGrid(step1);
    m_grid->setObjectName(QStringLiteral("DBGrid_Pesquisa_TES300"));
    // Five named fields with their captions. Columns 0 to 3 get the widths below, and the last,
    // Observação, stretches to fill the grid's width.
    m_grid->setColumns({"NUMCON", "DESCON", "DATABE", "SALINI", "OBSCON"},
                       {"Conta", "Descrição da Conta", "Abertura", "Saldo Inicial", "Observação"});
    m_grid->setDataset(m_accounts);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(0, 90);
    m_grid->setColumnWidth(1, 220);
    m_grid->setColumnWidth(2, 100);
    m_grid->setColumnWidth(3, 110);
    box->addWidget(m_grid);
    // The page has no back button: the way out is to pick an account.
    auto *hint = new QLabel(
        QStringLiteral(
            "Dê um duplo clique na conta desejada, ou tecle Enter, para voltar à Tesouraria."),
        step1);
    hint->setObjectName(QStringLiteral("Label_Dica"));
    box->addWidget(hint);
    page->addWidget(step1, 1);
    connect(m_grid, &DBGrid::dblClick, this, &AccountPickerPage::accountPicked);
    PageFrame::pickWithEnter(m_grid);
}

QString AccountPickerPage::selectedAccount() const
{
    // The result is empty when the table is closed or has no current row, so the receiver can tell
    // that no account was picked.
    if (!m_accounts->isActive() || m_accounts->recNo() < 0)
        return QString();
    return m_accounts->fieldText(QStringLiteral("NUMCON"));
}
