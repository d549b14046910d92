#pragma once

#include "app/DataFileCopy.h"

#include <QDateTime>
#include <QString>

#include <functional>

class Database;
class DbError;

// The books of the working directory at the program's start: on the server that
// its connection file names, when it has one, otherwise in its data file. When there
// is no data file, asks whether to create a new, empty one there; a file that is not a data
// file of this program is refused with the reason and left as it is. Once the
// program is running, the file is copied into the backup folder beside it on a
// thread of its own, when it changed since its newest copy; a file that this start
// is about to bring to a new layout is copied first, before anything is written.
class DataFile
{
public:
    explicit DataFile(Database &db);

    // Opens or creates the file; false when the program must end (the user has been
    // told why). A copy that cannot be made is reported once and the start goes on.
    bool open();
    // The program's data has been read and its window is up: the copy starts
    // `delayMs` from now, unless this start made one already or the file cannot be
    // written. Copies are thinned by the keeping rule only after a new one is made,
    // so starts that meet a damaged file never push the good copies out.
    void started(int delayMs = 0);
    // The program ends with the file in order: it is sealed, so that the next start
    // knows whether another program wrote it meanwhile.
    void closing();
    // Reading the data failed after open(): tells the user; the copy this start made
    // of a damaged file is dropped.
    void failed(const DbError &error);
    // The program is closing: waits for a copy still running, in a progress window
    // whose "Cancelar" drops it.
    void finishCopy();

    // The copy made by this run (empty when none, or not yet).
    const QString &copyPath() const { return m_copy; }
    // The clock of the copies' names (tests move it).
    void setClock(const std::function<QDateTime()> &clock) { m_clock = clock; }

private:
    bool openServer(const QString &connectionFile);
    void copyBeforeUpgrade(const QString &path);
    void copyEnded(const DataFileCopy::Outcome &outcome);

    Database &m_db;
    QString m_copy;
    bool m_copied = false; // this start made its copy already
    std::function<QDateTime()> m_clock;
    DataFileCopy m_background;
};

// The whole start for code that has no data sets of its own to read: open() and,
// when it succeeds, started() with the copy waited for.
bool openDataFile(Database &db);

// `VODIri2 --restaurar COPIA`: puts a copy back in the place of the data file of the
// working directory, without a window, and says what it did; without COPIA, lists
// the copies. Returns the process's exit code.
int restoreCommand(int argc, char *argv[]);
