#include "ScriptedDialogs.h"

bool ScriptedDialogs::askText(const QString &caption, const QString &prompt, QString &value)
{
    // The default is recorded before a scripted answer can overwrite it.
    textPrompts << caption + QStringLiteral(" | ") + prompt + QStringLiteral(" | ") + value;
    log << QStringLiteral("text: ") + caption + QStringLiteral(" | ") + prompt;
    // An unscripted prompt is cancelled: the default stays.
    if (textAnswers.isEmpty())
        return false;
    const TextAnswer a = textAnswers.dequeue();
    // value changes only on OK, so a cancelled answer leaves the default.
    if (a.ok)
        value = a.value;
    return a.ok;
}

bool ScriptedDialogs::askYesNo(const QString &caption, const QString &text)
{
    log << QStringLiteral("yesno: ") + caption + QStringLiteral(" | ") + text;
    // No answer left is treated as No.
    return yesNoAnswers.isEmpty() ? false : yesNoAnswers.dequeue();
}

Dialogs::Answer ScriptedDialogs::askYesNoCancel(const QString &caption, const QString &text)
{
    log << QStringLiteral("yesnocancel: ") + caption + QStringLiteral(" | ") + text;
    return yesNoCancelAnswers.isEmpty() ? Answer::Cancel : yesNoCancelAnswers.dequeue();
}

bool ScriptedDialogs::askOkCancel(const QString &text)
{
    log << QStringLiteral("okcancel: ") + text;
    return okCancelAnswers.isEmpty() ? false : okCancelAnswers.dequeue();
}

void ScriptedDialogs::showMessage(const QString &text)
{
    log << QStringLiteral("message: ") + text;
    messages << text;
}

void ScriptedDialogs::showError(const QString &text)
{
    // The stored text is what errorReportText returns, not the raw argument.
    const QString shown = errorReportText(text);
    log << QStringLiteral("error: ") + shown;
    errors << shown;
}

void ScriptedDialogs::openWithShell(const QString &target)
{
    log << QStringLiteral("shell: ") + target;
    shellOpens << target;
}

bool ScriptedDialogs::askItem(const QString &caption, const QString &prompt,
                              const QStringList &items, int &index)
{
    itemPrompts << caption + QStringLiteral(" | ") + prompt + QStringLiteral(" | ") +
                       items.join(QStringLiteral("; "));
    log << QStringLiteral("item: ") + caption + QStringLiteral(" | ") + prompt;
    // The answer is taken even when out of range, and -1 or an index past the items means Cancel
    // with index unchanged.
    const int answer = itemAnswers.isEmpty() ? -1 : itemAnswers.dequeue();
    if (answer < 0 || answer >= items.size())
        return false;
    index = answer;
    return true;
}

QStringList ScriptedDialogs::askOpenFiles(const QString &caption, const QString &folder,
                                          const QString &)
{
    log << QStringLiteral("files: ") + caption;
    folders << folder;
    // An empty list stands for a cancelled chooser.
    return fileAnswers.isEmpty() ? QStringList() : fileAnswers.dequeue();
}

void ScriptedDialogs::clear()
{
    itemAnswers.clear();
    fileAnswers.clear();
    itemPrompts.clear();
    folders.clear();
    textAnswers.clear();
    yesNoAnswers.clear();
    okCancelAnswers.clear();
    yesNoCancelAnswers.clear();
    log.clear();
    messages.clear();
    errors.clear();
    shellOpens.clear();
    textPrompts.clear();
}
