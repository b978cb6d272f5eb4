/*
 * Decodes one scale input report into kilograms. ReadScaleReport and UnknownScaleUnit share the
 * same size check, raw weight and unit test. So UnknownScaleUnit gives a unit exactly when
 * ReadScaleReport returns 0 for a nonzero weight in an unknown unit.
 */
#include "backoffice/scale/ScaleReport.h"

namespace {

// Offsets in the report, behind its ID.
constexpr std::size_t kUnit = 2;
constexpr std::size_t kWeightLow = 4;
constexpr std::size_t kWeightHigh = 5;
constexpr std::size_t kReportSize = 6;

enum Unit : uint8_t { Gram = 2, Ounce = 11 };

constexpr Extended kGramsPerOunce = 28.349523125L;

bool Known(uint8_t aUnit) {
    return aUnit == Gram || aUnit == Ounce;
}

int RawWeight(std::span<const uint8_t> aReport) {
    // The weight is little-endian: low byte 16 and high byte 2 give 16 + 512 = 528.
    return aReport[kWeightLow] + 256 * aReport[kWeightHigh];
}

} // namespace

std::optional<Extended> ReadScaleReport(std::span<const uint8_t> aReport) {
    if (aReport.size() < kReportSize)
        return std::nullopt;
    const int raw = RawWeight(aReport);
    if (raw == 0 || !Known(aReport[kUnit]))
        return 0;
    // Grams and ounces come in the scale's fixed scaling: 1 g and 0.1 oz.
    const Extended grams = aReport[kUnit] == Gram ? raw : raw * 0.1L * kGramsPerOunce;
    // Grams: a raw 528 gives 0.528 kg. Ounces: a raw 35 is 3.5 oz, which is 99.22 g, rounds to 99
    // and gives 0.099 kg.
    return RoundToEven(grams) / 1000;
}

std::optional<uint8_t> UnknownScaleUnit(std::span<const uint8_t> aReport) {
    if (aReport.size() < kReportSize || RawWeight(aReport) == 0 || Known(aReport[kUnit]))
        return std::nullopt;
    return aReport[kUnit];
}
