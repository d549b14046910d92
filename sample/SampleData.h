#pragma once

#include <QDate>
#include <QString>

// A small business to try the program on before typing one's own: a print shop with
// its clients and suppliers, three accounts, six months of titles (the past ones
// mostly settled, each by the treasury movement that settled it), the bank fees and
// a transfer between accounts. Everything is dated around `today`, so the file
// looks current whenever it is made.
namespace SampleData {

// Makes `folder` (with its parents) and a new VODIri2.mdb in it. A folder that
// already holds a data file is refused and left as it is (DbError with the reason);
// a file left half-written by a failure is removed.
void create(const QString &folder, const QDate &today = QDate::currentDate());

// The same business in the empty database of a server (a libpq connection string or
// URI); a database that already holds the program's tables is refused untouched.
void createOnServer(const QString &connection, const QDate &today = QDate::currentDate());
// `VODIri2 --exemplo PASTA` or `VODIri2 --exemplo CONEXAO`: makes the sample and tells how to open
// it. Returns the process exit code.
int runCommand(int argc, char *argv[]);

} // namespace SampleData
