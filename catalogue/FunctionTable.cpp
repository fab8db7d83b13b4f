// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/FunctionTable.h"

#include "text/Text.h"

namespace {

using enum RowCondition;
using namespace ModeBit;

// Negative because 0 counts as a text number in RowName, which skips only numbers below 0.
constexpr int None = -1;
// A row matches when the current mode is any one of its bits, but the catalogue tests the modes
// only for the Orb and the Lumetta; other instruments get the row whatever its modes say.
constexpr std::uint32_t RET = R | E | T;
constexpr std::uint32_t RT = R | T;

// Names taken from the language: 1 conditions, 2, 3, 9, 26 densities, 4 spectrum (5 its fourth
// curve), 6 whiteness, 7 yellowness, 8 further instrument indices, 23 to 25 printout, 28 colour
// name, 29 date and time.
constexpr FunctionRow Rows[] = {
    // name: text, text, suffix; kind, code, width, decimals, modes, devices, lowest TRX version
    {1, None, "", 5, 0, 0, 0, RET, 0x13f1111d, 0, Always},
    {2, None, "", 3, 0, 7, 2, RT, 0x1341110d, 0, Always},
    {26, None, "", 3, 3, 7, 2, RT, 0x1341110d, 0, Always},
    {3, None, "", 3, 1, 7, 2, RT, 0x1340110d, 0, Always},
    {9, None, "", 3, 2, 7, 2, RT, 0x13000000, 0, Always},
    {None, None, "D[B]", 3, 4, 7, 2, RT, 0x1340110d, 0, Always},
    {None, None, "D[C]", 3, 5, 7, 2, RT, 0x1340110d, 0, Always},
    {None, None, "D[M]", 3, 6, 7, 2, RT, 0x1340110d, 0, Always},
    {None, None, "D[Y]", 3, 7, 7, 2, RT, 0x1340110d, 0, Always},
    {2, None, " (0.123)", 3, 0, 7, 3, RT, 0x1341110d, 0, Always},
    {3, None, " (0.123)", 3, 1, 7, 3, RT, 0x1340110d, 0, Always},
    {9, None, " (0.123)", 3, 2, 7, 3, RT, 0x13000000, 0, Always},
    {None, None, "xyY", 0, 0, 9, 4, RET, 0xc1101d, 0, Always},
    {None, None, "CIE Lab", 0, 1, 7, 2, RT, 0x71111d, 0, Always},
    {None, None, "CIE LCh(ab)", 0, 2, 7, 2, RT, 0x41111d, 0, Always},
    {None, None, "CIE Luv", 0, 3, 7, 2, RT, 0x41101d, 0, Always},
    {None, None, "CIE LCh(uv)", 0, 13, 7, 2, RT, 0x40100d, 352, Always},
    {None, None, "CIE XYZ", 0, 4, 7, 2, RET, 0xc0101d, 0, Always},
    {None, None, "RxRyRz", 0, 5, 7, 2, RT, 0x40101d, 0, Always},
    {None, None, "Hunter Lab", 0, 6, 7, 2, RT, 0x40101d, 0, Always},
    {None, None, "Helmholtz", 0, 7, 7, 2, RT, 0x11, 0, Always},
    {None, None, "LAB mg", 0, 11, 7, 2, RT, 0x40110d, 352, Always},
    {None, None, "LCH mg", 0, 12, 7, 2, RT, 0x40110d, 352, Always},
    {None, None, "RGB", 0, 99, 3, 0, R | E, 0x4, 0, Always},
    {None, None, "dxyY", 1, 0, 9, 4, RET, 0x11019, 0, Always},
    {None, None, "CIE dLab dE", 1, 1, 7, 2, RT, 0x11119, 0, Always},
    {None, None, "CIE dLCH(ab) dE", 1, 2, 7, 2, RT, 0x11119, 0, Always},
    {None, None, "CIE dLuv dE", 1, 3, 7, 2, RT, 0x11019, 0, Always},
    {None, None, "CIE dLCH(uv) dE", 1, 13, 7, 2, RT, 0x1009, 352, Always},
    {None, None, "CIE dXYZ", 1, 4, 7, 2, RET, 0x1019, 0, Always},
    {None, None, "dRxRyRz", 1, 5, 7, 2, RT, 0x1019, 0, Always},
    {None, None, "Hunter dLab dE", 1, 6, 7, 2, RT, 0x1019, 0, Always},
    {None, None, "Helmholtz dLab", 1, 7, 7, 2, RT, 0x11, 0, Always},
    {None, None, "dLAB mg dE", 1, 11, 7, 2, RT, 0x1109, 352, Always},
    {None, None, "dLCH mg dE", 1, 12, 7, 2, RT, 0x1109, 0, Always},

    {None, None, "dE FMC II", 4, 16, 7, 2, RT, 0x1109, 0, Always},
    {None, None, "dE CMC", 4, 17, 7, 2, RT, 0x1109, 0, Always},
    {None, None, "dE CIE-94", 4, 18, 7, 2, RT, 0x1109, 360, Always},
    {8, None, "1", 4, 24, 7, 2, RT, 0x1119, 0, Always},
    {8, None, "2", 4, 25, 7, 2, RT, 0x1119, 0, Always},
    {8, None, "3", 4, 26, 7, 2, RT, 0x1119, 0, Always},
    {8, None, "4", 4, 27, 7, 2, RT, 0x1111, 0, Always},
    {23, None, "", 6, 0, 0, 0, RET, 0xff3ffffb, 0, Always},
    {24, None, "", 6, 1, 0, 0, RET, 0xff3ffffb, 0, Always},
    {25, None, "", 6, 2, 0, 0, RET, 0xff3ffffb, 0, Always},
    {28, None, "", 7, 0, 0, 0, RT, 0x711019, 0, Always},
    {29, None, "", 7, 1, 0, 0, RET, 0xffffffff, 0, Always},

    {4, None, "D", 2, 1, 7, 3, RT, 0x411009, 0, Always},
    {4, None, "R", 2, 0, 7, 4, R, 0x711019, 0, Lumetta},
    {4, None, "E", 2, 0, 7, 4, E, 0x711019, 0, Lumetta},
    {4, None, "T", 2, 0, 7, 6, T, 0x711019, 0, Lumetta},
    {4, None, "R", 2, 0, 7, 4, R, 0x71101d, 0, Orb},
    {4, None, "E", 2, 0, 7, 4, E, 0x71101d, 0, Orb},
    {4, None, "R", 2, 0, 7, 4, RET, 0x71101d, 0, NeitherLumettaNorOrb},
    {4, None, "K/S", 2, 2, 7, 3, RT, 0x1, 0, Always},
    {4, 5, "", 2, 3, 7, 1, RT, 0x1, 0, Always},
    {None, None, "Tint index CIE", 4, 7, 7, 2, RT, 0x1119, 0, Always},
    {6, None, "CIE", 4, 0, 7, 2, RT, 0x1119, 0, Always},
    {6, None, "ASTM E313", 4, 1, 7, 2, RT, 0x1119, 0, Always},
    {6, None, "Berger", 4, 2, 7, 2, RT, 0x1119, 0, Always},
    {6, None, "Stensby", 4, 3, 7, 2, RT, 0x1119, 0, Always},
    {6, None, "R457", 4, 4, 7, 4, RT, 0x1119, 0, Always},
    {7, None, "ASTM E313", 4, 5, 7, 2, RT, 0x1119, 0, Always},
    {7, None, "ASTM D1925", 4, 6, 7, 2, RT, 0x1119, 0, Always},
};

} // namespace

// The span points into a constant array and stays valid for the whole run. Its order is the
// catalogue order, so it also decides which of two selected entries with the same stored position
// comes first in Renumber. The three spectrum rows with suffix R get the same name and so share
// one settings key; their row conditions exclude each other, so that a rebuild makes just one of
// them and no rejected twin overwrites its choice with "not selected".
std::span<const FunctionRow> FunctionRows() {
    return Rows;
}

// Joins the parts with nothing in between, so a blank must come from a part itself: {2, None, "
// (0.123)"} gives text 2 followed by the suffix with its leading blank. The result is also the key
// under which FunctionEntry stores the operator's choice, so a changed suffix or language text no
// longer finds the choice stored before, and two rows of one rebuild must not get the same name.
std::string RowName(const FunctionRow& row) {
    // The text numbers in the rows count within this group, so its texts must keep their places.
    const TextSegment texts("MyWorkWindow");
    std::string name;
    for (int text : {row.firstText, row.secondText})
        if (text >= 0)
            name += texts[static_cast<unsigned long>(text)];
    return name + row.suffix;
}

// Returns the first row in table order that has this kind and code, without looking at its
// condition, devices or modes. Several rows can share the pair: kind 3 with code 0 finds the
// density row with 2 decimals, not the later one with 3, and kind 2 with code 0 finds the Lumetta
// row with suffix R for every instrument. The pointer leads into the constant table and is not to
// be deleted.
const FunctionRow* FindFunctionRow(int kind, int code) {
    for (const FunctionRow& row : Rows)
        if (row.kind == kind && row.code == code)
            return &row;
    // Reached for a pair the table lacks, such as kind 4 with code 8, so callers have to expect
    // null.
    return nullptr;
}
