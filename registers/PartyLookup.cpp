#include "registers/PartyLookup.h"

#include "db/Database.h"
#include "db/SchemaKeys.h"
#include "db/TableDataset.h"

namespace PartyLookup {

bool locate(TableDataset &parties, const QString &taxNumber)
{
    if (SchemaKeys::withoutMask(taxNumber).isEmpty() || !parties.isActive())
        return false;
    // The number as stored is found through the key's index; a number typed with or
    // without the mask that the stored one lacks or has is found by its digits.
    if (parties.locate(QStringLiteral("CNPCPF"), {taxNumber}, LocateOption::CaseInsensitive))
        return true;
    Database &db = parties.database();
    const Dialect &d = db.dialect();
    const QString stored =
        db.select(QStringLiteral("SELECT CNPCPF FROM PES085 WHERE %1 ORDER BY rowid LIMIT 1")
                      .arg(d.textEquals(SchemaKeys::withoutMaskSql(QStringLiteral("CNPCPF")),
                                        d.param(1, ColumnKind::Text))),
                  {SchemaKeys::withoutMask(taxNumber)})
            .value(0)
            .value(0)
            .toString();
    return !stored.isEmpty() &&
           parties.locate(QStringLiteral("CNPCPF"), {stored}, LocateOption::CaseInsensitive);
}

} // namespace PartyLookup
