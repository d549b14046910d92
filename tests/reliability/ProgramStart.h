#pragma once

// The program's start as app/main.cpp runs it, without the window: the data file
// of the working directory opened and checked, every data set read, then the copy
// that the program makes once its window is up, waited for (with the backups
// thinned); or the failure reported. Dialogs are whatever is installed.

#include "app/DataFile.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/MainDatasets.h"

#include <memory>

struct ProgramStart {
    Database db;
    DataFile file{db};
    std::unique_ptr<MainDatasets> data;

    // True when the program would go on to show its window.
    bool run()
    {
        if (!file.open())
            return false;
        try {
            data = std::make_unique<MainDatasets>(db);
        } catch (const DbError &e) {
            file.failed(e);
            return false;
        }
        file.started();
        file.finishCopy();
        return true;
    }
};
