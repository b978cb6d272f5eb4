/*
 * Picks the median by a partial sort and reads the calling thread's processor clock.
 */
#include "RoundTiming.h"

#include <algorithm>
#include <ctime>

double Median(std::vector<double> aValues) {
    // With an even count this takes the upper middle value, e.g. index 2 of four.
    std::nth_element(aValues.begin(), aValues.begin() + aValues.size() / 2, aValues.end());
    return aValues[aValues.size() / 2];
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
