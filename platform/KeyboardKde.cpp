// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard on KDE Plasma: kwin's fake-input interface (version 4), keys pressed by the seat's
// own evdev codes. kwin offers the interface only to a program that an installed desktop entry
// names with X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input (our package's tarvolin.desktop
// does); it matches the entry's Exec against the real path of the running program.

#include "platform/KeyboardDesktops.h"
#include "platform/KeyboardSeat.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <wayland-client.h>

#include "kde-fake-input-client-protocol.h"

namespace {

// The fake input's keyboard_key came with version 4.
constexpr uint32_t KeyboardVersion = 4;
// A compositor that takes no key for this long is stuck; we stop typing rather than hang.
constexpr int FlushTimeoutMs = 2000;
// Where the package installs the program: the path its desktop entry names.
constexpr const char* InstalledProgram = "/usr/lib/tarvolin/bin/Tarvolin";

class KdeKeyboard final : public SeatKeyboard {
public:
    KdeKeyboard(std::unique_ptr<WaylandSeat> seat, org_kde_kwin_fake_input* fakeInput,
                std::chrono::microseconds pace)
        : SeatKeyboard(std::move(seat), pace), fakeInput(fakeInput) {}
    ~KdeKeyboard() override { org_kde_kwin_fake_input_destroy(fakeInput); }

protected:
    void SendKey(unsigned evdevCode, bool pressed) override {
        if (broken)
            return;
        org_kde_kwin_fake_input_keyboard_key(fakeInput, evdevCode, pressed ? 1 : 0);
        Flush();
    }
    bool Settle() override {
        if (!broken && wl_display_roundtrip(Seat().Display()) < 0)
            Broken("closed the connection");
        return !broken;
    }

private:
    // A compositor that reads slower than we type fills the socket: wait until it takes more.
    void Flush() {
        while (!broken && wl_display_flush(Seat().Display()) < 0) {
            pollfd writable{wl_display_get_fd(Seat().Display()), POLLOUT, 0};
            if (errno != EAGAIN || poll(&writable, 1, FlushTimeoutMs) <= 0)
                Broken("stopped taking keys");
        }
    }
    void Broken(const char* what) {
        if (!broken)
            ReportKeyboardProblem(std::string("KDE's compositor ") + what +
                                  "; restart Tarvolin to type again");
        broken = true;
    }

    org_kde_kwin_fake_input* fakeInput;
    bool broken = false;
};

std::string RunningProgram() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

} // namespace

std::unique_ptr<KeyboardBackend> OpenKdeKeyboard(const char* displayName, std::string* whyNot,
                                                 bool* isKde, std::chrono::microseconds pace) {
    org_kde_kwin_fake_input* fakeInput = nullptr;
    uint32_t fakeInputVersion = 0;
    bool kdeGlobals = false;
    auto onGlobal = [&](wl_registry* registry, uint32_t name, const char* interface,
                        uint32_t version) {
        if (std::strncmp(interface, "org_kde_", 8) == 0)
            kdeGlobals = true;
        if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && !fakeInput) {
            fakeInputVersion = version;
            if (version >= KeyboardVersion)
                fakeInput = static_cast<org_kde_kwin_fake_input*>(wl_registry_bind(
                    registry, name, &org_kde_kwin_fake_input_interface, KeyboardVersion));
        }
    };
    std::unique_ptr<WaylandSeat> seat = WaylandSeat::Open(displayName, whyNot, onGlobal);
    // The handler refers to this frame: no more globals are bound after the start.
    if (isKde)
        *isKde = kdeGlobals;
    if (!seat)
        return nullptr;
    const std::string display = seat->Name();
    if (!fakeInput) {
        if (whyNot) {
            if (fakeInputVersion > 0)
                *whyNot = "KDE's compositor on " + display + " offers fake input version " +
                          std::to_string(fakeInputVersion) + ", which cannot type (4 can)";
            else if (kdeGlobals)
                *whyNot = "KDE's compositor on " + display + " does not let " + RunningProgram() +
                          " type: it allows only programs that an installed desktop entry names; "
                          "install the Tarvolin package and start Tarvolin from the menu or as " +
                          InstalledProgram;
            else
                *whyNot = "the Wayland compositor on " + display + " offers no fake input";
        }
        return nullptr;
    }
    org_kde_kwin_fake_input_authenticate(fakeInput, "Tarvolin",
                                         "types measured colour values into the focused application");
    wl_display_roundtrip(seat->Display());
    // The seat has a keyboard once a device gave it one; without a keymap no key can be found.
    if (!seat->WaitForKeymap(std::chrono::milliseconds(2000))) {
        org_kde_kwin_fake_input_destroy(fakeInput);
        if (whyNot)
            *whyNot = "KDE's compositor on " + display + " reported no keyboard layout";
        return nullptr;
    }
    return std::make_unique<KdeKeyboard>(std::move(seat), fakeInput, pace);
}
