// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/wayland/HeadlessDesktop.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
// Holds for each wait, not for the whole start: on GNOME up to five waits follow one another. The
// message in WaitFor names the 20 s too and must change with it.
constexpr auto StartTimeout = 20s;

bool Exists(const std::string& path) {
    struct stat info{};
    return stat(path.c_str(), &info) == 0;
}

} // namespace

// A link that cannot be read gives an empty string instead of an exception.
std::string HeadlessDesktop::SelfPath() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

// Starts the processes in the order they depend on each other: session bus, on GNOME the second
// bus with its locale service, compositor, receiver. Each must show its file or socket before the
// next is spawned. A step that fails returns early with whyNot set and ok still false; what was
// started by then stays in pids for the destructor.
HeadlessDesktop::HeadlessDesktop(Kind kind, const std::string& layout,
                                 std::vector<std::string> authorised, bool withReceiver) {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array. folder is set
    // only after it succeeds, which tells the destructor whether there is anything to remove.
    char pattern[] = "/tmp/tarvolin-desktop-XXXXXX";
    if (!mkdtemp(pattern)) {
        whyNot = std::string("no temporary folder: ") + std::strerror(errno);
        return;
    }
    folder = pattern;
    const std::string runtime = folder + "/run", config = folder + "/config",
                      data = folder + "/share", bus = folder + "/bus";
    mkdir(runtime.c_str(), 0700);
    // Output streams do not create folders, so these must exist before the settings and desktop
    // entries are written below.
    std::filesystem::create_directories(config + "/glib-2.0/settings");
    std::filesystem::create_directories(data + "/applications");
    const char* name = kind == Kind::Gnome ? "gnome" : "kde";
    socket = runtime + "/wayland-" + name;
    busAddress = "unix:path=" + bus;

    // The layout, where each desktop reads it: plain mutter (no shell to set input sources)
    // from the system's locale service, kwin from its keyboard settings.
    std::ofstream(config + "/kxkbrc") << "[Layout]\nLayoutList=" << layout << "\nUse=true\n";
    // kwin lets a client use its fake input when an installed desktop entry with the
    // interface names the client's executable, as our package's entry does for the program.
    for (std::size_t i = 0; i < authorised.size(); ++i)
        std::ofstream(data + "/applications/tarvolin-test-" + std::to_string(i) + ".desktop")
            << "[Desktop Entry]\nType=Application\nName=Tarvolin test\nExec=" << authorised[i]
            << "\nX-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\nNoDisplay=true\n";

    // The children share this list, and an entry added later reaches only those spawned
    // afterwards. The memory backend keeps GNOME's settings from being read from or written to a
    // stored database.
    environment = {
        "PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + folder, "XDG_RUNTIME_DIR=" + runtime,
        "XDG_CONFIG_HOME=" + config, "XDG_DATA_HOME=" + data,
        "XDG_DATA_DIRS=" + data + ":/usr/local/share:/usr/share", "XDG_CACHE_HOME=" + folder + "/cache",
        "DBUS_SESSION_BUS_ADDRESS=" + busAddress, "GSETTINGS_BACKEND=memory",

        "LANG=C.UTF-8", "QT_QPA_PLATFORM=offscreen"};
    // With --nofork the daemon stays in the spawned process, so its pid is the one WaitFor watches
    // and the destructor stops.
    pids.push_back(SpawnLogged(
        {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + busAddress},
        environment, folder + "/dbus.log"));
    if (!WaitFor(bus, pids.back(), "dbus-daemon"))
        return;
    if (kind == Kind::Gnome) {
        // A second bus stands for the system bus, with the locale service on it.
        const std::string systemBus = "unix:path=" + folder + "/system-bus";
        // The session configuration serves here as well, since the system one would not let an
        // ordinary user claim the locale service's name.
        pids.push_back(SpawnLogged(
            {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + systemBus},
            environment, folder + "/system-dbus.log"));
        if (!WaitFor(folder + "/system-bus", pids.back(), "the second dbus-daemon"))
            return;
        // The marker file appears once the service owns its name; a mutter started earlier could
        // ask for the layout and find nobody there.
        pids.push_back(SpawnLogged({TARVOLIN_BINARY_DIR "/tests/wayland/fake_locale1", systemBus,
                                    layout, folder + "/locale1"},
                                   environment, folder + "/locale1.log"));
        if (!WaitFor(folder + "/locale1", pids.back(), "the locale service"))
            return;
        environment.push_back("DBUS_SYSTEM_BUS_ADDRESS=" + systemBus);
        pids.push_back(
            SpawnLogged({"mutter", "--headless", "--wayland", "--no-x11", "--virtual-monitor",
                         "1280x1024", "--wayland-display=" + socket},
                        environment, folder + "/compositor.log"));
    } else {
        // The installed kwin carries a file capability that a container may not grant; a copy
        // runs without it.
        const std::string kwin = folder + "/kwin_wayland";
        std::error_code error;
        // The overload with an error code turns a missing kwin into whyNot rather than an
        // exception.
        std::filesystem::copy_file("/usr/bin/kwin_wayland", kwin, error);
        if (error) {
            whyNot = "kwin_wayland is not installed (" + error.message() + ")";
            return;
        }
        chmod(kwin.c_str(), 0755);
        pids.push_back(SpawnLogged({kwin, "--virtual", "--width", "1280", "--height", "1024",
                                    "--no-lockscreen", "--socket", socket},
                                   environment, folder + "/compositor.log"));
    }
    if (!WaitFor(socket, pids.back(), name))
        return;
    // Without a receiver the desktop counts as ready here. A later StartReceiver reports through
    // its result alone and leaves ok as it is.
    ok = !withReceiver || StartReceiver();
}

bool HeadlessDesktop::StartReceiver() {
    std::vector<std::string> receiverEnvironment = environment;
    receiverEnvironment.push_back("WAYLAND_DISPLAY=" + socket);
    const std::string ready = folder + "/ready";
    // A marker left by an earlier receiver would end the wait below at once.
    std::filesystem::remove(ready);
    pids.push_back(
        SpawnLogged({TARVOLIN_BINARY_DIR "/tests/support/wayland-receiver/wayland_receiver",
                     folder + "/received", ready},
                    receiverEnvironment, folder + "/receiver.log"));
    if (!WaitFor(ready, pids.back(), "the receiver"))
        return false;
    // The window is mapped; the compositor gives it the focus right after.
    std::this_thread::sleep_for(300ms);
    return true;
}

HeadlessDesktop::~HeadlessDesktop() {
    // Last started, first stopped: the receiver goes before its compositor, and the compositor
    // before its buses. The folder goes last, as it holds their sockets and logs.
    for (auto pid = pids.rbegin(); pid != pids.rend(); ++pid)
        StopChild(*pid);
    if (!folder.empty())
        std::filesystem::remove_all(folder);
}

bool HeadlessDesktop::WaitFor(const std::string& path, int pid, const char* what) {
    const auto deadline = std::chrono::steady_clock::now() + StartTimeout;
    // The path is looked at before the process, so one that has created its file and then ended
    // still counts as up.
    while (!Exists(path)) {
        int status;
        if (pid <= 0 || waitpid(pid, &status, WNOHANG) == pid) {
            // waitpid has reaped the child, so the system may give its number to another process;
            // the destructor must not find the old one in pids.
            for (int& known : pids)
                if (known == pid)
                    known = -1;
            whyNot = std::string(what) +
                     (WIFEXITED(status) && WEXITSTATUS(status) == 127
                          ? " is not installed"
                          : " ended at its start (status " + std::to_string(status) + ")") +
                     "; its output: " + ReadFile(folder + "/compositor.log").substr(0, 2000);
            return false;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            whyNot = std::string(what) + " did not come up within 20 s";
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

std::string HeadlessDesktop::Received() const {
    return ReadFile(folder + "/received");
}

std::string HeadlessDesktop::ReceivedAfter(std::size_t already, std::size_t expected,
                                           int timeoutMs) const {
    return ReadFileAfter(folder + "/received", already, expected, timeoutMs);
}
