/*
 * Passes messages to the platform log at three levels and keeps a bounded list of those given to
 * Log. Two independent pieces of shared state drive it: an atomic flag, false until set, that
 * decides whether Debug writes to the platform, and a mutex-guarded list that is filled whatever
 * the flag says.
 */
#include "foundation/debug/debug.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "platform/core/log.h"

namespace lark::foundation {
namespace {

std::atomic<bool> developmentBuild{false};
std::mutex keptMutex;
std::deque<std::string> kept;

}  // namespace

void Debug::Log(std::string_view message) {
    {
        // The lock ends with this block, so the platform write below does not hold up a reader of
        // the list.
        std::lock_guard lock(keptMutex);
        kept.emplace_back(message);
        // One message comes in per call, so dropping one is enough: 2001 entries become 2000.
        if (kept.size() > kKeptLogLimit) {
            kept.pop_front();
        }
    }
    if (IsDevelopmentBuild()) {
        WriteInfo(message);
    }
}

void Debug::LogWarning(std::string_view message) {
    if (IsDevelopmentBuild()) {
        WriteWarning(message);
    }
}

void Debug::LogError(std::string_view message) {
    if (IsDevelopmentBuild()) {
        WriteError(message);
    }
}

bool Debug::IsDevelopmentBuild() {
    // Relaxed order is enough because no other data is published through the flag.
    return developmentBuild.load(std::memory_order_relaxed);
}

void Debug::SetDevelopmentBuild(bool development) {
    developmentBuild.store(development, std::memory_order_relaxed);
}

std::vector<std::string> Debug::KeptLog() {
    std::lock_guard lock(keptMutex);
    return {kept.begin(), kept.end()};
}

void Debug::ClearKeptLog() {
    std::lock_guard lock(keptMutex);
    kept.clear();
}

std::string Debug::FormatStored(std::string_view format,
                                const fmt::dynamic_format_arg_store<fmt::format_context>& store) {
    try {
        // Catching the mismatch keeps a wrong format text from throwing into the code that logs.
        return fmt::vformat(format, store);
    } catch (const fmt::format_error&) {
        return std::string(format);
    }
}

void Debug::WriteInfo(std::string_view message) {
    log::Write(log::Level::Info, message);
}

void Debug::WriteWarning(std::string_view message) {
    log::Write(log::Level::Warning, message);
}

void Debug::WriteError(std::string_view message) {
    log::Write(log::Level::Error, message);
}

void SwiftUtility::debugLog(std::string_view message) {
    log::Write(log::Level::Info, message);
}

}  // namespace lark::foundation
