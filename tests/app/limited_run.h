#pragma once
// The game binary run as a machine that must not be taken down would run it: with a cap on its
// address space (set in the child before exec, as `ulimit -v` does) and killed after a time, so a
// file that makes it allocate without end fails the test with bad_alloc or a refusal instead of
// filling the machine, and one that makes it spin fails it by the clock.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/files.h"

extern char** environ;

namespace apptest {

struct LimitedRun {
    int rc = -1;      // the exit code, or -1 when it ended on a signal
    int signal = 0;   // the signal that ended it (SIGKILL when the clock ran out)
    bool timedOut = false;
    std::string out;  // standard output and error, interleaved
    double seconds = 0;
};

// The binary with `args`, its environment that of the test with `environment` ("NAME=value")
// added; `addressBytes` 0 sets no cap.
inline LimitedRun runLimited(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                             std::uint64_t addressBytes, double timeoutSeconds) {
    eng::TempDir work;
    const std::string outPath = (work.path() / "out.txt").string();
    // Everything the child needs is made before the fork: after it only calls safe in a child of
    // a threaded process are made.
    std::vector<std::string> argStrings{TARNVIK_GAME_BIN};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = environment;
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);  // the first of a name wins
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    const rlimit cap{addressBytes, addressBytes};

    LimitedRun r;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(out, STDERR_FILENO) < 0) ::_exit(126);
        if (addressBytes && ::setrlimit(RLIMIT_AS, &cap) != 0) ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (pid < 0) return r;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(timeoutSeconds)) {
            r.timedOut = true;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (WIFEXITED(status)) r.rc = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    r.out = work.read("out.txt");
    return r;
}

}  // namespace apptest
