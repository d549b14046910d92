#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The copies of the data file, kept in the folder "backup" beside it as
// VODIri2-AAAAMMDD-HHMMSS.mdb.zst: the file's pages compressed with zstd, preceded
// by a small frame that names the state of the file they hold, so that a file that
// has not changed since its newest copy is not copied again. `zstd -d` turns a copy
// back into a plain SQLite file; `VODIri2 --restaurar` checks it and puts it back.
// Copies of older versions of the program, plain VODIri2-AAAAMMDD-HHMMSS.mdb files,
// are kept, thinned and restored alike.
namespace Backups {

// The folder holds at most this many times the data file's size in copies.
constexpr int boundFactor = 3;

QString folderOf(const QString &dataFile);
// Name of the copy of `dataFile` made at `when`.
QString copyName(const QString &dataFile, const QDateTime &when);

struct Copy {
    QString path;
    QDateTime made; // as its name says
    qint64 size = 0;
};

// The complete copies of `dataFile`, oldest first. A copy still being written (or
// cut short by a crash) has another name and is never listed; other files neither.
QList<Copy> copies(const QString &dataFile);
// The newest complete copy, if any.
std::optional<Copy> newest(const QString &dataFile);

// Whether opening the file will bring it to a new layout, an older version of the
// program having written it: the start then copies it before anything is written.
bool opensToNewLayout(const QString &dataFile);

// Called between the steps of a copy or a restore with the bytes done and the total;
// returning false stops the work, leaving nothing behind.
using Progress = std::function<bool(qint64 done, qint64 total)>;

enum class Outcome { Made, Unchanged, Cancelled };
struct Result {
    Outcome outcome = Outcome::Unchanged;
    QString path;     // the new copy, when made
    int restarts = 0; // how often another program's save made it start again
};

// Copies the data file when it changed since its newest copy. The pages are read
// through a connection of its own, a megabyte at a time under the engine's read
// lock, so a save of the program waits a few milliseconds at most; a save that
// lands between two steps starts the copy again, so that the copy is always one
// state of the file. The copy is written under another name and renamed when
// complete. Throws DbError with the message for the user when it cannot be made,
// leaving nothing half-written behind.
Result copy(const QString &dataFile, const QDateTime &when, const Progress &progress = {});

// Among `copies` (oldest first), the paths that the keeping rule drops so that the
// rest fit in `bound` bytes: the oldest first, the first copy of each month only
// when nothing else is left to drop, the newest never.
QStringList dropped(const QList<Copy> &copies, qint64 bound);
// Deletes the copies dropped for the data file's bound; returns their paths.
QStringList thin(const QString &dataFile);

// Writes the plain SQLite file that `copyPath` holds (a compressed copy or an older
// plain one) to `target`; throws DbError when it is not a complete copy.
void extract(const QString &copyPath, const QString &target, const Progress &progress = {});

// A copy as `VODIri2 --restaurar` names it: a path, or a name in the backup folder.
QString locate(const QString &dataFile, const QString &given);

struct Restored {
    QString copy;
    QString setAside; // where the file that was replaced went; empty when there was none
};
// Puts a copy back in the place of the data file: extracts it beside the file,
// checks it (the engine's integrity check and the program's tables), moves the
// current file (and a journal beside it) aside under a name with `now`, never
// deleting it, and renames the copy into place. Throws DbError, with the data file
// untouched, when the copy is not sound or the file is in use.
Restored restore(const QString &copyPath, const QString &dataFile, const QDateTime &now,
                 const Progress &progress = {});

} // namespace Backups
