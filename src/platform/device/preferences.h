#pragma once
// The key-value preferences store: integers, floats and texts under text keys, as the engine keeps
// them. Reads see every write at once; the store reaches the disk at Commit, which the frame loop
// calls once per frame, so that one frame's writes are kept together or not at all.
#include <string>
#include <string_view>

namespace lark::device {

class Preferences {
public:
    virtual ~Preferences() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    // A missing key, or one that holds another kind of value, gives the default.
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;

    // A write replaces whatever the key held, of any kind.
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Writes every change since the last commit in one transaction. Throws NativeError when the
    // store cannot be written (a full disk, say); the changes then stay pending for the next try.
    virtual void Commit() = 0;
};

}  // namespace lark::device
