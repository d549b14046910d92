#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class Database;
class DbError;

// The data file of the working directory at the program's start. When there is
// none, asks whether to create a new, empty one there; a file that is not a data
// file of this program is refused with the reason and left as it is. An existing
// file is copied into the backup folder beside it before anything is written.
class DataFile
{
public:
    explicit DataFile(Database &db);

    // Opens or creates the file; false when the program must end (the user has been
    // told why). A copy that cannot be made is reported once and the start goes on.
    bool open();
    // The program's data has been read: old copies are thinned by the keeping rule.
    // Done only now, so that starts that meet a damaged file never push the good
    // copies out.
    void started();
    // The program ends with the file in order: it is sealed, so that the next start
    // knows whether another program wrote it meanwhile.
    void closing();
    // Reading the data failed after open(): tells the user; the copy this start made
    // of a damaged file is dropped.
    void failed(const DbError &error);

    // The copy made by this start (empty when none).
    const QString &copyPath() const { return m_copy; }
    // The clock of the copies' names (tests move it).
    void setClock(const std::function<QDateTime()> &clock) { m_clock = clock; }

private:
    void makeCopy(const QString &path);

    Database &m_db;
    QString m_copy;
    std::function<QDateTime()> m_clock;
};

// The whole start for code that has no data sets of its own to read: open() and,
// when it succeeds, started().
bool openDataFile(Database &db);
