#pragma once

#include "core/NumberText.h"

#include <cstdint>
#include <optional>
#include <span>

// The weight one input report of a USB scale gives, in kilograms rounded to whole grams.
// The report is read as the scale sends it: report ID, status, unit, scaling exponent,
// weight low byte, weight high byte. None for a report too short to hold a weight.
std::optional<Extended> ReadScaleReport(std::span<const uint8_t> aReport);
