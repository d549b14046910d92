/*
 * instance() returns the installed dialogs, or the built-in Qt ones when none was installed or
 * null was given.
 */
#include "widgets/Dialogs.h"

#include "widgets/QtDialogs.h"

namespace {
QtDialogs qtDialogs;
Dialogs *current = &qtDialogs;
} // namespace

Dialogs &Dialogs::instance()
{
    return *current;
}

void Dialogs::install(Dialogs *dialogs)
{
    current = dialogs ? dialogs : &qtDialogs;
}

QString Dialogs::errorReportText(const QString &text)
{
    // Example: "Falha" becomes "Falha."; empty text stays empty.
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        return text + QLatin1Char('.');
    return text;
}
