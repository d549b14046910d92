#include "app/ProgressWindow.h"

#include "prompts/Dialogs.h"

#include <QApplication>
#include <QProgressDialog>

namespace {

// Work that ends sooner shows nothing.
constexpr qint64 showAfterMs = 500;
// How often the window repaints and takes a click while it is up.
constexpr qint64 eventsEveryMs = 50;

} // namespace

ProgressWindow::~ProgressWindow()
{
    delete m_window;
}

void ProgressWindow::begin(const QString &text, const QString &name)
{
    if (m_depth++ > 0)
        return;
    m_text = text;
    m_name = name;
    m_cancelled = false;
    m_lastEvents = 0;
    m_clock.start();
}

bool ProgressWindow::advance(qint64 done, qint64 total)
{
    if (m_cancelled)
        return false;
    // Tens of nanoseconds: cheap beside the formatting of a report's row.
    const qint64 now = m_clock.elapsed();
    if (!m_window) {
        if (now < showAfterMs)
            return true;
        show(total);
    }
    if (now - m_lastEvents < eventsEveryMs)
        return !m_cancelled;
    m_lastEvents = now;
    // A total beyond the bar's int range is shown in proportion.
    const int scale = total > 1000000 ? int((total + 999999) / 1000000) : 1;
    m_window->setMaximum(total > 0 ? int(total / scale) : 0);
    if (total > 0)
        m_window->setValue(int(std::min(done, total) / scale));
    QApplication::processEvents();
    return !m_cancelled;
}

void ProgressWindow::show(qint64 total)
{
    m_window = new QProgressDialog(m_text + QLatin1Char('\n') + m_name, QStringLiteral("Cancelar"),
                                   0, total > 0 ? 100 : 0, QApplication::activeWindow());
    m_window->setObjectName(QStringLiteral("ProgressWindow"));
    m_window->setWindowTitle(Dialogs::applicationTitle());
    m_window->setWindowModality(Qt::ApplicationModal);
    m_window->setMinimumDuration(0);
    m_window->setAutoClose(false);
    m_window->setAutoReset(false);
    QObject::connect(m_window, &QProgressDialog::canceled, [this] { m_cancelled = true; });
    m_window->show();
}

void ProgressWindow::end()
{
    if (m_depth == 0 || --m_depth > 0)
        return;
    delete m_window;
}

void ProgressWindow::installAsFallback()
{
    static ProgressWindow window;
    Progress::setFallback(&window);
}
