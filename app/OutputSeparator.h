// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The configurable separator keys typed between values, after each function and after a whole
// measurement, and the count of separator keys that the move-back separators return over.

#include "app/KeyOutput.h"
#include "context/SeparatorSetting.h"

#include <vector>

// Separator keys typed since the count was last reset (application-wide, 0 at start).
int GetSeparatorKeyCount();
void SetSeparatorKeyCount(int count);

// The keys of a separator's code, on top of its setting (code, name, persistence).
class OutputSeparator : public SeparatorSetting {
public:
    using SeparatorSetting::SeparatorSetting;

    // The keys of the code, with the separator key count changed as typing them changes it:
    // taken once per separator typed, so that typing can stop between them and go on later.
    std::vector<KeyStroke> TakeKeys();
    // Types the keys of the code.
    void Emit();
};
