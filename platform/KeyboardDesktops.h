#pragma once
// The keyboard back-ends of desktops without the virtual-keyboard protocol.

#include "platform/Keyboard.h"

#include <chrono>
#include <memory>
#include <string>

// GNOME: a session of mutter's remote-desktop interface on the session bus, keys looked up in the
// keymap of the seat on the named Wayland display (null: WAYLAND_DISPLAY). Null with the reason
// when the interface is missing or refuses; isGnome, when given, tells whether the session bus
// has the interface at all.
std::unique_ptr<KeyboardBackend> OpenGnomeKeyboard(const char* displayName, std::string* whyNot,
                                                   bool* isGnome = nullptr);
// kwin hands our keys to the focused client at once and cuts off a client whose buffer they
// overflow: unpaced, the receiver was cut off after a few hundred characters. The least time
// between two key events; see bench/wayland for the measurement.
constexpr std::chrono::microseconds KdeKeyPace{100};
// KDE Plasma: kwin's fake input on the named Wayland display. Null with the reason when the
// compositor does not offer it to us (not authorised: the reason says what to install and start
// from); isKde, when given, tells whether the compositor is KDE's. pace: for measuring it.
std::unique_ptr<KeyboardBackend> OpenKdeKeyboard(const char* displayName, std::string* whyNot,
                                                 bool* isKde = nullptr,
                                                 std::chrono::microseconds pace = KdeKeyPace);
