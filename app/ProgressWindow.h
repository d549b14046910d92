#pragma once

#include "prompts/Progress.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;

// The program's progress window: shown, modal, once the work has taken half a
// second, with what is being done, the work's name, a bar and "Cancelar". While it
// is up, the work lets the window repaint and take the click a few times a second.
class ProgressWindow : public Progress
{
public:
    ~ProgressWindow() override;

    void begin(const QString &text, const QString &name) override;
    bool advance(qint64 done, qint64 total) override;
    void end() override;

    // Makes this window the one every piece of work uses unless another is installed.
    static void installAsFallback();

private:
    void show(qint64 total);

    QElapsedTimer m_clock;
    qint64 m_lastEvents = 0; // when the window last took its events, in ms
    int m_depth = 0;         // work begun inside other work shows in the same window
    bool m_cancelled = false;
    QString m_text;
    QString m_name;
    QPointer<QProgressDialog> m_window;
};
