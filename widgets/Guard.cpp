#include "widgets/Guard.h"

#include "db/DbError.h"
#include "widgets/Dialogs.h"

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
