#pragma once

#include <QString>

class Dataset;

// The credit terms a party starts from are the company's: entering "Juros Mês" or
// "Multa" on the party page copies the company's value of that column into the
// party being edited, over whatever the party held. An empty company value makes
// the party's value empty.
//
// Returns false, writing nothing, when the party record is neither being inserted
// nor edited; the page then tells the user.
bool copyCompanyRate(const Dataset &company, Dataset &party, const QString &column);
