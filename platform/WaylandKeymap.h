// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keymap a Wayland compositor sends its clients with the keyboard's keymap event.

#include <cstdint>

struct xkb_context;
struct xkb_keymap;

// Reads the keymap text from fd and compiles it; the fd is closed in every case. Null when it is
// not an XKB keymap, cannot be read or does not compile.
xkb_keymap* CompileSentKeymap(xkb_context* context, uint32_t format, int32_t fd, uint32_t size);
