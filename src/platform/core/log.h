#pragma once
// The platform's own log: what the engine reports (caught exceptions, missing receivers). The
// application's logging facade writes here too. A sink can be installed to capture the lines, as
// the test driver does.
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace lark::log {

enum class Level { Info, Warning, Error };

using Sink = std::function<void(Level, std::string_view)>;

// Thread-safe. Without a sink, lines go to standard error.
void Write(Level level, std::string_view message);
// Replaces the sink for the whole process; an empty sink restores standard error.
void SetSink(Sink sink);
// When false, Info lines are dropped (release builds keep quiet unless asked).
void SetInfoEnabled(bool enabled);

// Something threw and was caught so that the run could go on: logged as an error and counted, so
// that tests can fail on errors they did not expect.
void Caught(std::string_view where, std::string_view what);
std::size_t CaughtCount();

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace lark::log
