#include "platform/core/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace lark::log {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}
Sink& CurrentSink() {
    static Sink sink;
    return sink;
}
#ifdef LARK_DEV
std::atomic<bool> infoEnabled{true};
#else
std::atomic<bool> infoEnabled{false};
#endif

constexpr std::string_view Name(Level level) {
    switch (level) {
        case Level::Info:
            return "info";
        case Level::Warning:
            return "warning";
        case Level::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Write(Level level, std::string_view message) {
    if (level == Level::Info && !infoEnabled.load()) {
        return;
    }
    std::lock_guard lock(SinkMutex());
    if (CurrentSink()) {
        CurrentSink()(level, message);
        return;
    }
    std::fprintf(stderr, "lark %.*s: %.*s\n", static_cast<int>(Name(level).size()), Name(level).data(),
                 static_cast<int>(message.size()), message.data());
}

namespace {
std::atomic<std::size_t> caught{0};
}  // namespace

void Caught(std::string_view where, std::string_view what) {
    caught.fetch_add(1);
    Write(Level::Error, std::string(where) + " failed: " + std::string(what));
}

std::size_t CaughtCount() {
    return caught.load();
}

void SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    CurrentSink() = std::move(sink);
}

void SetInfoEnabled(bool enabled) {
    infoEnabled.store(enabled);
}

}  // namespace lark::log
