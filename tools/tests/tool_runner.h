// Runs the swell-preview program and cleans up after it.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace swell::preview::test {

// A fresh folder under the system's temporary folder, removed with its contents.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "swell-preview-test.XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) != nullptr) path_ = buffer.data();
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ToolResult {
    int status = -1;  // exit status, -1 when it did not exit normally
    int signal = 0;   // the signal that ended it, if one did
    std::string out, err;
};

// How to run it: standard output into another file (such as /dev/full), and
// shell commands run first in the child (such as "ulimit -v 500000").
struct RunHow {
    std::string stdoutPath;
    std::string shellFirst;
    std::vector<std::string> wrapper;  // a program that runs the rest (such as setpriv), first
};

// Runs the program with `args`, standard output and error going to files (so
// that neither is a terminal), and collects both.
inline ToolResult runTool(const std::vector<std::string>& args, const RunHow& how = {}) {
    TempDir capture;
    const std::string outPath = how.stdoutPath.empty() ? capture / "stdout" : how.stdoutPath;
    const std::string errPath = capture / "stderr";
    ToolResult result;
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = open("/dev/null", O_RDONLY);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        dup2(in, STDIN_FILENO);
        std::vector<char*> argv;
        static char program[] = SWELL_PREVIEW_PROGRAM;
        static char shell[] = "/bin/bash", dashC[] = "-c";
        std::string script = how.shellFirst + " && exec \"$0\" \"$@\"";
        std::vector<std::string> wrapper(how.wrapper);
        for (std::string& w : wrapper) argv.push_back(w.data());
        if (!how.shellFirst.empty()) {
            argv.push_back(shell);
            argv.push_back(dashC);
            argv.push_back(script.data());
        }
        argv.push_back(program);
        std::vector<std::string> copies(args);
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child) {
        if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    }
    result.out = how.stdoutPath.empty() ? readFile(outPath) : std::string();
    result.err = readFile(errPath);
    return result;
}

// Starts the program with `args` and its output going nowhere; the caller
// waits for the child whose id this returns.
inline pid_t startTool(const std::vector<std::string>& args) {
    std::vector<std::string> copies(args);
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        static char program[] = SWELL_PREVIEW_PROGRAM;
        std::vector<char*> argv{program};
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program, argv.data());
        _exit(127);
    }
    return child;
}

// The names in a folder, sorted.
inline std::vector<std::string> listFolder(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace swell::preview::test
