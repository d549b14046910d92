#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class MainDatasets;
class Dialogs;
class Dialect;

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

// The statement that lists the movements with their account's columns (TES310's
// then TES300's), in date order and, within a day, in the order they were entered.
// ?1 the account pattern (compared as LIKE compares, blind to case and accents; no
// pattern over every account), then the first and last days as ISO text, then with
// `onlyOpen` the text of a movement not reconciled.
// The file's form, and the form of the engine the dialect names.
QString listingSql(bool allAccounts, bool onlyOpen);
QString listingSql(const Dialect &d, bool allAccounts, bool onlyOpen);

} // namespace AccountStatement
