#include "backoffice/scale/ScaleReport.h"

#include <cmath>

namespace {

// Offsets in the report, behind its ID.
constexpr std::size_t kUnit = 2;
constexpr std::size_t kScaling = 3;
constexpr std::size_t kWeightLow = 4;
constexpr std::size_t kWeightHigh = 5;
constexpr std::size_t kReportSize = 6;

enum Unit : uint8_t { Milligram = 1, Gram = 2, Kilogram = 3, Ounce = 11, Pound = 12 };

constexpr Extended kGramsPerOunce = 28.349523125L;
constexpr Extended kGramsPerPound = 453.59237L;

Extended GramsOf(uint8_t aUnit, int aRaw, int8_t aScaling) {
    // Grams and ounces follow the scale's usual fixed scaling (1 g and 0.1 oz); the other
    // units a scale can be switched to carry their scaling in the report.
    const Extended scaled = aRaw * std::pow(10.0L, aScaling);
    switch (aUnit) {
    case Gram:
        return aRaw;
    case Ounce:
        return aRaw * 0.1L * kGramsPerOunce;
    case Milligram:
        return scaled / 1000;
    case Kilogram:
        return scaled * 1000;
    case Pound:
        return scaled * kGramsPerPound;
    default:
        return 0; // a unit without a known mass gives no usable weight
    }
}

} // namespace

std::optional<Extended> ReadScaleReport(std::span<const uint8_t> aReport) {
    if (aReport.size() < kReportSize)
        return std::nullopt;
    const int raw = aReport[kWeightLow] + 256 * aReport[kWeightHigh];
    if (raw == 0)
        return 0;
    const Extended grams = GramsOf(aReport[kUnit], raw, static_cast<int8_t>(aReport[kScaling]));
    return RoundToEven(grams) / 1000;
}
