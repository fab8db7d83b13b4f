// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/VirtualKeymap.h"

#include "platform/Keyboard.h"

#include <xkbcommon/xkbcommon.h>

namespace {

// Keycodes of X clients (XWayland) end at 255; ours start above the reserved 8.
constexpr unsigned FirstKeycode = 9;
// Keycodes 9 to 255 leave room for 247 keys.
constexpr unsigned LastKeycode = 255;

struct FixedKey {
    unsigned char virtualKey;
    const char* keysymName;
};

// Shift, Control, Menu and Capital must stay in this table: Text looks up their keycodes for the
// modifier map and would write the undefined key K0 for a missing one.
constexpr FixedKey FixedKeys[] = {
    {VK::Back, "BackSpace"},   {VK::Tab, "Tab"},         {VK::Return, "Return"},
    {VK::Escape, "Escape"},    {VK::Space, "space"},     {VK::End, "End"},
    {VK::Home, "Home"},        {VK::Left, "Left"},       {VK::Up, "Up"},
    {VK::Right, "Right"},      {VK::Down, "Down"},       {VK::Delete, "Delete"},
    {VK::Shift, "Shift_L"},    {VK::Control, "Control_L"}, {VK::Menu, "Alt_L"},
    {VK::Capital, "Caps_Lock"},
};

// Tells which virtual keys are taken by letters, digits and the table above. The pool for other
// characters must skip them, or AddKey would overwrite their keycodes.
bool IsFixedVirtualKey(unsigned virtualKey) {
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return true;
    for (const FixedKey& fixed : FixedKeys)
        if (fixed.virtualKey == virtualKey)
            return true;
    return false;
}

std::string KeysymName(xkb_keysym_t keysym) {
    char name[64];
    // A keysym without a name gives an empty string, which makes the caller skip the character.
    return xkb_keysym_get_name(keysym, name, sizeof name) > 0 ? name : std::string();
}

// Gathers the keycode and symbol sections side by side, one entry in both for a key added, and
// joins them in Text.
class Builder {
public:
    VirtualKeymap keymap;

    // A key with the given levels for the virtual key; false when the keycodes are used up.
    bool AddKey(unsigned char virtualKey, const std::string& levels) {
        // Checked before anything is written, so a refused key leaves no trace in the map or the
        // sections.
        if (next > LastKeycode)
            return false;
        keymap.keycodeOfVk[virtualKey] = static_cast<unsigned short>(next);
        keycodes += "    <K" + std::to_string(next) + "> = " + std::to_string(next) + ";\n";
        symbols += "    key <K" + std::to_string(next) + "> { [ " + levels + " ] };\n";
        ++next;
        return true;
    }

    // Call this after the modifier keys have been added, as it reads their keycodes.
    std::string Text() const {
        std::string modifiers;
        const struct {
            const char* modifier;
            unsigned char virtualKey;
        } modifierKeys[] = {{"Shift", VK::Shift},
                            {"Lock", VK::Capital},
                            {"Control", VK::Control},
                            {"Mod1", VK::Menu}};
        // The modifier map ties a real modifier to a key; without it, pressing our Shift key would
        // not choose the second level.
        for (const auto& entry : modifierKeys)
            modifiers += std::string("    modifier_map ") + entry.modifier + " { <K" +
                         std::to_string(keymap.keycodeOfVk[entry.virtualKey]) + "> };\n";
        return "xkb_keymap {\n"
               "xkb_keycodes \"tarvolin\" {\n    minimum = 8;\n    maximum = " +
               std::to_string(LastKeycode) + ";\n" + keycodes +
               "};\n"
               "xkb_types \"tarvolin\" { include \"complete\" };\n"
               "xkb_compatibility \"tarvolin\" { include \"complete\" };\n"
               "xkb_symbols \"tarvolin\" {\n" +
               symbols + modifiers + "};\n};\n";
    }

private:
    unsigned next = FirstKeycode;
    std::string keycodes, symbols;
};

} // namespace

VirtualKeymap BuildVirtualKeymap(const std::array<unsigned, 256>& codePoints) {
    Builder builder;
    // Zero would read as virtual key 0, so characters start out as having no key.
    builder.keymap.scanOfChar.fill(-1);
    // Table, letters and digits come first and use 16 + 26 + 10 = 52 keycodes, 9 to 60. Running
    // out can therefore hit just the pool characters, for which 195 keycodes remain.
    for (const FixedKey& fixed : FixedKeys)
        builder.AddKey(fixed.virtualKey, fixed.keysymName);
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const auto virtualKey = static_cast<unsigned char>(letter - 'a' + 'A');
        // For 'a' the levels are "a, A" on virtual key 0x41. XKB treats such a lower and upper
        // case pair as alphabetic, so Caps Lock acts on it too.
        builder.AddKey(virtualKey, std::string(1, letter) + ", " + static_cast<char>(virtualKey));
    }
    for (char digit = '0'; digit <= '9'; ++digit)
        builder.AddKey(static_cast<unsigned char>(digit), KeysymName(XKB_KEY_0 + (digit - '0')));

    unsigned nextPoolKey = 1;
    for (int character = 0; character < 256; ++character) {
        short& scan = builder.keymap.scanOfChar[character];
        if (ScanControlChar(static_cast<unsigned char>(character), scan))
            continue;
        if (character >= 'a' && character <= 'z') {
            scan = static_cast<short>(character - 'a' + 'A');
            continue;
        }
        if (character >= 'A' && character <= 'Z') {
            // 'A' becomes 0x41 in the low byte with the shift state in the high byte: the same key
            // as 'a', pressed with Shift.
            scan = static_cast<short>((KEYSTATE_SHIFT << 8) | character);
            continue;
        }
        if ((character >= '0' && character <= '9') || character == ' ') {
            scan = static_cast<short>(character);
            continue;
        }
        const std::string name = codePoints[character] ? KeysymName(xkb_utf32_to_keysym(codePoints[character])) : "";
        if (name.empty())
            continue;
        // The pool key advances past taken ones here and past a used one at the end of the loop,
        // so no two characters share it.
        while (nextPoolKey < VK::NoKey && IsFixedVirtualKey(nextPoolKey))
            ++nextPoolKey;
        if (nextPoolKey >= VK::NoKey || !builder.AddKey(static_cast<unsigned char>(nextPoolKey), name))
            continue;
        // The high byte stays 0, as the character sits on the first level and needs no Shift.
        scan = static_cast<short>(nextPoolKey++);
    }
    // The text is put together last, when the sections hold all keys.
    builder.keymap.text = builder.Text();
    return builder.keymap;
}
