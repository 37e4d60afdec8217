/*
 * Asks one address for a non-empty answer, on a worker, with up to kReachabilityAttempts tries.
 * Both entry points fetch the web device and the address on the calling thread and hand them to
 * Check, which then needs nothing from Engine(). One gives the result as a task, the other passes
 * it on to a callback.
 */
#include "foundation/save_data/reachability.h"

#include <chrono>
#include <exception>
#include <string>

#include "content/s3.h"
#include "foundation/debug/debug.h"
#include "platform/device/web.h"
#include "platform/scene/runtime.h"
#include "platform/scene/workers.h"

namespace lark::foundation::SaveData::AppData {
namespace {

constexpr std::chrono::milliseconds kAnswerPoll{20};

bool Check(device::Web* web, const std::string& url) {
    if (web == nullptr) {
        return false;
    }
    for (int attempt = 0; attempt < kReachabilityAttempts; ++attempt) {
        // The pause comes before the second and third tries only, so a dead connection costs two
        // pauses, 4 seconds, on top of the requests. A sleep cut short by a quit ends the check.
        if (attempt > 0 && !worker::SleepFor(std::chrono::milliseconds(kReachabilityPauseMilliseconds))) {
            return false;
        }
        try {
            auto request = web->Get(url);
            // Looked at through the device clock rather than waited for: a quit then ends the
            // check at once instead of after the request's time-out.
            while (!request->IsDone()) {
                if (!worker::SleepFor(kAnswerPoll)) {
                    request->Cancel();
                    return false;
                }
            }
            if (request->Failed()) {
                Debug::LogFormat("isConnectedToInternetAsyncTask - WebException.Status : {0}",
                                 request->Error());
                continue;
            }
            // An answer without text counts as a failed try and goes on to the next one.
            if (!request->Body().empty()) {
                return true;
            }
        } catch (const std::invalid_argument&) {  // NOLINT(bugprone-empty-catch): try the next address
        } catch (const std::exception& error) {
            Debug::Log("isConnectedToInternetAsyncTask - Unhandled exception. Message : " +
                       std::string(error.what()));
        }
    }
    return false;
}

}  // namespace

Task<bool> isConnectedToInternetAsyncTask() {
    device::Web* web = Engine().Device().web;
    return Engine().Workers().Run([web, url = content::S3::DUMMY()] { return Check(web, url); });
}

void IsConnectedToInternetAsyncTaskWithCallback(std::function<void()> onTrue, std::function<void()> onFalse) {
    device::Web* web = Engine().Device().web;
    Engine().Workers().Run(
        [web, url = content::S3::DUMMY(), onTrue = std::move(onTrue), onFalse = std::move(onFalse)] {
            const bool connected = Check(web, url);
            // A quit during the check makes Check give false, so onFalse may run while the
            // application is closing.
            const auto& callback = connected ? onTrue : onFalse;
            if (callback) {
                callback();
            }
        });
}

}  // namespace lark::foundation::SaveData::AppData
