#pragma once

#include <QString>

class Dataset;

// The credit terms a party starts from are the company's: entering an empty "Juros
// Mês" or "Multa" on the party page copies the company's value of that column into
// the party. A rate the party holds is its own (often negotiated) and is never
// replaced, however often the user passes through the field.
//
// Returns false, writing nothing, when the field is empty and the party record is
// neither being inserted nor edited; the page then tells the user.
bool copyCompanyRate(const Dataset &company, Dataset &party, const QString &column);
