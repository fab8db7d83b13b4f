// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WaylandKeymap.h"

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

xkb_keymap* CompileSentKeymap(xkb_context* context, uint32_t format, int32_t fd, uint32_t size) {
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
        close(fd);
        return nullptr;
    }
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // A mapping outlives its descriptor, so the fd can be closed before the result is checked,
    // which covers the failure path too.
    close(fd);
    if (text == MAP_FAILED)
        return nullptr;
    // The text may or may not end with its terminating zero.
    xkb_keymap* keymap = xkb_keymap_new_from_buffer(
        context, static_cast<const char*>(text), strnlen(static_cast<const char*>(text), size),
        XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    // The compiled keymap does not refer to the text. The caller receives a reference to release
    // with xkb_keymap_unref.
    munmap(text, size);
    return keymap;
}
