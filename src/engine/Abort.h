#pragma once

#include <exception>

// A refused operation. Whoever refused has already shown the one message there is; the
// caller stops without a further word and the data set stays as it was.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "operation abandoned"; }
};
