#pragma once

#include <QString>

class TableDataset;

// How a title finds its party: by the tax number, comparing its digits and letters
// only, case and accents aside, so that "28461739500" finds the party registered as
// "284.617.395-00" and the reverse. A number that begins another party's is not
// that party's: a title's name, rates and warning all come from its own party, or
// from none.
namespace PartyLookup {

// Makes the party of `taxNumber` the current record of `parties` and returns true.
// Returns false, leaving `parties` where it was, when no party of the snapshot has
// that number or the number is empty.
bool locate(TableDataset &parties, const QString &taxNumber);

} // namespace PartyLookup
