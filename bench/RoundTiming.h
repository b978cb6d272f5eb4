#pragma once

#include <vector>

// The figures of a ratio bench: timed rounds that take turns, and their median.

// The median of the rounds; the values are taken by copy and reordered.
double Median(std::vector<double> aValues);

// This thread's processor time in seconds: waits and other processes do not count.
double ThreadSeconds();
