#pragma once

#include "db/Backups.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

// The copy of the data file that nobody waits for: made on a thread of its own
// with a connection of its own (Backups::copy, in small steps under the engine's
// read lock), after a pause that leaves the start and the first clicks alone, then
// the folder thinned. What came of it is handed to the starting thread's event loop,
// or to wait().
class DataFileCopy
{
public:
    struct Outcome {
        Backups::Result result;
        QString error; // the message for the user when the copy failed
    };

    DataFileCopy() = default;
    // A copy still running is stopped, leaving nothing half-written.
    ~DataFileCopy();
    DataFileCopy(const DataFileCopy &) = delete;
    DataFileCopy &operator=(const DataFileCopy &) = delete;

    // Starts the copy of `dataFile` named after `when`, `delayMs` from now.
    // `finished` runs once, on this thread, when the copy has ended.
    void start(const QString &dataFile, const QDateTime &when, int delayMs,
               const std::function<void(const Outcome &)> &finished);
    bool isRunning() const { return m_thread.joinable() && !m_delivered; }
    // Waits for the end, the pause before the copy cut short; `progress` is asked
    // every few tens of milliseconds with the bytes done and the total, and stops
    // the copy when it answers false.
    void wait(const Backups::Progress &progress = {});

private:
    void run(const QString &dataFile, const QDateTime &when, int delayMs);
    void deliver();

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_hurry{false};
    std::atomic<bool> m_ended{false};
    std::atomic<qint64> m_done{0};
    std::atomic<qint64> m_total{0};
    Outcome m_outcome; // written by the thread before m_ended
    bool m_delivered = false;
    std::function<void(const Outcome &)> m_finished;
    // Receives the end on the starting thread; gone with this object.
    QObject m_receiver;
};
