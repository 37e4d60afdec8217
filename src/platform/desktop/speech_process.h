#pragma once
// Runs a speech tool as a child process: no shell, arguments as given, text on standard input,
// and a time limit after which the child is killed.
#include <chrono>
#include <string>
#include <vector>

namespace lark::desktop {

struct ProcessResult {
    int exitCode = -1;  // -1 when it could not start, was killed or timed out
    bool timedOut = false;
    std::string output;  // standard output
    std::string errors;  // standard error
};

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input,
                         std::chrono::milliseconds limit);

}  // namespace lark::desktop
