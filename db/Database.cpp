/*
 * Owns one connection, to a SQLite file or a PostgreSQL server, through an engine object, and adds
 * opening, schema upgrade, totals checking, nested transactions and messages for the user on top
 * of it. Each open path calls close() first and, when it succeeds, records dataVersion(), so that
 * othersCommittedSinceOpen() can tell whether another connection has committed since.
 * beginImmediate, commit and rollback share m_depth: depth one is a real transaction, and deeper
 * levels are numbered savepoints. Failures become DbError carrying lastError().
 */
#include "db/Database.h"
#include "db/SqlStatement.h"

#include "db/DbError.h"
#include "db/EngineMessage.h"
#include "db/Schema.h"
#include "db/TotalsSeal.h"
#include "db/postgres/PgEngine.h"
#include "db/postgres/ServerLayout.h"
#include "db/sqlite/SqliteEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>

namespace {

// Each open gets a number of its own, so that figures computed from one file are
// never taken for another's.
std::atomic<quint64> openings{0};

} // namespace

QString Database::defaultPath()
{
    // Relative to the working directory at the time of the call.
    return QDir::current().absoluteFilePath(fileName());
}

bool Database::isServerConnection(const QString &text)
{
    // A URI scheme or a keyword=value pair marks a server connection string; any other text is
    // taken as a file path.
    const QString t = text.trimmed();
    return t.startsWith(QLatin1String("postgresql://")) ||
           t.startsWith(QLatin1String("postgres://")) || t.contains(QLatin1Char('='));
}

Database::Database() = default;

Database::~Database()
{
    close();
}

void Database::open(const QString &path, const std::function<void()> &beforeWrites,
                    const std::function<bool()> &whileChecking)
{
    // Closing first means a failed open never leaves the previous connection in use.
    close();
    if (!QFileInfo::exists(path))
        throw DbError(QStringLiteral("O arquivo \"%1\" não foi encontrado na pasta \"%2\".")
                          .arg(QFileInfo(path).fileName(),
                               QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
    // The result of checkFile decides whether the engine is attached read-only.
    m_readOnly = SqliteEngine::checkFile(path);
    m_path = path;
    // Runs before attach and Schema::upgrade, so the caller can still copy the file as it was
    // before anything is written.
    if (beforeWrites)
        beforeWrites();
    attach();
    m_keyChecksAdded = Schema::upgrade(*this);
    // A file that cannot be read through is reported by the first read of the
    // program's own, as before; the totals then stay as they are.
    bool stopped = false;
    if (whileChecking)
        m_engine->setProgress([&] {
            stopped = stopped || !whileChecking();
            return !stopped;
        });
    try {
        TotalsSeal::verify(*this);
    } catch (const DbError &) {
    }
    // Cleared so that later queries are not interrupted by the caller's callback.
    m_engine->setProgress({});
    if (stopped) {
        // Totals that may not match the rows are not to be trusted by the pages.
        close();
        throw DbError(QStringLiteral("A conferência dos totais diários do arquivo \"%1\" foi "
                                     "cancelada, e o sistema será finalizado. Nada foi alterado; "
                                     "a conferência será feita no próximo início.")
                          .arg(QFileInfo(path).fileName()));
    }
    // The baseline that othersCommittedSinceOpen compares against.
    m_openedDataVersion = dataVersion();
}

void Database::openReadOnly(const QString &path)
{
    open(path);
    if (!m_engine->setReadOnlyConnection()) {
        // Read before close(), because lastError() needs the engine to get its text.
        const QString text = lastError();
        close();
        throw DbError(text);
    }
}

void Database::openServer(const QString &connection)
{
    close();
    m_engine = std::make_unique<PgEngine>(connection);
    // Each open takes a new number, so ChangeStamps from an earlier connection never equal this
    // one's.
    m_opening = ++openings;
    m_path = PgEngine::describe(PgEngine::target(connection));
    m_readOnly = false;
    m_server = true;
}

void Database::openServerBooks(const QString &connection)
{
    openServer(connection);
    // Any failure closes the connection before rethrowing, so the caller never keeps a
    // half-checked server open.
    try {
        ServerLayout::check(*this);
        m_keyChecksAdded = Schema::upgrade(*this);
        m_openedDataVersion = dataVersion();
    } catch (...) {
        close();
        throw;
    }
}

void Database::createServer(const QString &connection, const std::function<void()> &fill)
{
    openServer(connection);
    try {
        // The schema and `fill` run in one transaction, so a failure rolls all of it back before
        // close().
        ServerLayout::requireEmpty(*this);
        beginImmediate();
        try {
            for (const QString &sql : Schema::createStatements(dialect()))
                exec(sql);
            if (fill)
                fill();
            commit();
        } catch (...) {
            rollback();
            throw;
        }
        m_openedDataVersion = dataVersion();
    } catch (...) {
        close();
        throw;
    }
}

qint64 Database::dataVersion()
{
    // -1 when closed; a negative value from an open engine is turned into a DbError.
    if (!m_engine)
        return -1;
    const qint64 version = m_engine->othersChangeStamp();
    if (version < 0)
        throw DbError(lastError());
    return version;
}

bool Database::othersCommittedSinceOpen()
{
    // With no baseline, for example after close(), the answer is always true.
    return m_openedDataVersion < 0 || dataVersion() != m_openedDataVersion;
}

Database::ChangeStamp Database::changeStamp()
{
    if (!m_engine)
        return {};
    // Two stamps are equal only for the same opening, the same count of this connection's changes
    // and the same data version.
    return {m_opening, m_engine->totalChanges(), dataVersion()};
}

void Database::create(const QString &path)
{
    close();
    // An existing file is never overwritten.
    if (QFileInfo::exists(path))
        throw DbError(
            QStringLiteral("O arquivo \"%1\" já existe e não será substituído.").arg(path));
    m_path = path;
    m_readOnly = false;
    attach();
    try {
        beginImmediate();
        for (const QString &sql : Schema::createStatements(dialect()))
            exec(sql);
        commit();
    } catch (...) {
        // Closes before removing, so the file created by attach() is deleted, leaving no
        // half-built file behind.
        close();
        QFile::remove(path);
        throw;
    }
    m_openedDataVersion = dataVersion();
}

void Database::attach()
{
    m_engine = std::make_unique<SqliteEngine>(m_path, m_readOnly);
    // Every attach counts as a new opening, even for the same path.
    m_opening = ++openings;
}

qint64 Database::totalChanges() const
{
    return m_engine ? m_engine->totalChanges() : -1;
}

int Database::changes() const
{
    return m_engine ? m_engine->changes() : 0;
}

qint64 Database::lastInsertId() const
{
    return m_engine ? m_engine->lastInsertId() : -1;
}

void Database::close()
{
    if (!m_engine)
        return;
    // Cached statements go before the engine they were prepared on is released. m_path is kept.
    m_statements.clear();
    m_depth = 0;
    m_openedDataVersion = -1;
    m_readOnly = false;
    m_server = false;
    m_keyChecksAdded = false;
    m_engine.reset();
}

void Database::exec(const QString &sql)
{
    if (!m_engine)
        throw DbError(QStringLiteral("O banco de dados não está aberto."));
    if (!m_engine->exec(sql))
        throw DbError(lastError());
}

QVector<QVector<QVariant>> Database::select(const QString &sql, const QVector<QVariant> &params)
{
    // All rows are read into memory, each holding the column values in order.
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
    if (!m_engine)
        throw DbError(QStringLiteral("O banco de dados não está aberto."));
    // A write made of several steps (a transfer's two movements) runs in one
    // transaction; the steps' own transactions then become savepoints inside it, so
    // the whole write is kept or dropped as one.
    if (m_depth > 0)
        exec(QStringLiteral("SAVEPOINT vodiri_step%1").arg(m_depth));
    else if (!m_engine->beginWrite())
        throw DbError(lastError());
    // The first nested level creates vodiri_step1, because the depth was 1 when it was made.
    ++m_depth;
}

void Database::commit()
{
    // At depth 2 this releases vodiri_step1, the savepoint made when the depth went from 1 to 2.
    if (m_depth > 1)
        exec(QStringLiteral("RELEASE vodiri_step%1").arg(m_depth - 1));
    else
        exec(QStringLiteral("COMMIT"));
    // Clamped so that an extra commit at depth 0 leaves the depth at 0.
    m_depth = std::max(m_depth - 1, 0);
}

void Database::rollback()
{
    if (m_depth > 1) {
        // At depth 2 this undoes and releases vodiri_step1 and leaves the outer transaction open
        // for the caller. The engine's results are not checked.
        --m_depth;
        // One statement at a time: a server's driver runs the first of several only.
        if (m_engine && m_engine->inTransaction()) {
            m_engine->exec(QStringLiteral("ROLLBACK TO vodiri_step%1").arg(m_depth));
            m_engine->exec(QStringLiteral("RELEASE vodiri_step%1").arg(m_depth));
        }
        return;
    }
    // Reset even when the engine has no open transaction, so the next beginImmediate starts a real
    // one.
    m_depth = 0;
    if (m_engine && m_engine->inTransaction())
        m_engine->exec(QStringLiteral("ROLLBACK"));
}

QString Database::lastError() const
{
    if (!m_engine)
        return QString();
    const EngineFailure failure = m_engine->lastFailure();
    // Kept in a mutable member so that a const call can still record the last failure's category;
    // the wording depends on whether this is a server or a file connection.
    m_lastFailure = failure.category;
    return m_server ? EngineMessage::serverText(failure.category, failure.engineText, m_path)
                    : EngineMessage::text(failure.category, failure.engineText, m_path);
}
