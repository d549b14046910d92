#include "registers/PartyRates.h"

#include "db/Dataset.h"

bool copyCompanyRate(const Dataset &company, Dataset &party, const QString &column)
{
    if (!party.fieldText(column).trimmed().isEmpty())
        return true;
    if (!party.isEditing())
        return false;
    // The company's current record as it stands, pending changes included; an
    // empty company table has nothing to copy.
    const QString rate = company.fieldText(column);
    if (!rate.isEmpty())
        party.setFieldText(column, rate);
    return true;
}
