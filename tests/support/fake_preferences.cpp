/*
 * Keeps two maps: values_ is what the application reads and writes, committed_ is what the last
 * successful Commit saved. Setters and deletions change only values_; Commit copies it to
 * committed_, and Crash copies it back, dropping whatever was not committed. Each method takes the
 * mutex, so calls may come from several threads.
 */
#include "support/fake_preferences.h"

#include "platform/core/error.h"

namespace lark::testing {

bool FakePreferences::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

int FakePreferences::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    // A value of another type counts as missing: after SetInt, GetFloat returns the default rather
    // than converting.
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) {
        return defaultValue;
    }
    return std::get<int>(it->second);
}

float FakePreferences::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<float>(it->second)) {
        return defaultValue;
    }
    return std::get<float>(it->second);
}

std::string FakePreferences::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) {
        return std::string(defaultValue);
    }
    return std::get<std::string>(it->second);
}

void FakePreferences::SetInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    // Replaces the old value along with its type.
    values_.insert_or_assign(std::string(key), value);
}

void FakePreferences::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), value);
}

void FakePreferences::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), std::string(value));
}

void FakePreferences::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
    }
}

void FakePreferences::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
}

void FakePreferences::Commit() {
    std::lock_guard lock(mutex_);
    // Throws before anything is copied, so the saved state and the count stay as they were, and
    // the pending values remain for a later Commit.
    if (failCommits_) {
        throw NativeError("Preferences: could not write the store: no space left on the device");
    }
    committed_ = values_;
    ++commits_;
}

void FakePreferences::SetFailCommits(bool fail) {
    std::lock_guard lock(mutex_);
    // Stays in force for every Commit until it is turned off.
    failCommits_ = fail;
}

std::map<std::string, FakePreferences::Value, std::less<>> FakePreferences::Committed() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, which the caller can read without the lock.
    return committed_;
}

void FakePreferences::Crash() {
    std::lock_guard lock(mutex_);
    // If a key is set to 1, committed, then set to 2, it reads 1 again after this. The commit
    // count is kept.
    values_ = committed_;
}

int FakePreferences::CommitCount() const {
    std::lock_guard lock(mutex_);
    return commits_;
}

}  // namespace lark::testing
