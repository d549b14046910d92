#include "treasury/TreasuryPage.h"

#include "widgets/BackFrame.h"
#include "widgets/PageHeader.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *searchButton(const char *name, const QString &text, const QString &hint,
                          QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setMinimumWidth(28);
    return b;
}

} // namespace

TreasuryPage::TreasuryPage(DataSets &, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new PageHeader(QStringLiteral("Movimento de Tesouraria (Caixa e Bancos)"), this));

    auto *searches = new QGridLayout;
    auto *movements = searchButton("SpeedButton13", QStringLiteral("??"),
                                   QStringLiteral("Consulta Movimento de Tesouraria Lançados"), this);
    auto *accounts = searchButton("SpeedButton14", QStringLiteral("?"),
                                  QStringLiteral("Consulta Cadastro de Contas"), this);
    searches->addWidget(new QLabel(QStringLiteral("Movimentos lançados"), this), 0, 0);
    searches->addWidget(movements, 0, 1);
    searches->addWidget(new QLabel(QStringLiteral("Contas cadastradas"), this), 1, 0);
    searches->addWidget(accounts, 1, 1);
    searches->setColumnStretch(2, 1);
    layout->addLayout(searches);
    layout->addStretch(1);

    auto *lines = new QListWidget(this);
    lines->setObjectName(QStringLiteral("ListBox_Tesouraria"));
    lines->hide();

    auto *bottom = new QHBoxLayout;
    auto *back = new BackFrame(QStringLiteral("Image_Voltar6"),
                               QStringLiteral("Volta ao Fluxo do Processo"), this);
    bottom->addWidget(back);
    bottom->addStretch(1);
    layout->addLayout(bottom);

    connect(movements, &QToolButton::clicked, this, &TreasuryPage::movementSearchRequested);
    connect(accounts, &QToolButton::clicked, this, &TreasuryPage::accountSearchRequested);
    connect(back, &BackFrame::clicked, this, &TreasuryPage::backRequested);
}
