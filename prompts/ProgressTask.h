#pragma once

#include "prompts/Progress.h"

#include <QString>

// One piece of long work, told to the installed Progress: begun here, ended when
// this goes, however the work ends. Asking at once whether to go on is also the
// first point where the work can be stopped.
class ProgressTask
{
public:
    // `total` is what step() counts up to; 0 when not known (a bar that only moves).
    ProgressTask(const QString &text, const QString &name, qint64 total = 0);
    ~ProgressTask();
    ProgressTask(const ProgressTask &) = delete;
    ProgressTask &operator=(const ProgressTask &) = delete;

    // `done` of the total; throws Cancelled once the user pressed "Cancelar".
    void step(qint64 done);
    // The same, the total having become known.
    void step(qint64 done, qint64 total);
    // The same without throwing: false once the user pressed "Cancelar".
    bool advance(qint64 done, qint64 total);

private:
    Progress &m_progress;
    qint64 m_total;
};
