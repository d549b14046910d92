#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

// A new, empty temporary folder made the working directory for as long as it lives,
// as the program runs with VODIri2.mdb in its working directory; the previous one is
// restored afterwards.
class ScratchDir
{
public:
    ScratchDir() : m_previous(QDir::currentPath())
    {
        if (m_dir.isValid())
            QDir::setCurrent(m_dir.path());
    }
    ~ScratchDir() { QDir::setCurrent(m_previous); }
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QString m_previous;
    QTemporaryDir m_dir;
};
