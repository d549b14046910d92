#include "TestWorkspace.h"

#include <QDir>

TestWorkspace::TestWorkspace()
{
    m_db = std::make_unique<Database>();
    m_db->create(dataFile());
}

TestWorkspace::~TestWorkspace()
{
    m_data.reset();
    m_db.reset();
}

QString TestWorkspace::dataFile() const
{
    return QDir(m_dir.path()).absoluteFilePath(Database::fileName());
}

MainDatasets &TestWorkspace::data()
{
    if (!m_data)
        m_data = std::make_unique<MainDatasets>(*m_db);
    return *m_data;
}

void TestWorkspace::exec(const QString &sql)
{
    m_db->exec(sql);
}
