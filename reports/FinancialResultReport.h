#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class MainDatasets;
class Dialogs;

// The profit-and-loss view of a period: the gross revenue against the nine expense
// classes, with operating result, gross profit and net profit as amounts and as
// percentages of the revenue.
namespace FinancialResultReport {

QString fileName(); // "DRF.html"

// Asks, runs the statements section by section on ADOQuery_CRE200, ADOQuery_CAP100
// and ADOQuery_TES310 (all three left closed) and returns the page's lines; nullopt
// when an answer stopped the run.
std::optional<QStringList> build(MainDatasets &data, Dialogs &dialogs);
void run(MainDatasets &data, Dialogs &dialogs);

} // namespace FinancialResultReport
