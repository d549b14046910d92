#pragma once

// A database of a test's own on the throwaway server that the test command starts
// (VODIRI_TEST_PG), made from its template and dropped at the end. Without the
// variable there is none, and the tests that need one skip.

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Schema.h"

#include <QUuid>

class ServerScratch
{
public:
    ServerScratch()
    {
        m_server = qEnvironmentVariable("VODIRI_TEST_PG");
        if (m_server.isEmpty())
            return;
        m_name = QStringLiteral("ws_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        Database admin;
        admin.openServer(m_server + QStringLiteral(" dbname=postgres"));
        admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE vodiri_tpl").arg(m_name));
    }
    ~ServerScratch()
    {
        if (m_name.isEmpty())
            return;
        try {
            Database admin;
            admin.openServer(m_server + QStringLiteral(" dbname=postgres"));
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
        } catch (const DbError &) {
        }
    }
    ServerScratch(const ServerScratch &) = delete;
    ServerScratch &operator=(const ServerScratch &) = delete;

    bool available() const { return !m_server.isEmpty(); }
    QString connection() const { return m_server + QStringLiteral(" dbname=") + m_name; }

    // The program's tables, as a new server database gets them.
    static void createBooks(Database &db)
    {
        db.beginImmediate();
        for (const QString &sql : Schema::createStatements(db.dialect()))
            db.exec(sql);
        db.commit();
    }

private:
    QString m_server;
    QString m_name;
};

#define NEED_SERVER(scratch)                                                                       \
    if (!(scratch).available())                                                                    \
    QSKIP("VODIRI_TEST_PG is not set: no throwaway server")
