// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard back-ends of desktops without the virtual-keyboard protocol.

#include "platform/Keyboard.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

// mutter and kwin queue our keys for the focused client and cut off a client that stops reading
// for a moment (a busy application) once about 400 key events wait for it; keys sent at full
// speed cut off a client that paused for 100 ms. The least time between two key events: one
// key event per millisecond leaves a client about 400 ms (kwin kept a client that paused for
// 250 ms at this pace, not at half of it). See bench/wayland for the measurement.
constexpr std::chrono::microseconds DesktopKeyPace{1000};

// GNOME: a session of mutter's remote-desktop interface on the session bus, keys looked up in the
// keymap of the seat on the named Wayland display (null: WAYLAND_DISPLAY). Null with the reason
// when the interface is missing or refuses; isGnome, when given, tells whether the session bus
// has the interface at all. pace: for measuring it.
std::unique_ptr<KeyboardBackend> OpenGnomeKeyboard(const char* displayName, std::string* whyNot,
                                                   bool* isGnome = nullptr,
                                                   std::chrono::microseconds pace = DesktopKeyPace);
// KDE Plasma: kwin's fake input on the named Wayland display. Null with the reason when the
// compositor does not offer it to us (not authorised: the reason says what to install and start
// from); isKde, when given, tells whether the compositor is KDE's. pace: for measuring it.
std::unique_ptr<KeyboardBackend> OpenKdeKeyboard(const char* displayName, std::string* whyNot,
                                                 bool* isKde = nullptr,
                                                 std::chrono::microseconds pace = DesktopKeyPace);

// Any desktop with the portal's RemoteDesktop interface (xdg-desktop-portal): the portal asks
// the user in a dialog of its own before the session starts. why: why our own desktop's route
// is not used, said with the notice before the dialog. Null with the reason when the portal is
// missing or the user says no.
std::unique_ptr<KeyboardBackend> OpenPortalKeyboard(const char* displayName, const std::string& why,
                                                    std::string* whyNot,
                                                    std::chrono::microseconds pace = DesktopKeyPace);
// Called with the reason (why) right before the portal's dialog appears, for the program to say
// why it appears.
void SetKeyboardConsentNotice(std::function<void(const std::string&)> notice);
