#include "db/postgres/PgEngine.h"

#include "db/DbError.h"
#include "db/SqlStatement.h"
#include "db/StoredValue.h"
#include "db/Values.h"
#include "db/postgres/ConnectionFailure.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <cstdio>

#include <libpq-fe.h>

namespace {

class PgStatement final : public EngineStatement
{
public:
    PgStatement(PgEngine &engine, const QString &sql, int parameters)
        : m_engine(engine), m_sql(sql), m_parameters(parameters),
          m_bound(parameters, QVariant(QMetaType::fromType<QString>()))
    {
        // An insert into a table with a row identity hands the new row's back in
        // its own answer. Asking the session afterwards (lastval) fails, and spoils
        // the transaction, when no identity was drawn (a copied row keeps its own,
        // an update draws none).
        const QString table = PgEngine::insertTarget(sql);
        if (!table.isEmpty())
            m_identity = engine.identityColumn(table);
        prepareOnConnection();
    }
    ~PgStatement() override { m_engine.release(std::move(m_query)); }
    bool prepared() const { return m_prepared; }

    bool bind(int index, const QVariant &value) override
    {
        if (index < 1 || index > m_parameters)
            return true; // the file's engine ignores a value for a place not named
        QVariant v = StoredValue::normalised(value);
        if (v.isNull())
            v = QVariant(QMetaType::fromType<QString>());
        else if (v.typeId() == QMetaType::QString && v.toString().isNull())
            // An empty text is stored as one, as on the file; the driver would send
            // a text without characters as null.
            v = QVariant(QString(QLatin1String("")));
        m_bound[index - 1] = v;
        m_query.bindValue(index - 1, v);
        return true;
    }

    Step step() override
    {
        if (!m_executed) {
            m_engine.clearFailure();
            if (m_engine.connectionLost()) {
                m_engine.noteLost();
                return Step::Failed;
            }
            // A connection made again since the statement was prepared knows nothing
            // of it: it is prepared there, with the values bound so far.
            if (m_generation != m_engine.generation() && !prepareOnConnection())
                return Step::Failed;
            if (!m_query.exec()) {
                m_engine.noteFailure(m_query.lastError());
                return Step::Failed;
            }
            m_executed = true;
            const QSqlRecord record = m_query.record();
            m_columns.clear();
            for (int c = 0; c < record.count(); ++c) {
                // Names the server folded to lower case read as the program wrote them.
                const QString name = record.fieldName(c);
                m_columns << (name == name.toLower() ? name.toUpper() : name);
            }
            if (!m_identity.isEmpty()) {
                // The rows' identities are the insert's answer, not rows to step to.
                QVariant last;
                while (m_query.next())
                    last = m_query.value(0);
                m_engine.noteWrite(m_query.numRowsAffected(), last);
                return Step::Done;
            }
            if (!m_query.isSelect())
                m_engine.noteWrite(m_query.numRowsAffected(), QVariant());
        }
        if (!m_identity.isEmpty())
            return Step::Done;
        if (m_query.isSelect() && m_query.next())
            return Step::Row;
        return Step::Done;
    }

    void reset() override
    {
        m_query.finish();
        m_executed = false;
        for (int i = 0; i < m_parameters; ++i) {
            m_bound[i] = QVariant(QMetaType::fromType<QString>());
            m_query.bindValue(i, m_bound[i]);
        }
    }

    // The columns of the last run: the driver describes a result, not a statement,
    // and a statement reset for reuse is still asked what it returns.
    int columnCount() const override { return int(m_columns.size()); }
    QString columnName(int column) const override { return m_columns.value(column); }
    int parameterCount() const override { return m_parameters; }
    QVariant value(int column) const override
    {
        return StoredValue::normalised(m_query.value(column));
    }
    qint64 int64(int column) const override { return m_query.value(column).toLongLong(); }
    bool isNull(int column) const override { return m_query.isNull(column); }
    QString text(int column, ColumnKind kind) const override
    {
        const QVariant raw = m_query.value(column);
        // A date the driver has read goes straight to the form the program shows,
        // not through its stored form first (a report reads hundreds of thousands).
        if (kind == ColumnKind::Date && raw.typeId() == QMetaType::QDate && !raw.isNull()) {
            const QDate date = raw.toDate();
            if (date.isValid() && date.year() >= 1000 && date.year() <= 9999) {
                char out[11];
                std::snprintf(out, sizeof out, "%02d/%02d/%04d", date.day(), date.month(),
                              date.year());
                return QString::fromLatin1(out, 10);
            }
        }
        const QVariant v = StoredValue::normalised(raw);
        if (v.isNull())
            return QString();
        switch (v.typeId()) {
        case QMetaType::Double:
            return SqlStatement::numberText(v.toDouble());
        case QMetaType::LongLong:
            if (kind == ColumnKind::Amount || kind == ColumnKind::Percent)
                return SqlStatement::numberText(v.toDouble());
            return QString::number(v.toLongLong());
        default:
            break;
        }
        const QString s = v.toString();
        if (kind == ColumnKind::Date && s.size() == 10 && s.at(4) == u'-' && s.at(7) == u'-')
            return Values::brFromIso(s);
        return s;
    }

private:
    bool prepareOnConnection()
    {
        m_generation = m_engine.generation();
        m_executed = false;
        m_query = QSqlQuery(m_engine.connection());
        m_query.setForwardOnly(false); // buffered: other statements may run meanwhile
        m_query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        m_prepared = m_query.prepare(
            m_identity.isEmpty() ? m_sql : m_sql + QStringLiteral(" RETURNING ") + m_identity);
        if (!m_prepared) {
            m_engine.noteFailure(m_query.lastError());
            return false;
        }
        // Every place has a value, null where none was bound: the server wants as many
        // as the statement names.
        for (int i = 0; i < m_parameters; ++i)
            m_query.bindValue(i, m_bound[i]);
        return true;
    }

    PgEngine &m_engine;
    QString m_sql;
    QString m_identity; // the column an insert returns; empty for other statements
    QStringList m_columns;
    mutable QSqlQuery m_query;
    int m_parameters = 0;
    QVector<QVariant> m_bound;
    quint64 m_generation = 0;
    bool m_prepared = false;
    bool m_executed = false;
};

// The highest $n a statement names.
int parametersOf(const QString &sql)
{
    int highest = 0;
    bool quoted = false;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == u'\'') {
            quoted = !quoted;
        } else if (!quoted && c == u'$' && i + 1 < sql.size() && sql.at(i + 1).isDigit()) {
            int j = i + 1;
            while (j < sql.size() && sql.at(j).isDigit())
                ++j;
            highest = std::max(highest, sql.mid(i + 1, j - i - 1).toInt());
            i = j - 1;
        }
    }
    return highest;
}

PGconn *connOf(const QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    // Qt names the handle's type after libpq's struct.
    if (!v.isValid() ||
        (qstrcmp(v.typeName(), "PGconn*") != 0 && qstrcmp(v.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(v.data());
}

} // namespace

Failure PgEngine::category(const QString &state)
{
    if (state.isEmpty())
        return Failure::Other;
    const QString cls = state.left(2);
    if (state == QLatin1String("55P03"))
        return Failure::Busy;
    if (state == QLatin1String("40P01") || state == QLatin1String("40001"))
        return Failure::Conflict;
    if (state == QLatin1String("25006"))
        return Failure::ReadOnly;
    if (state == QLatin1String("53100"))
        return Failure::Full;
    if (state == QLatin1String("53200"))
        return Failure::NoMemory;
    if (state == QLatin1String("58030"))
        return Failure::Io;
    if (state == QLatin1String("XX001") || state == QLatin1String("XX002"))
        return Failure::Damage;
    if (cls == QLatin1String("23") || state == QLatin1String("22P02") ||
        state == QLatin1String("22007") || state == QLatin1String("22008"))
        return Failure::Constraint;
    if (state == QLatin1String("22001") || state == QLatin1String("22003") ||
        state == QLatin1String("54000"))
        return Failure::TooBig;
    if (state == QLatin1String("57014"))
        return Failure::Interrupted;
    if (state == QLatin1String("42501") || cls == QLatin1String("28"))
        return Failure::Permission;
    if (cls == QLatin1String("08") || state == QLatin1String("57P01") ||
        state == QLatin1String("57P02") || state == QLatin1String("57P03"))
        return Failure::Unreachable;
    return Failure::Other;
}

QString PgEngine::dollarParameters(const QString &sql)
{
    QString out;
    out.reserve(sql.size() + 8);
    bool quoted = false;
    int highest = 0;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u'?') {
            out += c;
            continue;
        }
        int j = i + 1;
        while (j < sql.size() && sql.at(j).isDigit())
            ++j;
        // A bare mark takes the number after the highest one so far, as the file's
        // engine numbers it.
        const int n = j > i + 1 ? sql.mid(i + 1, j - i - 1).toInt() : highest + 1;
        highest = std::max(highest, n);
        out += u'$' + QString::number(n);
        i = j - 1;
    }
    return out;
}

QString PgEngine::insertTarget(const QString &sql)
{
    static const QRegularExpression insert(
        QStringLiteral("^\\s*INSERT\\s+INTO\\s+([A-Za-z_][A-Za-z0-9_]*)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = insert.match(sql);
    if (!m.hasMatch() || sql.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive))
        return QString();
    return m.captured(1).toLower();
}

QString PgEngine::identityColumn(const QString &table)
{
    const auto known = m_identities.constFind(table);
    if (known != m_identities.cend())
        return *known;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT attname FROM pg_catalog.pg_attribute WHERE attrelid = "
                             "to_regclass($1) AND attidentity <> '' AND NOT attisdropped"));
    q.bindValue(0, table);
    QString column;
    if (q.exec() && q.next())
        column = q.value(0).toString();
    m_identities.insert(table, column);
    return column;
}

PgEngine::Target PgEngine::target(const QString &connection)
{
    Target t;
    char *error = nullptr;
    PQconninfoOption *options = PQconninfoParse(connection.toUtf8().constData(), &error);
    if (!options) {
        const QString reason = error ? QString::fromUtf8(error).trimmed() : QString();
        PQfreemem(error);
        throw DbError(
            QStringLiteral("A conexão \"%1\" não é válida (%2).").arg(connection, reason));
    }
    QStringList rest;
    for (PQconninfoOption *o = options; o->keyword; ++o) {
        if (!o->val)
            continue;
        const QString key = QString::fromUtf8(o->keyword);
        const QString value = QString::fromUtf8(o->val);
        if (key == QLatin1String("host"))
            t.host = value;
        else if (key == QLatin1String("port"))
            t.port = value.toInt();
        else if (key == QLatin1String("dbname"))
            t.database = value;
        else if (key == QLatin1String("user"))
            t.user = value;
        else if (key == QLatin1String("password"))
            t.password = value;
        else
            rest << key + QLatin1Char('=') + value;
    }
    PQconninfoFree(options);
    t.options = rest.join(QLatin1Char(';'));
    return t;
}

QString PgEngine::describe(const Target &t)
{
    const QString server = t.host.isEmpty() ? QStringLiteral("localhost") : t.host;
    const QString database = t.database.isEmpty() ? t.user : t.database;
    return QStringLiteral("banco \"%1\" no servidor \"%2\"").arg(database, server);
}

PgEngine::PgEngine(const QString &connection) : m_target(target(connection))
{
    QString reason;
    if (!connect(reason))
        throw DbError(reason);
}

PgEngine::~PgEngine()
{
    m_held.clear();
    disconnect();
    for (const QString &name : std::as_const(m_retired))
        QSqlDatabase::removeDatabase(name);
}

bool PgEngine::connect(QString &reason)
{
    // Each connection has a name of its own: the statements of a lost one keep its
    // driver and never speak to the new one.
    m_connectionName =
        QStringLiteral("vodiri-pg-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
    if (!m_db.isValid()) {
        disconnect();
        reason = QStringLiteral("O driver QPSQL do Qt não está instalado; instale o pacote "
                                "libqt6sql6-psql para usar o servidor.");
        m_failure = {Failure::Other, reason};
        return false;
    }
    m_db.setHostName(m_target.host);
    if (m_target.port > 0)
        m_db.setPort(m_target.port);
    m_db.setDatabaseName(m_target.database);
    m_db.setUserName(m_target.user);
    m_db.setPassword(m_target.password);
    m_db.setConnectOptions(m_target.options);
    if (!m_db.open()) {
        const QString text = m_db.lastError().databaseText().simplified();
        const QString why = ConnectionFailure::reason(text);
        reason = why.isEmpty() ? QStringLiteral("Não foi possível conectar ao %1: %2")
                                     .arg(describe(m_target), text)
                               : QStringLiteral("Não foi possível conectar ao %1: %2 (%3).")
                                     .arg(describe(m_target), why, text);
        m_failure = {Failure::Unreachable, text};
        disconnect();
        return false;
    }
    m_lost = false;
    // Dates travel as ISO text and are read as such; a day-first text is refused
    // rather than taken month-first. A row held by another user's write waits, then
    // fails as "in use" instead of waiting forever. The books of a small business
    // stay in the server's memory (or on a solid-state disk), where reading a row
    // through an index costs about what reading the next one does: told so, the
    // planner reaches a few parties' titles through the join index instead of
    // walking every title (7 ms rather than 100 on ten years of titles). Compiling a
    // report's statement to machine code costs more than it saves on these sizes
    // (up to 0.7 s on a ten-year statement), so it is never done.
    bool set = exec(QStringLiteral("SET DateStyle = 'ISO, YMD'; SET lock_timeout = '10s'; "
                                   "SET client_min_messages = warning; SET random_page_cost = "
                                   "1.1; SET jit = off"));
    if (set && m_readOnlyConnection)
        set = exec(QStringLiteral("SET default_transaction_read_only = on"));
    if (!set) {
        reason = QStringLiteral("Não foi possível preparar a conexão com o %1 (%2).")
                     .arg(describe(m_target), m_failure.engineText);
        const EngineFailure failure = m_failure;
        disconnect();
        m_failure = failure;
        return false;
    }
    ++m_generation;
    return true;
}

void PgEngine::disconnect()
{
    m_db.close();
    m_db = QSqlDatabase();
    if (!m_connectionName.isEmpty())
        QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
}

bool PgEngine::reconnect()
{
    if (!m_lost)
        return true;
    const QString lostText = m_lostText;
    m_held.clear();
    if (!m_connectionName.isEmpty()) {
        m_db.close();
        m_db = QSqlDatabase();
        m_retired << m_connectionName;
        m_connectionName.clear();
    }
    QString reason;
    if (connect(reason))
        return true;
    // Still away: the failure keeps saying so, and the next try connects again.
    m_lost = true;
    m_failure.category = Failure::Unreachable;
    if (m_failure.engineText.isEmpty())
        m_failure.engineText = lostText;
    m_lostText = m_failure.engineText;
    return false;
}

void PgEngine::noteLost()
{
    m_failure = {Failure::Unreachable, m_lostText};
}

QString PgEngine::primaryMessage(const QString &serverText)
{
    // "ERROR:  Movimento recusado\nCONTEXT:  PL/pgSQL function ...": what the user is
    // shown is the first line without its severity, as a trigger or check wrote it.
    QString line = serverText.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    static const QRegularExpression severity(
        QStringLiteral("^(ERROR|FATAL|PANIC|ERRO|PÂNICO):\\s*"));
    line.remove(severity);
    return line.isEmpty() ? serverText.trimmed() : line;
}

void PgEngine::noteFailure(const QSqlError &error)
{
    m_failure = {category(error.nativeErrorCode()), primaryMessage(error.databaseText())};
    if (m_failure.engineText.isEmpty())
        m_failure.engineText = error.text();
    // A connection that dropped says so in its state, whatever the SQLSTATE (a
    // server shutting down sends one, a cut cable none).
    PGconn *conn = connOf(m_db);
    if (!conn || PQstatus(conn) == CONNECTION_BAD) {
        m_failure.category = Failure::Unreachable;
        m_lost = true;
        m_lostText = m_failure.engineText;
    }
}

void PgEngine::noteWrite(int rows, const QVariant &insertId)
{
    m_changes = std::max(rows, 0);
    m_totalChanges += m_changes;
    if (insertId.isValid() && !insertId.isNull())
        m_lastInsertId = insertId.toLongLong();
}

std::unique_ptr<EngineStatement> PgEngine::prepare(const QString &sql)
{
    clearFailure();
    if (m_lost) {
        noteLost();
        return nullptr;
    }
    releaseHeld();
    const QString text = dollarParameters(sql);
    auto st = std::make_unique<PgStatement>(*this, text, parametersOf(text));
    if (!st->prepared())
        return nullptr;
    return st;
}

bool PgEngine::exec(const QString &sql)
{
    clearFailure();
    if (m_lost) {
        noteLost();
        return false;
    }
    releaseHeld();
    QSqlQuery q(m_db);
    if (!q.exec(sql)) {
        noteFailure(q.lastError());
        return false;
    }
    releaseHeld(); // after a rollback the server takes the statements' release again
    return true;
}

void PgEngine::release(QSqlQuery &&query)
{
    // The driver frees a statement on the server as it lets it go; a transaction that
    // failed refuses that, and the statement would stay there for the whole session.
    // It is let go once the transaction has ended.
    PGconn *conn = connOf(m_db);
    if (!m_lost && conn && PQtransactionStatus(conn) == PQTRANS_INERROR)
        m_held.push_back(std::move(query));
}

void PgEngine::releaseHeld()
{
    if (m_held.empty())
        return;
    PGconn *conn = connOf(m_db);
    if (m_lost || !conn || PQtransactionStatus(conn) != PQTRANS_INERROR)
        m_held.clear();
}

qint64 PgEngine::othersChangeStamp()
{
    // Every write of any PC, this one's included, moves the counter that the tables'
    // statement triggers keep.
    clearFailure();
    if (m_lost) {
        noteLost();
        return -1;
    }
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("SELECT CONTADOR FROM VODIRI_ALTERACAO")) || !q.next()) {
        noteFailure(q.lastError());
        return -1;
    }
    return q.value(0).toLongLong();
}

bool PgEngine::beginWrite()
{
    // A deadlock or a serialization failure met while taking the lock has undone
    // nothing but the empty transaction: it is begun once more.
    for (int attempt = 0;; ++attempt) {
        // One statement at a time: the driver reports the failure of the first only.
        if (!exec(QStringLiteral("BEGIN")))
            return false;
        // Every write of the program, of any PC, takes this lock for its transaction,
        // so that a check made inside a write still holds when the write follows.
        if (exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(serverWriterLock)))
            return true;
        const EngineFailure failure = m_failure;
        if (!m_lost)
            exec(QStringLiteral("ROLLBACK"));
        m_failure = failure;
        if (failure.category != Failure::Conflict || attempt > 0)
            return false;
    }
}

bool PgEngine::inTransaction() const
{
    if (m_lost)
        return false; // a transaction open at the loss went with the connection
    PGconn *conn = connOf(m_db);
    return conn && PQtransactionStatus(conn) != PQTRANS_IDLE;
}

bool PgEngine::setReadOnlyConnection()
{
    if (!exec(QStringLiteral("SET default_transaction_read_only = on")))
        return false;
    m_readOnlyConnection = true;
    return true;
}
