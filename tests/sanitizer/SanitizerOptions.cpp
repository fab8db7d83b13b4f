// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into every binary of the sanitizer build, so that LeakSanitizer reads the suppressions
// of the toolkit's own allocations whoever starts the binary: ctest, an end-to-end script or a
// developer. LSAN_OPTIONS given by the caller still adds to or overrides these.

extern "C" const char* __lsan_default_options() {
    return "suppressions=" TARVOLIN_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

// Undefined behaviour ends the program with its report, so that a test that meets it fails
// instead of passing with a line in its output that nobody reads.
extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}
