#pragma once

#include <QString>
#include <QStringList>

class QueryDataset;

// The search of treasury movements: the field chooser's nine items and the statement
// each runs on the movement search query, the user's texts taken as contains-patterns
// (":Param1", ":Param2"); the movement date is matched through its DD/MM/AAAA text.

QStringList movementSearchChoices();
// The statement of a choice, compared exactly; empty when the text is none of them.
QString movementSearchStatement(const QString &choice);
// Runs the choice's statement on `query`. A chooser text that is none of the items is
// refused with DbError before the query is touched, so the grid keeps its rows.
void runMovementSearch(QueryDataset &query, const QString &choice, const QString &text1,
                       const QString &text2);
