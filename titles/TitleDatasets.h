#pragma once

#include "db/MainDatasets.h"
#include "titles/TitleKind.h"

// The main window's datasets of each kind of title.
namespace TitleKinds {

inline TableDataset *titleTable(const MainDatasets &data, TitleKind kind)
{
    return kind == TitleKind::Receivable ? data.ADOTable_CRE200 : data.ADOTable_CAP100;
}

inline QueryDataset *searchQuery(const MainDatasets &data, TitleKind kind)
{
    return kind == TitleKind::Receivable ? data.ADOQuery_CRE200 : data.ADOQuery_CAP100;
}

} // namespace TitleKinds
