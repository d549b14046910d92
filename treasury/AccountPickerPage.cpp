#include "treasury/AccountPickerPage.h"

#include "db/DataSets.h"
#include "widgets/DBGrid.h"
#include "widgets/PageHeader.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

AccountPickerPage::AccountPickerPage(DataSets &data, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new PageHeader(QStringLiteral("Pesquisa de Contas"), this));
    auto *grid = new DBGrid(this);
    grid->setObjectName(QStringLiteral("DBGrid_Pesquisa_TES300"));
    grid->setDataset(data.ADOTable_TES300);
    grid->setColumns({"NUMCON", "DESCON", "DATABE", "SALINI", "OBSCON"},
                     {"Conta", "Descrição", "Data de Abertura", "Saldo Inicial", "Observação"});
    grid->horizontalHeader()->setStretchLastSection(true);
    // The page has no back button: the way out is to pick an account.
    auto *hint = new QLabel(
        QStringLiteral("Dê um duplo clique na conta desejada para voltar à Tesouraria."), this);
    hint->setObjectName(QStringLiteral("Label_Dica"));
    layout->addWidget(hint);
    layout->addWidget(grid, 1);
    connect(grid, &DBGrid::dblClick, this, &AccountPickerPage::accountPicked);
}
