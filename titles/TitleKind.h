#pragma once

#include "db/Schema.h"

#include <QString>
#include <QStringList>

// The two title registers are built alike; what differs between receivables and
// payables is gathered here so that the pages, the search and the duplication ask
// one place. The datasets of each kind are in TitleDatasets.h, so that this header
// stays free of the query stack.
enum class TitleKind { Receivable, Payable };

namespace TitleKinds {

inline QString tableName(TitleKind kind)
{
    return kind == TitleKind::Receivable ? QStringLiteral("CRE200") : QStringLiteral("CAP100");
}

// The amount a settlement received or paid.
inline QString settledColumn(TitleKind kind)
{
    return kind == TitleKind::Receivable ? QStringLiteral("VLRREC") : QStringLiteral("VLRPAG");
}

inline QStringList situations(TitleKind kind)
{
    return kind == TitleKind::Receivable ? Schema::receivableSituations()
                                         : Schema::payableSituations();
}

inline QString pageTitle(TitleKind kind)
{
    return kind == TitleKind::Receivable ? QStringLiteral("Contas a Receber")
                                         : QStringLiteral("Contas a Pagar");
}

} // namespace TitleKinds
