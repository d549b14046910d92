#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class DbError;
struct sqlite3;

// What the copies of the data file need from the engine that writes it: the file
// read page by page under the engine's read lock, its layout version, the engine's
// own check of a copy, and the lock that keeps every save out while the file
// changes places.
namespace SqliteFile {

// The data file read page by page through a connection of its own. Between begin()
// and end() the connection holds the engine's read lock, so no save can change the
// file; the pages are then read as they are on disk, through the engine's own
// handle of the file (a second handle, when closed, would drop the program's locks
// on it).
class PageReader
{
public:
    // `fail` turns a reason ("o disco está cheio: disk I/O error") into the error to throw.
    PageReader(const QString &path, std::function<DbError(const QString &)> fail);
    ~PageReader();
    PageReader(const PageReader &) = delete;
    PageReader &operator=(const PageReader &) = delete;

    struct Size {
        qint64 pages = 0;
        qint64 pageSize = 0;
    };
    // Takes the read lock and returns the file's size.
    Size begin();
    void end();
    QByteArray read(qint64 offset, qint64 size);

private:
    [[noreturn]] void fail(int code);
    void exec(const char *sql);
    qint64 pragma(const char *sql);

    struct Handles;
    Handles *m_h;
    std::function<DbError(const QString &)> m_fail;
};

// The layout version the file records; `fallback` when it cannot be read.
int layoutVersion(const QString &path, int fallback);

// The engine's check of every page and index of a file: "ok" when sound, otherwise
// the engine's words.
QString integrityVerdict(const QString &path);

// Keeps every save of any program out of a file while it lives.
class ExclusiveLock
{
public:
    explicit ExclusiveLock(const QString &path);
    ~ExclusiveLock();
    ExclusiveLock(const ExclusiveLock &) = delete;
    ExclusiveLock &operator=(const ExclusiveLock &) = delete;
    // Another program holds the file and did not let go in time.
    bool busy() const { return m_busy; }

private:
    sqlite3 *m_db = nullptr;
    bool m_busy = false;
};

} // namespace SqliteFile
