#pragma once

class Database;

// Opens the data file of the working directory at start. When there is none, asks
// whether to create a new, empty one there; a file that is not a data file of this
// program is refused with the reason and left as it is. Returns false when the
// program must end (the user has been told why).
bool openDataFile(Database &db);
