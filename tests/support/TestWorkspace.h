#pragma once

#include "ScratchDir.h"
#include "db/Database.h"
#include "db/MainDatasets.h"

#include <memory>

// A fresh working directory with a new, empty data file, made current for the
// duration of a test; the previous directory is restored afterwards.
class TestWorkspace
{
public:
    TestWorkspace();
    ~TestWorkspace();

    QString path() const { return m_dir.path(); }
    QString dataFile() const;
    Database &database() { return *m_db; }
    // The named datasets on the file, created on first use.
    MainDatasets &data();
    // Runs SQL straight on the file (test set-up).
    void exec(const QString &sql);

private:
    ScratchDir m_dir;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<MainDatasets> m_data;
};
