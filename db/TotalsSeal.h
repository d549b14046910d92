#pragma once

class Database;

// Whether another program wrote the file since this program last closed it. The
// daily totals are kept by triggers, but a tool can drop them, or replace a row
// without the delete trigger firing (REPLACE on a connection without recursive
// triggers); the totals are then wrong. On closing, the program seals the file:
// it records the engine's change counter that its own last write leaves in the
// file's header. On opening, a counter that differs means some other program
// wrote in between; the totals are then checked against the rows, and computed
// afresh when they differ.
namespace TotalsSeal {

// The table that holds the seal: one row, the header's change counter.
inline constexpr char sealTable[] = "SELO_RESUMO";

// At open, before the totals are read: the check, and the new totals when the
// check fails. Nothing happens on a sealed file, a read-only file, or one
// without totals. Returns true when the totals were computed afresh.
bool verify(Database &db);

// At close: seals the file, unless another connection committed while this one
// had it open (that may have been any program), or it is sealed already (nothing
// was written since, and nothing is written now). A failure leaves the file
// unsealed, which only costs a check at the next open.
void seal(Database &db);

// Whether the seal matches the file's header (for the benchmark and tests).
bool isSealed(Database &db);

// The check alone: for each table, the rows' amounts summed by day and kind
// (credit or debit, the situation) against the totals of that day and kind.
bool totalsMatchRows(Database &db);

} // namespace TotalsSeal
