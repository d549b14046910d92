/*
 * Maps the chooser items to SELECT statements on PES085 and runs the chosen one through
 * ContainsSearch, with the typed text as its single parameter.
 */
#include "registers/PartySearch.h"

#include "db/ContainsSearch.h"
#include "db/QueryDataset.h"
#include "db/SchemaKeys.h"

#include <array>

namespace {

struct Choice {
    const char *item;
    const char *statement;
};

const QLatin1String taxNumberChoice("CNPJCPF");

// Item order is the chooser's order; the CNPJCPF entry has no statement because
// partySearchStatement builds that one before it reads this table.
const std::array<Choice, 7> choices{{
    {"(TODOS)", "SELECT * FROM PES085"},
    {"CNPJCPF", nullptr}, // by its digits and letters, below
    {"NOME", "SELECT * FROM PES085 WHERE NOMEMP LIKE :Param1"},
    {"CIDADE", "SELECT * FROM PES085 WHERE CIDEND LIKE :Param1"},
    {"CONTATO1", "SELECT * FROM PES085 WHERE PESCT1 LIKE :Param1"},
    {"CONTATO2", "SELECT * FROM PES085 WHERE PESCT2 LIKE :Param1"},
    {"UF", "SELECT * FROM PES085 WHERE SIGUFS LIKE :Param1"},
}};

} // namespace

QStringList partySearchChoices()
{
    QStringList items;
    for (const Choice &c : choices)
        items << QString::fromLatin1(c.item);
    return items;
}

QString partySearchStatement(const QString &choice)
{
    // A tax number is looked for by its digits and letters, with or without the mask
    // on either side.
    if (choice == taxNumberChoice)
        return QStringLiteral("SELECT * FROM PES085 WHERE %1 LIKE :Param1")
            .arg(SchemaKeys::withoutMaskSql(QStringLiteral("CNPCPF")));
    // Exact, case-sensitive match of the whole text; an unmatched text falls through to an empty
    // string.
    for (const Choice &c : choices)
        if (choice == QLatin1String(c.item))
            return QString::fromLatin1(c.statement);
    return QString();
}

void runPartySearch(QueryDataset &query, const QString &choice, const QString &text)
{
    // Only the tax number choice strips the mask from the typed text, matching the unmasked column
    // expression in its statement.
    ContainsSearch::run(query, choice, partySearchStatement(choice),
                        {choice == taxNumberChoice ? SchemaKeys::withoutMask(text) : text});
}
