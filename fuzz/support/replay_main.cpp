// Runs a fuzz target over kept cases without libFuzzer: every file under each folder or file named
// on the command line is fed once, in name order. A crash or sanitizer report fails the run; a
// folder with no case in it fails too, so a mistyped path is not a silent pass.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

std::vector<std::filesystem::path> CasesUnder(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> cases;
    if (std::filesystem::is_regular_file(path)) {
        cases.push_back(path);
    } else if (std::filesystem::is_directory(path)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
            if (entry.is_regular_file())
                cases.push_back(entry.path());
        }
    }
    std::sort(cases.begin(), cases.end());
    return cases;
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize(&argc, &argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CASE_FOLDER_OR_FILE...\n", argv[0]);
        return 2;
    }
    std::size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        const auto cases = CasesUnder(argv[i]);
        if (cases.empty()) {
            std::fprintf(stderr, "no cases in %s\n", argv[i]);
            return 1;
        }
        for (const auto& path : cases) {
            std::ifstream in(path, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            std::fprintf(stderr, "case %s (%zu bytes)\n", path.c_str(), bytes.size());
            // A copy of exactly the case's size, so reading one byte past its end is caught.
            const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
            LLVMFuzzerTestOneInput(data.data(), data.size());
            ++count;
        }
    }
    std::printf("replayed %zu cases\n", count);
    return 0;
}
