/*
 * guarded() runs an action and turns any exception into an error report through Dialogs, returning
 * false; reportLater() defers a report to the event loop.
 */
#include "widgets/Guard.h"

#include "db/DbError.h"
#include "widgets/Dialogs.h"

#include <QTimer>

#include <exception>

bool guarded(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const DbError &e) {
        Dialogs::instance().showError(e.message());
    } catch (const std::exception &e) {
        Dialogs::instance().showError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Dialogs::instance().showError(QStringLiteral("Erro inesperado"));
    }
    return false;
}

void reportLater(const QString &message)
{
    static bool pending = false;
    // While one report is waiting, later messages are dropped, so a failing read repeated on every
    // paint shows a single error.
    if (pending)
        return;
    pending = true;
    QTimer::singleShot(0, [message] {
        Dialogs::instance().showError(message);
        pending = false;
    });
}
