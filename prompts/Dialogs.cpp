/*
 * Keeps the process-wide Dialogs choice in two plain pointers plus a built-in silent instance.
 * instance() prefers the installed one, then the fallback, then the silent one, and checks this on
 * every call, so install(nullptr) takes effect at once. The base defaults answer "nothing chosen"
 * for askItem and askOpenFiles.
 */
#include "prompts/Dialogs.h"

#include <QDebug>

namespace {

// Before the program installs its dialogs nothing may pop up or block: questions are
// answered No and texts are only logged.
class SilentDialogs : public Dialogs
{
public:
    bool askText(const QString &, const QString &, QString &) override { return false; }
    bool askYesNo(const QString &, const QString &) override { return false; }
    // The answer is Cancel, not No, so a three-way question leaves things as they were.
    Answer askYesNoCancel(const QString &, const QString &) override { return Answer::Cancel; }
    bool askOkCancel(const QString &) override { return false; }
    void showMessage(const QString &text) override { qWarning().noquote() << text; }
    void showError(const QString &text) override { qWarning().noquote() << text; }
    void openWithShell(const QString &) override {}
};

SilentDialogs silent;
Dialogs *fallback = nullptr;
Dialogs *current = nullptr;

} // namespace

Dialogs &Dialogs::instance()
{
    if (current)
        return *current;
    return fallback ? *fallback : silent;
}

void Dialogs::install(Dialogs *dialogs)
{
    current = dialogs;
}

void Dialogs::setFallback(Dialogs *dialogs)
{
    fallback = dialogs;
}

bool Dialogs::askItem(const QString &, const QString &, const QStringList &, int &)
{
    return false;
}

QStringList Dialogs::askOpenFiles(const QString &, const QString &, const QString &)
{
    return {};
}

QString Dialogs::errorReportText(const QString &text)
{
    // For example, "Falhou" ends in 'u', which sorts above '.', and gets a full stop; "(ver log)"
    // ends in ')', which sorts below, and gets none.
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        return text + QLatin1Char('.');
    return text;
}
