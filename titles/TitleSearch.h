#pragma once

#include "titles/TitleKind.h"

#include <QString>
#include <QStringList>

class QueryDataset;

// The title search: the field chooser's items and the statement each one runs on the
// page's search query. The statements take the user's texts as contains-patterns
// (":Param1", ":Param2"); dates are matched through their DD/MM/AAAA text, so a
// fragment such as "03/2016" finds every date of that month.

// The chooser's items, in list order: 18 for receivables, 19 for payables ("GASTO").
QStringList titleSearchChoices(TitleKind kind);

// The statement of a choice, compared exactly (case and accents included); empty
// when the text is none of the items.
QString titleSearchStatement(TitleKind kind, const QString &choice);

// The two-field choices, which also match the second text against a date.
bool isTwoFieldChoice(const QString &choice);

// Closes the query, replaces its statement with the choice's, sets Param1 to
// "%" + text1 + "%" (unless "(TODOS)") and, for the two-field choices, Param2 to
// "%" + text2 + "%", and opens it. A chooser text that is none of the items is
// refused with DbError before the query is touched, so the grid keeps its rows.
void runTitleSearch(QueryDataset &query, TitleKind kind, const QString &choice,
                    const QString &text1, const QString &text2);
