#pragma once

#include <stdexcept>

namespace orvane {

// A stored text is not in the form its codec reads; what() says where it went wrong.
class UndecodableDataError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace orvane
