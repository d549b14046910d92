#pragma once

class MainDatasets;

// What every post and delete of a treasury movement must respect, whoever asks for
// it: the amount is never negative (its direction is the credit/debit sign), and a
// movement that settled a title is not deleted while the title stays settled.
namespace MovementRules {

void install(MainDatasets &data);

} // namespace MovementRules
