// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard on X11: XTest fake key events, keysyms looked up through the XKB key types of the
// current group, and spare keycodes for characters the layout lacks.

#include "platform/CodePage.h"
#include "platform/HeldModifiers.h"
#include "platform/Keyboard.h"
#include "platform/KeyboardKeysyms.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <unordered_map>

// X11 after Qt: its macros (None, Bool, Status) clash with Qt's names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using Clock = std::chrono::steady_clock;

// A client turns a keycode into a character when it processes the event, with the keymap of
// that moment; slow clients work off their queue long after the burst. So a spare keycode keeps
// its keysym for this long after the last key before it is restored or bound anew.
constexpr int SpareHoldMs = 1000;
// Some applications drop the second of two identical key presses that arrive within about
// 2 ms; the server holds a repeated key back this long.
constexpr unsigned long RepeatGapMs = 3;
// A client that gets a key right after a burst of keymap changes may still read that key with
// its old keymap; new bindings get this long before the next key.
constexpr int BindingSettleMs = 10;

// The modifier combinations tried for a character, cheapest first.
enum Mods { NoMods = 0, WithShift = 1, WithLevel3 = 2, WithShiftLevel3 = 3 };

struct KeyChoice {
    KeyCode keycode = 0;
    int mods = NoMods;
};

// Virtual keys with a keysym of their own.
struct FixedKey {
    unsigned char virtualKey;
    KeySym keysym;
};
constexpr FixedKey FixedKeys[] = {
    {VK::Back, XK_BackSpace},
    {VK::Tab, XK_Tab},
    {VK::Return, XK_Return},
    {VK::Capital, XK_Caps_Lock},
    {VK::Escape, XK_Escape},
    {VK::Space, XK_space},
    {33, XK_Prior},
    {34, XK_Next},
    {VK::End, XK_End},
    {VK::Home, XK_Home},
    {VK::Left, XK_Left},
    {VK::Up, XK_Up},
    {VK::Right, XK_Right},
    {VK::Down, XK_Down},
    {45, XK_Insert},
    {VK::Delete, XK_Delete},
    {0x70, XK_F1},
    {0x71, XK_F2},
    {0x72, XK_F3},
    {0x73, XK_F4},
    {0x74, XK_F5},
    {0x75, XK_F6},
    {0x76, XK_F7},
    {0x77, XK_F8},
    {0x78, XK_F9},
    {0x79, XK_F10},
    {0x7A, XK_F11},
    {0x7B, XK_F12},
};

// Virtual keys free for character keys without a fixed code (the OEM and unassigned ranges).
bool IsPoolVirtualKey(int vk) {
    return (vk >= 0x88 && vk <= 0x8F) || (vk >= 0x92 && vk <= 0x9F) || (vk >= 0xBA && vk <= 0xC0) ||
           (vk >= 0xC1 && vk <= 0xDF) || (vk >= 0xE1 && vk <= 0xE4) || vk == 0xE6 ||
           (vk >= 0xE8 && vk <= 0xF5) || (vk >= 0x3A && vk <= 0x40);
}

int (*previousErrorHandler)(Display*, XErrorEvent*) = nullptr;
std::vector<Display*> ourDisplays;

// A failed request of ours (a keycode taken away meanwhile) must not end the program.
int IgnoreOurErrors(Display* display, XErrorEvent* error) {
    if (std::find(ourDisplays.begin(), ourDisplays.end(), display) != ourDisplays.end())
        return 0;
    return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}

class XTestKeyboard final : public KeyboardBackend {
public:
    explicit XTestKeyboard(Display* display);
    ~XTestKeyboard() override;

    void KeyEvent(unsigned char virtualKey, bool keyUp) override;
    short ScanChar(unsigned char character) override;
    bool IsCapsLockOn() override;
    void BeginBurst() override;
    void EndBurst() override;
    void PrepareText(const std::string& text) override;
    std::vector<unsigned long> FocusChain() const override { return focusChain; }
    void RefreshFocusChain() override;

private:
    void Load();
    void EnsureLoaded() {
        if (!xkb)
            Load();
    }
    KeySym KeysymAt(KeyCode keycode, unsigned realMods) const;
    KeyCode ModifierKey(KeySym keysym, unsigned& mask) const;
    void ReadFocusChain();
    void BuildCodePageTable();
    KeyChoice BindSpare(KeySym keysym, bool mayRecycle);
    short Scan(unsigned char character, bool mayRecycle);
    void RecycleSpares();
    void RestoreSpares();
    unsigned char VirtualKeyOf(KeyCode keycode);
    KeyCode KeycodeOf(unsigned char virtualKey);
    void Fake(KeyCode keycode, bool press);
    void SyncModifiers(bool pressMissing);

    Display* display;
    XkbDescPtr xkb = nullptr;
    int group = 0;
    unsigned lockedMods = 0;
    bool capsLock = false;
    bool inBurst = false;
    std::vector<unsigned long> focusChain;

    // Lookups of the loaded map.
    std::unordered_map<KeySym, KeyChoice> choices;
    std::array<KeyCode, 256> keycodeOfVk{};
    std::array<unsigned char, 256> vkOfKeycode{};
    KeyCode shiftKey = 0, controlKey = 0, altKey = 0, level3Key = 0;
    unsigned level3Mask = 0;

    // Spare keycodes: free ones of the loaded map, and the ones bound by us (keycode -> keysym).
    std::vector<KeyCode> freeSpares;
    std::unordered_map<KeyCode, KeySym> boundSpares;
    // Parented to the application, which may be gone before this back-end.
    QPointer<QTimer> restoreTimer;
    Clock::time_point lastKeyTime;
    bool bindingsToSettle = false;

    // The code page's characters as code points.
    int codePage = -1;
    std::array<unsigned, 256> codePoints{};

    // Modifiers as the caller holds them and as pressed on the server.
    HeldModifiers modifiers;
    KeyCode lastPressed = 0;
};

XTestKeyboard::XTestKeyboard(Display* display) : display(display) {
    ourDisplays.push_back(display);
    auto handler = XSetErrorHandler(IgnoreOurErrors);
    if (handler != IgnoreOurErrors)
        previousErrorHandler = handler;
    if (QCoreApplication::instance()) {
        restoreTimer = new QTimer(QCoreApplication::instance());
        restoreTimer->setSingleShot(true);
        QObject::connect(restoreTimer, &QTimer::timeout, [this] {
            if (!inBurst)
                RestoreSpares();
        });
    }
}

XTestKeyboard::~XTestKeyboard() {
    delete restoreTimer;
    if (!boundSpares.empty()) {
        std::this_thread::sleep_until(lastKeyTime + std::chrono::milliseconds(SpareHoldMs));
        RestoreSpares();
    }
    if (xkb)
        XkbFreeKeyboard(xkb, 0, True);
    XCloseDisplay(display);
    ourDisplays.erase(std::find(ourDisplays.begin(), ourDisplays.end(), display));
}

void XTestKeyboard::BeginBurst() {
    inBurst = true;
    if (restoreTimer)
        restoreTimer->stop();
    Load();
}

void XTestKeyboard::EndBurst() {
    SyncModifiers(false);
    // One round trip: every key of the burst has reached the server.
    XSync(display, False);
    inBurst = false;
    if (!boundSpares.empty() && restoreTimer)
        restoreTimer->start(SpareHoldMs);
}

void XTestKeyboard::Load() {
    // Mapping notices from our own rebinding pile up otherwise.
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
    }
    if (xkb)
        XkbFreeKeyboard(xkb, 0, True);
    xkb = XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask | XkbModifierMapMask, XkbUseCoreKbd);
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    group = state.group;
    lockedMods = state.locked_mods;
    capsLock = (state.locked_mods & LockMask) != 0;
    BuildCodePageTable();
    ReadFocusChain();

    choices.clear();
    keycodeOfVk.fill(0);
    vkOfKeycode.fill(0);
    freeSpares.clear();
    if (!xkb)
        return;
    unsigned shiftMask = ShiftMask;
    shiftKey = ModifierKey(XK_Shift_L, shiftMask);
    unsigned controlMask = ControlMask;
    controlKey = ModifierKey(XK_Control_L, controlMask);
    unsigned altMask = Mod1Mask;
    altKey = ModifierKey(XK_Alt_L, altMask);
    level3Mask = 0;
    level3Key = ModifierKey(XK_ISO_Level3_Shift, level3Mask);

    const unsigned modMasks[] = {0, ShiftMask, level3Mask, ShiftMask | level3Mask};
    const bool usable[] = {true, shiftKey != 0, level3Key != 0, shiftKey != 0 && level3Key != 0};
    for (int mods = NoMods; mods <= WithShiftLevel3; ++mods) {
        if (!usable[mods])
            continue;
        for (int keycode = xkb->min_key_code; keycode <= xkb->max_key_code; ++keycode) {
            KeySym keysym = KeysymAt(keycode, modMasks[mods]);
            if (keysym != NoSymbol)
                choices.try_emplace(keysym, KeyChoice{static_cast<KeyCode>(keycode), mods});
        }
    }
    // Taken from the back: the highest first. A plain client misread a key on keycode 8 now
    // and then, although the server had its keysym.
    for (int keycode = xkb->min_key_code; keycode <= xkb->max_key_code; ++keycode)
        if (XkbKeyNumGroups(xkb, keycode) == 0 && boundSpares.count(keycode) == 0)
            freeSpares.push_back(keycode);
}

KeySym XTestKeyboard::KeysymAt(KeyCode keycode, unsigned realMods) const {
    int groups = XkbKeyNumGroups(xkb, keycode);
    if (groups == 0)
        return NoSymbol;
    int keyGroup = group;
    if (keyGroup >= groups) {
        unsigned char info = XkbKeyGroupInfo(xkb, keycode);
        switch (XkbOutOfRangeGroupAction(info)) {
        case XkbRedirectIntoRange:
            keyGroup = XkbOutOfRangeGroupNumber(info);
            if (keyGroup >= groups)
                keyGroup = 0;
            break;
        case XkbClampIntoRange:
            keyGroup = groups - 1;
            break;
        default:
            keyGroup %= groups;
            break;
        }
    }
    XkbKeyTypePtr type = XkbKeyKeyType(xkb, keycode, keyGroup);
    // The level the server picks for these modifiers, Caps Lock off (it is switched off before
    // a key is typed) and the other locks as they are.
    unsigned mods = (realMods | (lockedMods & ~LockMask)) & type->mods.mask;
    int level = 0;
    for (int i = 0; i < type->map_count; ++i) {
        if (type->map[i].active && type->map[i].mods.mask == mods) {
            level = type->map[i].level;
            break;
        }
    }
    if (level >= XkbKeyGroupWidth(xkb, keycode, keyGroup))
        return NoSymbol;
    return XkbKeySymEntry(xkb, keycode, level, keyGroup);
}

// The key that carries the modifier keysym on its first level in the current group and sets a
// real modifier; mask receives that modifier (unchanged when the key sets none, for Shift and
// Control whose masks are fixed).
KeyCode XTestKeyboard::ModifierKey(KeySym keysym, unsigned& mask) const {
    for (int keycode = xkb->min_key_code; keycode <= xkb->max_key_code; ++keycode) {
        if (KeysymAt(keycode, 0) != keysym)
            continue;
        unsigned modmap = xkb->map->modmap ? xkb->map->modmap[keycode] : 0;
        if (modmap != 0) {
            mask = modmap;
            return keycode;
        }
        if (mask != 0)
            return keycode;
    }
    return 0;
}

void XTestKeyboard::RefreshFocusChain() {
    // One round trip while the focus stays where it was; the chain is walked only after a change.
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus != PointerRoot && !focusChain.empty() && focusChain.front() == focus)
        return;
    ReadFocusChain();
}

void XTestKeyboard::ReadFocusChain() {
    focusChain.clear();
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    Window root = DefaultRootWindow(display);
    if (focus == PointerRoot) {
        // Focus follows the pointer: the windows under it, outermost first, then reversed.
        Window current = root;
        for (int depth = 0; depth < 32; ++depth) {
            Window rootReturn, child;
            int rx, ry, wx, wy;
            unsigned mask;
            if (!XQueryPointer(display, current, &rootReturn, &child, &rx, &ry, &wx, &wy, &mask) ||
                child == 0)
                break;
            focusChain.insert(focusChain.begin(), child);
            current = child;
        }
        return;
    }
    for (Window window = focus; window != 0 && window != root && focusChain.size() < 32;) {
        focusChain.push_back(window);
        Window rootReturn, parent;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &rootReturn, &parent, &children, &count))
            break;
        if (children)
            XFree(children);
        window = parent;
    }
}

void XTestKeyboard::BuildCodePageTable() {
    int current = GetCodePage();
    if (current == codePage)
        return;
    codePage = current;
    codePoints = CodePointsOfCodePage();
}

short XTestKeyboard::ScanChar(unsigned char character) {
    return Scan(character, true);
}

short XTestKeyboard::Scan(unsigned char character, bool mayRecycle) {
    short keyCode;
    if (ScanControlChar(character, keyCode))
        return keyCode;
    EnsureLoaded();
    if (!xkb || codePoints[character] == 0)
        return -1;
    const std::vector<KeySym> keysyms = KeysymsOfCodePoint(codePoints[character]);
    KeyChoice best;
    for (KeySym keysym : keysyms) {
        auto found = choices.find(keysym);
        if (found != choices.end() && (best.keycode == 0 || found->second.mods < best.mods))
            best = found->second;
    }
    if (best.keycode == 0)
        best = BindSpare(keysyms.front(), mayRecycle);
    if (best.keycode == 0)
        return -1;
    unsigned char virtualKey = VirtualKeyOf(best.keycode);
    if (virtualKey == 0)
        return -1;
    static constexpr int shiftStates[] = {0, KEYSTATE_SHIFT, KEYSTATE_CTRL | KEYSTATE_ALT,
                                          KEYSTATE_SHIFT | KEYSTATE_CTRL | KEYSTATE_ALT};
    return static_cast<short>((shiftStates[best.mods] << 8) | virtualKey);
}

KeyChoice XTestKeyboard::BindSpare(KeySym keysym, bool mayRecycle) {
    if (freeSpares.empty() && mayRecycle)
        RecycleSpares();
    if (freeSpares.empty())
        return {};
    KeyCode keycode = freeSpares.back();
    freeSpares.pop_back();
    // Both levels: a single alphabetic keysym would be read as its lower- and upper-case pair.
    KeySym pair[2] = {keysym, keysym};
    XChangeKeyboardMapping(display, keycode, 2, pair, 1);
    XFlush(display);
    boundSpares[keycode] = keysym;
    bindingsToSettle = true;
    choices[keysym] = {keycode, NoMods};
    return choices[keysym];
}

// Every spare keycode is taken in this burst: rebind them once clients have read their keysyms.
void XTestKeyboard::RecycleSpares() {
    if (boundSpares.empty())
        return;
    XSync(display, False);
    std::this_thread::sleep_until(lastKeyTime + std::chrono::milliseconds(SpareHoldMs));
    for (auto& [keycode, keysym] : boundSpares) {
        choices.erase(keysym);
        unsigned char vk = vkOfKeycode[keycode];
        if (vk != 0)
            keycodeOfVk[vk] = 0;
        vkOfKeycode[keycode] = 0;
        freeSpares.push_back(keycode);
    }
    // Still bound on the server: they stay in the list to restore and are simply bound anew.
}

void XTestKeyboard::RestoreSpares() {
    for (auto& [keycode, keysym] : boundSpares) {
        KeySym none[2] = {NoSymbol, NoSymbol};
        XChangeKeyboardMapping(display, keycode, 2, none, 1);
    }
    boundSpares.clear();
    XSync(display, False);
    // The map changed: the next key reads it again.
    if (!inBurst && xkb) {
        XkbFreeKeyboard(xkb, 0, True);
        xkb = nullptr;
    }
}

unsigned char XTestKeyboard::VirtualKeyOf(KeyCode keycode) {
    if (vkOfKeycode[keycode] != 0)
        return vkOfKeycode[keycode];
    KeySym base = KeysymAt(keycode, 0);
    int vk = 0;
    for (const FixedKey& fixed : FixedKeys)
        if (fixed.keysym == base)
            vk = fixed.virtualKey;
    if (base >= XK_a && base <= XK_z)
        vk = static_cast<int>(base - XK_a) + 'A';
    else if (base >= XK_0 && base <= XK_9)
        vk = static_cast<int>(base - XK_0) + '0';
    if (vk != 0 && keycodeOfVk[vk] != 0 && keycodeOfVk[vk] != keycode)
        vk = 0;
    for (int candidate = 1; vk == 0 && candidate < 255; ++candidate)
        if (IsPoolVirtualKey(candidate) && keycodeOfVk[candidate] == 0)
            vk = candidate;
    if (vk == 0)
        return 0;
    keycodeOfVk[vk] = keycode;
    vkOfKeycode[keycode] = static_cast<unsigned char>(vk);
    return static_cast<unsigned char>(vk);
}

KeyCode XTestKeyboard::KeycodeOf(unsigned char virtualKey) {
    if (keycodeOfVk[virtualKey] != 0)
        return keycodeOfVk[virtualKey];
    KeySym keysym = NoSymbol;
    for (const FixedKey& fixed : FixedKeys)
        if (fixed.virtualKey == virtualKey)
            keysym = fixed.keysym;
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        keysym = XK_a + (virtualKey - 'A');
    else if (virtualKey >= '0' && virtualKey <= '9')
        keysym = XK_0 + (virtualKey - '0');
    auto found = choices.find(keysym);
    if (keysym == NoSymbol || found == choices.end() || found->second.mods != NoMods)
        return 0;
    KeyCode keycode = found->second.keycode;
    if (vkOfKeycode[keycode] == 0) {
        keycodeOfVk[virtualKey] = keycode;
        vkOfKeycode[keycode] = virtualKey;
    }
    return keycode;
}

// Binds the spare keycodes of the whole text now, so that clients see one run of keymap changes
// before the first key. When the spares run out, the rest is bound (and waited for) as typed.
void XTestKeyboard::PrepareText(const std::string& text) {
    EnsureLoaded();
    for (char character : text)
        Scan(static_cast<unsigned char>(character), false);
}

void XTestKeyboard::Fake(KeyCode keycode, bool press) {
    if (bindingsToSettle) {
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(BindingSettleMs));
        bindingsToSettle = false;
    }
    unsigned long delay = press && keycode == lastPressed ? RepeatGapMs : 0;
    XTestFakeKeyEvent(display, keycode, press ? True : False, delay);
    XFlush(display);
    lastKeyTime = Clock::now();
}

void XTestKeyboard::SyncModifiers(bool pressMissing) {
    modifiers.Sync(
        pressMissing, {shiftKey, controlKey, altKey, level3Key},
        [this](unsigned keycode, bool press) { Fake(static_cast<KeyCode>(keycode), press); });
}

void XTestKeyboard::KeyEvent(unsigned char virtualKey, bool keyUp) {
    EnsureLoaded();
    if (!xkb)
        return;
    if (virtualKey == VK::NoKey)
        return;
    if (modifiers.Hold(virtualKey, keyUp)) {
        SyncModifiers(false);
        return;
    }
    KeyCode keycode = KeycodeOf(virtualKey);
    if (keycode == 0)
        return;
    if (!keyUp)
        SyncModifiers(true);
    Fake(keycode, !keyUp);
    if (!keyUp)
        lastPressed = keycode;
    if (virtualKey == VK::Capital && !keyUp)
        capsLock = !capsLock;
}

bool XTestKeyboard::IsCapsLockOn() {
    EnsureLoaded();
    return capsLock;
}

} // namespace

std::unique_ptr<KeyboardBackend> OpenXTestKeyboard(const char* displayName, std::string* whyNot) {
    const char* name = displayName ? displayName : std::getenv("DISPLAY");
    if (!name || !*name) {
        if (whyNot)
            *whyNot = "there is no X display (DISPLAY is not set)";
        return nullptr;
    }
    int major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0;
    Display* display =
        XkbOpenDisplay(const_cast<char*>(name), nullptr, nullptr, &major, &minor, &reason);
    if (!display) {
        if (whyNot)
            *whyNot = reason == XkbOD_NonXkbServer || reason == XkbOD_BadServerVersion
                          ? std::string("the X display ") + name + " has no XKEYBOARD extension"
                          : std::string("the X display ") + name + " cannot be opened";
        return nullptr;
    }
    int event, error, xtestMajor, xtestMinor;
    if (!XTestQueryExtension(display, &event, &error, &xtestMajor, &xtestMinor)) {
        XCloseDisplay(display);
        if (whyNot)
            *whyNot = std::string("the X display ") + name + " has no XTest extension";
        return nullptr;
    }
    return std::make_unique<XTestKeyboard>(display);
}
