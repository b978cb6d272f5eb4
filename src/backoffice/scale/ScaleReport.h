#pragma once

#include "core/NumberText.h"

#include <cstdint>
#include <optional>
#include <span>

// The weight one input report of a USB scale gives, in kilograms rounded to whole grams.
// The report is read as the scale sends it: report ID, status, unit, scaling exponent,
// weight low byte, weight high byte. None for a report too short to hold a weight; 0 for a
// weight in a unit other than grams and ounces, the two the terminal's scales report in.
std::optional<Extended> ReadScaleReport(std::span<const uint8_t> aReport);

// The unit of a report that carries a weight the reader cannot use; none otherwise.
std::optional<uint8_t> UnknownScaleUnit(std::span<const uint8_t> aReport);
