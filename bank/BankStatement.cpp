/*
 * Joins a statement line's NAME and MEMO into one description, dropping whichever one the other
 * already contains.
 */
#include "bank/BankStatement.h"

QString BankLine::description() const
{
    const QString n = name.simplified();
    const QString m = memo.simplified();
    if (n.isEmpty() || m.contains(n, Qt::CaseInsensitive))
        return m;
    if (m.isEmpty() || n.contains(m, Qt::CaseInsensitive))
        return n;
    return n + QStringLiteral(" - ") + m;
}
