#pragma once
// Errors that cross the platform boundary. Failures inside the application are results, not
// exceptions; these are for the few places where the platform itself cannot go on.
#include <stdexcept>
#include <string>

namespace lark {

// A call into a device service failed. The message says what failed and, where it can, how to
// mend it.
class NativeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace lark
