// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into every binary of the sanitizer build, so that LeakSanitizer reads the suppressions
// of the toolkit's own allocations whoever starts the binary: ctest, an end-to-end script or a
// developer. LSAN_OPTIONS given by the caller still adds to or overrides these.

extern "C" const char* __lsan_default_options() {
    return "suppressions=" TARVOLIN_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
