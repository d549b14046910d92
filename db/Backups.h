#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The copies of the data file made at each start, kept in the folder "backup"
// beside it as VODIri2-AAAAMMDD-HHMMSS.mdb. A copy is a complete SQLite file:
// restoring is closing the program and copying it over the data file.
namespace Backups {

// How many of the most recent copies are kept, and for how many months (this one
// included) the first copy of the month is kept besides them.
constexpr int keptRecent = 10;
constexpr int keptMonths = 12;

QString folderOf(const QString &dataFile);
// Name of the copy of `dataFile` made at `when`.
QString copyName(const QString &dataFile, const QDateTime &when);

// Copies the data file through the engine's online backup, so that the copy is
// consistent even if another program is writing. Returns the copy's path; throws
// DbError with the message for the user when it cannot be made, leaving nothing
// half-written behind. A copy made in the same second is replaced.
QString copy(const QString &dataFile, const QDateTime &when);

// Among copy file names (others are ignored), those the keeping rule drops on
// `today`: every one but the keptRecent most recent and the first of each of the
// keptMonths months up to today's.
QStringList dropped(const QStringList &names, const QString &dataFile, const QDate &today);

// Deletes from the folder the copies dropped by the rule; returns their names.
QStringList thin(const QString &dataFile, const QDate &today);

} // namespace Backups
