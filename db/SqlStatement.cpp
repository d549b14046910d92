/*
 * Wraps one prepared statement of the database's engine and turns every failure into a DbError
 * carrying the database's last error text. The constructor and step both call restoreConnection
 * first, so a statement kept for reuse still runs after the connection has been rebuilt. step
 * returns true while rows remain and false when done; a failed step resets the statement before
 * throwing. numberText writes numbers with a comma as the decimal mark.
 */
#include "db/SqlStatement.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Values.h"

#include <cmath>

SqlStatement::SqlStatement(const Database &db, const QString &sql) : m_db(db)
{
    if (!db.engine())
        throw DbError(QStringLiteral("O banco de dados não está aberto."));
    db.restoreConnection();
    m_stmt = db.engine()->prepare(sql);
    // A null statement with no recorded failure means the text held no command.
    if (!m_stmt) {
        if (db.engine()->lastFailure().category != Failure::None)
            throw DbError(db.lastError());
        throw DbError(QStringLiteral("Comando vazio."));
    }
}

SqlStatement::~SqlStatement() = default;

void SqlStatement::bind(int index, const QVariant &value)
{
    if (!m_stmt)
        throw DbError(QStringLiteral("O banco de dados não está aberto."));
    if (!m_stmt->bind(index, value))
        throw DbError(m_db.lastError());
}

void SqlStatement::bindAll(const QVector<QVariant> &values)
{
    // Parameters are numbered from 1, matching ?1-style marks.
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
}

bool SqlStatement::step()
{
    if (!m_stmt)
        throw DbError(QStringLiteral("O banco de dados não está aberto."));
    // A statement kept for reuse runs on the connection made again after a loss.
    m_db.restoreConnection();
    switch (m_stmt->step()) {
    case EngineStatement::Step::Row:
        return true;
    case EngineStatement::Step::Done:
        return false;
    case EngineStatement::Step::Failed:
        break;
    }
    // The text is read before the reset, so the message is the one the failed step left.
    const QString text = m_db.lastError();
    m_stmt->reset();
    throw DbError(text);
}

void SqlStatement::reset()
{
    if (m_stmt)
        m_stmt->reset();
}

void SqlStatement::finalize()
{
    m_stmt.reset();
}

int SqlStatement::columnCount() const
{
    return m_stmt ? m_stmt->columnCount() : 0;
}

QString SqlStatement::columnName(int column) const
{
    return m_stmt ? m_stmt->columnName(column) : QString();
}

int SqlStatement::parameterCount() const
{
    return m_stmt ? m_stmt->parameterCount() : 0;
}

QVariant SqlStatement::value(int column) const
{
    return m_stmt->value(column);
}

qint64 SqlStatement::int64(int column) const
{
    return m_stmt->int64(column);
}

int SqlStatement::changes() const
{
    // This is the database's count of changes, not one kept per statement.
    return m_db.changes();
}

bool SqlStatement::isNull(int column) const
{
    return m_stmt->isNull(column);
}

QString SqlStatement::text(int column, ColumnKind kind) const
{
    return m_stmt->text(column, kind);
}

QString SqlStatement::numberText(double value)
{
    // Amounts are nearly always whole cents; those are written directly. Every
    // other value takes the general form.
    if (std::abs(value) < 1e12) {
        // 1234.5 gives 123450 cents, so the result is "1234,5", without its trailing zero; 0.07
        // gives "0,07" and -2.25 gives "-2,25". Zero, and any value that is not whole cents, take
        // the general form.
        const double cents = std::round(value * 100);
        if (cents / 100 == value && cents != 0) {
            const qint64 whole = qint64(std::abs(cents));
            QString out = QString::number(whole / 100);
            const int fraction = int(whole % 100);
            if (fraction != 0) {
                out += QLatin1Char(',');
                out += QLatin1Char(char('0' + fraction / 10));
                if (fraction % 10 != 0)
                    out += QLatin1Char(char('0' + fraction % 10));
            }
            if (cents < 0)
                out.prepend(QLatin1Char('-'));
            return out;
        }
    }
    return Values::formatNumber(value);
}
