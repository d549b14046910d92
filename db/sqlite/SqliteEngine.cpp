/*
 * Runs the program's file database through SQLite: Qt's QSQLITE driver opens the file, then the
 * engine takes the driver's raw sqlite3 handle and works through the C API directly, after
 * checking both use one SQLite build. checkFile inspects a file before it is opened: header,
 * column layout, stored version and writability. The constructor registers LIKE, prefix, date and
 * number-text functions and a collation built on TextFold and Values. SqliteStatement wraps one
 * prepared statement and converts Qt values to SQLite's types and back. Failures are read from the
 * handle's extended error code and mapped to the program's categories.
 */
#include "db/sqlite/SqliteEngine.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/EngineMessage.h"
#include "db/Schema.h"
#include "db/SqlStatement.h"
#include "db/TextFold.h"
#include "db/Values.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <sqlite3.h>
#include <unistd.h>

namespace {

// The handle holds only the message of its most recent call, so this must be read right after the
// failing call.
QString engineError(sqlite3 *h)
{
    return QString::fromUtf8(sqlite3_errmsg(h));
}

// Replaces SQLite's like() for LIKE and LIKE ... ESCAPE; SQLite passes the pattern first and the
// text second. Returning without setting a result gives NULL.
void likeFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return; // NULL: a row whose column is null is never listed
    const char *pattern = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int patternLen = sqlite3_value_bytes(argv[0]);
    const char *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    const int textLen = sqlite3_value_bytes(argv[1]);
    // 0 means no escape character.
    char32_t escape = 0;
    if (argc == 3 && sqlite3_value_type(argv[2]) != SQLITE_NULL) {
        const QString e =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[2])));
        // The length is counted in UTF-16 units, so a single character outside the basic plane
        // (two units) is refused here.
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.at(0).unicode();
    }
    sqlite3_result_int(ctx, TextFold::like(pattern, patternLen, text, textLen, escape) ? 1 : 0);
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, since br is destroyed on return; NULL input stays
// NULL.
void brDateFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    const QString iso =
        QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])));
    const QByteArray br = Values::brFromIso(iso).toUtf8();
    sqlite3_result_text(ctx, br.constData(), int(br.size()), SQLITE_TRANSIENT);
}

// Integers become plain digits (42 gives "42"), reals go through Values::formatNumber, and text
// passes unchanged.
void numTextFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL)
        return;
    QByteArray text;
    if (type == SQLITE_INTEGER)
        text = QByteArray::number(sqlite3_value_int64(argv[0]));
    else if (type == SQLITE_FLOAT)
        text = Values::formatNumber(sqlite3_value_double(argv[0])).toUtf8();
    else
        text = QByteArray(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])));
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// vodiri_prefix(value, prefix): does value begin with prefix, ignoring case and accents.
void prefixFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Unlike like(), NULL here yields 0 rather than NULL, so NOT vodiri_prefix(...) is true for a
    // null column.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const char *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int textLen = sqlite3_value_bytes(argv[0]);
    const char *prefix = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    const int prefixLen = sqlite3_value_bytes(argv[1]);
    sqlite3_result_int(ctx, TextFold::startsWith(text, textLen, prefix, prefixLen) ? 1 : 0);
}

// The byte lengths are passed on because SQLite's collation strings are not NUL-terminated.
int collate(void *, int aLen, const void *a, int bLen, const void *b)
{
    return TextFold::compare(static_cast<const char *>(a), aLen, static_cast<const char *>(b),
                             bLen);
}

// Owns its sqlite3_stmt and finalizes it on destruction.
class SqliteStatement final : public EngineStatement
{
public:
    SqliteStatement(sqlite3 *db, sqlite3_stmt *stmt) : m_db(db), m_stmt(stmt) {}
    ~SqliteStatement() override { sqlite3_finalize(m_stmt); }

    bool bind(int index, const QVariant &value) override
    {
        int rc = SQLITE_OK;
        if (!value.isValid() || value.isNull()) {
            rc = sqlite3_bind_null(m_stmt, index);
        } else {
            switch (value.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
            // Bool is stored as the integer 0 or 1.
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
                break;
            // Dates are bound as ISO text from Values::isoFromDate, the form the columns hold.
            case QMetaType::QDate: {
                const QByteArray text = Values::isoFromDate(value.toDate()).toUtf8();
                rc = sqlite3_bind_text(m_stmt, index, text.constData(), int(text.size()),
                                       SQLITE_TRANSIENT);
                break;
            }
            // Any other type is bound as its toString() text.
            default: {
                const QByteArray text = value.toString().toUtf8();
                rc = sqlite3_bind_text(m_stmt, index, text.constData(), int(text.size()),
                                       SQLITE_TRANSIENT);
            }
            }
        }
        // Only the binding's own result is reported; an index outside the statement's parameters
        // gives SQLITE_RANGE and so false.
        return rc == SQLITE_OK;
    }

    Step step() override
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return Step::Row;
        if (rc == SQLITE_DONE)
            return Step::Done;
        // Busy, constraint, interrupt and the rest all come back as Failed; the cause is read
        // afterwards from the handle through lastFailure.
        return Step::Failed;
    }

    void reset() override
    {
        sqlite3_reset(m_stmt);
        // Clearing after reset means a rerun starts with every parameter NULL unless it is bound
        // again.
        sqlite3_clear_bindings(m_stmt);
    }

    int columnCount() const override { return sqlite3_column_count(m_stmt); }
    QString columnName(int column) const override
    {
        return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
    }
    int parameterCount() const override { return sqlite3_bind_parameter_count(m_stmt); }

    QVariant value(int column) const override
    {
        switch (sqlite3_column_type(m_stmt, column)) {
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(m_stmt, column));
        case SQLITE_NULL:
            return QVariant();
        default:
            // Text and blob columns are both returned as UTF-8 text of the column's byte count.
            return QVariant(QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)),
                sqlite3_column_bytes(m_stmt, column)));
        }
    }

    // SQLite's own conversion applies: NULL reads as 0 and text is converted by SQLite's rules.
    qint64 int64(int column) const override { return sqlite3_column_int64(m_stmt, column); }
    bool isNull(int column) const override
    {
        return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
    }

    // `kind` decides the display: reals always go through numberText; integers do only for Amount
    // and Percent, so an amount stored as the integer 5 shows as 5.0 would; other integers are
    // plain digits.
    QString text(int column, ColumnKind kind) const override
    {
        const int type = sqlite3_column_type(m_stmt, column);
        if (type == SQLITE_NULL)
            return QString();
        if (type == SQLITE_FLOAT)
            return SqlStatement::numberText(sqlite3_column_double(m_stmt, column));
        if (type == SQLITE_INTEGER) {
            if (kind == ColumnKind::Amount || kind == ColumnKind::Percent)
                return SqlStatement::numberText(double(sqlite3_column_int64(m_stmt, column)));
            return QString::number(sqlite3_column_int64(m_stmt, column));
        }
        const char *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        const int size = sqlite3_column_bytes(m_stmt, column);
        // Only the length and the two dashes are checked; any other text, including a date of
        // another length, is returned as stored.
        if (kind == ColumnKind::Date && size == 10 && text[4] == '-' && text[7] == '-') {
            // YYYY-MM-DD shown as DD/MM/YYYY, without the intermediate copies.
            const char br[10] = {text[8], text[9], '/',     text[5], text[6],
                                 '/',     text[0], text[1], text[2], text[3]};
            return QString::fromLatin1(br, 10);
        }
        return QString::fromUtf8(text, size);
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt;
};

} // namespace

// The full code is tested first because masking would turn SQLITE_READONLY_ROLLBACK (776) into
// plain READONLY (8). The mask takes the primary code of an extended one: SQLITE_IOERR_READ, 266,
// & 0xFF is 10, SQLITE_IOERR, which is Io.
Failure SqliteEngine::category(int code)
{
    if (code == SQLITE_OK)
        return Failure::None;
    if (code == SQLITE_READONLY_ROLLBACK)
        return Failure::ReadOnlyRollback;
    switch (code & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Failure::Damage;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Failure::Busy;
    case SQLITE_READONLY:
        return Failure::ReadOnly;
    case SQLITE_FULL:
        return Failure::Full;
    case SQLITE_IOERR:
        return Failure::Io;
    case SQLITE_CANTOPEN:
        return Failure::CantOpen;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return Failure::Permission;
    case SQLITE_NOMEM:
        return Failure::NoMemory;
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
        return Failure::Constraint;
    case SQLITE_TOOBIG:
        return Failure::TooBig;
    case SQLITE_INTERRUPT:
        return Failure::Interrupted;
    default:
        return Failure::Other;
    }
}

// Gives nullptr when the database runs on another engine, so callers must check before using the
// handle.
sqlite3 *SqliteEngine::handleOf(const Database &db)
{
    const auto *engine = dynamic_cast<const SqliteEngine *>(db.engine());
    return engine ? engine->handle() : nullptr;
}

// Returns whether the file can only be read; every other outcome that keeps the file from use
// throws DbError.
bool SqliteEngine::checkFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2")
                          .arg(path, file.errorString()));
    // A file shorter than 16 bytes gives a shorter array and fails the comparison.
    const QByteArray header = file.read(16);
    file.close();
    // An empty or foreign file would be taken by the engine as a new database and
    // written over; it is refused before the engine sees it.
    if (header != QByteArray("SQLite format 3\0", 16))
        throw DbError(QStringLiteral("O arquivo \"%1\" não é um banco de dados do VODIri "
                                     "(file is not a database).")
                          .arg(path));

    // Opened for reading and writing, without creating anything: if a crash left
    // an interrupted save behind (a hot journal), the engine rolls it back on the
    // first read, which a read-only handle cannot do. Nothing else is written.
    // A file the system will not let us write is opened read-only by the engine.
    sqlite3 *h = nullptr;
    const QByteArray p = QFile::encodeName(path);
    // Without SQLITE_OPEN_CREATE a missing file fails to open instead of being created.
    int rc = sqlite3_open_v2(p.constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    QString problem;
    // The engine could not read the file (locked by another program, damaged): the
    // user must not be told that it is not the program's file.
    int failure = SQLITE_OK;
    // Records the code and the handle's message; without a handle, open itself could not allocate
    // one.
    const auto fail = [&](int code) {
        failure = code;
        problem = h ? engineError(h) : QStringLiteral("out of memory");
    };
    if (rc != SQLITE_OK) {
        // open can fail and still return a handle, which then holds the extended code.
        fail(h ? sqlite3_extended_errcode(h) : SQLITE_NOMEM);
    } else {
        sqlite3_extended_result_codes(h, 1);
        // Waits up to five seconds for another program's lock before a read fails as Busy.
        sqlite3_busy_timeout(h, 5000);
        for (const TableInfo &t : Schema::tables()) {
            sqlite3_stmt *st = nullptr;
            // table_info gives no rows for a missing table, which is how the "does not exist" case
            // below is recognised; its column 1 is the column name.
            const QByteArray sql = QStringLiteral("PRAGMA table_info(%1)").arg(t.name).toUtf8();
            if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
                fail(sqlite3_extended_errcode(h));
                break;
            }
            QStringList names;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                names << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
            // A step ending other than DONE is an engine failure and is reported as such, not as a
            // foreign file.
            if (rc != SQLITE_DONE)
                fail(sqlite3_extended_errcode(h));
            sqlite3_finalize(st);
            if (!problem.isEmpty())
                break;
            QStringList expected;
            for (const ColumnInfo &c : t.columns)
                expected << c.name;
            if (names.isEmpty()) {
                problem = QStringLiteral("a tabela %1 não existe").arg(t.name);
                break;
            }
            // Only the file's names are upper-cased, so Schema's names must already be upper case
            // to match; the order must agree and an extra column refuses.
            if (QStringList(names).join(',').toUpper() != expected.join(',')) {
                problem = QStringLiteral("a tabela %1 não tem as colunas esperadas").arg(t.name);
                break;
            }
        }
        if (problem.isEmpty()) {
            sqlite3_stmt *st = nullptr;
            // Only a stored version above Schema::version is refused; older and equal ones pass.
            if (sqlite3_prepare_v2(h, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) > Schema::version)
                problem =
                    QStringLiteral("o arquivo foi gravado por uma versão mais nova do VODIri");
            sqlite3_finalize(st);
        }
    }
    // The journal of a write is created beside the file, so a folder that cannot
    // be written makes the file read-only as surely as its own protection.
    const bool readOnly =
        (h && sqlite3_db_readonly(h, "main") == 1) ||
        ::access(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), W_OK) != 0;
    sqlite3_close(h);
    // An engine failure takes precedence over a layout problem and is worded by EngineMessage from
    // its category.
    if (failure != SQLITE_OK)
        throw DbError(EngineMessage::text(category(failure), problem, path));
    if (!problem.isEmpty())
        throw DbError(QStringLiteral("O arquivo \"%1\" não é um banco de dados do VODIri: %2.")
                          .arg(path, problem));
    return readOnly;
}

// A fresh connection name per engine lets several coexist in Qt's registry of named connections.
SqliteEngine::SqliteEngine(const QString &path, bool readOnly)
    : m_connectionName(QStringLiteral("vodiri-") +
                       QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(path);
    // Lock waits of up to 10000 ms; the read-only option is added only when asked.
    m_db.setConnectOptions(readOnly
                               ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000;QSQLITE_OPEN_READONLY")
                               : QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!m_db.open()) {
        const QSqlError error = m_db.lastError();
        // The last QSqlDatabase copy is dropped before removeDatabase, as Qt requires for a
        // connection to be removed.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw DbError(EngineMessage::text(category(error.nativeErrorCode().toInt()),
                                          error.databaseText(), path));
    }
    const QVariant v = m_db.driver()->handle();
    // The type name guards the cast below, which reads the QVariant's storage as a sqlite3
    // pointer.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw DbError(QStringLiteral("O driver QSQLITE não oferece o acesso ao SQLite."));
    }
    m_handle = *static_cast<sqlite3 *const *>(v.data());
    // Any throw here closes and unregisters the connection before rethrowing, so no half-open
    // engine is left.
    try {
        checkSameEngine();
        // Extended codes tell an interrupted save on a read-only medium from any other
        // refusal to write.
        sqlite3_extended_result_codes(m_handle, 1);
        registerFunctions();
    } catch (...) {
        m_handle = nullptr;
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw;
    }
    // Each commit reaches the disk before the program goes on. A row replaced
    // (REPLACE, INSERT OR REPLACE) leaves through its delete trigger, so the daily
    // totals drop it.
    exec(QStringLiteral("PRAGMA synchronous = FULL"));
    exec(QStringLiteral("PRAGMA recursive_triggers = ON"));
}

SqliteEngine::~SqliteEngine()
{
    m_handle = nullptr;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

// Every statement runs on the handle that Qt's driver opened, through the engine
// library this program is linked with. That is sound only when both are one library
// (as with the distribution's packages); a driver carrying its own copy of the
// engine would have the two share a connection's memory without sharing its locks.
void SqliteEngine::checkSameEngine()
{
    QString driverEngine;
    {
        // The scope ends the query before the comparison; a failed query leaves driverEngine
        // empty, which never equals ours and so throws.
        QSqlQuery q(m_db);
        if (q.exec(QStringLiteral("SELECT sqlite_source_id()")) && q.next())
            driverEngine = q.value(0).toString();
    }
    const QString ours = QString::fromLatin1(sqlite3_sourceid());
    if (driverEngine == ours)
        return;
    throw DbError(QStringLiteral("O driver QSQLITE do Qt usa outra versão do SQLite (%1) que a "
                                 "do programa (%2). Instale o Qt e o SQLite do mesmo sistema.")
                      .arg(driverEngine.left(19), ours.left(19)));
}

void SqliteEngine::registerFunctions()
{
    // Without these the searches would silently fall back to the engine's ASCII-only
    // comparisons, so a failure here stops the start.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // like is registered with two arguments for LIKE and with three for LIKE ... ESCAPE;
    // SQLITE_DETERMINISTIC declares that equal arguments give equal results.
    const bool ok =
        sqlite3_create_function(m_handle, "like", 2, flags, nullptr, likeFunction, nullptr,
                                nullptr) == SQLITE_OK &&
        sqlite3_create_function(m_handle, "like", 3, flags, nullptr, likeFunction, nullptr,
                                nullptr) == SQLITE_OK &&
        sqlite3_create_function(m_handle, "vodiri_brdate", 1, flags, nullptr, brDateFunction,
                                nullptr, nullptr) == SQLITE_OK &&
        sqlite3_create_function(m_handle, "vodiri_numtext", 1, flags, nullptr, numTextFunction,
                                nullptr, nullptr) == SQLITE_OK &&
        sqlite3_create_function(m_handle, "vodiri_prefix", 2, flags, nullptr, prefixFunction,
                                nullptr, nullptr) == SQLITE_OK &&
        sqlite3_create_collation(m_handle, "VODIRI", SQLITE_UTF8, nullptr, collate) == SQLITE_OK;
    if (!ok)
        throw DbError(QStringLiteral("Não foi possível preparar a conexão com o banco de "
                                     "dados: %1")
                          .arg(engineError(m_handle)));
}

std::unique_ptr<EngineStatement> SqliteEngine::prepare(const QString &sql)
{
    const QByteArray s = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    // Only the first statement in `sql` is prepared; the rest of the text is ignored.
    if (sqlite3_prepare_v2(m_handle, s.constData(), int(s.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    // SQLite returns OK with no statement for text holding only whitespace or comments; that too
    // gives nullptr.
    if (!stmt)
        return nullptr;
    return std::make_unique<SqliteStatement>(m_handle, stmt);
}

bool SqliteEngine::exec(const QString &sql)
{
    char *err = nullptr;
    const QByteArray s = sql.toUtf8();
    // Runs every statement in the text; the message is freed here, and the details are read later
    // from the handle through lastFailure.
    const bool ok = sqlite3_exec(m_handle, s.constData(), nullptr, nullptr, &err) == SQLITE_OK;
    sqlite3_free(err);
    return ok;
}

int SqliteEngine::changes() const
{
    // Rows touched by the most recent INSERT, UPDATE or DELETE on this handle.
    return sqlite3_changes(m_handle);
}

qint64 SqliteEngine::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_handle);
}

qint64 SqliteEngine::totalChanges() const
{
    return sqlite3_total_changes64(m_handle);
}

// data_version moves when another connection commits, not on this one's own commits; callers
// compare successive values, and -1 means it could not be read.
qint64 SqliteEngine::othersChangeStamp()
{
    sqlite3_stmt *st = nullptr;
    qint64 version = -1;
    if (sqlite3_prepare_v2(m_handle, "PRAGMA data_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return version;
}

bool SqliteEngine::beginWrite()
{
    // IMMEDIATE takes the write lock at the start, so a Busy refusal comes here rather than in the
    // middle of the writes.
    return exec(QStringLiteral("BEGIN IMMEDIATE"));
}

bool SqliteEngine::inTransaction() const
{
    // SQLite leaves autocommit mode while a transaction is open.
    return !sqlite3_get_autocommit(m_handle);
}

bool SqliteEngine::setReadOnlyConnection()
{
    // After this any write on the connection fails as SQLITE_READONLY.
    return exec(QStringLiteral("PRAGMA query_only = ON"));
}

EngineFailure SqliteEngine::lastFailure() const
{
    // Built from the handle at each call, so it describes the latest call on the handle.
    return {category(sqlite3_extended_errcode(m_handle)), engineError(m_handle)};
}

void SqliteEngine::setProgress(std::function<bool()> goOn)
{
    m_goOn = std::move(goOn);
    // An empty function removes the handler.
    if (!m_goOn) {
        sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
        return;
    }
    // Some tens of thousands of the engine's steps: a few milliseconds of work.
    sqlite3_progress_handler(
        m_handle, 50000,
        [](void *engine) { return static_cast<SqliteEngine *>(engine)->m_goOn() ? 0 : 1; }, this);
}
