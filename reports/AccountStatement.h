#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class MainDatasets;
class Dialogs;

// The statement of one account (or of all) over a period: its movements in date
// order with a running balance from an opening balance that the user confirms.
// Started by the treasury page's "Extrato" button; the treasury page passes nothing
// but the datasets, since the account to list is asked.
namespace AccountStatement {

QString fileName(); // "Extrato_Conta.html"

// Asks, runs the statements on ADOQuery_TES300 and ADOQuery_TES310 and returns the
// page's lines; nullopt when an answer stopped the run (the message was shown).
std::optional<QStringList> build(MainDatasets &data, Dialogs &dialogs);
// Builds the page, writes the file and opens it.
void run(MainDatasets &data, Dialogs &dialogs);

} // namespace AccountStatement
