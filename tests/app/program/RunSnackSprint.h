#pragma once
// The real program run in-process with a command line, the assets folder to give it, and a look-up of
// the helper programs a test needs.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Program.h"
#include "tests/support/AssetsDir.h"

namespace program_test {

using testing_support::AssetsDir;

inline int RunSnackSprint(std::vector<std::string> args) {
    args.insert(args.begin(), "snacksprint");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return snack::RunProgram(static_cast<int>(args.size()), argv.data());
}

// Whether a program of that name is in one of $PATH's folders.
inline bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string all = path;
    for (size_t start = 0; start <= all.size();) {
        const size_t end = std::min(all.find(':', start), all.size());
        if (end > start && std::filesystem::exists(std::filesystem::path(all.substr(start, end - start)) / program))
            return true;
        start = end + 1;
    }
    return false;
}

// Runs one (disabled) test of this very test program inside xvfb-run, with `env` ("A='x' B='y' ") in front,
// and returns its exit status; the child's output is left in `childLog`.
inline int RunUnderXvfb(const std::string& test, const std::string& env, const std::filesystem::path& logFile,
                        std::string& childLog) {
    const std::string command = env + "SNACK_ASSETS='" + AssetsDir() + "' xvfb-run -a -s '-screen 0 640x1000x24' '" +
                                std::filesystem::read_symlink("/proc/self/exe").string() +
                                "' --gtest_also_run_disabled_tests --gtest_filter=" + test + " > '" +
                                logFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream log(logFile);
    childLog.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    return status;
}

}  // namespace program_test
