// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/BuiltinTexts.h"

// The comparison is exact, case included: "trvl" does not find the entry named "TRVL".
const BuiltinTextFile* FindBuiltinTextFile(std::string_view baseName) {
    for (const BuiltinTextFile& file : BuiltinTextFiles())
        if (baseName == file.baseName)
            return &file;
    return nullptr;
}
