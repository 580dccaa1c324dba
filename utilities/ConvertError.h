#pragma once
// Raised when a text that should be a whole number is none (version parts, numeric fields).
#include <stdexcept>

namespace tav {

class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tav
