#include "color/ColorName.h"

#include "color/ColorNameClass.h"
#include "color/ConditionTexts.h"
#include "color/GroupTexts.h"
#include "color/Weighting.h"
#include "platform/MessageBox.h"

std::string ColorNameText(const TaggedSpectrum& spectrum) {
    const ColorResult lab = ComputeCielab(spectrum, DefaultWeightingTable());
    return GroupText(ConditionGroups::ColorNames, ColorNameClass(lab.L, lab.a, lab.b));
}

ObserverTable ObserverTableWithNotice(int code) {
    if (!ObserverTable::IsSupported(code)) {
        InfoBox notice(
            nullptr, "Client specific observer angle not supported!\nUse 2 or 10 degree observer!");
        notice.ToTop();
        notice.Execute();
    }
    return ObserverTable(code);
}
