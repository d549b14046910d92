#pragma once

#include "db/Schema.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class Database;
class Dialect;

// The keys by which the program finds a party, a title or an account: each names one
// record. Two keys are the same when every lookup takes one for the other, that is
// ignoring case and accents ("nf10", "NF10"), and for a tax number also its mask
// ("284.617.395-00", "28461739500"). A settlement writes the title "WHERE NUMTIT =",
// so a repeated number would settle two titles at once.
//
// The program refuses a repeat when a record is posted, naming the key, in the
// write's own transaction. Triggers in the file refuse, from any writer (another
// copy of the program, the sqlite3 tool), a key that repeats another but for ASCII
// case (and a tax number's mask): they use built-in SQL only, so every SQLite tool
// still reads and writes the file, and no tool compares accents anyway. A file that
// held repeats before the triggers keeps them; the triggers only judge the keys
// written from then on. A server keeps the folding in the database, so its triggers
// compare keys exactly as the program does, accents included.
namespace SchemaKeys {

struct Key {
    const char *table;
    const char *column;
    bool maskBlind; // a tax number: its mask is no part of it
};

const QVector<Key> &keys();
const Key *key(const QString &table, const QString &column); // nullptr when not a key

// The text without the mask of a tax number: dots, slashes, hyphens and blanks.
QString withoutMask(const QString &text);
// The same in SQL, over the expression `sql`.
QString withoutMaskSql(const QString &sql);

// The triggers that refuse a repeated key ("IF NOT EXISTS"), and whether the file
// has every one of them.
QStringList triggerStatements(); // the file's
QStringList triggerStatements(const Dialect &dialect);
bool hasTriggers(Database &db);

// Throws DbError naming the key when writing `values` into the columns `names` of
// `table` would repeat the key of another record. `rowId` is the record's own row
// (-1 for a new one) and `original` its values as read, in column order (empty for
// a new one): a key that did not change is never judged, so a record of a file that
// holds repeats can still be edited.
void checkPost(Database &db, const TableInfo &table, qint64 rowId, const QStringList &names,
               const QVector<QVariant> &values, const QVector<QVariant> &original);

// Throws DbError, counting them, when other records point to the row `rowId` of
// `table`: a party that titles name, an account that movements name.
void checkDelete(Database &db, const TableInfo &table, qint64 rowId);

// A key that more than one record holds.
struct Repeat {
    QString table;
    QString key; // as stored in one of them
    int count = 0;
};
// Every repeated key of the file, table by table.
QVector<Repeat> repeats(Database &db);
// The message that names them to the user; empty when there are none.
QString repeatsMessage(const QVector<Repeat> &found);

} // namespace SchemaKeys
