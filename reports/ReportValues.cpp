#include "reports/ReportValues.h"

#include "db/Dataset.h"

#include <cmath>

namespace ReportValues {

std::optional<Money> amount(const Dataset &dataset, int column)
{
    if (!dataset.isEditing()) {
        const QVariant value = dataset.fieldValue(column);
        if (value.typeId() == QMetaType::Double) {
            // A whole-cent amount shows as its cents and reads back as them.
            const double v = value.toDouble();
            if (std::abs(v) < 1e12) {
                const double cents = std::round(v * 100);
                if (cents / 100 == v)
                    return Money::fromUnits(qint64(cents) * (Money::scale / 100));
            }
        }
    }
    return Money::parse(dataset.fieldText(column));
}

} // namespace ReportValues
