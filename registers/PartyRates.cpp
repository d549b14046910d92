#include "registers/PartyRates.h"

#include "db/Dataset.h"

bool copyCompanyRate(const Dataset &company, Dataset &party, const QString &column)
{
    if (!party.isEditing())
        return false;
    // The company's current record as it stands, pending changes included; an
    // empty company table reads as an empty value.
    party.setFieldText(column, company.fieldText(column));
    return true;
}
