#pragma once

#include <QWidget>

class MainDatasets;
class DBNavigator;

// "Cadastro de Empresa": the one record of EMP001, the business that uses the
// program. Besides name and address it holds the credit terms every new party
// starts from and the user name and password of the login. The page never moves
// to another record; with an empty table the first edit starts the record, and
// posting creates it.
class CompanyPage : public QWidget
{
    Q_OBJECT
public:
    explicit CompanyPage(MainDatasets &data, QWidget *parent = nullptr);

signals:
    // The "Voltar" picture: back to the process flow. Nothing is posted; a record
    // being edited stays in edit state.
    void backRequested();

private:
    DBNavigator *m_navigator;
};
