#pragma once

#include <QString>
#include <QStringList>

class QueryDataset;

// The searches of the program: the user picks a field from a list ("No Campo") and
// types texts that are looked for anywhere in it. The chosen statement's parameters
// Param1, Param2 ... take "%" + text + "%" in turn; a choice that names no field
// (a text typed into the list) runs nothing.
namespace ContainsSearch {

// Throws DbError, before touching the query, when `statement` is empty because
// `choice` named no field, so the grid keeps what it showed.
void run(QueryDataset &query, const QString &choice, const QString &statement,
         const QStringList &texts);

} // namespace ContainsSearch
