#include "platform/linux/heap_trim_policy.h"

// Any C library header defines __GLIBC__; without one the test below would always fail.
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace orvane {

namespace {

// glibc's default: free space above this at the top of a heap goes back to the system.
constexpr int kTrimThresholdBytes = 128 * 1024;

} // namespace

void fixHeapTrimThreshold()
{
#ifdef __GLIBC__
    // Setting the threshold, even to the value it starts with, is what turns its growth off.
    mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes);
#endif
}

} // namespace orvane
