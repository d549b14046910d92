#pragma once

#include "db/Dataset.h"
#include "prompts/ProgressTask.h"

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
