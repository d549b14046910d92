#pragma once

#include "titles/TitleKind.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class MainDatasets;
class Dialogs;

// The receivables and the payables reports, built alike: the titles due in a
// period, filtered by type (and, for payables, by expense class) and situation,
// one row per title with the days to its due date, and one total row.
namespace TitlesReport {

QString fileName(TitleKind kind); // "Contas_a_Receber.html" / "Contas_a_Pagar.html"

// Asks, runs the statement on the kind's title search query (left open, so its
// grid shows the report's rows) and returns the page's lines; nullopt when an
// answer stopped the run. `today` gives the days to the due date of open titles.
// A settled title without a readable settlement date stops the run with a DbError
// that names it.
std::optional<QStringList> build(MainDatasets &data, Dialogs &dialogs, TitleKind kind,
                                 const QDate &today);
void run(MainDatasets &data, Dialogs &dialogs, TitleKind kind,
         const QDate &today = QDate::currentDate());

} // namespace TitlesReport
