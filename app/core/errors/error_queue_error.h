#pragma once

#include <stdexcept>

namespace orvane {

// The error queue's database could not be opened, read or written; what() says which and why.
class ErrorQueueError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace orvane
