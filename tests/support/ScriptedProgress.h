#pragma once

#include "prompts/Progress.h"

#include <QStringList>

// A progress window for tests: remembers what work began and how often it was
// asked whether to go on, and answers "Cancelar" at the call the script names.
class ScriptedProgress : public Progress
{
public:
    ScriptedProgress() { Progress::install(this); }
    ~ScriptedProgress() override { Progress::install(nullptr); }

    // Script: the advance() call (counted from 1 since the last clear) from which on
    // the answer is "Cancelar"; 0: never.
    int cancelAt = 0;

    // Record
    QStringList begun; // "text | name"
    int advances = 0;
    int open = 0; // work begun and not yet ended

    void begin(const QString &text, const QString &name) override
    {
        begun << text + QStringLiteral(" | ") + name;
        ++open;
    }
    bool advance(qint64, qint64) override
    {
        ++advances;
        return cancelAt == 0 || advances < cancelAt;
    }
    void end() override { --open; }

    void clear()
    {
        cancelAt = 0;
        begun.clear();
        advances = 0;
    }
};
