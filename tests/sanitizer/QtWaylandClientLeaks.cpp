// SPDX-License-Identifier: GPL-3.0-or-later
// Linked only into the test programs whose own windows are Qt windows on a Wayland compositor.
// When the QApplication ends, Qt's Wayland platform disconnects from the compositor without
// destroying the objects it bound from the registry (wl_shm, wl_compositor, wl_subcompositor,
// wl_seat, wl_output, xdg output, tablet, pointer gestures and primary selection managers: ten
// 80-byte proxies), so LeakSanitizer sees them lost with the display's object map. The fast
// unwinder stops inside libwayland-client, which has no frame pointers, so the report names no
// caller and cannot be told apart by its stack from a proxy of ours left behind. So this stays
// out of the tests of our own Wayland code (wayland_tests run the toolkit offscreen), where such
// a proxy is still reported. LeakSanitizer reads these in addition to the suppressions file;
// this definition takes the place of the platform layer's weak one, whose libraries that file
// lists as well.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libwayland-client.so\n";
}
