#pragma once

#include <cstdlib>
#include <memory>

namespace orvane::x11 {

// Replies and other buffers that xcb and Xlib hand over with malloc: released with free when the owner
// goes, on every path out of a function.
struct FreeDeleter
{
    void operator()(void *buffer) const { std::free(buffer); }
};

template<typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

} // namespace orvane::x11
