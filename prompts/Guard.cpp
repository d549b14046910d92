/*
 * Runs an action and turns any exception into the general error report, or into nothing for
 * Cancelled; reportLater posts one report to the event loop.
 */
#include "prompts/Guard.h"

#include "db/UserError.h"
#include "prompts/Cancelled.h"
#include "prompts/Dialogs.h"

#include <QTimer>

#include <exception>

bool guarded(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const UserError &e) {
        Dialogs::instance().showError(e.message());
    } catch (const Cancelled &) {
        // The user stopped it: nothing to report.
    } catch (const std::exception &e) {
        // Cancelled derives from std::exception, so its catch has to come before this one.
        Dialogs::instance().showError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Dialogs::instance().showError(QStringLiteral("Erro inesperado"));
    }
    return false;
}

void reportLater(const QString &message)
{
    // The flag is shared across calls: while one report waits, later messages are dropped, and it
    // clears only after the report returns.
    static bool pending = false;
    if (pending)
        return;
    pending = true;
    QTimer::singleShot(0, [message] {
        Dialogs::instance().showError(message);
        pending = false;
    });
}
