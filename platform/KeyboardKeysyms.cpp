// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KeyboardKeysyms.h"

#include "platform/CodePage.h"

// Quotes, dashes and the like of windows-1252 have their keysyms in these sets.
#define XK_PUBLISHING
#define XK_TECHNICAL
#include <X11/keysym.h>

namespace {

// Keysyms of windows-1252 characters outside Latin-1 that layouts carry by their old names.
struct LegacyKeysym {
    unsigned codePoint;
    unsigned long keysym;
};
// Characters of windows-1252 missing here, such as U+2039, are looked up by their Unicode keysym
// alone.
constexpr LegacyKeysym LegacyKeysyms[] = {
    {0x20AC, XK_EuroSign},
    {0x201A, XK_singlelowquotemark},
    {0x0192, XK_function},
    {0x201E, XK_doublelowquotemark},
    {0x2026, XK_ellipsis},
    {0x2020, XK_dagger},
    {0x2021, XK_doubledagger},
    {0x2030, XK_permille},
    {0x0160, XK_Scaron},
    {0x0152, XK_OE},
    {0x017D, XK_Zcaron},
    {0x2018, XK_leftsinglequotemark},
    {0x2019, XK_rightsinglequotemark},
    {0x201C, XK_leftdoublequotemark},
    {0x201D, XK_rightdoublequotemark},
    {0x2022, XK_enfilledcircbullet},
    {0x2013, XK_endash},
    {0x2014, XK_emdash},
    {0x2122, XK_trademark},
    {0x0161, XK_scaron},
    {0x0153, XK_oe},
    {0x017E, XK_zcaron},
    {0x0178, XK_Ydiaeresis},
};

} // namespace

std::vector<unsigned long> KeysymsOfCodePoint(unsigned codePoint) {
    std::vector<unsigned long> keysyms;
    // In the printable Latin-1 ranges a keysym has the same number as its code point, so 0x41 is
    // both the letter A and its keysym.
    if ((codePoint >= 0x20 && codePoint <= 0x7E) || (codePoint >= 0xA0 && codePoint <= 0xFF))
        keysyms.push_back(codePoint);
    for (const LegacyKeysym& legacy : LegacyKeysyms)
        if (legacy.codePoint == codePoint)
            keysyms.push_back(legacy.keysym);
    // The Unicode form is added for every input, so the list is never empty: U+20AC gives
    // XK_EuroSign, then 0x010020AC. BuildKeyboardLayoutTable keeps the earlier entry when two are
    // equally easy to type.
    keysyms.push_back(0x01000000 | codePoint);
    return keysyms;
}

unsigned DecodeOneUtf8(const std::string& text) {
    if (text.empty())
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t length = p[0] < 0x80    ? 1
                         : p[0] >= 0xF0 ? 4
                         : p[0] >= 0xE0 ? 3
                         : p[0] >= 0xC0 ? 2
                                        : 0;
    // A stray continuation byte, a cut-off sequence and a text of several characters all end here
    // as 0.
    if (length == 0 || text.size() != length)
        return 0;
    // The shift strips the length bits of the lead byte: for E2 82 AC the mask is 0x0F, which
    // leaves 2, and the two following bytes make it 0x82 and then 0x20AC.
    unsigned codePoint = length == 1 ? p[0] : p[0] & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        codePoint = (codePoint << 6) | (p[i] & 0x3F);
    return codePoint;
}

std::array<unsigned, 256> CodePointsOfCodePage() {
    std::array<unsigned, 256> codePoints{};
    for (int byte = 1; byte < 256; ++byte) {
        unsigned codePoint = DecodeOneUtf8(CodePageToUtf8(std::string(1, static_cast<char>(byte))));
        // U+FFFD, the replacement character, counts as no character. Byte 0 is not visited and
        // keeps its 0.
        codePoints[byte] = codePoint == 0xFFFD ? 0 : codePoint;
    }
    return codePoints;
}
