#pragma once
// The application's logging facade. Every component logs here, never to the platform log directly:
// the platform log sees messages only in a development build, and every text given to Log is also
// kept, in every build, for the on-screen log panel.
//
// Style: "Class.Method - text | name : value". Format texts use numbered places, "{0}", "{1:.2f}".
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/args.h>
#include <fmt/format.h>

namespace lark::foundation {

class Debug {
public:
    // The kept list is bounded, since Lark stays open for weeks: the oldest messages go first.
    static constexpr std::size_t kKeptLogLimit = 2000;

    // Appends to the kept list, then writes at information level in a development build.
    static void Log(std::string_view message);
    // Any other value: written in its text form in a development build, not kept.
    template <class T>
        requires(!std::is_convertible_v<const T&, std::string_view>)
    static void Log(const T& value) {
        if (IsDevelopmentBuild()) {
            WriteInfo(fmt::format("{}", value));
        }
    }
    template <class... Args>
    static void LogFormat(std::string_view format, const Args&... args) {
        if (IsDevelopmentBuild()) {
            WriteInfo(Format(format, args...));
        }
    }
    static void LogWarning(std::string_view message);
    template <class... Args>
    static void LogWarningFormat(std::string_view format, const Args&... args) {
        if (IsDevelopmentBuild()) {
            WriteWarning(Format(format, args...));
        }
    }
    static void LogError(std::string_view message);
    template <class... Args>
    static void LogErrorFormat(std::string_view format, const Args&... args) {
        if (IsDevelopmentBuild()) {
            WriteError(Format(format, args...));
        }
    }
    // Assertions are documentation only: they never stop or report anything.
    static void Assert(bool, std::string_view) {}
    template <class... Args>
    static void AssertFormat(bool, std::string_view, const Args&...) {}

    // The gate. The boot sequence and the application set it from the device's build flag.
    static bool IsDevelopmentBuild();
    static void SetDevelopmentBuild(bool development);

    // The kept messages, oldest first; read and cleared by the log panel. Thread-safe.
    static std::vector<std::string> KeptLog();
    static void ClearKeptLog();

    // Fills "{0}"-style places; a format text that does not fit its arguments is returned as it is.
    template <class... Args>
    static std::string Format(std::string_view format, const Args&... args) {
        fmt::dynamic_format_arg_store<fmt::format_context> store;
        (store.push_back(args), ...);
        return FormatStored(format, store);
    }

private:
    static std::string FormatStored(std::string_view format,
                                    const fmt::dynamic_format_arg_store<fmt::format_context>& store);
    static void WriteInfo(std::string_view message);
    static void WriteWarning(std::string_view message);
    static void WriteError(std::string_view message);
};

// Writes to the platform log with no build test; the character presenter and the talk engine use it.
namespace SwiftUtility {
void debugLog(std::string_view message);
}

}  // namespace lark::foundation
