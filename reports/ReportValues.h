#pragma once

#include "db/Money.h"

#include <optional>

class Dataset;

namespace ReportValues {

// The amount in a column of the current row, exactly as reading the text the
// column shows would give it (nullopt when that text is not a number), without
// going through the text for the usual whole-cent amounts.
std::optional<Money> amount(const Dataset &dataset, int column);

} // namespace ReportValues
