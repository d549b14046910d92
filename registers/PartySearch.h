#pragma once

#include <QString>
#include <QStringList>

class QueryDataset;

// The party search: which column the user searches in, and the statement that
// searches it. The chooser is an editable combo box, so its text may be anything;
// only the seven items, compared exactly, pick a statement.

// The chooser's items, in the order the list shows them; the first means "no
// condition".
QStringList partySearchChoices();

// The statement an item selects, as a single line; an empty string when the text
// is none of the items ("nome" in lower case is not "NOME").
QString partySearchStatement(const QString &choice);

// Runs the search on the party search query: closes it, replaces its statement and,
// unless the choice is "(TODOS)", sets Param1 to the contains-pattern "%" + text + "%"
// (the text as typed, wildcards and all; a tax number without its mask, compared with
// the stored numbers without theirs), then opens it. A choice that is none of
// the items throws DbError before the query is touched, so the grid keeps the rows
// it showed.
void runPartySearch(QueryDataset &query, const QString &choice, const QString &text);
