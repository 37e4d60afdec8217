#pragma once
// How device services answer: as on the phone, a text message to a named scene object.
#include <string>

namespace lark::device {

struct NativeMessage {
    std::string object;    // the scene object's name, e.g. "AlarmReceiver"
    std::string method;    // e.g. "OnAlarmReceive"
    std::string argument;  // JSON or a number as text
};

// Thread-safe. A posted message is delivered on the main thread at the start of a later frame.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void Post(NativeMessage message) = 0;
};

}  // namespace lark::device
