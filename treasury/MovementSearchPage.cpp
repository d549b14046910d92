#include "treasury/MovementSearchPage.h"

#include "db/DataSets.h"
#include "widgets/BackFrame.h"
#include "widgets/DBGrid.h"
#include "widgets/PageHeader.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

MovementSearchPage::MovementSearchPage(DataSets &data, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new PageHeader(QStringLiteral("Pesquisa de Movimentos da Tesouraria"), this));
    auto *grid = new DBGrid(this);
    grid->setObjectName(QStringLiteral("DBGrid_Pesquisa_TES310"));
    grid->setDataset(data.ADOQuery_TES310_Pes);
    layout->addWidget(grid, 1);
    auto *bottom = new QHBoxLayout;
    auto *back = new BackFrame(QStringLiteral("Image18"),
                               QStringLiteral("Volta ao Fluxo do Processo"), this);
    bottom->addWidget(back);
    bottom->addStretch(1);
    layout->addLayout(bottom);
    connect(back, &BackFrame::clicked, this, &MovementSearchPage::backRequested);
}
