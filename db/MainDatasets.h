#pragma once

#include "db/Database.h"
#include "db/QueryDataset.h"
#include "db/TableDataset.h"

#include <QObject>

// The named datasets and statements of the main window, created and opened together
// on one connection and alive until the program ends. Query objects are shared: a
// search and the reports that use the same object replace its statement, so a
// search grid shows whatever the last statement on its object returned.
class MainDatasets : public QObject
{
    Q_OBJECT
public:
    // Opens every dataset that is open from the start, each on its first record.
    explicit MainDatasets(Database &db, QObject *parent = nullptr);

    Database &database() const { return m_db; }
    QList<Dataset *> all() const;

    TableDataset *const ADOTable_EMP001;
    TableDataset *const ADOTable_PES085;
    QueryDataset *const ADOQuery_PES085;
    TableDataset *const ADOTable_CRE200;
    QueryDataset *const ADOQuery_CRE200;
    TableDataset *const ADOTable_CAP100;
    QueryDataset *const ADOQuery_CAP100;
    TableDataset *const ADOTable_TES300;
    TableDataset *const ADOTable_TES310;
    QueryDataset *const ADOQuery_TES310_Pes;
    QueryDataset *const ADOQuery_TES300;
    QueryDataset *const ADOQuery_TES310;
    QueryDataset *const ADOQuery_CAP100_Update;
    QueryDataset *const ADOQuery_CRE200_Update;

    // The movement insert, lines joined by line breaks. The settlement statements
    // are put on their objects by the treasury's settlement when it runs.
    static QString movementInsertSql();

private:
    Database &m_db;
};
