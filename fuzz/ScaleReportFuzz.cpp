// An input report of a USB scale.
#include "FuzzTarget.h"
#include "backoffice/scale/ScaleReport.h"

#include <cmath>

FUZZ_TARGET(scale_report) {
    const std::span<const uint8_t> report(aData, aSize);
    const std::optional<Extended> weight = ReadScaleReport(report);
    const std::optional<uint8_t> unknownUnit = UnknownScaleUnit(report);
    FUZZ_CHECK(weight.has_value() == (aSize >= 6));
    if (!weight)
        return 0;
    // Whole grams, never negative, at most what two bytes of tenths of an ounce weigh.
    FUZZ_CHECK(*weight >= 0 && *weight <= 65535 * 2.8349523125L / 1000 + 0.001L);
    FUZZ_CHECK(std::fabs(*weight * 1000 - std::round(*weight * 1000)) < 1e-6L);
    if (unknownUnit)
        FUZZ_CHECK(*weight == 0 && *unknownUnit == report[2]);
    return 0;
}
