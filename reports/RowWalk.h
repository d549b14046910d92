#pragma once

#include "db/Dataset.h"
#include "db/Dialect.h"
#include "db/Money.h"
#include "db/SqlStatement.h"
#include "prompts/ProgressTask.h"

#include <QVariant>

#include <optional>
#include <utility>

// A report's query read forward once, its controls quiet, each row told to the
// report's progress (where the user may stop the run).
class RowWalk
{
public:
    RowWalk(Dataset &query, ProgressTask &progress)
        : m_query(query), m_quiet(query), m_progress(progress)
    {
    }

    // Moves to the next row (the first, the first time); false after the last one.
    bool next()
    {
        if (m_started)
            m_query.next();
        else
            m_query.first();
        m_started = true;
        if (m_query.eof())
            return false;
        m_progress.step(++m_count);
        return true;
    }

private:
    Dataset &m_query;
    const ControlsDisabled m_quiet;
    ProgressTask &m_progress;
    qint64 m_count = 0;
    bool m_started = false;
};

// An amount of the statement's row as a dataset's field reads it: empty, it is no
// amount; a number is read as it is, a text as it shows.
inline std::optional<Money> statementMoney(const SqlStatement &st, int column, ColumnKind kind)
{
    const QVariant value = st.value(column);
    if (value.isNull())
        return std::nullopt;
    const auto type = value.typeId();
    if (type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int)
        return Money::fromDouble(value.toDouble());
    return Money::parse(st.text(column, kind));
}

// A server sums a report's amounts where they are, grouped by the texts that decide
// where they count, rather than sending every row only for it to be added up. An
// amount column then comes as two: its sum in exact units, and the number of rows
// where it is empty, each of which the report tells as it would tell the row.
inline QString groupedAmount(const Dialect &d, const QString &column)
{
    return QStringLiteral("COALESCE(%1, 0), COUNT(*) - COUNT(%2)")
        .arg(d.unitsOf(QStringLiteral("SUM(%1)").arg(column)), column);
}

// The sum of a grouped amount whose two columns begin at `column`, after telling
// each of its empty rows through `tell`.
template <typename Tell> Money groupedMoney(const SqlStatement &st, int column, Tell tell)
{
    for (qint64 empty = st.int64(column + 1); empty > 0; --empty)
        tell();
    return Money::fromUnits(st.int64(column));
}

// A report's own statement read forward once, each row told to the report's
// progress, for a report whose rows no dataset needs to keep. Its columns read as
// a dataset's fields read them (Dataset::fieldText, Dataset::money).
class StatementWalk
{
public:
    StatementWalk(SqlStatement &statement, ProgressTask &progress)
        : m_st(statement), m_progress(progress)
    {
    }

    // Moves to the first row without counting it, so that it can be looked at
    // before the walk; next() then stays on it once.
    bool peek()
    {
        m_peeked = true;
        return m_onRow = m_st.step();
    }

    // Moves to the next row (the first, the first time); false after the last one.
    bool next()
    {
        // After the last row the walk stays there: stepped again, the engine would
        // start the statement over.
        if (m_done)
            return false;
        if (!std::exchange(m_peeked, false))
            m_onRow = m_st.step();
        if (!m_onRow) {
            m_done = true;
            return false;
        }
        m_progress.step(++m_count);
        return true;
    }

    bool onRow() const { return m_onRow; }

    QString text(int column, ColumnKind kind) const { return m_st.text(column, kind); }

    std::optional<Money> money(int column, ColumnKind kind) const
    {
        return statementMoney(m_st, column, kind);
    }

private:
    SqlStatement &m_st;
    ProgressTask &m_progress;
    qint64 m_count = 0;
    bool m_peeked = false;
    bool m_onRow = false;
    bool m_done = false;
};
