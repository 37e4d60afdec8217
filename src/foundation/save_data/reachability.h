#pragma once
// Whether the content server answers, tried three times two seconds apart, before a screen goes to
// the network for the user. Never blocks its caller.
#include <functional>

#include "platform/core/task.h"

namespace lark::foundation::SaveData::AppData {

inline constexpr int kReachabilityAttempts = 3;
inline constexpr int kReachabilityPauseMilliseconds = 2000;

// A worker task that yields true once the reachability file answers with text.
Task<bool> isConnectedToInternetAsyncTask();
// Starts the check; calls onTrue or onFalse (either may be empty) on the worker that finished it.
void IsConnectedToInternetAsyncTaskWithCallback(std::function<void()> onTrue, std::function<void()> onFalse);

}  // namespace lark::foundation::SaveData::AppData
