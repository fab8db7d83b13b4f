// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the locale variables (LC_ALL, LC_MESSAGES, LANG) and, for the locales that
// name no language, the win.ini of windir, all arbitrary, through the first start's language
// detection. It always ends with one of the language slots.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <unistd.h>

#include "context/LanguageSelector.h"

namespace {

// An environment value: anything but NUL.
std::string Value(FuzzedDataProvider& in) {
    std::string value = in.ConsumeRandomLengthString(40);
    return value.substr(0, value.find('\0'));
}

const std::string& Windir() {
    static const std::string folder = [] {
        char name[] = "/tmp/locale-fuzz-XXXXXX";
        return std::string(::mkdtemp(name));
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (in.ConsumeBool())
            ::setenv(variable, Value(in).c_str(), 1);
        else
            ::unsetenv(variable);
    }
    ::setenv("windir", Windir().c_str(), 1);
    std::ofstream(Windir() + "/win.ini", std::ios::binary) << in.ConsumeRemainingBytesAsString();

    if (LanguageSelector::DetectLanguage() >= LanguageSelector::Count)
        __builtin_trap();
    const char* lang = std::getenv("LANG");
    if (lang && LanguageSelector::IndexOfLanguageId(LanguageSelector::LanguageIdOfLocale(lang)) >=
                    LanguageSelector::Count)
        __builtin_trap();
    return 0;
}
