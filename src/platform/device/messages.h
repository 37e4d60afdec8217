#pragma once
// How device services answer: as on the phone, a text message to a named scene object.
#include <deque>
#include <mutex>
#include <string>
#include <utility>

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

// The sink a device is assembled with, before the runtime exists: the runtime drains it at the
// start of every frame.
class MessageQueue final : public MessageSink {
public:
    void Post(NativeMessage message) override {
        std::lock_guard lock(mutex_);
        messages_.push_back(std::move(message));
    }
    std::deque<NativeMessage> TakeAll() {
        std::lock_guard lock(mutex_);
        return std::exchange(messages_, {});
    }

private:
    std::mutex mutex_;
    std::deque<NativeMessage> messages_;
};

}  // namespace lark::device
