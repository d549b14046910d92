/*
 * Binds to the Progress instance current at construction and keeps using it until the end.
 */
#include "prompts/ProgressTask.h"

#include "prompts/Cancelled.h"

ProgressTask::ProgressTask(const QString &text, const QString &name, qint64 total)
    : m_progress(Progress::instance()), m_total(total)
{
    m_progress.begin(text, name);
    if (!m_progress.advance(0, m_total)) {
        // The destructor never runs for a constructor that throws, so end() is called here.
        m_progress.end();
        throw Cancelled();
    }
}

ProgressTask::~ProgressTask()
{
    m_progress.end();
}

void ProgressTask::step(qint64 done)
{
    if (!m_progress.advance(done, m_total))
        throw Cancelled();
}

void ProgressTask::step(qint64 done, qint64 total)
{
    m_total = total;
    step(done);
}

bool ProgressTask::advance(qint64 done, qint64 total)
{
    // Updates the stored total so that later step(done) calls count against it.
    m_total = total;
    return m_progress.advance(done, total);
}
