#pragma once
// Small POSIX pieces shared by the alarm scheduler, the single-instance rule and lark-alarmd:
// owned descriptors, atomic file writes, locks and one-line messages over a local socket.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lark::desktop::posix {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { Reset(); }

    int Get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void Reset(int fd = -1);

private:
    int fd_ = -1;
};

// The text of errno, for messages.
std::string ErrnoText();

// Creates the folder (and its parents) readable by the user alone when it is new.
void EnsurePrivateDirectory(const std::filesystem::path& dir);

// Writes the whole file beside its place, syncs it and renames it over the old one, so that a
// reader or a crash sees the old file or the new one, never a part. Throws std::system_error.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// An exclusive lock on a lock file, held while the object lives (flock: released at a crash too).
class FileLock {
public:
    // Waits for the lock. Throws std::system_error.
    static FileLock Acquire(const std::filesystem::path& path);
    // Answers nothing when another process holds it.
    static std::optional<FileLock> TryAcquire(const std::filesystem::path& path);

private:
    explicit FileLock(UniqueFd fd) : fd_(std::move(fd)) {}
    UniqueFd fd_;
};

// A lock that lark-alarmd holds while it runs (a POSIX record lock, so that others can see it
// without taking it). Released by the kernel when the holder ends, however it ends.
class RecordLock {
public:
    static std::optional<RecordLock> TryAcquire(const std::filesystem::path& path);
    // Whether some process holds the lock on that file.
    static bool IsHeld(const std::filesystem::path& path);
    // The process id of the holder, if any.
    static std::optional<int> Holder(const std::filesystem::path& path);
    void Release() { fd_.Reset(); }

private:
    explicit RecordLock(UniqueFd fd) : fd_(std::move(fd)) {}
    UniqueFd fd_;
};

// Local stream sockets in the data folder. The socket file is made for the user alone, and the
// listener checks each peer's user id as well.
UniqueFd ListenLocal(const std::filesystem::path& path);
// Answers an invalid descriptor when nobody listens there.
UniqueFd ConnectLocal(const std::filesystem::path& path);
// Whether the peer of a connected local socket runs as the same user as this process.
bool PeerIsSameUser(int fd);

// Sends text + "\n". False when the peer is gone.
bool SendLine(int fd, std::string_view line);
// Reads up to and without the next "\n"; nothing at end of stream, on error or after the timeout.
std::optional<std::string> ReadLine(int fd, std::chrono::milliseconds timeout);

// A program started without a shell. The child is killed and reaped when the object goes, unless
// it was released to run on by itself.
class ChildProcess {
public:
    struct Options {
        std::vector<std::string> arguments;  // the program first
        // Variables to set (or replace) in the child's environment.
        std::vector<std::pair<std::string, std::string>> environment;
        bool detached = false;  // in a process group of its own (setsid), so it outlives us
        bool stdinFromDevNull = true;
    };
    // Throws std::system_error when the program cannot be started.
    explicit ChildProcess(const Options& options);
    explicit ChildProcess(std::vector<std::string> arguments)
        : ChildProcess(WithArguments(std::move(arguments))) {}
    static Options WithArguments(std::vector<std::string> arguments) {
        Options options;
        options.arguments = std::move(arguments);
        return options;
    }
    ChildProcess(ChildProcess&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}
    ChildProcess& operator=(ChildProcess&&) = delete;
    ~ChildProcess();

    void Kill();
    // The exit status (or 128 + the signal), or nothing while it runs on after the timeout.
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    // Forgets the child; it runs on.
    void Release() { pid_ = -1; }

private:
    int pid_ = -1;
};

bool RunningAsRoot();

// The folder of this program's own file.
std::filesystem::path OwnProgramDirectory();

}  // namespace lark::desktop::posix
