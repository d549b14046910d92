/*
 * Makes, lists, thins and restores compressed copies of the SQLite data file, kept in a backup
 * folder beside it. copy() reads the pages in one-megabyte steps through PageReader, each step
 * under the engine's read lock, and streams them through CompressedCopy into a PartFile. It starts
 * over when the change counter or page count moves between steps. An Identity frame written ahead
 * of the pages lets a later copy() skip a file that has not changed since the newest copy.
 * copies(), dropped() and thin() find copies by the stamp in their names, and restore() runs
 * extract() into a side file, checks it, moves the current file aside and renames the extract into
 * place.
 */
#include "db/Backups.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/EngineMessage.h"
#include "db/Schema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>

#include "db/sqlite/SqliteFile.h"
#include <zstd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <set>
#include <unistd.h>
#include <vector>

namespace Backups {

namespace {

// stampOf accepts names with or without this suffix, so older plain copies are listed, thinned and
// restored like compressed ones.
const QString compressedSuffix = QStringLiteral(".zst");
// A copy or an extract lives under its final name plus this suffix until PartFile::commit renames
// it; removeStaleParts deletes old leftovers that carry a copy stamp.
const QString partSuffix = QStringLiteral(".part");
// A read step of the copy: long enough to keep the copy fast, short enough that a
// save waiting for the lock does not notice it.
constexpr qint64 stepBytes = 1 << 20;
// zstd's default: about a quarter of the file at 300 MB/s on one core.
constexpr int compressionLevel = 3;
// The frame before the pages, skipped by `zstd -d`, says which state of the file
// the copy holds.
constexpr quint32 skippableMagic = ZSTD_MAGIC_SKIPPABLE_START + 0xA;
// Identity::of rejects any frame whose first line differs from this title, so a copy with another
// title never counts as unchanged and the next copy() makes a new one.
const QByteArray identityTitle = QByteArrayLiteral("VODIri2 copia 1");

// Shared by copyName, stampOf and restore's set-aside name, so the stamp one writes is the one the
// others parse: eight digits, a dash, six digits.
QString stampFormat()
{
    return QStringLiteral("yyyyMMdd-HHmmss");
}

// The date and time a copy's name says it was made; invalid for other files.
QDateTime stampOf(const QString &name, const QString &dataFile)
{
    const QFileInfo info(dataFile);
    // The capture is exactly the shape stampFormat() produces, so fromString below can read what
    // the pattern took.
    static const QString stampPattern = QStringLiteral("(\\d{8}-\\d{6})");
    // The whole name must match, with the data file's base name and extension escaped so that dots
    // in them are literal. For a data file dados.mdb this accepts dados-<stamp>.mdb and
    // dados-<stamp>.mdb.zst, but not dados-<stamp>.mdb.zst.part.
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(info.completeBaseName() + QLatin1Char('-')) + stampPattern +
        QRegularExpression::escape(QLatin1Char('.') + info.suffix()) + QStringLiteral("(") +
        QRegularExpression::escape(compressedSuffix) + QStringLiteral(")?")));
    const auto m = pattern.match(name);
    if (!m.hasMatch())
        return QDateTime();
    // Digits that form no real date or time, such as month 13, give an invalid QDateTime, so such
    // files are treated as not being copies.
    return QDateTime::fromString(m.captured(1), stampFormat());
}

// Every failure of copy() goes through this text, including PageReader's, so the caller can show
// the DbError message to the user as it is.
QString failure(const QString &dataFile, const QString &reason)
{
    return QStringLiteral("Não foi possível fazer a cópia de segurança do arquivo \"%1\" na "
                          "pasta \"%2\" (%3). O sistema continua normalmente; verifique o espaço "
                          "livre no disco e se a pasta permite gravação.")
        .arg(QFileInfo(dataFile).fileName(), QDir::toNativeSeparators(folderOf(dataFile)), reason);
}

// The reason of a failed file operation, as EngineMessage::reason words the engine's.
QString systemReason(int error)
{
    QString reason;
    // Several codes share one wording, and any code not listed falls to the generic read-or-write
    // wording.
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        reason = QStringLiteral("o disco está cheio");
        break;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENOTDIR:
        reason = QStringLiteral("a pasta não permite gravação");
        break;
    default:
        reason = QStringLiteral("erro de leitura ou gravação no disco");
    }
    // The system's own words in English whatever the user's locale, as the engine's.
    static const locale_t plain = newlocale(LC_ALL_MASK, "C", locale_t(0));
    // The category chosen above comes first and the system's text follows it; for example, ENOSPC
    // gives the full-disk words, then ": " and the C-locale description.
    return reason + QStringLiteral(": ") + QString::fromLocal8Bit(strerror_l(error, plain));
}

// SQLite stores its header integers most significant byte first; used for the change counter at
// offset 24.
quint32 bigEndian32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

// zstd frame headers are little-endian: 0x01020304 is appended as the bytes 04 03 02 01.
void putLittleEndian32(QByteArray &out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

// Inverse of putLittleEndian32; the caller makes sure four bytes can be read at `p`.
quint32 littleEndian32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return quint32(u[0]) | (quint32(u[1]) << 8) | (quint32(u[2]) << 16) | (quint32(u[3]) << 24);
}

// One state of the file: its change counter (which the engine moves on every save),
// its size and its first page. The same three mean the same file.
struct Identity {
    // Header bytes 24 to 27 of the file, read in PageReader::begin.
    quint32 counter = 0;
    qint64 pages = 0;
    qint64 pageSize = 0;
    // The 20-byte digest, which copy() always fills in, so a frame that lacks this key never
    // equals a fresh identity.
    QByteArray firstPage; // SHA-1 of it

    // All four fields must match; copy() skips the copy only when the newest copy's frame equals
    // the file's current state.
    bool operator==(const Identity &) const = default;

    // Builds a zstd skippable frame: the magic, the length of the text (not counting these 8
    // bytes), then key=value lines. Decoders skip such frames, so frame plus compressed pages
    // stays a valid zstd file.
    QByteArray frame() const
    {
        const QByteArray text = identityTitle + QByteArrayLiteral("\ncontador=") +
                                QByteArray::number(counter) + QByteArrayLiteral("\npaginas=") +
                                QByteArray::number(pages) + QByteArrayLiteral("\ntamanho-pagina=") +
                                QByteArray::number(pageSize) + QByteArrayLiteral("\npagina1=") +
                                firstPage.toHex() + '\n';
        QByteArray out;
        putLittleEndian32(out, skippableMagic);
        putLittleEndian32(out, quint32(text.size()));
        return out + text;
    }

    // The identity a copy's first frame records; none for older, plain copies.
    static std::optional<Identity> of(const QString &copyPath)
    {
        QFile f(copyPath);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        // A plain SQLite copy, or a compressed one without the frame, fails the magic test here
        // and has no identity.
        const QByteArray head = f.read(8);
        if (head.size() != 8 || littleEndian32(head.constData()) != skippableMagic)
            return std::nullopt;
        const quint32 size = littleEndian32(head.constData() + 4);
        // Caps the read when a damaged or foreign frame claims a huge size.
        if (size > 4096)
            return std::nullopt;
        // The trailing newline leaves an empty last line, and the title line has no '='; neither
        // matches a key, so both are ignored, as are unknown keys.
        const QList<QByteArray> lines = f.read(size).split('\n');
        if (lines.value(0) != identityTitle)
            return std::nullopt;
        Identity id;
        for (const QByteArray &line : lines) {
            const qsizetype eq = line.indexOf('=');
            const QByteArray key = line.left(eq);
            const QByteArray value = line.mid(eq + 1);
            if (key == "contador")
                id.counter = value.toUInt();
            else if (key == "paginas")
                id.pages = value.toLongLong();
            else if (key == "tamanho-pagina")
                id.pageSize = value.toLongLong();
            else if (key == "pagina1")
                id.firstPage = QByteArray::fromHex(value);
        }
        return id;
    }
};

// The file's state read under the engine's read lock.
class PageReader
{
public:
    // SqliteFile::PageReader is given a function that wraps a reason text in the DbError carrying
    // this file's failure message.
    explicit PageReader(const QString &dataFile)
        : m_dataFile(dataFile), m_pages(dataFile, [dataFile](const QString &reason) {
              return DbError(failure(dataFile, reason));
          })
    {
    }

    // Takes the read lock and returns the file's size in pages, its page size and
    // its change counter.
    Identity begin()
    {
        // Every begin() must be matched by end(); copy() releases the lock before it compresses or
        // writes anything.
        const SqliteFile::PageReader::Size size = m_pages.begin();
        Identity id;
        id.pages = size.pages;
        id.pageSize = size.pageSize;
        // The first 100 bytes are the SQLite file header.
        const QByteArray header = read(0, 100);
        // Header byte 18 is the file's write version, and 2 marks WAL mode.
        if (header.at(18) == 2)
            throw DbError(failure(m_dataFile, QStringLiteral("o arquivo está no modo WAL, que a "
                                                             "cópia não lê")));
        // The engine moves this counter on each save, so a different value between two steps means
        // the file was written in between.
        id.counter = bigEndian32(header.constData() + 24);
        return id;
    }
    void end() { m_pages.end(); }
    QByteArray read(qint64 offset, qint64 size) { return m_pages.read(offset, size); }

private:
    QString m_dataFile;
    SqliteFile::PageReader m_pages;
};

// A file written in full or not at all: under its final name plus ".part" until
// commit(), which makes it reach the disk and renames it. Dropped unless committed.
class PartFile
{
public:
    // `fail` turns a system error into the DbError to throw.
    PartFile(const QString &target, const std::function<DbError(int)> &fail)
        : m_target(target), m_part(target + partSuffix), m_fail(fail)
    {
        // O_TRUNC makes a leftover part of the same name start empty instead of being appended to.
        m_fd = ::open(QFile::encodeName(m_part).constData(),
                      O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (m_fd < 0)
            throw m_fail(errno);
    }
    // Unless commit() finished the rename, the part is deleted, so an exception or a cancel leaves
    // nothing behind.
    ~PartFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_committed)
            ::unlink(QFile::encodeName(m_part).constData());
    }
    PartFile(const PartFile &) = delete;
    PartFile &operator=(const PartFile &) = delete;

    // write() may take fewer bytes than asked, so it loops; EINTR is retried, and a write of zero
    // bytes is reported as ENOSPC.
    void write(const char *data, size_t size)
    {
        while (size > 0) {
            const ssize_t n = ::write(m_fd, data, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw m_fail(n < 0 ? errno : ENOSPC);
            data += n;
            size -= size_t(n);
        }
    }
    void commit()
    {
        // The descriptor is cleared before fsync, so if fsync or close throws, the destructor
        // neither closes it again nor keeps the part.
        const int fd = m_fd;
        m_fd = -1;
        // The data reaches the disk before the rename, so the final name never points at a file
        // whose contents are still only in memory.
        if (::fsync(fd) != 0 || ::close(fd) != 0)
            throw m_fail(errno);
        if (std::rename(QFile::encodeName(m_part).constData(),
                        QFile::encodeName(m_target).constData()) != 0)
            throw m_fail(errno);
        // Set right after the rename: the part name no longer exists, and the destructor must not
        // unlink anything. A failure to sync the folder after this point is ignored.
        m_committed = true;
        // The new name reaches the disk too.
        const int dir = ::open(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }

private:
    QString m_target;
    QString m_part;
    std::function<DbError(int)> m_fail;
    int m_fd = -1;
    bool m_committed = false;
};

// The pages of one state of the file, compressed into a copy as they come.
class CompressedCopy
{
public:
    // The identity frame is written raw before any zstd output, so a copy always starts with it.
    CompressedCopy(PartFile &file, const Identity &id, const QString &dataFile)
        : m_file(file), m_dataFile(dataFile), m_ctx(ZSTD_createCCtx()),
          m_buffer(ZSTD_CStreamOutSize())
    {
        const QByteArray frame = id.frame();
        m_file.write(frame.constData(), size_t(frame.size()));
        check(ZSTD_CCtx_setParameter(m_ctx, ZSTD_c_compressionLevel, compressionLevel));
        // Checked by every restore and by `zstd -t`.
        check(ZSTD_CCtx_setParameter(m_ctx, ZSTD_c_checksumFlag, 1));
        // zstd records this size in the frame header and fails if the bytes pushed differ. With
        // 2560 pages of 4096 bytes, copy() must push exactly 10,485,760 bytes, which its loop
        // does.
        check(ZSTD_CCtx_setPledgedSrcSize(m_ctx, (unsigned long long)(id.pages * id.pageSize)));
    }
    ~CompressedCopy() { ZSTD_freeCCtx(m_ctx); }
    CompressedCopy(const CompressedCopy &) = delete;
    CompressedCopy &operator=(const CompressedCopy &) = delete;

    void add(const QByteArray &bytes) { push(bytes, ZSTD_e_continue); }
    void finish() { push(QByteArray(), ZSTD_e_end); }

private:
    // Loops until a continue push has taken all of its input, or an end push reports nothing left
    // to flush; each pass writes whatever zstd produced, possibly nothing.
    void push(const QByteArray &bytes, ZSTD_EndDirective mode)
    {
        ZSTD_inBuffer in{bytes.constData(), size_t(bytes.size()), 0};
        for (;;) {
            ZSTD_outBuffer out{m_buffer.data(), m_buffer.size(), 0};
            const size_t left = ZSTD_compressStream2(m_ctx, &out, &in, mode);
            check(left);
            m_file.write(m_buffer.data(), out.pos);
            if (mode == ZSTD_e_end ? left == 0 : in.pos == in.size)
                return;
        }
    }
    // zstd returns its errors inside the size_t result, so every call's result goes through here.
    void check(size_t code)
    {
        if (ZSTD_isError(code))
            throw DbError(failure(m_dataFile, QStringLiteral("erro na compressão: ") +
                                                  QString::fromUtf8(ZSTD_getErrorName(code))));
    }

    PartFile &m_file;
    QString m_dataFile;
    // Owned: freed in the destructor, which is why copying is deleted.
    ZSTD_CCtx *m_ctx;
    std::vector<char> m_buffer;
};

// Copies that a crash cut short are removed once nobody can be writing them.
void removeStaleParts(const QString &dataFile)
{
    // The part's completeBaseName drops ".part", leaving a copy name that stampOf can test. Only
    // stamped parts untouched for an hour go, so a part written 59 minutes ago stays.
    const QDir dir(folderOf(dataFile));
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    for (const QFileInfo &f : dir.entryInfoList({QStringLiteral("*") + partSuffix}, QDir::Files))
        if (stampOf(f.completeBaseName(), dataFile).isValid() && f.lastModified() < hourAgo)
            QFile::remove(f.absoluteFilePath());
}

// Waits `ms` while asking `progress` whether to go on.
bool pause(int ms, const Progress &progress, qint64 total)
{
    // Asks every 50 ms with done = 0, so 1000 ms means 20 chances to cancel; it returns false at
    // the first refusal.
    for (int waited = 0; waited < ms; waited += 50) {
        if (progress && !progress(0, total))
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace

QString folderOf(const QString &dataFile)
{
    // Only names the folder; copy() creates it.
    return QFileInfo(dataFile).absoluteDir().absoluteFilePath(QStringLiteral("backup"));
}

QString copyName(const QString &dataFile, const QDateTime &when)
{
    const QFileInfo info(dataFile);
    // For dados.mdb this gives dados-<stamp>.mdb.zst, which stampOf parses back.
    return info.completeBaseName() + QLatin1Char('-') + when.toString(stampFormat()) +
           QLatin1Char('.') + info.suffix() + compressedSuffix;
}

QList<Copy> copies(const QString &dataFile)
{
    QList<Copy> out;
    const QDir dir(folderOf(dataFile));
    // Only names stampOf accepts are kept, so part files and unrelated files never appear.
    for (const QFileInfo &f : dir.entryInfoList(QDir::Files, QDir::Name)) {
        const QDateTime made = stampOf(f.fileName(), dataFile);
        if (made.isValid())
            out.append({f.absoluteFilePath(), made, f.size()});
    }
    // A compressed copy sorts after a plain one of the same second.
    std::stable_sort(out.begin(), out.end(),
                     [](const Copy &a, const Copy &b) { return a.made < b.made; });
    return out;
}

std::optional<Copy> newest(const QString &dataFile)
{
    const QList<Copy> all = copies(dataFile);
    if (all.isEmpty())
        return std::nullopt;
    // After the sort by stamp, the last entry is the newest; on a tie, the compressed copy.
    return all.last();
}

bool opensToNewLayout(const QString &dataFile)
{
    // True when the version recorded in the file is below the schema version this program writes.
    return SqliteFile::layoutVersion(dataFile, Schema::version) < Schema::version;
}

Result copy(const QString &dataFile, const QDateTime &when, const Progress &progress)
{
    const QString folder = folderOf(dataFile);
    // mkpath also creates missing parents and succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw DbError(failure(dataFile, QStringLiteral("a pasta não pôde ser criada")));
    removeStaleParts(dataFile);
    // A plain copy or an unreadable frame gives no identity, so the file is copied whatever its
    // state.
    const auto previous = newest(dataFile);
    const std::optional<Identity> last =
        previous ? Identity::of(previous->path) : std::optional<Identity>();
    const QString target = QDir(folder).absoluteFilePath(copyName(dataFile, when));
    const auto fileFailure = [&dataFile](int error) {
        return DbError(failure(dataFile, systemReason(error)));
    };

    // One reader serves every attempt, including restarts.
    PageReader reader(dataFile);
    Result result;
    for (;;) {
        Identity id = reader.begin();
        // The first step is read under the same lock as the identity. With 4096-byte pages it is
        // 256 pages; a file of 10 pages is read whole here.
        QByteArray step = reader.read(0, std::min(id.pages, stepBytes / id.pageSize) * id.pageSize);
        id.firstPage = QCryptographicHash::hash(step.left(id.pageSize), QCryptographicHash::Sha1);
        // The lock is released before the skip test, so an unchanged file is held only for one
        // step.
        reader.end();
        // Only the first attempt may skip; returning here leaves outcome Unchanged and no path.
        if (result.restarts == 0 && last && *last == id)
            return result;

        const qint64 total = id.pages * id.pageSize;
        // Built inside the loop: on a restart both objects are destroyed at `continue`, which
        // deletes the part and frees the zstd context, and the next attempt truncates a fresh
        // part.
        PartFile file(target, fileFailure);
        CompressedCopy out(file, id, dataFile);
        out.add(step);
        qint64 done = step.size();
        bool changed = false;
        while (done < total) {
            const Identity now = reader.begin();
            // The bytes are read only within the same lock hold in which counter and page count
            // were found unchanged, so each step belongs to the first step's state.
            changed = now.counter != id.counter || now.pages != id.pages;
            if (!changed)
                step = reader.read(done, std::min(stepBytes, total - done));
            reader.end();
            if (changed)
                break;
            out.add(step);
            done += step.size();
            // A cancel returns with the part still uncommitted, so the destructors delete it.
            if (progress && !progress(done, total)) {
                result.outcome = Outcome::Cancelled;
                return result;
            }
        }
        if (changed) {
            // Saved meanwhile: once the file has been quiet a moment, again from the start.
            ++result.restarts;
            if (!pause(1000, progress, total)) {
                result.outcome = Outcome::Cancelled;
                return result;
            }
            continue;
        }
        // finish() flushes the end of the frame, including its checksum, before commit() syncs and
        // renames the part.
        out.finish();
        file.commit();
        result.outcome = Outcome::Made;
        result.path = target;
        return result;
    }
}

QStringList dropped(const QList<Copy> &copies, qint64 bound)
{
    // Sums every copy, the newest too, because the bound covers the whole folder.
    qint64 total = 0;
    for (const Copy &c : copies)
        total += c.size;
    // The first copy of each month goes only when no other is left to drop.
    QList<const Copy *> others;
    QList<const Copy *> monthFirsts;
    int lastMonth = -1;
    // Stops one short of the end, so the newest copy is never a candidate.
    for (qsizetype i = 0; i + 1 < copies.size(); ++i) {
        const QDate day = copies[i].made.date();
        // year*12+month gives each month its own key. Since copies come oldest first, the first
        // copy seen in a new month goes to monthFirsts. With copies A and B in one month and C and
        // D in the next, D newest, A and C are month firsts and B is another.
        const int month = day.year() * 12 + day.month();
        (month != lastMonth ? monthFirsts : others).append(&copies[i]);
        lastMonth = month;
    }
    std::set<QString> drop;
    // Others go first, oldest first, and then month firsts. With those four copies at 10 MB each
    // and a bound of 25 MB, B goes (30 MB left), then A (20 MB).
    for (const auto *list : {&others, &monthFirsts})
        for (const Copy *c : *list) {
            if (total <= bound)
                break;
            drop.insert(c->path);
            total -= c->size;
        }
    QStringList out;
    // Paths come out in the order of `copies`, not in the order they were dropped.
    for (const Copy &c : copies)
        if (drop.count(c.path))
            out << c.path;
    return out;
}

QStringList thin(const QString &dataFile)
{
    QStringList removed;
    // With boundFactor 3, a 50 MB data file allows 150 MB of copies.
    const qint64 bound = boundFactor * QFileInfo(dataFile).size();
    for (const QString &path : dropped(copies(dataFile), bound))
        if (QFile::remove(path))
            removed << path;
    return removed;
}

void extract(const QString &copyPath, const QString &target, const Progress &progress)
{
    const QString name = QDir::toNativeSeparators(copyPath);
    QFile in(copyPath);
    if (!in.open(QIODevice::ReadOnly))
        throw DbError(
            QStringLiteral("A cópia \"%1\" não pôde ser lida (%2).").arg(name, in.errorString()));
    // The total is the copy's own size, so progress counts bytes read from the copy, not bytes
    // written.
    const qint64 total = in.size();
    const QByteArray head = in.peek(16);
    // peek leaves the read position at the start, so the header is copied too. These are the 16
    // bytes every SQLite file begins with.
    const bool plain = head == QByteArray("SQLite format 3\0", 16);
    const quint32 magic = head.size() >= 4 ? littleEndian32(head.constData()) : 0;
    // The mask clears the low four bits, accepting all 16 skippable magics, including the identity
    // frame's.
    if (!plain && magic != ZSTD_MAGICNUMBER && (magic & 0xFFFFFFF0u) != ZSTD_MAGIC_SKIPPABLE_START)
        throw DbError(
            QStringLiteral("O arquivo \"%1\" não é uma cópia de segurança do VODIri.").arg(name));
    const auto writeFailure = [&target](int error) {
        return DbError(QStringLiteral("Não foi possível gravar o arquivo \"%1\" (%2).")
                           .arg(QDir::toNativeSeparators(target), systemReason(error)));
    };
    // Written whole under the target's name plus ".part", like a copy.
    PartFile out(target, writeFailure);
    // Plain copies need no context, and ZSTD_freeDCtx accepts a null pointer, so the guard suits
    // both cases.
    ZSTD_DCtx *ctx = plain ? nullptr : ZSTD_createDCtx();
    const auto freeContext = qScopeGuard([ctx] { ZSTD_freeDCtx(ctx); });
    std::vector<char> buffer(ZSTD_DStreamOutSize());
    // ZSTD_decompressStream returns 0 only when a frame has been fully decoded and flushed, which
    // is also when its checksum has been checked; for plain copies this stays 0.
    size_t pending = 0; // what the last frame still lacks
    qint64 done = 0;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(stepBytes);
        // A read that returns nothing before the end is a read error.
        if (chunk.isEmpty())
            throw DbError(QStringLiteral("A cópia \"%1\" não pôde ser lida (%2).")
                              .arg(name, in.errorString()));
        done += chunk.size();
        if (plain) {
            out.write(chunk.constData(), size_t(chunk.size()));
        } else {
            ZSTD_inBuffer input{chunk.constData(), size_t(chunk.size()), 0};
            while (input.pos < input.size) {
                ZSTD_outBuffer output{buffer.data(), buffer.size(), 0};
                pending = ZSTD_decompressStream(ctx, &output, &input);
                if (ZSTD_isError(pending))
                    throw DbError(
                        QStringLiteral("A cópia \"%1\" está danificada (%2) e não pode ser usada.")
                            .arg(name, QString::fromUtf8(ZSTD_getErrorName(pending))));
                out.write(buffer.data(), output.pos);
            }
        }
        // Throwing on cancel leaves the PartFile uncommitted, so its destructor deletes the part
        // and `target` is untouched.
        if (progress && !progress(done, total))
            throw DbError(QStringLiteral("A restauração foi cancelada; nada foi alterado."));
    }
    // Input that ran out in the middle of a frame leaves this nonzero, as when a copy was cut
    // short.
    if (pending != 0)
        throw DbError(
            QStringLiteral("A cópia \"%1\" está incompleta e não pode ser usada.").arg(name));
    // The rename replaces any file already named `target`.
    out.commit();
}

QString locate(const QString &dataFile, const QString &given)
{
    // A path to an existing file wins; otherwise the text is taken as a name inside the backup
    // folder.
    if (QFileInfo(given).isFile())
        return QFileInfo(given).absoluteFilePath();
    const QString inFolder = QDir(folderOf(dataFile)).absoluteFilePath(given);
    if (QFileInfo(inFolder).isFile())
        return inFolder;
    throw DbError(QStringLiteral("A cópia \"%1\" não foi encontrada, nem na pasta \"%2\".")
                      .arg(given, QDir::toNativeSeparators(folderOf(dataFile))));
}

Restored restore(const QString &copyPath, const QString &dataFile, const QDateTime &now,
                 const Progress &progress)
{
    const QString name = QDir::toNativeSeparators(copyPath);
    const QString fileName = QFileInfo(dataFile).fileName();
    // Extracted beside the data file, so the final rename stays within one folder and one file
    // system.
    const QString extracted = dataFile + QStringLiteral(".restaurando");
    const auto removeExtracted = [&extracted] {
        for (const QString &suffix : {QString(), QStringLiteral("-journal")})
            QFile::remove(extracted + suffix);
    };
    // Clears leftovers of an earlier attempt before extracting. The guard repeats this on the way
    // out; after success the extract has already been renamed away, so nothing of it remains to
    // remove.
    removeExtracted();
    const auto cleanUp = qScopeGuard(removeExtracted);
    extract(copyPath, extracted, progress);

    // The engine's own check of every page and index, then the program's tables.
    {
        // Only the verdict "ok" is accepted; any other text is shown in the message.
        const QString verdict = SqliteFile::integrityVerdict(extracted);
        if (verdict != QLatin1String("ok"))
            throw DbError(
                QStringLiteral("A cópia \"%1\" está danificada (%2) e não foi restaurada; nada "
                               "foi alterado.")
                    .arg(name, verdict));
    }
    try {
        Database db;
        // Database::open brings the extract to the current layout and checks its totals, so the
        // file put in place opens as this program expects. The Database closes again at the end of
        // the try block.
        db.open(extracted);
    } catch (const DbError &e) {
        throw DbError(QStringLiteral("A cópia \"%1\" não foi restaurada; nada foi alterado. "
                                     "%2")
                          .arg(name, e.message()));
    }

    Restored done{copyPath, QString()};
    // Held until restore returns, so the lock covers the moves and the final rename.
    std::optional<SqliteFile::ExclusiveLock> lock;
    if (QFileInfo::exists(dataFile)) {
        // Nobody may be saving while the file changes places; a file too damaged to
        // be locked is simply moved.
        lock.emplace(dataFile);
        // Refused before anything has moved, so the data file stays where it was.
        if (lock->busy())
            throw DbError(
                QStringLiteral("O arquivo \"%1\" está em uso por outro programa. Feche o "
                               "sistema (todas as cópias dele que usam o arquivo) e tente de "
                               "novo; nada foi alterado.")
                    .arg(fileName));
        const QFileInfo info(dataFile);
        QString aside;
        // The first pass tries the name without a number; if it exists, "-2" is added, then "-3",
        // and so on, so an earlier set-aside file is never overwritten.
        for (int n = 1; aside.isEmpty() || QFileInfo::exists(aside); ++n)
            aside = info.absoluteDir().absoluteFilePath(
                info.completeBaseName() + QStringLiteral("-antes-da-restauracao-") +
                now.toString(stampFormat()) + (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) +
                QLatin1Char('.') + info.suffix());
        // A journal beside the file belongs to it: left behind, it would be played
        // into the restored copy.
        for (const QString &suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"),
                                      QStringLiteral("-shm")}) {
            // The file itself, with the empty suffix, is always moved; the other files only when
            // they exist.
            if (!suffix.isEmpty() && !QFileInfo::exists(dataFile + suffix))
                continue;
            if (std::rename(QFile::encodeName(dataFile + suffix).constData(),
                            QFile::encodeName(aside + suffix).constData()) != 0)
                throw DbError(QStringLiteral("O arquivo \"%1\" não pôde ser renomeado (%2); "
                                             "a cópia não foi restaurada.")
                                  .arg(fileName + suffix, systemReason(errno)));
        }
        done.setAside = aside;
    }
    // When this fails, the message names where the previous file went; that part of the message is
    // empty when there was no file before.
    if (std::rename(QFile::encodeName(extracted).constData(),
                    QFile::encodeName(dataFile).constData()) != 0)
        throw DbError(
            QStringLiteral("A cópia não pôde ser posta no lugar do arquivo \"%1\" (%2); o arquivo "
                           "anterior está em \"%3\".")
                .arg(fileName, systemReason(errno), QDir::toNativeSeparators(done.setAside)));
    return done;
}

} // namespace Backups
