#include "db/Database.h"
#include "db/SqlStatement.h"

#include "db/DbError.h"
#include "db/EngineMessage.h"
#include "db/Schema.h"
#include "db/TextFold.h"
#include "db/TotalsSeal.h"
#include "db/Values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>

#include <sqlite3.h>
#include <unistd.h>

namespace {

QString engineError(sqlite3 *h)
{
    return QString::fromUtf8(sqlite3_errmsg(h));
}

void likeFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return; // NULL: a row whose column is null is never listed
    const char *pattern = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int patternLen = sqlite3_value_bytes(argv[0]);
    const char *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    const int textLen = sqlite3_value_bytes(argv[1]);
    char32_t escape = 0;
    if (argc == 3 && sqlite3_value_type(argv[2]) != SQLITE_NULL) {
        const QString e =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[2])));
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.at(0).unicode();
    }
    sqlite3_result_int(ctx, TextFold::like(pattern, patternLen, text, textLen, escape) ? 1 : 0);
}

void brDateFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    const QString iso =
        QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])));
    const QByteArray br = Values::brFromIso(iso).toUtf8();
    sqlite3_result_text(ctx, br.constData(), int(br.size()), SQLITE_TRANSIENT);
}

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

int collate(void *, int aLen, const void *a, int bLen, const void *b)
{
    return TextFold::compare(static_cast<const char *>(a), aLen, static_cast<const char *>(b),
                             bLen);
}

} // namespace

QString Database::defaultPath()
{
    return QDir::current().absoluteFilePath(fileName());
}

Database::Database()
    : m_connectionName(QStringLiteral("vodiri-") +
                       QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

Database::~Database()
{
    close();
}

bool Database::checkFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2")
                          .arg(path, file.errorString()));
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
    int rc = sqlite3_open_v2(p.constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    QString problem;
    // The engine could not read the file (locked by another program, damaged): the
    // user must not be told that it is not the program's file.
    int failure = SQLITE_OK;
    const auto fail = [&](int code) {
        failure = code;
        problem = h ? engineError(h) : QStringLiteral("out of memory");
    };
    if (rc != SQLITE_OK) {
        fail(h ? sqlite3_extended_errcode(h) : SQLITE_NOMEM);
    } else {
        sqlite3_extended_result_codes(h, 1);
        sqlite3_busy_timeout(h, 5000);
        for (const TableInfo &t : Schema::tables()) {
            sqlite3_stmt *st = nullptr;
            const QByteArray sql = QStringLiteral("PRAGMA table_info(%1)").arg(t.name).toUtf8();
            if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
                fail(sqlite3_extended_errcode(h));
                break;
            }
            QStringList names;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                names << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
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
            if (QStringList(names).join(',').toUpper() != expected.join(',')) {
                problem = QStringLiteral("a tabela %1 não tem as colunas esperadas").arg(t.name);
                break;
            }
        }
        if (problem.isEmpty()) {
            sqlite3_stmt *st = nullptr;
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
    if (failure != SQLITE_OK)
        throw DbError(EngineMessage::text(failure, problem, path));
    if (!problem.isEmpty())
        throw DbError(QStringLiteral("O arquivo \"%1\" não é um banco de dados do VODIri: %2.")
                          .arg(path, problem));
    return readOnly;
}

void Database::open(const QString &path, const std::function<void()> &beforeWrites)
{
    close();
    if (!QFileInfo::exists(path))
        throw DbError(QStringLiteral("O arquivo \"%1\" não foi encontrado na pasta \"%2\".")
                          .arg(QFileInfo(path).fileName(),
                               QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
    m_readOnly = checkFile(path);
    m_path = path;
    if (beforeWrites)
        beforeWrites();
    attach();
    m_keyChecksAdded = Schema::upgrade(*this);
    // A file that cannot be read through is reported by the first read of the
    // program's own, as before; the totals then stay as they are.
    try {
        TotalsSeal::verify(*this);
    } catch (const DbError &) {
    }
    m_openedDataVersion = dataVersion();
}

qint64 Database::dataVersion()
{
    return select(QStringLiteral("PRAGMA data_version")).value(0).value(0).toLongLong();
}

bool Database::othersCommittedSinceOpen()
{
    return m_openedDataVersion < 0 || dataVersion() != m_openedDataVersion;
}

void Database::create(const QString &path)
{
    close();
    if (QFileInfo::exists(path))
        throw DbError(
            QStringLiteral("O arquivo \"%1\" já existe e não será substituído.").arg(path));
    m_path = path;
    m_readOnly = false;
    attach();
    try {
        exec(QStringLiteral("BEGIN IMMEDIATE"));
        for (const QString &sql : Schema::createStatements())
            exec(sql);
        exec(QStringLiteral("COMMIT"));
    } catch (...) {
        close();
        QFile::remove(path);
        throw;
    }
    m_openedDataVersion = dataVersion();
}

void Database::attach()
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(m_path);
    m_db.setConnectOptions(m_readOnly
                               ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000;QSQLITE_OPEN_READONLY")
                               : QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!m_db.open()) {
        const QSqlError error = m_db.lastError();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw DbError(
            EngineMessage::text(error.nativeErrorCode().toInt(), error.databaseText(), m_path));
    }
    const QVariant v = m_db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("O driver QSQLITE não oferece o acesso ao SQLite."));
    m_handle = *static_cast<sqlite3 *const *>(v.data());
    checkSameEngine();
    // Extended codes tell an interrupted save on a read-only medium from any other
    // refusal to write.
    sqlite3_extended_result_codes(m_handle, 1);
    registerFunctions();
    // Each commit reaches the disk before the program goes on.
    exec(QStringLiteral("PRAGMA synchronous = FULL"));
    // A row replaced (REPLACE, INSERT OR REPLACE) leaves through its delete trigger,
    // so the daily totals drop it.
    exec(QStringLiteral("PRAGMA recursive_triggers = ON"));
}

// Every statement runs on the handle that Qt's driver opened, through the engine
// library this program is linked with. That is sound only when both are one library
// (as with the distribution's packages); a driver carrying its own copy of the
// engine would have the two share a connection's memory without sharing its locks.
void Database::checkSameEngine()
{
    QString driverEngine;
    {
        QSqlQuery q(m_db);
        if (q.exec(QStringLiteral("SELECT sqlite_source_id()")) && q.next())
            driverEngine = q.value(0).toString();
    }
    const QString ours = QString::fromLatin1(sqlite3_sourceid());
    if (driverEngine == ours)
        return;
    m_handle = nullptr;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    throw DbError(QStringLiteral("O driver QSQLITE do Qt usa outra versão do SQLite (%1) que a "
                                 "do programa (%2). Instale o Qt e o SQLite do mesmo sistema.")
                      .arg(driverEngine.left(19), ours.left(19)));
}

qint64 Database::totalChanges() const
{
    return m_handle ? sqlite3_total_changes64(m_handle) : -1;
}

void Database::registerFunctions()
{
    // Without these the searches would silently fall back to the engine's ASCII-only
    // comparisons, so a failure here stops the start.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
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
    if (!ok) {
        const QString text = lastError();
        close();
        throw DbError(QStringLiteral("Não foi possível preparar a conexão com o banco de "
                                     "dados: %1")
                          .arg(text));
    }
}

void Database::close()
{
    if (!m_db.isValid())
        return;
    m_statements.clear();
    m_handle = nullptr;
    m_depth = 0;
    m_openedDataVersion = -1;
    m_readOnly = false;
    m_keyChecksAdded = false;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void Database::exec(const QString &sql)
{
    if (!m_handle)
        throw DbError(QStringLiteral("O banco de dados não está aberto."));
    char *err = nullptr;
    const QByteArray s = sql.toUtf8();
    if (sqlite3_exec(m_handle, s.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        sqlite3_free(err);
        throw DbError(lastError());
    }
}

QVector<QVector<QVariant>> Database::select(const QString &sql, const QVector<QVariant> &params)
{
    SqlStatement st(*this, sql);
    st.bindAll(params);
    QVector<QVector<QVariant>> rows;
    while (st.step()) {
        QVector<QVariant> row;
        for (int c = 0; c < st.columnCount(); ++c)
            row.append(st.value(c));
        rows.append(row);
    }
    return rows;
}

void Database::beginImmediate()
{
    // A write made of several steps (a transfer's two movements) runs in one
    // transaction; the steps' own transactions then become savepoints inside it, so
    // the whole write is kept or dropped as one.
    if (m_depth > 0)
        exec(QStringLiteral("SAVEPOINT vodiri_step%1").arg(m_depth));
    else
        exec(QStringLiteral("BEGIN IMMEDIATE"));
    ++m_depth;
}

void Database::commit()
{
    if (m_depth > 1)
        exec(QStringLiteral("RELEASE vodiri_step%1").arg(m_depth - 1));
    else
        exec(QStringLiteral("COMMIT"));
    m_depth = std::max(m_depth - 1, 0);
}

void Database::rollback()
{
    if (m_depth > 1) {
        --m_depth;
        const QByteArray sql = QStringLiteral("ROLLBACK TO vodiri_step%1; RELEASE vodiri_step%1")
                                   .arg(m_depth)
                                   .toLatin1();
        if (m_handle && !sqlite3_get_autocommit(m_handle))
            sqlite3_exec(m_handle, sql.constData(), nullptr, nullptr, nullptr);
        return;
    }
    m_depth = 0;
    if (m_handle && !sqlite3_get_autocommit(m_handle))
        sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
}

QString Database::lastError() const
{
    if (!m_handle)
        return QString();
    m_lastFailure = sqlite3_extended_errcode(m_handle);
    return EngineMessage::text(m_lastFailure, engineError(m_handle), m_path);
}
