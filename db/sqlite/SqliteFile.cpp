#include "db/sqlite/SqliteFile.h"

#include "db/DbError.h"
#include "db/EngineMessage.h"
#include "db/sqlite/SqliteEngine.h"

#include <QFile>

#include <sqlite3.h>

namespace SqliteFile {

struct PageReader::Handles {
    sqlite3 *db = nullptr;
    sqlite3_file *file = nullptr;
};

PageReader::PageReader(const QString &path, std::function<DbError(const QString &)> fail)
    : m_h(new Handles), m_fail(std::move(fail))
{
    // The file is opened read-write without the create flag, so a missing file fails here instead
    // of being made empty.
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_h->db, SQLITE_OPEN_READWRITE,
                             nullptr);
    if (rc == SQLITE_OK) {
        // A save of ten years of totals can hold the file for a while.
        sqlite3_busy_timeout(m_h->db, 60000);
        // The file object lets read() fetch the bytes as they are on disk, through this same
        // connection.
        rc = sqlite3_file_control(m_h->db, "main", SQLITE_FCNTL_FILE_POINTER, &m_h->file);
    }
    if (rc != SQLITE_OK || !m_h->file) {
        sqlite3_close(m_h->db);
        delete m_h;
        m_h = nullptr;
        // When the open succeeded but gave no file object, it is reported as a failure to open.
        const int code = rc == SQLITE_OK ? SQLITE_CANTOPEN : rc;
        throw m_fail(EngineMessage::reason(SqliteEngine::category(code)) + QStringLiteral(": ") +
                     QString::fromUtf8(sqlite3_errstr(code)));
    }
}

PageReader::~PageReader()
{
    if (m_h)
        sqlite3_close(m_h->db);
    delete m_h;
}

PageReader::Size PageReader::begin()
{
    exec("BEGIN");
    // Both values are read after BEGIN, so they describe the same file that the reads see until
    // end().
    return {pragma("PRAGMA page_count"), pragma("PRAGMA page_size")};
}

void PageReader::end()
{
    exec("COMMIT");
}

QByteArray PageReader::read(qint64 offset, qint64 size)
{
    QByteArray out(size, Qt::Uninitialized);
    // The caller chooses the bytes; for example, with a pageSize of 4096 the third page is offset
    // 8192, size 4096. A short read also returns a code other than SQLITE_OK and so fails.
    const int rc = m_h->file->pMethods->xRead(m_h->file, out.data(), int(size), offset);
    if (rc != SQLITE_OK)
        fail(rc);
    return out;
}

void PageReader::fail(int code)
{
    throw m_fail(EngineMessage::reason(SqliteEngine::category(code)) + QStringLiteral(": ") +
                 QString::fromUtf8(sqlite3_errstr(code)));
}

void PageReader::exec(const char *sql)
{
    if (sqlite3_exec(m_h->db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(sqlite3_extended_errcode(m_h->db));
}

qint64 PageReader::pragma(const char *sql)
{
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(m_h->db, sql, -1, &st, nullptr);
    qint64 value = 0;
    // A failed prepare leaves rc other than SQLITE_ROW, so both prepare and step failures reach
    // fail(); finalize accepts a null statement.
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW)
        value = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW)
        fail(sqlite3_extended_errcode(m_h->db));
    return value;
}

int layoutVersion(const QString &path, int fallback)
{
    sqlite3 *h = nullptr;
    // A failure to open, prepare or step leaves the fallback in place.
    int version = fallback;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(h, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            version = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    // The handle is closed even when the open failed, since SQLite may return a handle then too.
    sqlite3_close(h);
    return version;
}

QString integrityVerdict(const QString &path)
{
    sqlite3 *h = nullptr;
    QString verdict;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        // The argument 1 stops the check at the first problem it finds, so the verdict is a single
        // line.
        if (sqlite3_prepare_v2(h, "PRAGMA integrity_check(1)", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            verdict = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        else
            verdict = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_finalize(st);
    } else {
        verdict = QString::fromUtf8(sqlite3_errmsg(h));
    }
    sqlite3_close(h);
    return verdict;
}

ExclusiveLock::ExclusiveLock(const QString &path)
{
    // A file too damaged to be locked is simply not locked.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK)
        return;
    // Waits up to two seconds for other connections before BEGIN EXCLUSIVE gives up.
    sqlite3_busy_timeout(m_db, 2000);
    const int rc = sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    // Masking to the low byte folds extended codes into their primary code, so the busy and locked
    // variants both count.
    m_busy = (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED;
}

ExclusiveLock::~ExclusiveLock()
{
    // Closing rolls back the open transaction and so releases the lock.
    sqlite3_close(m_db);
}

} // namespace SqliteFile
