#pragma once
// Runs one of the project's executables (from the build's bin folder) as a user would, and
// gives back its exit code and everything it printed.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace shatter::test {

struct ProcessResult {
    int exitCode;
    std::string output;  // stdout and stderr together
};

/// prefix goes before the binary on the shell's command line (`env -u DISPLAY`, say).
inline ProcessResult RunBinary(const std::string& binary, const std::string& args,
                               const std::string& prefix = {}) {
    const std::string command =
        prefix + " " + std::string(SHATTER_BIN_DIR) + "/" + binary + " " + args + " 2>&1";
    ProcessResult run{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    std::array<char, 4096> buffer;
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        run.output.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace shatter::test
