#pragma once

#include <QWidget>

class DataSets;
class QToolButton;

// The treasury page: movements of the cash and bank accounts. This holds the page's
// way in and out (the searches of movements and of accounts, "Voltar") and its
// report line buffer; the movement entry itself is built on it.
class TreasuryPage : public QWidget
{
    Q_OBJECT
public:
    explicit TreasuryPage(DataSets &data, QWidget *parent = nullptr);

signals:
    void movementSearchRequested();
    void accountSearchRequested();
    void backRequested();
};
