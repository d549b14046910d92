/*
 * Builds the accounts register page on the TES300 dataset. It has a form of five entries for the
 * current account and a grid below that lists every record with in-cell editing. A back frame's
 * click is re-emitted as backRequested, and a navigator sits at the bottom. Entries, grid and
 * navigator all take the same dataset pointer, so they work on one table. PageFrame provides the
 * page body and bottom-bar helpers and is used only while the page is built.
 */
#include "registers/AccountsPage.h"

#include "db/MainDatasets.h"
#include "widgets/BackFrame.h"
#include "widgets/DBGrid.h"
#include "widgets/DBNavigator.h"
#include "widgets/FormGrid.h"
#include "widgets/PageFrame.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

AccountsPage::AccountsPage(MainDatasets &data, QWidget *parent) : QWidget(parent)
{
    Dataset *tes = data.ADOTable_TES300;

    PageFrame frame(this, QStringLiteral("Cadastro de Contas "));
    QVBoxLayout *page = frame.body();

    auto *step1 = new QGroupBox(QStringLiteral("Passo 1 - Dados da Conta"), this);
    step1->setObjectName(QStringLiteral("GroupBox_Passo1"));
    FormGrid g1(step1, tes, QStringLiteral("TES300"));
    g1.layout()->setColumnStretch(3, 2); // the description gets the wider entry column
    g1.addEdit(0, 0, QStringLiteral("Conta"), "NUMCON");
    g1.addEdit(0, 1, QStringLiteral("Descrição"), "DESCON");
    g1.addEdit(1, 0, QStringLiteral("Data de Abertura"), "DATABE", 10);
    g1.addEdit(1, 1, QStringLiteral("Saldo Inicial"), "SALINI");
    g1.addEdit(2, 0, QStringLiteral("Observação"), "OBSCON", 200, 3);
    page->addWidget(step1);

    auto *step2 = new QGroupBox(QStringLiteral("Passo 2 - Conferir Contas Cadastradas"), this);
    step2->setObjectName(QStringLiteral("GroupBox_Passo2"));
    auto *g2 = new QVBoxLayout(step2);
    g2->setContentsMargins(8, 8, 8, 8);
    m_grid = new DBGrid(step2);
    m_grid->setObjectName(QStringLiteral("DBGrid_TES300"));
    // Fields and titles are two parallel lists matched by position: the third field, DATABE, shows
    // as Data de Abertura.
    m_grid->setColumns(
        {QStringLiteral("NUMCON"), QStringLiteral("DESCON"), QStringLiteral("DATABE"),
         QStringLiteral("SALINI"), QStringLiteral("OBSCON")},
        {QStringLiteral("Conta"), QStringLiteral("Descrição"), QStringLiteral("Data de Abertura"),
         QStringLiteral("Saldo Inicial"), QStringLiteral("Observação")});
    m_grid->setDataset(tes);
    m_grid->setCellEditing(true);
    // Only columns 0 to 3 get fixed widths below; OBSCON, the last, takes whatever width remains.
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(0, 90);
    m_grid->setColumnWidth(1, 200);
    m_grid->setColumnWidth(2, 110);
    m_grid->setColumnWidth(3, 100);
    g2->addWidget(m_grid);
    // Stretch factor 1 gives the grid all the spare height, while step 1 keeps its natural size.
    page->addWidget(step2, 1);

    BackFrame *back =
        frame.addBack(QStringLiteral("Image_Voltar7"), QStringLiteral("Volta ao Fluxo do Processo"),
                      QStringLiteral("GroupBox_Voltar7"));
    connect(back, &BackFrame::clicked, this, &AccountsPage::backRequested);
    m_navigator = frame.addNavigator(tes, QStringLiteral("DBNavigator_TES300"));
}
