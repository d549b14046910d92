/*
 * Holds the movement chooser's items and their statements in one array, so the list shown and the
 * lookup by text read the same entries. runMovementSearch looks up the statement and hands it,
 * with both texts, to ContainsSearch::run.
 */
#include "treasury/MovementSearch.h"

#include "db/ContainsSearch.h"

#include <array>

namespace {

struct Choice {
    const char *item;
    const char *statement;
};

const std::array<Choice, 9> choices{{
    {"(TODOS)", "SELECT * FROM TES310"},
    {"CONTA", "SELECT * FROM TES310 WHERE NUMCON LIKE :Param1"},
    {"DATA MOVIMENTAÇÃO", "SELECT * FROM TES310 WHERE DATMOV LIKE :Param1"},
    {"DOCUMENTO", "SELECT * FROM TES310 WHERE DOCLAN LIKE :Param1"},
    {"CONCILIADO", "SELECT * FROM TES310 WHERE CONMOV LIKE :Param1"},
    {"HISTORICO", "SELECT * FROM TES310 WHERE HISMOV LIKE :Param1"},
    {"CONTA E DATA MOVIMENTAÇÃO",
     "SELECT * FROM TES310 WHERE NUMCON LIKE :Param1 AND DATMOV LIKE :Param2"},
    {"CONCILIADO E DATA MOVIMENTAÇÃO",
     "SELECT * FROM TES310 WHERE CONMOV LIKE :Param1 AND DATMOV LIKE :Param2"},
    {"CONTA E CONCILIADO",
     "SELECT * FROM TES310 WHERE NUMCON LIKE :Param1 AND CONMOV LIKE :Param2"},
}};

} // namespace

QStringList movementSearchChoices()
{
    QStringList items;
    for (const Choice &c : choices)
        items << QString::fromUtf8(c.item);
    return items;
}

QString movementSearchStatement(const QString &choice)
{
    // A linear search over the nine items with exact comparison, so "conta" or a trailing space
    // matches nothing and yields the empty statement.
    for (const Choice &c : choices)
        if (choice == QString::fromUtf8(c.item))
            return QString::fromUtf8(c.statement);
    return QString();
}

void runMovementSearch(QueryDataset &query, const QString &choice, const QString &text1,
                       const QString &text2)
{
    // Only the two-field statements have a second parameter to take the second text.
    ContainsSearch::run(query, choice, movementSearchStatement(choice), {text1, text2});
}
