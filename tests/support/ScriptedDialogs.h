#pragma once

#include "prompts/Dialogs.h"

#include <QQueue>
#include <QStringList>

// Dialogs that answer from a script and remember what was asked and shown, so a
// test can drive an action that prompts without any window popping up.
class ScriptedDialogs : public Dialogs
{
public:
    struct TextAnswer {
        bool ok;       // false: the user pressed Cancel
        QString value; // ignored when ok is false
    };

    ScriptedDialogs() { Dialogs::install(this); }
    ~ScriptedDialogs() override { Dialogs::install(nullptr); }

    // Script
    QQueue<TextAnswer> textAnswers;
    QQueue<bool> yesNoAnswers;
    QQueue<bool> okCancelAnswers;
    QQueue<Answer> yesNoCancelAnswers; // an unscripted question is answered Cancel
    QQueue<int> itemAnswers;           // -1 or none left: Cancel
    QQueue<QStringList> fileAnswers;   // none left: Cancel

    // Record: every call, in order, as "kind: caption | text" lines.
    QStringList log;
    QStringList messages;
    QStringList errors; // as shown, with the report's full stop
    QStringList shellOpens;
    QStringList textPrompts; // "caption | prompt | default"
    QStringList itemPrompts; // "caption | prompt | item; item; ..."
    QStringList folders;     // the folder each file chooser opened in

    bool askText(const QString &caption, const QString &prompt, QString &value) override;
    bool askYesNo(const QString &caption, const QString &text) override;
    Answer askYesNoCancel(const QString &caption, const QString &text) override;
    bool askOkCancel(const QString &text) override;
    void showMessage(const QString &text) override;
    void showError(const QString &text) override;
    void openWithShell(const QString &target) override;
    bool askItem(const QString &caption, const QString &prompt, const QStringList &items,
                 int &index) override;
    QStringList askOpenFiles(const QString &caption, const QString &folder,
                             const QString &filter) override;

    void clear();
};
