#pragma once

#include "db/Money.h"

#include <QDate>
#include <QString>

class Database;
class Dialect;

namespace AccountBalance {

// The credits less the debits moved from `from` to `to` (both included) by the
// movements of every account whose number matches `pattern`, compared as the
// statement's account filter compares (LIKE, blind to case and accents). A movement
// without a value moves nothing; one without an account or a date matches no
// pattern. Read from the movements' account index, which carries the date, the kind
// and the amount: one range per account, however many years the file holds.
Money moved(Database &db, const QString &pattern, const QDate &from, const QDate &to);
// Its statement: ?1 the pattern, ?2 and ?3 the first and last days as ISO text.
QString sql(); // the file's, SQLite
QString sql(const Dialect &dialect);

} // namespace AccountBalance
