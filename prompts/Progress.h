#pragma once

#include <QString>

// How long work tells the user that it is going on: a window with what is being
// done ("Gerando relatório…"), the name of the work, a bar and "Cancelar", shown
// once the work has taken about half a second. Like Dialogs, an interface: the
// program installs its window, tests a scripted one. Work talks to it through a
// ProgressTask.
class Progress
{
public:
    virtual ~Progress() = default;

    // Work begins: `text` says what is being done, `name` which work it is.
    virtual void begin(const QString &text, const QString &name) = 0;
    // The work has done `done` of `total` (a total of 0: not known). Returns false
    // once the user has pressed "Cancelar". Called often: cheap until the window shows.
    virtual bool advance(qint64 done, qint64 total) = 0;
    // The work has ended, done or not: the window goes.
    virtual void end() = 0;

    // The instance every piece of work uses: the installed one, else the fallback
    // that the program sets (its window), else one that shows nothing.
    static Progress &instance();
    // Replaces the instance (tests); passing nullptr goes back to the fallback.
    static void install(Progress *progress);
    static void setFallback(Progress *progress);
};
