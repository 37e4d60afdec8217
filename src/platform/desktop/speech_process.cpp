/*
 * Starts a child with its three standard streams on pipes, feeds it the input while collecting
 * both outputs, and reaps it. One poll loop serves all three pipes and also keeps the time limit.
 * Descriptors are set to -1 once closed, which makes poll pass over them and lets the clean-up run
 * on any mix of open and closed ends. Failures come back in the result rather than as exceptions.
 */
#include "platform/desktop/speech_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

extern char** environ;

namespace lark::desktop {

namespace {
constexpr std::size_t kChunk = 65536;

void CloseBoth(std::array<int, 2>& pipe) {
    for (int& fd : pipe) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
}
// A child that stops reading must not end Lark with SIGPIPE: block it for this thread, and take
// back a signal that the write raised.
ssize_t WriteQuietly(int fd, const char* data, std::size_t size) {
    sigset_t pipeSignal, old;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
    auto n = write(fd, data, size);
    // The failed write leaves SIGPIPE pending for this thread. It is taken out with a zero timeout
    // before the old mask returns, or it would be delivered at that moment.
    if (n < 0 && errno == EPIPE) {
        timespec none{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return n;
}
}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input,
                         std::chrono::milliseconds limit) {
    ProcessResult result;
    if (argv.empty())
        return result;
    std::array<int, 2> in{-1, -1}, out{-1, -1}, err{-1, -1};
    // Close-on-exec keeps the parent's pipe ends out of the child. Had the child its own copy of
    // in[1], it would never see the end of its input. The dup2 copies made below do not carry the
    // flag.
    if (pipe2(in.data(), O_CLOEXEC) != 0 || pipe2(out.data(), O_CLOEXEC) != 0 ||
        pipe2(err.data(), O_CLOEXEC) != 0) {
        CloseBoth(in);
        CloseBoth(out);
        CloseBoth(err);
        result.errors = "cannot make pipes";
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends must be closed here: while Lark held out[1] or err[1] open, the reads below
    // would not reach end of file.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    in[0] = out[1] = err[1] = -1;
    if (spawned != 0) {
        CloseBoth(in);
        CloseBoth(out);
        CloseBoth(err);
        result.errors = "cannot start " + argv[0];
        return result;
    }

    // Write, read and wait at once, so that neither side blocks on a full pipe.
    fcntl(in[1], F_SETFL, O_NONBLOCK);
    std::size_t written = 0;
    // Closing at once gives a child without input its end of file.
    if (input.empty())
        CloseBoth(in);
    auto deadline = std::chrono::steady_clock::now() + limit;
    std::array<char, kChunk> buffer{};
    // Runs until both outputs are at end of file, not until the child exits, so the last output is
    // not lost.
    while (out[0] >= 0 || err[0] >= 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        // The deadline is fixed, so each round waits only for what is left: with a limit of 5000
        // ms and 1200 ms gone, poll waits at most 3800 ms.
        if (left.count() <= 0) {
            result.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        std::array<pollfd, 3> fds{pollfd{out[0], POLLIN, 0}, pollfd{err[0], POLLIN, 0},
                                  pollfd{in[1], POLLOUT, 0}};
        if (poll(fds.data(), fds.size(), static_cast<int>(left.count())) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            // A closed pipe may report POLLHUP without POLLIN; the read then returns 0 and the
            // descriptor is closed.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            auto n = read(fds[i].fd, buffer.data(), buffer.size());
            if (n > 0) {
                (i == 0 ? result.output : result.errors).append(buffer.data(), static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EAGAIN) {
                close(fds[i].fd);
                (i == 0 ? out[0] : err[0]) = -1;
            }
        }
        if (fds[2].fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            auto n = WriteQuietly(in[1], input.data() + written, input.size() - written);
            if (n > 0)
                written += static_cast<std::size_t>(n);
            // Closing the pipe tells the child that its input is complete. After a failed write
            // the rest is given up, while its output is still collected.
            if (n < 0 || written >= input.size())
                CloseBoth(in);
        }
    }
    CloseBoth(in);
    CloseBoth(out);
    CloseBoth(err);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!result.timedOut && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace lark::desktop
