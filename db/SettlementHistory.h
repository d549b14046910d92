#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>

class Database;
class Dialect;

// Every settlement of a title, with what it changed, in a table of its own beside
// the six (HISTORICO_BAIXA): the title's settled columns before and after, the
// movement that paid it (its rowid and its values), when it was made and, once
// undone, when. The settlement overwrites the title's interest and abatement; this
// is where their earlier values stay, so that undoing it gives them back. The six
// tables keep their layout, and any SQLite tool reads this one.
namespace SettlementHistory {

inline constexpr char tableName[] = "HISTORICO_BAIXA";

// How the settlement was made: by hand on the treasury page, from a bank statement,
// or before the program kept this record (written when such a one is undone).
inline constexpr char byHand[] = "Manual";
inline constexpr char fromStatement[] = "Extrato";
inline constexpr char unrecorded[] = "Sem registro";

// The statements that create the table and its indexes ("IF NOT EXISTS").
QStringList createStatements(const Dialect &dialect);
QStringList createStatements(); // the file's, SQLite
bool exists(Database &db);

// The columns a settlement writes into a title of `table` (CRE200 or CAP100), in
// the order of every value list below: SITTIT, DATBAI, VLRREC or VLRPAG, NUMCON,
// DOCLAN, VLRJUR, VLRMUL, VLRABT.
QStringList settledColumns(const QString &table);

// A title's settled columns as stored.
struct TitleState {
    qint64 rowId = -1;
    QString number;
    QVector<QVariant> values;
};
// The open titles that "NUMTIT = number" finds, as the settlement statement compares
// the key (case and accents ignored). Read inside the settlement's transaction,
// before its statement runs.
QVector<TitleState> openTitles(Database &db, const QString &table, const QString &number);
std::optional<TitleState> title(Database &db, const QString &table, qint64 rowId);
// The stored values of a movement, in the columns of TES310; nullopt when gone.
std::optional<QVector<QVariant>> movement(Database &db, qint64 rowId);

// Stored values compared as the user reads them: amounts to the ten-thousandth,
// texts exactly, an empty text the same as none.
bool sameValue(const QVariant &a, const QVariant &b);

struct Entry {
    qint64 id = -1;
    QString table;
    TitleState before; // the title before the settlement
    QVector<QVariant> after;
    qint64 movementRowId = -1;
    QVector<QVariant> movement; // TES310 columns
    QString origin;
    QDateTime settledAt; // invalid when not known
    QDateTime undoneAt;  // invalid while the settlement stands
};

// Records the settlement just written, inside its transaction: for each title read
// by openTitles before the statement, its values now, and the movement `movementRowId`
// as stored.
void recordSettlement(Database &db, const QString &table, const QVector<TitleState> &before,
                      qint64 movementRowId, const QString &origin);
void insert(Database &db, const Entry &entry);
// The settlements that name the movement, the newest first.
QVector<Entry> entriesOfMovement(Database &db, qint64 movementRowId);
// Whether a settlement that still stands names the title.
bool titleHasStandingEntry(Database &db, const QString &table, qint64 titleRowId);
// The settlement is undone: when, and the movement as it was when deleted.
void markUndone(Database &db, qint64 id, const QVector<QVariant> &movement, const QDateTime &at);

} // namespace SettlementHistory
