#pragma once
// The store of rings that Lark and lark-alarmd share in the data folder: alarms.json, one ring per
// alarm id as an absolute instant in Unix seconds, and how to start Lark when one comes due. Every
// change is a read-modify-write under a lock, written atomically, so that a crash of either
// program at any moment leaves the old store or the new one.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lark::desktop::alarms {

inline constexpr char kStoreFile[] = "alarms.json";
inline constexpr char kStoreLockFile[] = "alarms.lock";
inline constexpr char kDaemonLockFile[] = "alarmd.lock";
inline constexpr char kLarkLockFile[] = "lark.lock";
inline constexpr char kLarkSocketFile[] = "lark.sock";
inline constexpr char kDaemonProgram[] = "lark-alarmd";

struct Ring {
    int id = 0;
    std::int64_t at = 0;                      // Unix seconds
    std::optional<std::int64_t> deliveredAt;  // set once it has been handed to Lark
};

// How lark-alarmd starts Lark: the program and the arguments that give it the same data folder and
// content root.
struct LaunchCommand {
    std::string program;
    std::vector<std::string> arguments;
};

struct StoreContents {
    std::vector<Ring> rings;  // by id
    LaunchCommand launch;

    const Ring* Find(int id) const;
    void Put(Ring ring);
    bool Remove(int id);
};

class RingStore {
public:
    explicit RingStore(std::filesystem::path dataDir);

    // A missing store is empty. A damaged one is set aside beside itself, with a message on
    // standard error, and counts as empty. Throws std::system_error when the folder is unusable.
    StoreContents Load() const;
    // Applies the change to the current contents and writes the result. Throws std::system_error.
    StoreContents Update(const std::function<void(StoreContents&)>& change) const;

    const std::filesystem::path& Directory() const { return dir_; }
    std::filesystem::path File() const { return dir_ / kStoreFile; }

    // Load for a caller that already holds the store's lock file (kStoreLockFile).
    StoreContents LoadLocked() const;

private:
    std::filesystem::path dir_;
};

// The message text of a due ring: {"alarmID":2,"remainingDuration":0}.
std::string RingMessage(int id, std::int64_t remainingSeconds);

// $XDG_DATA_HOME/lark, or ~/.local/share/lark.
std::filesystem::path DefaultDataDirectory();
// $XDG_CONFIG_HOME, or ~/.config.
std::filesystem::path ConfigHomeDirectory();

}  // namespace lark::desktop::alarms
