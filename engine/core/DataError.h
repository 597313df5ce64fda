#pragma once
#include <stdexcept>
#include <string>

namespace engine {
// A broken data file: the message names the file, the JSON location and the reason.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
}  // namespace engine
