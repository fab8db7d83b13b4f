// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/wayland/SwayReceiver.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
constexpr auto StartTimeout = 15s;
// The terminal has drawn its window and holds the focus shortly after sway maps it.
constexpr auto SettleAfterMap = 300ms;

bool Exists(const std::string& path) {
    struct stat info{};
    return stat(path.c_str(), &info) == 0;
}

} // namespace

// Starts a headless sway with one terminal that writes its input to a file, and sets ok once the
// terminal is ready and sway's socket exists. Otherwise whyNot gives the reason and ok stays
// false.
SwayReceiver::SwayReceiver() {
    char pattern[] = "/tmp/tarvolin-sway-XXXXXX";
    if (!mkdtemp(pattern)) {
        whyNot = std::string("no temporary folder: ") + std::strerror(errno);
        return;
    }
    folder = pattern;
    const std::string runtime = folder + "/run";
    std::string config = folder + "/config";
    uid_t uid = geteuid();
    gid_t gid = getegid();
    // sway refuses to run as root, so in that case the child becomes nobody. Otherwise the ids are
    // the test's own and the chown below changes nothing.
    if (uid == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody) {
            whyNot = "sway does not run as root and there is no user nobody";
            return;
        }
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
    }
    mkdir(runtime.c_str(), 0700);
    // mkdtemp opens the folder to its owner alone, but nobody must get through it to the runtime
    // folder and the configuration.
    chmod(folder.c_str(), 0755);
    if (chown(runtime.c_str(), uid, gid) != 0) {
        whyNot = "cannot hand " + runtime + " to the compositor's user: " + std::strerror(errno);
        return;
    }
    const std::string received = folder + "/received";
    // The compositor's user may write only in its runtime folder.
    const std::string mapped = runtime + "/mapped";
    const std::string ready = runtime + "/ready";
    // The compositor's user may not create files in this folder, so the file is made here. The
    // chmod gives it write access whatever the umask is.
    std::ofstream(received).close();
    chmod(received.c_str(), 0666);
    // Two marks are needed, as neither event implies the other: sway touches one when the window
    // is mapped, the shell touches the other after stty. The app id in the rule must match the one
    // foot is given, or the first mark never comes.
    std::ofstream(config) << "output HEADLESS-1 resolution 800x600\n"
                          << "for_window [app_id=\"receiver\"] exec touch " << mapped << "\n"
                          << "exec foot --app-id=receiver sh -c 'stty raw -echo; touch "
                          << ready << "; exec cat > " << received << "'\n";
    chmod(config.c_str(), 0644);

    pid = fork();
    if (pid == 0) {
        int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        // The user changes last: after setuid the process no longer has the right to change its
        // groups.
        if (getuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
            _exit(126);
        // The test's own folder may be one the compositor's user may not enter.
        if (chdir(folder.c_str()) != 0)
            _exit(125);
        std::vector<std::string> environment = {
            "PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + folder, "XDG_RUNTIME_DIR=" + runtime,
            "WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"};
        std::vector<char*> envp;
        for (auto& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>("sway"), const_cast<char*>("-c"), config.data(), nullptr};
        // Returns only on failure. _exit then leaves without running the test's exit handlers or
        // flushing buffers copied by the fork, and the parent reads 127 as not installed.
        execvpe("sway", argv, envp.data());
        _exit(127);
    }
    if (pid < 0) {
        whyNot = std::string("cannot start sway: ") + std::strerror(errno);
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + StartTimeout;
    // On screen, and the terminal in raw mode: every key reaches the file at once.
    while (!Exists(mapped) || !Exists(ready)) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // The child is reaped, so its number may belong to another process by the time the
            // destructor runs.
            pid = -1;
            // The wait status is shown raw: exit code 1 reads as 256, and the 126 of a failed
            // change of user as 32256.
            whyNot = WIFEXITED(status) && WEXITSTATUS(status) == 127
                         ? "sway is not installed"
                         : "sway ended at its start (status " + std::to_string(status) + ")";
            return;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            whyNot = "the receiving terminal did not appear within 15 s";
            return;
        }
        std::this_thread::sleep_for(20ms);
    }
    std::this_thread::sleep_for(SettleAfterMap);
    // sway chooses this name itself, hence the check that the socket is there before ok is set.
    socket = runtime + "/wayland-1";
    ok = Exists(socket);
    if (!ok)
        whyNot = "sway has no socket " + socket;
}

SwayReceiver::~SwayReceiver() {
    StopChild(pid);
    if (!folder.empty())
        std::filesystem::remove_all(folder);
}

// Finds sway's control socket in the runtime folder and runs swaymsg on it; true means swaymsg
// exited with 0, and without a socket the result is false. The command is put in single quotes for
// the shell, so it must contain none itself. Call it only after a successful start, as the
// iterator throws if the folder is missing.
bool SwayReceiver::Command(const std::string& command) const {
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/run")) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (name.rfind("sway-ipc.", 0) != 0)
            continue;
        const std::string line = "swaymsg -s '" + entry.path().string() + "' '" + command + "' >/dev/null";
        return std::system(line.c_str()) == 0;
    }
    return false;
}

std::string SwayReceiver::Received() const {
    return ReadFile(folder + "/received");
}

std::string SwayReceiver::ReceivedAfter(std::size_t already, std::size_t expected,
                                        int timeoutMs) const {
    return ReadFileAfter(folder + "/received", already, expected, timeoutMs);
}
