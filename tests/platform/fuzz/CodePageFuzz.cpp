// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes through the code-page conversions of every code page. The
// first byte picks the code page. Text from the code page becomes valid UTF-8; what comes back
// from UTF-8 converts the same way again (for the one-byte code pages, where every character
// has one form).

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/CodePage.h"

namespace {

const int codePages[] = {1252, 1250, 1251, 1253, 1254, 1255, 1256, 1257, 1258, 932, 936, 949, 950, 0};
constexpr int oneByteCodePages = 9;

bool ValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > s.size())
            return false;
        for (int k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) >> 6) != 2)
                return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int choice = data[0] % (sizeof codePages / sizeof codePages[0]);
    SetCodePage(codePages[choice]);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::string utf8 = CodePageToUtf8(text);
    if (!ValidUtf8(utf8))
        __builtin_trap();
    const std::string back = Utf8ToCodePage(utf8);
    if (choice < oneByteCodePages && Utf8ToCodePage(CodePageToUtf8(back)) != back)
        __builtin_trap();
    // Bytes that are no UTF-8 at all, as a control might hand them back.
    Utf8ToCodePage(text);
    return 0;
}
