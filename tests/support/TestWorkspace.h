#pragma once

#include "ScratchDir.h"
#include "db/Database.h"
#include "db/MainDatasets.h"

#include <memory>

// A fresh working directory with new, empty books, made current for the duration of a
// test; the previous directory is restored afterwards.
//
// The books are a data file in that directory, or, when the test runs on the server
// engine (VODIRI_TEST_ENGINE=postgresql, VODIRI_TEST_PG naming the throwaway server),
// a database of the workspace's own on that server, made from the template
// vodiri_tpl and dropped at the end. The directory is there on both engines: reports
// and backups are still files.
class TestWorkspace
{
public:
    TestWorkspace();
    ~TestWorkspace();
    TestWorkspace(const TestWorkspace &) = delete;
    TestWorkspace &operator=(const TestWorkspace &) = delete;

    // The run asks for the server engine.
    static bool onServer();
    // The run asks for the server engine but names no server: its tests are skipped.
    static bool serverMissing();
    // The engine of the run, as a test's messages name it.
    static QString engineName();

    QString path() const { return m_dir.path(); }
    // The data file; on the server there is none, and it names no existing file.
    QString dataFile() const;
    // What Database opens for these books: the data file, or the server connection.
    QString books() const;
    bool isServer() const { return !m_serverDb.isEmpty(); }
    Database &database() { return *m_db; }
    // Opens a second connection on the same books, as another copy of the program
    // on the same file or the same server would.
    void openOther(Database &other) const;
    // The named datasets on the books, created on first use.
    MainDatasets &data();
    // Runs SQL straight on the books (test set-up).
    void exec(const QString &sql);
    // Makes the books refuse, as a check of the database would, the rows inserted
    // into `table` for which `condition` (SQL over NEW) holds, with `message`.
    void refuseInserts(const QString &table, const QString &condition, const QString &message);

private:
    void createOnServer();
    void dropOnServer();

    ScratchDir m_dir;
    QString m_server;   // the throwaway server's connection, without a database
    QString m_serverDb; // the workspace's database on it
    std::unique_ptr<Database> m_db;
    std::unique_ptr<MainDatasets> m_data;
};

// In initTestCase() of a test registered on both engines: skips the whole run on
// the server engine when no server is named, so a machine without PostgreSQL stays
// green.
#define VODIRI_NEED_ENGINE()                                                                       \
    do {                                                                                           \
        if (TestWorkspace::serverMissing())                                                        \
            QSKIP("VODIRI_TEST_PG is not set: no throwaway server for the server engine");         \
    } while (false)

// In a test slot about the data file alone (its pragmas, its stored types, its
// library's own threads): skipped on the server engine with the reason given.
#define VODIRI_FILE_ONLY(reason)                                                                   \
    do {                                                                                           \
        if (TestWorkspace::onServer())                                                             \
            QSKIP(reason);                                                                         \
    } while (false)
