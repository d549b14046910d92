#pragma once

#include <QWidget>

class MainDatasets;
class DBEdit;
class DBNavigator;
class QListWidget;

// "Cadastro de Clientes/Fornecedores": the register of the parties (PES085), clients
// and suppliers alike. Entering an empty "Juros Mês" or "Multa" copies the company's
// value into the party, so a new party starts on the company's credit terms.
class PartyPage : public QWidget
{
    Q_OBJECT
public:
    explicit PartyPage(MainDatasets &data, QWidget *parent = nullptr);

    // Line buffer of the clients and suppliers report; never shown.
    QListWidget *reportLines() const { return m_reportLines; }

public slots:
    // Entering "Juros Mês" / "Multa": an empty field takes the company's value; a
    // rate the party holds stays. An empty field outside insert or edit state is
    // told to the user and nothing is written.
    void DBEdit_PES085_JUMESEnter();
    void DBEdit_PES085_MULEMPEnter();

signals:
    void partySearchRequested(); // the "?" button
    void reportRequested();      // the report button
    void backRequested();        // the "Voltar" picture

private:
    void copyRate(const QString &column);

    MainDatasets &m_data;
    DBEdit *m_rateEdit = nullptr;
    DBEdit *m_fineEdit = nullptr;
    DBNavigator *m_navigator = nullptr;
    QListWidget *m_reportLines = nullptr;
};
