#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class MainDatasets;
class Dialogs;

// The register of clients and suppliers in name order, optionally for one city
// and/or one state: two table rows per party.
namespace PartiesReport {

QString fileName(); // "Rel_CadCliFor.html"

// Asks the two filters, runs the statement on the party search query (left open,
// so its grid shows the report's rows) and returns the page's lines.
QStringList build(MainDatasets &data, Dialogs &dialogs);
void run(MainDatasets &data, Dialogs &dialogs);

} // namespace PartiesReport
