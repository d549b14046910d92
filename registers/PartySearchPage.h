#pragma once

#include <QWidget>

class MainDatasets;
class DBGrid;
class QComboBox;
class QLineEdit;

// "Pesquisa de Clientes e Fornecedores": finds parties by one of their columns and
// lists them; a double click on the list hands the chosen party back to the page
// the search was opened from (the main window knows which, by its route value).
class PartySearchPage : public QWidget
{
    Q_OBJECT
public:
    explicit PartySearchPage(MainDatasets &data, QWidget *parent = nullptr);

    // Runs the search with the chooser and the text as they stand. Throws DbError
    // when the chooser holds none of its items or the database refuses; callers run
    // it inside their guard.
    void search();
    // CNPCPF of the grid's current row (its second column); empty on an empty grid.
    QString selectedTaxNumber() const;

public slots:
    // The search button: the search inside the general error report.
    void Panel19Click();

signals:
    void gridDoubleClicked(); // also on an empty grid
    void backRequested();     // the "Voltar" picture

private:
    MainDatasets &m_data;
    QComboBox *m_chooser;
    QLineEdit *m_text;
    DBGrid *m_grid;
};
