/*
 * Reads threads and their processor times from Linux's /proc and judges a wait by them. NewThreads
 * picks the added ids from two ThreadIds lists, ProcessorTime sums their use, and Look weighs such
 * a sum against the wall time, remembering only where the current window began.
 */
#include "support/settle_watch.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace lark::testing {
namespace {

namespace fs = std::filesystem;

// After the name in parentheses, the user and system times are the 12th and 13th fields.
constexpr int kUserTimeField = 11;

std::chrono::nanoseconds ThreadTime(int thread) {
    std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line;
    if (!std::getline(in, line)) {
        return {};
    }
    // A thread name may itself hold spaces and parentheses, so the last one marks its end.
    const auto close = line.rfind(')');
    if (close == std::string::npos) {
        return {};
    }
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    for (int k = 0; k < kUserTimeField; ++k) {
        fields >> field;
    }
    long long user = 0;
    long long system = 0;
    if (!(fields >> user >> system)) {
        return {};
    }
    static const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    // At 100 ticks a second, 3 ticks give 30 ms; dividing first would lose the part below a
    // second.
    return std::chrono::nanoseconds((user + system) * 1'000'000'000LL / ticksPerSecond);
}

}  // namespace

SettleWatch::Verdict SettleWatch::Look(Duration waited, Duration used) {
    if (used >= kBusyBudget) {
        return Verdict::Busy;
    }
    if (waited - windowStart_ < kStillWindow) {
        return Verdict::Waiting;
    }
    // With 10 ms used in a full 5 s window the answer is Blocked. With 50 ms a new window opens at
    // this point, so Blocked needs at least 5 s more.
    if (used - usedAtWindowStart_ < kStillProcessor) {
        return Verdict::Blocked;
    }
    windowStart_ = waited;
    usedAtWindowStart_ = used;
    return Verdict::Waiting;
}

std::vector<int> ThreadIds() {
    std::vector<int> threads;
    std::error_code error;
    for (auto it = fs::directory_iterator("/proc/self/task", error); !error && it != fs::end(it);
         it.increment(error)) {
        threads.push_back(std::stoi(it->path().filename().string()));
    }
    // The set_difference in NewThreads needs both lists sorted, and a directory gives no order.
    std::ranges::sort(threads);
    return threads;
}

std::vector<int> NewThreads(const std::vector<int>& before, const std::vector<int>& after) {
    std::vector<int> added;
    std::ranges::set_difference(after, before, std::back_inserter(added));
    return added;
}

std::chrono::nanoseconds ProcessorTime(const std::vector<int>& threads) {
    std::chrono::nanoseconds total{};
    for (const int thread : threads) {
        total += ThreadTime(thread);
    }
    return total;
}

}  // namespace lark::testing
