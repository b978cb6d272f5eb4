#pragma once

#include "core/DateTime.h"

// The one source of "now" for every time-dependent rule, so tests can set
// and advance time instead of waiting.
namespace Clock {

TDateTime Now();

// Test seam: from here on Now() returns this moment until Reset().
void SetFixed(TDateTime moment);
void Advance(double seconds);
void Reset();

} // namespace Clock
