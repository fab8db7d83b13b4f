// SPDX-License-Identifier: GPL-3.0-or-later
// Which key and level type each character on a desktop's own layout, for the GNOME and KDE
// back-ends: compiled from the layouts as the compositors compile them, every character that
// gets a key comes out of that key with the modifiers its shift state presses, and what a
// layout has only as a dead key gets none.

#include "platform/CodePage.h"
#include "platform/Keyboard.h"
#include "platform/KeyboardKeysyms.h"
#include "platform/KeyboardLayoutTable.h"

#include <gtest/gtest.h>
#include <memory>
#include <xkbcommon/xkbcommon.h>

namespace {

struct XkbDeleter {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
};

struct LayoutCase {
    const char* layout;
    // Characters (windows-1252) the layout must type, and the ones it has only as dead keys.
    std::string has;
    std::string lacks;
};

class KeyboardLayoutTableTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(KeyboardLayoutTableTest, EveryCharacterComesOutOfItsKeyAndLevel) {
    std::unique_ptr<xkb_context, XkbDeleter> context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    const xkb_rule_names names = {"evdev", "pc105", GetParam().layout, "", ""};
    std::unique_ptr<xkb_keymap, XkbDeleter> keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    ASSERT_TRUE(keymap);
    SetCodePage(1252);
    const std::array<unsigned, 256> codePoints = CodePointsOfCodePage();
    const KeyboardLayoutTable table = BuildKeyboardLayoutTable(keymap.get(), codePoints);

    const xkb_mod_mask_t shift = 1u << xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_SHIFT);
    xkb_mod_mask_t level3 = 0;
    if (table.level3Keycode) {
        std::unique_ptr<xkb_state, XkbDeleter> state(xkb_state_new(keymap.get()));
        xkb_state_update_key(state.get(), table.level3Keycode, XKB_KEY_DOWN);
        level3 = xkb_state_serialize_mods(state.get(), XKB_STATE_MODS_DEPRESSED);
    }
    for (int character = 0x20; character < 0x100; ++character) {
        const short scan = table.scanOfChar[character];
        if (scan == -1 || character == 0x7F)
            continue;
        const int shiftState = scan >> 8;
        const unsigned keycode = table.keycodeOfVk[scan & 0xFF];
        ASSERT_NE(keycode, 0u) << "character 0x" << std::hex << character;
        // The key output presses Shift for 1 and 7, Ctrl and Alt (AltGr) for 6 and 7.
        ASSERT_TRUE(shiftState == 0 || shiftState == KEYSTATE_SHIFT || shiftState == 6 || shiftState == 7)
            << shiftState;
        xkb_mod_mask_t mods = (shiftState & KEYSTATE_SHIFT ? shift : 0) | (shiftState & KEYSTATE_ALT ? level3 : 0);
        std::unique_ptr<xkb_state, XkbDeleter> state(xkb_state_new(keymap.get()));
        xkb_state_update_mask(state.get(), mods, 0, 0, 0, 0, 0);
        EXPECT_EQ(xkb_state_key_get_utf32(state.get(), keycode), codePoints[character])
            << "character 0x" << std::hex << character << " on " << GetParam().layout;
    }
    for (char c : GetParam().has)
        EXPECT_NE(table.scanOfChar[static_cast<unsigned char>(c)], -1)
            << CodePageToUtf8(std::string(1, c)) << " on " << GetParam().layout;
    for (char c : GetParam().lacks)
        EXPECT_EQ(table.scanOfChar[static_cast<unsigned char>(c)], -1)
            << CodePageToUtf8(std::string(1, c)) << " on " << GetParam().layout;
    // The editing keys and the control characters of the separators.
    for (unsigned char vk : {VK::Return, VK::Tab, VK::Left, VK::Right, VK::Up, VK::Down, VK::Home,
                             VK::Shift, VK::Control, VK::Menu, VK::Capital})
        EXPECT_NE(table.keycodeOfVk[vk], 0u) << "virtual key " << int(vk);
    EXPECT_EQ(table.scanOfChar['\r'], VK::Return);
    EXPECT_EQ(table.scanOfChar['\t'], VK::Tab);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, KeyboardLayoutTableTest,
    testing::Values(
        LayoutCase{"us", "azAZ09@^`~|", "\xE4\xB0"},
        // The degree sign sits on the key of 0 at the fourth level and on the key left of 1 at
        // the second (mutter's own choice by keysym, the first, typed '0').
        LayoutCase{"de", "azAZ09@~|{\\\xE4\xC4\xDF\xB0\xA7\x80\xB5", "^`\xB4"},
        LayoutCase{"fr", "azAZ09@|\xE9\xE8\xE0\xB0", "\xEA"}),
    [](const auto& info) { return std::string(info.param.layout); });

} // namespace
