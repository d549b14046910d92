#pragma once

#include "db/Money.h"

#include <QString>

class MainDatasets;

// A transfer between accounts as the treasury stores it: the movement being edited
// becomes the debit of the origin account, and a credit movement of the destination
// account is inserted with the same date, document and value. Both are stored in one
// transaction, so a refused origin never leaves the credit behind.
namespace MovementTransfer {

QString originHistory(const QString &destination);
QString destinationHistory(const QString &origin);

// Refuses (UserError) a movement with no account or no date: the debit would leave
// no account and the credit would carry no date, so neither statement nor cash flow
// would ever show the pair.
void checkOrigin(MainDatasets &data);

// Fills the movement being edited and stores both movements; then refreshes the
// movements and makes the new credit current. Throws DbError when the file refuses
// either movement: nothing is then stored and the movement stays in edit with the
// reason shown by the caller's guard. An empty destination (no account registered)
// is refused before anything is written.
void store(MainDatasets &data, const QString &destination, Money value);

} // namespace MovementTransfer
