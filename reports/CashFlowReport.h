#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class MainDatasets;
class Dialogs;

// The cash position day by day over a period, from an opening balance the user
// types, with the receivable titles due each day coming in and the payable ones
// going out. Titles alone make it; movements and account balances do not.
namespace CashFlowReport {

QString fileName(); // "Fluxo_de_caixa.html"

// Asks, runs a pair of statements per day on the title search queries (left
// closed) and returns the page's lines; nullopt when an answer stopped the run.
// `today` gives the proposed period: the day itself and the thirty after it.
std::optional<QStringList> build(MainDatasets &data, Dialogs &dialogs, const QDate &today);
void run(MainDatasets &data, Dialogs &dialogs, const QDate &today = QDate::currentDate());
// The same questions in the same order, with the period proposed as given.
std::optional<QStringList> build(MainDatasets &data, Dialogs &dialogs, const QDate &start,
                                 const QDate &end);
void run(MainDatasets &data, Dialogs &dialogs, const QDate &start, const QDate &end);

} // namespace CashFlowReport
