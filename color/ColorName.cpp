// SPDX-License-Identifier: GPL-3.0-or-later
#include "color/ColorName.h"

#include "color/ColorNameClass.h"
#include "color/ConditionTexts.h"
#include "color/GroupTexts.h"
#include "color/Weighting.h"
#include "platform/Prompter.h"

// Names a measured spectrum by computing CIELAB with the default weighting, sorting it into a
// class and using the class number as index into the colour-name texts.
std::string ColorNameText(const TaggedSpectrum& spectrum) {
    const ColorResult lab = ComputeCielab(spectrum, DefaultWeightingTable());
    return GroupText(ConditionGroups::ColorNames, ColorNameClass(lab.L, lab.a, lab.b));
}

ObserverTable ObserverTableWithNotice(int code) {
    if (!ObserverTable::IsSupported(code)) {
        AskUser(BoxKind::Info, WB_OK, "",
                "Client specific observer angle not supported!\nUse 2 or 10 degree observer!",
                PromptOwner::None, true);
    }
    // Reached after the notice too: the table keeps the unsupported code.
    return ObserverTable(code);
}
