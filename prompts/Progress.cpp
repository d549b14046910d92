#include "prompts/Progress.h"

namespace {

// Before the program installs its window, work goes on without showing anything.
class SilentProgress : public Progress
{
public:
    void begin(const QString &, const QString &) override {}
    bool advance(qint64, qint64) override { return true; }
    void end() override {}
};

SilentProgress silent;
Progress *fallback = nullptr;
Progress *current = nullptr;

} // namespace

Progress &Progress::instance()
{
    if (current)
        return *current;
    return fallback ? *fallback : silent;
}

void Progress::install(Progress *progress)
{
    current = progress;
}

void Progress::setFallback(Progress *progress)
{
    fallback = progress;
}
