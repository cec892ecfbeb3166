#pragma once

namespace orvane {

// Has glibc's allocator give memory freed at the top of a heap back to the system at once, for the whole
// run. By default every freed large block raises the allocator's trim threshold (up to 64 MiB), and
// malloc_trim() never shrinks the top of a thread's own heap: after the offline recognizer released its
// model, some 10 MB of it stayed resident on its thread's heap until the process ended. Fixing the
// threshold (at glibc's own default) stops that growth, so a release gives the memory back. Call once,
// before anything allocates much.
void fixHeapTrimThreshold();

} // namespace orvane
