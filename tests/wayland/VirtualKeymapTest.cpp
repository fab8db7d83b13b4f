// SPDX-License-Identifier: GPL-3.0-or-later
// The keymap of our virtual keyboard, compiled as a compositor compiles it: each character of the
// code page comes out of the key and shift state that ScanChar gives for it.

#include "platform/CodePage.h"
#include "platform/Keyboard.h"
#include "platform/KeyboardKeysyms.h"
#include "platform/VirtualKeymap.h"

#include <gtest/gtest.h>
#include <memory>
#include <xkbcommon/xkbcommon.h>

namespace {

std::array<unsigned, 256> CodePoints(int codePage) {
    SetCodePage(codePage);
    const std::array<unsigned, 256> codePoints = CodePointsOfCodePage();
    SetCodePage(1252);
    return codePoints;
}

struct XkbDeleter {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
};

// The keymap as a compositor compiles it; null when it does not compile.
std::unique_ptr<xkb_keymap, XkbDeleter> Compile(const VirtualKeymap& keymap) {
    std::unique_ptr<xkb_context, XkbDeleter> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    return std::unique_ptr<xkb_keymap, XkbDeleter>(xkb_keymap_new_from_string(
        context.get(), keymap.text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
}

class VirtualKeymapTest : public testing::TestWithParam<int> {};

TEST_P(VirtualKeymapTest, EveryCharacterOfTheCodePageComesOutOfItsKey) {
    const std::array<unsigned, 256> codePoints = CodePoints(GetParam());
    const VirtualKeymap keymap = BuildVirtualKeymap(codePoints);

    const std::unique_ptr<xkb_keymap, XkbDeleter> compiled = Compile(keymap);
    ASSERT_TRUE(compiled) << keymap.text;

    int typed = 0;
    for (int character = 0x20; character < 256; ++character) {
        if (character == 0x7F || codePoints[character] == 0)
            continue;
        const short scan = keymap.scanOfChar[character];
        ASSERT_NE(scan, -1) << "character 0x" << std::hex << character;
        const unsigned keycode = keymap.keycodeOfVk[scan & 0xFF];
        ASSERT_NE(keycode, 0u) << "character 0x" << std::hex << character;
        std::unique_ptr<xkb_state, XkbDeleter> state(xkb_state_new(compiled.get()));
        if ((scan >> 8) & KEYSTATE_SHIFT)
            xkb_state_update_mask(state.get(), 1u << xkb_keymap_mod_get_index(compiled.get(), XKB_MOD_NAME_SHIFT), 0, 0, 0, 0, 0);
        EXPECT_EQ(xkb_state_key_get_utf32(state.get(), keycode), codePoints[character])
            << "character 0x" << std::hex << character;
        ++typed;
    }
    // Every character of the code page above the control characters has a key.
    EXPECT_GT(typed, 150);
}

TEST(VirtualKeymap, SeparatorAndModifierKeysAreWhereTheKeyOutputExpectsThem) {
    const VirtualKeymap keymap = BuildVirtualKeymap(CodePoints(1252));
    const std::unique_ptr<xkb_keymap, XkbDeleter> compiled = Compile(keymap);
    ASSERT_TRUE(compiled);
    const struct {
        unsigned char virtualKey;
        xkb_keysym_t keysym;
    } cases[] = {{VK::Back, XKB_KEY_BackSpace}, {VK::Tab, XKB_KEY_Tab},
                 {VK::Return, XKB_KEY_Return},  {VK::Escape, XKB_KEY_Escape},
                 {VK::Home, XKB_KEY_Home},      {VK::End, XKB_KEY_End},
                 {VK::Left, XKB_KEY_Left},      {VK::Right, XKB_KEY_Right},
                 {VK::Up, XKB_KEY_Up},          {VK::Down, XKB_KEY_Down},
                 {VK::Delete, XKB_KEY_Delete},  {VK::Shift, XKB_KEY_Shift_L},
                 {VK::Control, XKB_KEY_Control_L}, {VK::Menu, XKB_KEY_Alt_L},
                 {VK::Capital, XKB_KEY_Caps_Lock}};
    std::unique_ptr<xkb_state, XkbDeleter> state(xkb_state_new(compiled.get()));
    for (const auto& c : cases)
        EXPECT_EQ(xkb_state_key_get_one_sym(state.get(), keymap.keycodeOfVk[c.virtualKey]), c.keysym)
            << "virtual key " << int(c.virtualKey);
    // The modifier keys set the core modifiers the back-end sends.
    const struct {
        unsigned char virtualKey;
        const char* modifier;
    } modifiers[] = {{VK::Shift, XKB_MOD_NAME_SHIFT},
                     {VK::Control, XKB_MOD_NAME_CTRL},
                     {VK::Menu, XKB_MOD_NAME_ALT},
                     {VK::Capital, XKB_MOD_NAME_CAPS}};
    for (const auto& m : modifiers) {
        std::unique_ptr<xkb_state, XkbDeleter> pressed(xkb_state_new(compiled.get()));
        xkb_state_update_key(pressed.get(), keymap.keycodeOfVk[m.virtualKey], XKB_KEY_DOWN);
        EXPECT_EQ(xkb_state_mod_name_is_active(pressed.get(), m.modifier, XKB_STATE_MODS_EFFECTIVE), 1)
            << m.modifier;
    }
    // Caps Lock turns the letters, and only the letters, to capitals: the rule that the key output
    // switches it off before typing relies on it.
    std::unique_ptr<xkb_state, XkbDeleter> locked(xkb_state_new(compiled.get()));
    xkb_state_update_key(locked.get(), keymap.keycodeOfVk[VK::Capital], XKB_KEY_DOWN);
    xkb_state_update_key(locked.get(), keymap.keycodeOfVk[VK::Capital], XKB_KEY_UP);
    EXPECT_EQ(xkb_state_key_get_utf32(locked.get(), keymap.keycodeOfVk['A']), unsigned('A'));
    EXPECT_EQ(xkb_state_key_get_utf32(locked.get(), keymap.keycodeOfVk['5']), unsigned('5'));
}

INSTANTIATE_TEST_SUITE_P(CodePages, VirtualKeymapTest, testing::Values(1252, 1250, 1251));

} // namespace
