#pragma once
// The keyboard back-ends of desktops without the virtual-keyboard protocol.

#include "platform/Keyboard.h"

#include <memory>
#include <string>

// GNOME: a session of mutter's remote-desktop interface on the session bus, keys looked up in the
// keymap of the seat on the named Wayland display (null: WAYLAND_DISPLAY). Null with the reason
// when the interface is missing or refuses; isGnome, when given, tells whether the session bus
// has the interface at all.
std::unique_ptr<KeyboardBackend> OpenGnomeKeyboard(const char* displayName, std::string* whyNot,
                                                   bool* isGnome = nullptr);
// KDE Plasma: kwin's fake input on the named Wayland display. Null with the reason when the
// compositor does not offer it to us (not authorised: the reason says what to install and start
// from); isKde, when given, tells whether the compositor is KDE's.
std::unique_ptr<KeyboardBackend> OpenKdeKeyboard(const char* displayName, std::string* whyNot,
                                                 bool* isKde = nullptr);
