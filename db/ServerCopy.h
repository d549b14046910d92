#pragma once

#include <QString>
#include <QVector>

#include <functional>

class Database;

// Moving the books of a data file onto a server: every row of the file's tables is
// written into the server's empty books in one transaction, with its own row
// identity (so the pages list the rows in the order they were entered, and the
// settlement records keep pointing at their titles and movements). Afterwards the
// rows and the sums of every amount column are counted on both sides; any
// difference undoes the whole copy.
namespace ServerCopy {

struct Table {
    QString name;
    qint64 rows = 0;
    int amountColumns = 0; // columns whose sums were compared
};

// `progress(done, total)` is told of the rows written so far. Throws DbError naming the table
// when the server refuses a row or the counts differ; the server is left as it was.
QVector<Table> copy(Database &file, Database &server,
                    const std::function<void(qint64, qint64)> &progress = {});

} // namespace ServerCopy
