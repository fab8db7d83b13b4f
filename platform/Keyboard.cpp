// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Keyboard.h"

#include "platform/KeyboardDesktops.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

namespace {

// Types nothing: the system has no way to synthesize keys.
class NoKeyboard final : public KeyboardBackend {
public:
    void KeyEvent(unsigned char, bool) override {}
    // -1 is the answer for a character that no key types, the same as in RecordingKeyboard.
    short ScanChar(unsigned char) override { return -1; }
    bool IsCapsLockOn() override { return false; }
};

// Not owned: whoever installs a backend keeps it alive until it is replaced or taken out with
// null.
KeyboardBackend* installedBackend = nullptr;
int burstDepth = 0;
std::string limitation;
KeyboardReach reach = KeyboardReach::Everywhere;
std::vector<std::string> problems;

// A Wayland session: the desktop says so, or a Wayland display is named.
bool IsWaylandSession() {
    // Either sign is enough; a WAYLAND_DISPLAY that is set but empty does not count.
    const char* type = std::getenv("XDG_SESSION_TYPE");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return (type && std::strcmp(type, "wayland") == 0) || (display && *display);
}

bool IsDesktop(const char* name) {
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    // The variable may hold a list such as "ubuntu:GNOME", so the name is searched for inside it.
    return desktops && std::strstr(desktops, name);
}

void Say(const std::string& what) {
    std::fprintf(stderr, "Tarvolin: %s.\n", what.c_str());
}

KeyboardBackend& SystemKeyboard() {
    // Built on first use and kept to the end of the program, so the search for a route, with its
    // messages and a possible question to the user, runs once here.
    static std::unique_ptr<KeyboardBackend> system = CreateSystemKeyboard();
    return *system;
}

} // namespace

KeyboardBackend& GetKeyboard() {
    // An installed backend is asked first, so the system keyboard is not even created while one is
    // in place.
    return installedBackend ? *installedBackend : SystemKeyboard();
}

void SetKeyboardBackend(KeyboardBackend* backend) {
    installedBackend = backend;
}

std::unique_ptr<KeyboardBackend> CreateSystemKeyboard() {
    // The results of an earlier call are cleared, since the limitation and the reach describe the
    // latest search only.
    limitation.clear();
    reach = KeyboardReach::Everywhere;
    std::string whyNot;
    if (IsWaylandSession()) {
        // The routes into native Wayland applications, the compositor's own first: wlroots offers
        // the virtual-keyboard protocol, GNOME its remote-desktop interface, KDE its fake input.
        std::string noVirtualKeyboard, noGnome, noKde;
        // Set by the two openers below and read when every desktop route has failed, to choose
        // which reason is reported.
        bool isGnome = false, isKde = false;
        if (auto keyboard = OpenWaylandKeyboard(nullptr, &noVirtualKeyboard)) {
            Say("typing through a virtual keyboard of its own (the Wayland compositor offers the "
                "virtual-keyboard protocol)");
            return keyboard;
        }
        if (auto keyboard = OpenGnomeKeyboard(nullptr, &noGnome, &isGnome)) {
            Say("typing through GNOME's remote-desktop interface on the session bus (" +
                noVirtualKeyboard + ")");
            return keyboard;
        }
        if (auto keyboard = OpenKdeKeyboard(nullptr, &noKde, &isKde)) {
            Say("typing through KDE's fake input (" + noVirtualKeyboard + ")");
            return keyboard;
        }
        // The reason of the desktop in front of the operator.
        limitation = isKde ? noKde : isGnome || IsDesktop("GNOME") ? noGnome : noVirtualKeyboard;
        // The portal's route asks the user at every start, so it comes after the desktop's own.
        std::string noPortal;
        // The portal gets the limitation found so far; when it succeeds, the reason no longer
        // applies and is cleared.
        if (auto keyboard = OpenPortalKeyboard(nullptr, limitation, &noPortal)) {
            limitation.clear();
            Say("typing through the desktop portal's remote desktop, as the user allowed it");
            return keyboard;
        }
        // A portal that is merely absent adds nothing useful to the reason. The test relies on the
        // wording of the portal's messages, so the two phrases must stay in step with it.
        if (noPortal.find("offers no remote desktop") == std::string::npos &&
            noPortal.find("cannot be reached") == std::string::npos)
            limitation += "; " + noPortal;
        if (auto keyboard = OpenXTestKeyboard(nullptr, &whyNot)) {
            // The limitation stays set although a keyboard is returned, because native Wayland
            // applications remain out of reach.
            reach = KeyboardReach::OnlyX11;
            std::fprintf(stderr,
                         "Tarvolin: %s; keystrokes reach only X11 applications on this desktop. Log "
                         "in with an X11 session (\"GNOME on Xorg\" or \"Plasma (X11)\") to type "
                         "into every application.\n",
                         limitation.c_str());
            return keyboard;
        }
        reach = KeyboardReach::Nowhere;
        limitation += "; " + whyNot;
        std::fprintf(stderr,
                     "Tarvolin: %s; no keystrokes can be typed on this desktop. Log in with an X11 "
                     "session (\"GNOME on Xorg\" or \"Plasma (X11)\") to type into every "
                     "application.\n",
                     limitation.c_str());
        // A keyboard that does nothing is returned instead of null, because SystemKeyboard
        // dereferences the result without a check.
        return std::make_unique<NoKeyboard>();
    }
    // An X11 session has the one route; nothing to tell.
    if (auto keyboard = OpenXTestKeyboard(nullptr, &whyNot))
        return keyboard;
    // Neither display: no desktop in front of anyone, nothing to tell an operator.
    std::fprintf(stderr, "Tarvolin: %s; no keystrokes will be typed.\n", whyNot.c_str());
    return std::make_unique<NoKeyboard>();
}

KeyboardReach GetKeyboardReach() {
    return reach;
}

std::string KeyboardLimitation() {
    return limitation;
}

void ReportKeyboardProblem(const std::string& problem) {
    // Each text is reported once in the life of the program. TakeKeyboardProblems empties the list
    // but not this set, so a problem already taken does not come back.
    static std::set<std::string> said;
    if (!said.insert(problem).second)
        return;
    std::fprintf(stderr, "Tarvolin: %s.\n", problem.c_str());
    problems.push_back(problem);
}

std::vector<std::string> TakeKeyboardProblems() {
    return std::exchange(problems, {});
}

bool IsOwnWindowActive() {
    if (!QGuiApplication::instance())
        return false;
    // A hidden window may stay the focus window until another one takes the focus.
    if (QWindow* focus = QGuiApplication::focusWindow(); focus && focus->isVisible())
        return true;
    // The toolkit learns of a change of activation late; the server knows where the focus is.
    const std::vector<unsigned long> chain = GetKeyboard().FocusChain();
    // Window ids can be compared with the server's focus chain only when the toolkit itself runs
    // on X11 (xcb).
    if (chain.empty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    for (QWindow* window : QGuiApplication::allWindows()) {
        // The handle is tested first because winId() would create a native window for one that has
        // none yet.
        if (window->handle() && window->isVisible() &&
            std::find(chain.begin(), chain.end(), window->winId()) != chain.end())
            return true;
    }
    return false;
}

KeyboardBurst::KeyboardBurst() {
    // Only the outermost burst reaches the backend. With two nested bursts the depth goes 0, 1, 2,
    // 1, 0: BeginBurst is called on the first step and EndBurst on the last.
    if (burstDepth++ == 0)
        GetKeyboard().BeginBurst();
}

KeyboardBurst::~KeyboardBurst() {
    // The backend is looked up again here, so it must not be exchanged while a burst is open.
    if (--burstDepth == 0)
        GetKeyboard().EndBurst();
}

bool ScanControlChar(unsigned char character, short& keyCode) {
    // On false keyCode is left untouched, and the caller must find the key by other means.
    if (character >= 32 && character != 127)
        return false;
    // The low byte of the result is the virtual key, the high byte the modifiers to hold. Codes 8,
    // 9, 10 and 13 need their own cases, or the default would turn them into Ctrl with H, I, J and
    // M.
    switch (character) {
    case 8:
        keyCode = VK::Back;
        break;
    case 9:
        keyCode = VK::Tab;
        break;
    case 10:
        keyCode = (KEYSTATE_CTRL << 8) | VK::Return;
        break;
    case 13:
        keyCode = VK::Return;
        break;
    case 27:
        keyCode = VK::Escape;
        break;
    default:
        // Codes 1 to 26 are Ctrl with a letter: 3 gives 'A' + 2, so Ctrl+C. For 0, 28 to 31 and
        // 127 the key is -1, but the function still returns true, so the caller stops there.
        keyCode =
            character >= 1 && character <= 26 ? (KEYSTATE_CTRL << 8) | ('A' + character - 1) : -1;
        break;
    }
    return true;
}

void RecordingKeyboard::KeyEvent(unsigned char virtualKey, bool keyUp) {
    events.push_back({virtualKey, keyUp});
    // Caps Lock changes on the press only; counting the release too would undo it at once.
    if (virtualKey == VK::Capital && !keyUp)
        capsLock = !capsLock;
}

short RecordingKeyboard::ScanChar(unsigned char character) {
    // Entries in scans come before every rule below, so they can replace the US layout for single
    // characters.
    if (auto found = scans.find(character); found != scans.end())
        return found->second;
    short keyCode;
    if (ScanControlChar(character, keyCode))
        return keyCode;
    // Letter keys have the code of their capital: 'a' (97) gives 65, and 'A' gives the same 65
    // with Shift in the high byte.
    if (character >= 'a' && character <= 'z')
        return character - 'a' + 'A';
    if (character >= 'A' && character <= 'Z')
        return (KEYSTATE_SHIFT << 8) | character;
    if (character == ' ' || (character >= '0' && character <= '9'))
        return character;
    // The other printable characters of the US layout: each key's plain and shifted character.
    static const char plain[] = "`-=[]\\;',./";
    // The three tables run in parallel, so an entry must be added at the same place in each: '['
    // and '{' both stand at index 3 and give 0xDB, the second with Shift.
    static const char shifted[] = "~_+{}|:\"<>?";
    static const unsigned char oemKeys[] = {0xC0, 0xBD, 0xBB, 0xDB, 0xDD, 0xDC,
                                            0xBA, 0xDE, 0xBC, 0xBE, 0xBF};
    // The position is the digit on the same key: '%' stands at index 5, so it gives '5' with
    // Shift.
    static const char shiftedDigits[] = ")!@#$%^&*(";
    if (character > 127)
        return -1;
    // strchr would also match the closing zero of the table, but character 0 has already been
    // answered by ScanControlChar.
    if (const char* p = std::strchr(plain, character))
        return oemKeys[p - plain];
    if (const char* p = std::strchr(shifted, character))
        return (KEYSTATE_SHIFT << 8) | oemKeys[p - shifted];
    if (const char* p = std::strchr(shiftedDigits, character))
        return (KEYSTATE_SHIFT << 8) | ('0' + (p - shiftedDigits));
    return -1;
}
