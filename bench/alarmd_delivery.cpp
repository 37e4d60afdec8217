// lark-alarmd's figures: how late a ring reaches a running Lark, and what the waiting daemon costs
// (proportional memory, and wake-ups while it waits an hour for the next ring).
//   lark_bench --benchmark_filter=Alarmd
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/desktop/alarm_scheduler_desktop.h"
#include "platform/desktop/alarm_scheduler_posix.h"
#include "platform/desktop/single_instance.h"
#include "platform/desktop/system_clock.h"

namespace {

using namespace std::chrono_literals;
namespace desktop = lark::desktop;
using SystemTime = std::chrono::system_clock;

// This bounds the worst single ring, not the average, so one late ring out of the five fails the
// run.
constexpr double kMaxLatenessMs = 50;
// 3,072 kB, in the unit /proc uses for its Pss line.
constexpr long kMaxWaitingPssKb = 3 * 1024;

// Post and Wait may run on different threads, so mutex_ guards every access to arrivals_.
class TimedSink : public lark::device::MessageSink {
public:
    // The message itself is ignored: whatever is posted counts as a ring. The time is taken under
    // the lock, so arrivals_ stays in the order of posting.
    void Post(lark::device::NativeMessage) override {
        std::lock_guard lock(mutex_);
        arrivals_.push_back(SystemTime::now());
        changed_.notify_all();
    }
    // count is the total since the sink was made, not the number still to come, and must be at
    // least 1: Wait(3, 5s) gives the third arrival, arrivals_[2]. The stored time is returned, so
    // a slow wake-up of the waiting thread adds nothing to the lateness.
    std::optional<SystemTime::time_point> Wait(std::size_t count, std::chrono::seconds timeout) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, timeout, [&] { return arrivals_.size() >= count; });
        return arrivals_.size() >= count ? std::optional(arrivals_[count - 1]) : std::nullopt;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<SystemTime::time_point> arrivals_;
};

std::filesystem::path FreshFolder() {
    auto dir = std::filesystem::temp_directory_path() /
               ("lark-bench-" + std::to_string(SystemTime::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Adds up the numbers of all lines that begin with field, and gives 0 when the file cannot be
// read. The colon belongs in field: "Pss:" leaves out lines such as "Pss_Anon:". Matching at the
// line's start also keeps "voluntary_ctxt_switches:" from counting the nonvoluntary line.
long ProcField(int pid, const std::string& file, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    long total = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(field)) {
            std::istringstream value(line.substr(field.size()));
            long number = 0;
            value >> number;
            total += number;
        }
    }
    return total;
}

void BM_AlarmdDeliveryLateness(benchmark::State& state) {
    auto dir = FreshFolder();
    desktop::SystemClock clock;
    TimedSink sink;
    auto lark = desktop::SingleInstance::Claim(dir, std::nullopt);
    lark->Listen(sink, [] {});
    desktop::DesktopAlarmScheduler scheduler(clock, {dir, true, desktop::LarkLaunchCommand({}), {}});
    std::vector<double> lateness;
    std::size_t delivered = 0;
    for (auto _ : state) {
        scheduler.SetAlarm(0, 1);
        // Lateness counts from the next whole second, not from the call plus one second. If
        // SetAlarm returns at 10.30 s, the instant is 11.00 s, and an arrival at 11.012 s is 12 ms
        // late.
        auto instant = std::chrono::ceil<std::chrono::seconds>(SystemTime::now());
        // The sink never forgets arrivals, so the nth iteration has to wait for the nth one.
        auto arrival = sink.Wait(++delivered, 5s);
        if (!arrival) {
            state.SkipWithError("no ring arrived");
            break;
        }
        lateness.push_back(std::chrono::duration<double, std::milli>(*arrival - instant).count());
        // Manual time is given in seconds. It makes the reported figure the lateness alone,
        // without the wait for the alarm.
        state.SetIterationTime(lateness.back() / 1000.0);
    }
    scheduler.CancelAlarm(0);
    // With no ring at all there is no largest element to dereference.
    if (!lateness.empty()) {
        state.counters["late_ms_max"] = *std::ranges::max_element(lateness);
        state.counters["late_ms_min"] = *std::ranges::min_element(lateness);
        if (*std::ranges::max_element(lateness) > kMaxLatenessMs) {
            state.SkipWithError("a ring came more than 50 ms after its instant");
        }
    }
    std::this_thread::sleep_for(300ms);
    std::filesystem::remove_all(dir);
}
// The count is fixed because each iteration lasts far longer in real time than the few
// milliseconds it reports, which the library would otherwise try to add up to its minimum time.
BENCHMARK(BM_AlarmdDeliveryLateness)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AlarmdWaitingCost(benchmark::State& state) {
    auto dir = FreshFolder();
    desktop::SystemClock clock;
    desktop::DesktopAlarmScheduler scheduler(clock, {dir, true, desktop::LarkLaunchCommand({}), {}});
    // An hour away, so no ring can fall within the few seconds measured.
    scheduler.SetAlarm(0, 3600);
    auto pid = desktop::posix::RecordLock::Holder(dir / "alarmd.lock");
    if (!pid) {
        state.SkipWithError("the daemon did not start");
        return;
    }
    // Lets the switches of the daemon's own start fall before the first reading.
    std::this_thread::sleep_for(500ms);
    long switchesBefore = ProcField(*pid, "status", "voluntary_ctxt_switches:") +
                          ProcField(*pid, "status", "nonvoluntary_ctxt_switches:");
    for (auto _ : state) {
        std::this_thread::sleep_for(3s);
    }
    long switchesAfter = ProcField(*pid, "status", "voluntary_ctxt_switches:") +
                         ProcField(*pid, "status", "nonvoluntary_ctxt_switches:");
    long pss = ProcField(*pid, "smaps_rollup", "Pss:");
    state.counters["pss_kb"] = static_cast<double>(pss);
    state.counters["wakeups_in_3s"] = static_cast<double>(switchesAfter - switchesBefore);
    // A single context switch of either kind is enough to fail. A daemon that has exited reads as
    // 0 and so differs from its earlier count as well.
    if (pss > kMaxWaitingPssKb || switchesAfter != switchesBefore) {
        state.SkipWithError("the waiting daemon is larger than 3 MB or woke up");
    }
    scheduler.CancelAlarm(0);
    std::this_thread::sleep_for(300ms);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AlarmdWaitingCost)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
