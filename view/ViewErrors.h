#pragma once
// Errors the framework throws. They are programming errors of the caller (a handler that edits the list
// being sent, a value read as the wrong type); the engine's hook guard turns an escaped one into an error log.
#include <stdexcept>

// An operation that is not allowed in the current state (changing a handler list while it is being sent).
class VL_InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A value or view asked for as a type it is not.
class VL_TypeMismatchError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};
