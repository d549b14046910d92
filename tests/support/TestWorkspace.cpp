/*
 * Sets up fresh books for one test on the engine that the environment variables choose. The books
 * are either a data file created in the scratch directory, or a uniquely named PostgreSQL
 * database. That database is copied from the vodiri_tpl template through the server's postgres
 * maintenance database. The constructor opens the books on m_db, and the destructor releases the
 * datasets and that connection before dropping the server database. isServer() rests on m_serverDb
 * being non-empty, so the name is set only once CREATE DATABASE has succeeded and is cleared after
 * a drop. refuseInserts writes trigger SQL for each engine to imitate a database check.
 */
#include "TestWorkspace.h"

#include "db/DbError.h"

#include <QDir>
#include <QUuid>

namespace {

// Connection parameters of the throwaway server, without a dbname; empty when the variable is
// unset.
QString serverOf()
{
    return qEnvironmentVariable("VODIRI_TEST_PG");
}

// The maintenance database of the server, where databases are made and dropped.
QString adminConnection(const QString &server)
{
    return server + QStringLiteral(" dbname=postgres");
}

} // namespace

bool TestWorkspace::onServer()
{
    // Compared without regard to case; any other value, or no value at all, means the SQLite data
    // file.
    return qEnvironmentVariable("VODIRI_TEST_ENGINE")
               .compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0;
}

bool TestWorkspace::serverMissing()
{
    // A value of only whitespace counts as no server.
    return onServer() && serverOf().trimmed().isEmpty();
}

QString TestWorkspace::engineName()
{
    return onServer() ? QStringLiteral("postgresql") : QStringLiteral("sqlite");
}

TestWorkspace::TestWorkspace()
{
    // One Database object serves both engines; on the file engine create() makes the data file at
    // dataFile().
    m_db = std::make_unique<Database>();
    if (!onServer()) {
        m_db->create(dataFile());
        return;
    }
    // Throwing here runs no destructor, and nothing has been made on the server yet, so there is
    // nothing to drop.
    if (serverMissing())
        throw DbError(QStringLiteral("VODIRI_TEST_PG is not set: no server for the workspace"));
    m_server = serverOf();
    createOnServer();
}

TestWorkspace::~TestWorkspace()
{
    // The datasets are built on *m_db, so they go first, and the connection goes before the DROP
    // so the database has no session of this object left.
    m_data.reset();
    m_db.reset();
    if (isServer())
        dropOnServer();
}

void TestWorkspace::createOnServer()
{
    // A random name per workspace: the hex digits of a fresh UUID, without braces or dashes, cut
    // to 20 and prefixed with ws_, form a plain SQL identifier, so workspaces sharing one server
    // do not collide.
    const QString name =
        QStringLiteral("ws_") + QUuid::createUuid().toString(QUuid::Id128).left(20);
    {
        // Scoped so the maintenance connection is closed before the workspace opens the new
        // database.
        Database admin;
        admin.openServer(adminConnection(m_server));
        admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE vodiri_tpl").arg(name));
    }
    // Set only after the database exists, so a failed CREATE leaves isServer() false and nothing
    // to drop.
    m_serverDb = name;
    try {
        // books() now names the new database, because m_serverDb has just been set.
        m_db->createServer(books());
    } catch (...) {
        // The constructor is failing, so no destructor will clean up; the connection is released,
        // the database dropped, and the exception passed on to the test.
        m_db.reset();
        dropOnServer();
        throw;
    }
}

void TestWorkspace::dropOnServer()
{
    // Failures are only logged, because this runs from the destructor and from inside a catch that
    // rethrows.
    try {
        Database admin;
        admin.openServer(adminConnection(m_server));
        // IF EXISTS keeps the drop quiet when the database is already gone; WITH (FORCE) ends
        // sessions still on it, such as ones opened through openOther().
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverDb));
    } catch (const DbError &e) {
        qWarning("the workspace's database %s was left on the server: %s", qPrintable(m_serverDb),
                 qPrintable(e.message()));
    }
    // Cleared even when the drop failed, so isServer() turns false either way.
    m_serverDb.clear();
}

QString TestWorkspace::dataFile() const
{
    // Computed on the server engine too, but no file is created there.
    return QDir(m_dir.path()).absoluteFilePath(Database::fileName());
}

QString TestWorkspace::books() const
{
    // On the server, the throwaway server's parameters followed by " dbname=ws_…"; on the file
    // engine, the data file's path.
    return isServer() ? m_server + QStringLiteral(" dbname=") + m_serverDb : dataFile();
}

void TestWorkspace::openOther(Database &other) const
{
    if (isServer())
        other.openServerBooks(books());
    else
        other.open(dataFile());
}

MainDatasets &TestWorkspace::data()
{
    // Built once on first use over *m_db, and the same object is returned afterwards.
    if (!m_data)
        m_data = std::make_unique<MainDatasets>(*m_db);
    return *m_data;
}

void TestWorkspace::exec(const QString &sql)
{
    m_db->exec(sql);
}

void TestWorkspace::refuseInserts(const QString &table, const QString &condition,
                                  const QString &message)
{
    QString text = message;
    // Single quotes are doubled so that the message can sit inside an SQL string literal on both
    // engines; table and condition go in exactly as given.
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    if (!isServer()) {
        // SQLite: a BEFORE INSERT trigger whose WHEN clause chooses the rows, aborting the
        // statement with the message.
        exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON %1 WHEN %2 BEGIN SELECT "
                            "RAISE(ABORT, '%3'); END")
                 .arg(table, condition, text));
        return;
    }
    // PostgreSQL needs a trigger function; raising with SQLSTATE check_violation makes the refusal
    // look to the program like a failed CHECK constraint.
    exec(QStringLiteral("CREATE FUNCTION refuse_%1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                        "RAISE EXCEPTION '%2' USING ERRCODE = 'check_violation'; END $$")
             .arg(table, text));
    // A row-level trigger, so that NEW is available to the condition, which PostgreSQL requires in
    // parentheses after WHEN.
    exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON %1 FOR EACH ROW WHEN (%2) "
                        "EXECUTE FUNCTION refuse_%1()")
             .arg(table, condition));
}
