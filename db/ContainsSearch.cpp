/*
 * Runs one contains search. An empty statement is refused with a message naming the user's choice;
 * otherwise the query is closed, given the statement, its parameters bound, and reopened.
 */
#include "db/ContainsSearch.h"

#include "db/DbError.h"
#include "db/QueryDataset.h"

namespace ContainsSearch {

void run(QueryDataset &query, const QString &choice, const QString &statement,
         const QStringList &texts)
{
    if (statement.isEmpty())
        throw DbError(QStringLiteral("Campo de pesquisa inválido: \"%1\". Escolha um dos campos "
                                     "da lista \"No Campo\".")
                          .arg(choice));
    // Reached only after the empty check, so a refused choice leaves the query's rows as they
    // were.
    query.close();
    query.setSql(statement);
    // The texts are used as typed: "%" and "_" act as wildcards.
    for (int i = 0; i < query.paramCount() && i < texts.size(); ++i)
        query.setParamText(QStringLiteral("Param%1").arg(i + 1),
                           QLatin1Char('%') + texts[i] + QLatin1Char('%'));
    query.open();
}

} // namespace ContainsSearch
