/*
 * Makes one copy of the data file on a worker thread and hands its Outcome back to the thread that
 * started it. run pauses, copies, thins the folder and sets m_ended, then queues deliver on
 * m_receiver. wait instead polls the shared atomics and delivers by itself, and m_delivered lets
 * the callback run only once.
 */
#include "app/DataFileCopy.h"

#include "db/DbError.h"

#include <QMetaObject>
#include <QThread>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

DataFileCopy::~DataFileCopy()
{
    // Cuts short a pause or a copy in progress before joining.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void DataFileCopy::start(const QString &dataFile, const QDateTime &when, int delayMs,
                         const std::function<void(const Outcome &)> &finished)
{
    // Only one copy per object.
    if (m_thread.joinable())
        return;
    m_finished = finished;
    m_thread = std::thread([this, dataFile, when, delayMs] { run(dataFile, when, delayMs); });
}

void DataFileCopy::run(const QString &dataFile, const QDateTime &when, int delayMs)
{
    // The user's work comes first: the copy takes what the processor has left.
    ::setpriority(PRIO_PROCESS, pid_t(::syscall(SYS_gettid)), 10);
    const auto goOn = [this](qint64 done, qint64 total) {
        m_done = done;
        m_total = total;
        return !m_stop;
    };
    // Pauses in 50 ms steps, cut short by a stop or by wait. Example: 120 ms gives three sleeps,
    // 150 ms in all.
    for (int waited = 0; waited < delayMs && !m_stop && !m_hurry; waited += 50)
        QThread::msleep(50);
    try {
        if (m_stop)
            m_outcome.result.outcome = Backups::Outcome::Cancelled;
        else
            m_outcome.result = Backups::copy(dataFile, when, goOn);
        if (m_outcome.result.outcome == Backups::Outcome::Made)
            Backups::thin(dataFile);
    } catch (const DbError &e) {
        m_outcome.error = e.message();
    }
    m_ended = true;
    QMetaObject::invokeMethod(
        &m_receiver, [this] { deliver(); }, Qt::QueuedConnection);
}

void DataFileCopy::deliver()
{
    if (m_delivered || !m_ended)
        return;
    // The thread has already finished its work by now, so the join returns quickly.
    m_thread.join();
    m_delivered = true;
    if (m_finished)
        m_finished(m_outcome);
}

void DataFileCopy::wait(const Backups::Progress &progress)
{
    if (!m_thread.joinable())
        return;
    m_hurry = true;
    while (!m_ended) {
        if (progress && !progress(m_done, m_total))
            m_stop = true;
        QThread::msleep(m_stop ? 10 : 40);
    }
    deliver();
}
