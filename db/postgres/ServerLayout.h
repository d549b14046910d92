#pragma once

#include <QString>
#include <QStringList>

class Database;

// The program's books on a server are the database's tables of the program's names
// and columns. A connection to a database without them, with a part of them, or
// written by a newer version of the program is refused before anything is read or
// written; a database that holds none of them is what the books can be created in.
namespace ServerLayout {

// The program's tables the database already has (upper case), in the program's order.
QStringList presentTables(Database &db);
// Throws DbError, naming the server's database and the fault, when the connected
// database does not hold the program's books in a layout this program can use.
void check(Database &db);
// Throws DbError when the database already holds any of the program's tables: the
// books are created, or a file copied, only into an empty one.
void requireEmpty(Database &db);

} // namespace ServerLayout
