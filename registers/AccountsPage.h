#pragma once

#include <QWidget>

class MainDatasets;
class DBGrid;
class DBNavigator;

// "Cadastro de Contas ": the cash and bank accounts (TES300) in which movements are
// posted. Plain data entry: the entries show the current account, the grid below
// lists all of them (and takes edits in its cells), the navigator does the rest.
class AccountsPage : public QWidget
{
    Q_OBJECT
public:
    explicit AccountsPage(MainDatasets &data, QWidget *parent = nullptr);

signals:
    void backRequested(); // the "Voltar" picture

private:
    DBGrid *m_grid;
    DBNavigator *m_navigator;
};
