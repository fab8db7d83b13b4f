// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KeyboardLayoutTable.h"

#include "platform/Keyboard.h"
#include "platform/KeyboardKeysyms.h"

#include <xkbcommon/xkbcommon.h>

namespace {

// The order is a ranking: a lower value needs fewer modifiers and wins comparisons. The first four
// values also index ShiftStateOfLevel, which has no entry for Unusable.
enum Level { Plain = 0, WithShift = 1, WithLevel3 = 2, WithShiftLevel3 = 3, Unusable = 4 };

// The third level is given as Ctrl+Alt, which KeyEvent treats as AltGr.
constexpr int ShiftStateOfLevel[] = {0, KEYSTATE_SHIFT, KEYSTATE_CTRL | KEYSTATE_ALT,
                                     KEYSTATE_SHIFT | KEYSTATE_CTRL | KEYSTATE_ALT};

struct FixedKey {
    unsigned char virtualKey;
    xkb_keysym_t keysym;
};

constexpr FixedKey FixedKeys[] = {
    {VK::Back, XKB_KEY_BackSpace}, {VK::Tab, XKB_KEY_Tab},         {VK::Return, XKB_KEY_Return},
    {VK::Escape, XKB_KEY_Escape},  {VK::Space, XKB_KEY_space},     {VK::End, XKB_KEY_End},
    {VK::Home, XKB_KEY_Home},      {VK::Left, XKB_KEY_Left},       {VK::Up, XKB_KEY_Up},
    {VK::Right, XKB_KEY_Right},    {VK::Down, XKB_KEY_Down},       {VK::Delete, XKB_KEY_Delete},
    {VK::Shift, XKB_KEY_Shift_L},  {VK::Control, XKB_KEY_Control_L}, {VK::Menu, XKB_KEY_Alt_L},
    {VK::Capital, XKB_KEY_Caps_Lock},
};

// Numbers that must not be handed out as spares. The letters and fixed keys stay reserved even
// when the layout lacks them, and 0 marks a keycode without a virtual key.
bool IsReservedVirtualKey(unsigned virtualKey) {
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || virtualKey == VK::NoKey || virtualKey == 0)
        return true;
    for (const FixedKey& fixed : FixedKeys)
        if (fixed.virtualKey == virtualKey)
            return true;
    return false;
}

// Borrows the keymap without taking a reference, so the keymap must outlive it.
class Reader {
public:
    Reader(xkb_keymap* keymap) : keymap(keymap) {
        shiftMask = 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
        // This search runs while level3Mask is still 0, which does no harm because it accepts only
        // a key's unmodified level.
        level3Keycode = KeycodeOf(XKB_KEY_ISO_Level3_Shift, Plain);
        if (level3Keycode != 0) {
            // The real modifier that the third-level key sets (Mod5 on the usual layouts).
            xkb_state* state = xkb_state_new(keymap);
            // The key is pressed only in a scratch state, to see which modifiers it sets; no key
            // event is sent.
            xkb_state_update_key(state, level3Keycode, XKB_KEY_DOWN);
            level3Mask = xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED);
            xkb_state_unref(state);
        }
    }

    // The level group of a key's level in the first layout: which of our modifiers select it.
    Level LevelOf(xkb_keycode_t keycode, xkb_level_index_t level) const {
        xkb_mod_mask_t masks[16];
        // A level can be reached by several modifier sets. The one for a capital letter usually
        // lists Shift and Caps Lock: the first gives WithShift, the second matches nothing here,
        // and the lower value wins.
        const size_t count = xkb_keymap_key_get_mods_for_level(keymap, keycode, 0, level, masks, 16);
        Level best = Unusable;
        for (size_t i = 0; i < count; ++i) {
            Level found = masks[i] == 0                                      ? Plain
                          : masks[i] == shiftMask                            ? WithShift
                          : level3Mask && masks[i] == level3Mask             ? WithLevel3
                          : level3Mask && masks[i] == (shiftMask | level3Mask) ? WithShiftLevel3
                                                                              : Unusable;
            if (found < best)
                best = found;
        }
        return best;
    }

    // The first key with the keysym at the given level group, or at the lowest one when `only`
    // is Unusable; 0 when there is none.
    xkb_keycode_t KeycodeOf(xkb_keysym_t keysym, Level only, Level* foundLevel = nullptr) const {
        xkb_keycode_t bestKeycode = 0;
        Level best = Unusable;
        for (xkb_keycode_t keycode = xkb_keymap_min_keycode(keymap);
             keycode <= xkb_keymap_max_keycode(keymap); ++keycode) {
            if (xkb_keymap_num_layouts_for_key(keymap, keycode) == 0)
                continue;
            const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, keycode, 0);
            for (xkb_level_index_t level = 0; level < levels; ++level) {
                const xkb_keysym_t* syms;
                // Levels that produce no keysym or several at once are passed over.
                if (xkb_keymap_key_get_syms_by_level(keymap, keycode, 0, level, &syms) != 1 ||
                    syms[0] != keysym)
                    continue;
                const Level found = LevelOf(keycode, level);
                if (found == Unusable || (only != Unusable && found != only))
                    continue;
                // The strict comparison keeps the lowest keycode among keys that offer the keysym
                // at the same level group.
                if (found < best) {
                    best = found;
                    bestKeycode = keycode;
                }
            }
        }
        if (foundLevel)
            *foundLevel = best;
        return bestKeycode;
    }

    xkb_keymap* keymap;
    xkb_mod_mask_t shiftMask = 0, level3Mask = 0;
    xkb_keycode_t level3Keycode = 0;
};

} // namespace

KeyboardLayoutTable BuildKeyboardLayoutTable(xkb_keymap* keymap,
                                             const std::array<unsigned, 256>& codePoints) {
    KeyboardLayoutTable table;
    // -1 means that a character cannot be typed; every early exit below relies on this default.
    table.scanOfChar.fill(-1);
    if (!keymap)
        return table;
    const Reader reader(keymap);
    table.level3Keycode = static_cast<unsigned short>(reader.level3Keycode);
    if (const char* name = xkb_keymap_layout_get_name(keymap, 0))
        table.layoutName = name;

    // The reverse of keycodeOfVk, with 0 for a key that has no virtual key yet. It keeps each key
    // to one virtual key, whichever of its characters is typed.
    std::array<unsigned char, 256 * 4> vkOfKeycode{}; // XKB keycodes above 255 are not used
    for (const FixedKey& fixed : FixedKeys) {
        const xkb_keycode_t keycode = reader.KeycodeOf(fixed.keysym, Plain);
        if (keycode > 0 && keycode < vkOfKeycode.size()) {
            table.keycodeOfVk[fixed.virtualKey] = static_cast<unsigned short>(keycode);
            vkOfKeycode[keycode] = fixed.virtualKey;
        }
    }
    // Ctrl+letter (the control characters) presses the key of the letter.
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const xkb_keycode_t keycode = reader.KeycodeOf(static_cast<xkb_keysym_t>(letter), Plain);
        const auto virtualKey = static_cast<unsigned char>(letter - 'a' + 'A');
        // A key that already has a virtual key keeps it, and the letter then gets none.
        if (keycode > 0 && keycode < vkOfKeycode.size() && vkOfKeycode[keycode] == 0) {
            table.keycodeOfVk[virtualKey] = static_cast<unsigned short>(keycode);
            vkOfKeycode[keycode] = virtualKey;
        }
    }

    unsigned nextSpare = 1;
    for (int character = 0; character < 256; ++character) {
        short& scan = table.scanOfChar[character];
        if (ScanControlChar(static_cast<unsigned char>(character), scan)) {
            // The fixed keys and letters must be entered before this loop: a control character
            // whose key the layout lacks goes back to -1 here.
            if (scan != -1 && table.keycodeOfVk[scan & 0xFF] == 0)
                scan = -1;
            continue;
        }
        if (codePoints[character] == 0)
            continue;
        xkb_keycode_t keycode = 0;
        Level level = Unusable;
        for (unsigned long keysym : KeysymsOfCodePoint(codePoints[character])) {
            Level found;
            const xkb_keycode_t candidate = reader.KeycodeOf(static_cast<xkb_keysym_t>(keysym), Unusable, &found);
            // The keysym needing the fewest modifiers wins, and the earlier one on a tie. After a
            // hit, level is below Unusable and can index ShiftStateOfLevel.
            if (candidate != 0 && found < level) {
                keycode = candidate;
                level = found;
            }
        }
        if (keycode == 0 || keycode >= vkOfKeycode.size())
            continue;
        // The first character found on an unnamed key gives it a spare number, and later ones
        // share it. On a US layout '!' comes first and gets 0x0101, so '1' on the same key becomes
        // 0x0001.
        if (vkOfKeycode[keycode] == 0) {
            while (nextSpare < VK::NoKey && IsReservedVirtualKey(nextSpare))
                ++nextSpare;
            // With the spares used up, characters on unnamed keys stay at -1, while those on keys
            // already numbered are still entered.
            if (nextSpare >= VK::NoKey)
                continue;
            vkOfKeycode[keycode] = static_cast<unsigned char>(nextSpare);
            table.keycodeOfVk[nextSpare++] = static_cast<unsigned short>(keycode);
        }
        // On a German layout '@' is the third level of the Q key: 6 in the high byte and 0x51 in
        // the low one give 0x0651. The high byte is at most 7, so the result cannot be mistaken
        // for -1.
        scan = static_cast<short>((ShiftStateOfLevel[level] << 8) | vkOfKeycode[keycode]);
    }
    return table;
}
