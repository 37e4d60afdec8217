/*
 * Thin wrappers over Linux calls for files, locks, local sockets and child processes. Descriptors
 * are owned by UniqueFd, so an early return or a throw closes them, and a lock lasts as long as
 * the descriptor inside it. Setup that fails throws a system_error, while probes, reads and
 * connections report failure by an empty result or false. Listener and client compute the socket
 * address from the path with the same function, and then exchange text one line at a time.
 */
#include "platform/desktop/alarm_scheduler_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>

extern char** environ;

namespace lark::desktop::posix {
namespace {

constexpr mode_t kPrivateFile = 0600;
constexpr mode_t kPrivateDirectory = 0700;
// Bounds what ReadLine collects from a peer that sends no newline.
constexpr std::size_t kMaxLine = 64 * 1024;

// Reads errno, so it must be called before another call can change it; callers that clean up first
// save errno and restore it.
[[noreturn]] void ThrowErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// A path that does not fit in a socket address becomes a name in the abstract namespace, derived
// from the path, so that every program finds the same one. Such a socket has no file to guard
// it, so the peer check of the listener is what keeps other users out.
socklen_t FillAddress(const std::filesystem::path& path, sockaddr_un& address) {
    // The zeros matter: a first path byte that stays 0 is what marks an abstract name, here and in
    // IsAbstract.
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    // Strictly less, to leave room for the closing zero.
    if (text.size() < sizeof address.sun_path) {
        std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
        return sizeof address;
    }
    constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
    constexpr std::uint64_t kFnvPrime = 1099511628211ull;
    std::uint64_t hash = kFnvOffset;
    for (unsigned char c : text) {
        // FNV-1a over the bytes of the path; the product wraps modulo 2^64 as intended. unsigned
        // char keeps bytes above 0x7F from being sign-extended.
        hash = (hash ^ c) * kFnvPrime;
    }
    char name[64];
    // At most 5 + 10 + 1 + 16 = 32 characters, which fits both the buffer and sun_path.
    int length = std::snprintf(name, sizeof name, "lark-%u-%016llx", static_cast<unsigned>(::getuid()),
                               static_cast<unsigned long long>(hash));
    std::memcpy(address.sun_path + 1, name, static_cast<std::size_t>(length));
    // Abstract names are bounded by the length and not by a zero, so it must be exact. For user
    // 1000 the name has 26 characters, and with the leading zero 27 bytes follow the family field.
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

bool IsAbstract(const sockaddr_un& address) {
    return address.sun_path[0] == '\0';
}

}  // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        // other is left with -1, so a descriptor has one owner and is closed once.
        Reset(std::exchange(other.fd_, -1));
    }
    return *this;
}

void UniqueFd::Reset(int fd) {
    // A negative number means that nothing is owned.
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = fd;
}

std::string ErrnoText() {
    return std::strerror(errno);
}

void EnsurePrivateDirectory(const std::filesystem::path& dir) {
    std::error_code error;
    if (std::filesystem::is_directory(dir, error)) {
        // A folder that exists is taken as it is; its permissions are not changed.
        return;
    }
    if (dir.has_parent_path()) {
        // Missing parents get the default permissions; only the last folder is made private.
        std::filesystem::create_directories(dir.parent_path());
    }
    // EEXIST is accepted because another process may have made the folder since the check above.
    if (::mkdir(dir.c_str(), kPrivateDirectory) != 0 && errno != EEXIST) {
        ThrowErrno("cannot create " + dir.string());
    }
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
    std::filesystem::path temporary = path;
    // The temporary file lies beside the target, because a rename is atomic only within one file
    // system. The process id keeps two processes from writing the same one.
    temporary += ".tmp-" + std::to_string(::getpid());
    UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kPrivateFile));
    if (!fd) {
        ThrowErrno("cannot write " + temporary.string());
    }
    std::size_t written = 0;
    while (written < contents.size()) {
        // write may take fewer bytes than asked for, so the loop goes on with the rest.
        ssize_t n = ::write(fd.Get(), contents.data() + written, contents.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // unlink may change errno, and the exception is to report why the write failed.
            int saved = errno;
            ::unlink(temporary.c_str());
            errno = saved;
            ThrowErrno("cannot write " + temporary.string());
        }
        written += static_cast<std::size_t>(n);
    }
    // The data is synced before the rename, so that a crash does not leave the target's name on
    // contents that never reached the disk.
    if (::fsync(fd.Get()) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
        ThrowErrno("cannot replace " + path.string());
    }
    fd.Reset();
    UniqueFd dir(::open(path.parent_path().empty() ? "." : path.parent_path().c_str(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Syncing the folder makes the rename itself last through a power loss. By now the file has
    // been replaced, so a failure here is not reported.
    if (dir) {
        ::fsync(dir.Get());
    }
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) {
        // An empty optional means that the file could not be read; an empty file gives an empty
        // string.
        return std::nullopt;
    }
    std::string contents;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            return contents;
        }
        contents.append(buffer, static_cast<std::size_t>(n));
    }
}

FileLock FileLock::Acquire(const std::filesystem::path& path) {
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kPrivateFile));
    if (!fd) {
        ThrowErrno("cannot open " + path.string());
    }
    // flock belongs to the opened file, so two calls within one process exclude each other as
    // well. This waits without a limit.
    while (::flock(fd.Get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            ThrowErrno("cannot lock " + path.string());
        }
    }
    return FileLock(std::move(fd));
}

std::optional<FileLock> FileLock::TryAcquire(const std::filesystem::path& path) {
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kPrivateFile));
    if (!fd) {
        ThrowErrno("cannot open " + path.string());
    }
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        // Another holder is an expected answer and gives an empty optional; any other failure
        // throws.
        if (errno == EWOULDBLOCK) {
            return std::nullopt;
        }
        ThrowErrno("cannot lock " + path.string());
    }
    return FileLock(std::move(fd));
}

std::optional<RecordLock> RecordLock::TryAcquire(const std::filesystem::path& path) {
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kPrivateFile));
    if (!fd) {
        ThrowErrno("cannot open " + path.string());
    }
    // l_start and l_len stay 0, which covers the whole file however long it grows.
    struct flock lock{};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // Such a lock belongs to the process: a second attempt from the same process succeeds, and
    // closing any descriptor of this file in the process releases it.
    if (::fcntl(fd.Get(), F_SETLK, &lock) != 0) {
        if (errno == EACCES || errno == EAGAIN) {
            return std::nullopt;
        }
        ThrowErrno("cannot lock " + path.string());
    }
    return RecordLock(std::move(fd));
}

bool RecordLock::IsHeld(const std::filesystem::path& path) {
    return Holder(path).has_value();
}

std::optional<int> RecordLock::Holder(const std::filesystem::path& path) {
    // Without O_CREAT, asking does not make the file, and a missing file has no holder. The
    // process that holds the lock must not ask: its own lock does not show, and closing this
    // descriptor would release it.
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    if (!fd) {
        return std::nullopt;
    }
    struct flock lock{};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // F_GETLK takes no lock; it describes one that stands in the way, or sets F_UNLCK when there
    // is none.
    if (::fcntl(fd.Get(), F_GETLK, &lock) != 0 || lock.l_type == F_UNLCK) {
        return std::nullopt;
    }
    return lock.l_pid;
}

UniqueFd ListenLocal(const std::filesystem::path& path) {
    sockaddr_un address;
    socklen_t length = FillAddress(path, address);
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) {
        ThrowErrno("cannot make a socket");
    }
    // A socket file left by an earlier run would make bind fail. A listener still alive on this
    // path would lose its name, so the caller must know that there is none.
    if (!IsAbstract(address)) {
        ::unlink(path.c_str());
    }
    // The socket file is born private: no other user may even connect.
    mode_t old = ::umask(0177);
    int bound = ::bind(fd.Get(), reinterpret_cast<sockaddr*>(&address), length);
    ::umask(old);
    // umask does not fail, so errno is still the one of bind.
    if (bound != 0 || ::listen(fd.Get(), SOMAXCONN) != 0) {
        ThrowErrno("cannot listen on " + path.string());
    }
    return fd;
}

UniqueFd ConnectLocal(const std::filesystem::path& path) {
    sockaddr_un address;
    socklen_t length = FillAddress(path, address);
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) {
        return {};
    }
    int result;
    do {
        result = ::connect(fd.Get(), reinterpret_cast<sockaddr*>(&address), length);
    } while (result != 0 && errno == EINTR);
    // An abstract name has no file permissions, so a process of another user could be listening
    // there; such a connection is dropped.
    if (result != 0 || !PeerIsSameUser(fd.Get())) {
        return {};
    }
    return fd;
}

bool PeerIsSameUser(int fd) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    // The kernel supplies these credentials, not the peer. If they cannot be had, the peer counts
    // as another user.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
        return false;
    }
    return credentials.uid == ::getuid();
}

bool SendLine(int fd, std::string_view line) {
    std::string message(line);
    // The newline ends the message, so a line that contains one would arrive as two.
    message += '\n';
    std::size_t sent = 0;
    while (sent < message.size()) {
        // With MSG_NOSIGNAL a closed connection makes send fail and this return false, instead of
        // raising SIGPIPE, which by default ends the process.
        ssize_t n = ::send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> ReadLine(int fd, std::chrono::milliseconds timeout) {
    // Byte by byte, so that nothing after the line is taken from the socket.
    std::string line;
    // The deadline covers the whole line, so a peer that sends one byte now and then cannot
    // stretch it.
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        // With 0 left poll still looks once, so bytes already waiting can be read.
        if (left.count() < 0) {
            return std::nullopt;
        }
        pollfd entry{fd, POLLIN, 0};
        int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return std::nullopt;
        }
        char c;
        ssize_t n = ::recv(fd, &c, 1, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // 0 means that the peer has closed; a line begun but not ended is dropped.
        if (n <= 0) {
            return std::nullopt;
        }
        if (c == '\n') {
            return line;
        }
        // A line of exactly 65536 bytes still passes if the newline comes next.
        if (line.size() >= kMaxLine) {
            return std::nullopt;
        }
        line += c;
    }
}

ChildProcess::ChildProcess(const Options& options) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        std::string_view text = *variable;
        auto name = text.substr(0, text.find('='));
        bool replaced =
            std::ranges::any_of(options.environment, [&](const auto& e) { return e.first == name; });
        // Variables that the options set are left out here and added below, so the child does not
        // get a name twice.
        if (!replaced) {
            variables.emplace_back(text);
        }
    }
    for (const auto& [name, value] : options.environment) {
        variables.push_back(name + "=" + value);
    }
    // posix_spawn wants writable strings, hence the copy. argv and envp point into arguments and
    // variables, which must not change from here until the spawn.
    std::vector<std::string> arguments = options.arguments;
    std::vector<char*> argv;
    std::vector<char*> envp;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    for (auto& variable : variables) {
        envp.push_back(variable.data());
    }
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.stdinFromDevNull) {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child starts with default signal handling, whatever this process ignores or blocks.
    sigset_t all;
    sigfillset(&all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (options.detached) {
        // In a session of its own the child has no controlling terminal, so Ctrl-C or closing the
        // terminal does not reach it.
        flags |= POSIX_SPAWN_SETSID;
    }
    posix_spawnattr_setflags(&attributes, flags);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so the first argument must be a path. It returns the error
    // number instead of setting errno, which is why result goes into the exception.
    int result = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        throw std::system_error(result, std::generic_category(), "cannot start " + options.arguments.at(0));
    }
    pid_ = pid;
}

ChildProcess::~ChildProcess() {
    // A child not yet waited for to its end does not outlive this object.
    if (pid_ > 0) {
        Kill();
    }
}

void ChildProcess::Kill() {
    if (pid_ <= 0) {
        return;
    }
    ::kill(pid_, SIGKILL);
    // Collecting the status keeps the child from staying behind as a zombie; SIGKILL cannot be
    // caught, so the wait comes to an end.
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) {
        return std::nullopt;
    }
    constexpr auto kPollInterval = std::chrono::milliseconds(5);
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // Once the child is collected, the system may give its number to another process, so a
            // later Kill must not use it.
            pid_ = -1;
            // A child ended by a signal gives 128 plus its number, as in a shell: SIGKILL, 9,
            // gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (done < 0 && errno != EINTR) {
            pid_ = -1;
            return std::nullopt;
        }
        // Checked after waitpid, so a timeout of 0 still asks once. pid_ is kept, and the child
        // can be waited for again or killed.
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

bool RunningAsRoot() {
    return ::geteuid() == 0;
}

std::filesystem::path OwnProgramDirectory() {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, the current folder stands in.
    return error ? std::filesystem::path(".") : self.parent_path();
}

}  // namespace lark::desktop::posix
