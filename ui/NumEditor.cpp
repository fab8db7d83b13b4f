// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/NumEditor.h"

#include "color/ValueText.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace {

// Joins an edit field, a spin button and a label into one number input. Typing takes over a value
// only while it is valid, the end of editing clamps or restores it and rewrites the text, and the
// spin button steps it. These paths set the value before they call the change handler, so the
// handler can read it.
constexpr int MaxTextLength = 38;
constexpr int Padding = 10;
constexpr int SpinWidth = 15;
constexpr int LabelGap = 3;
constexpr int ShownDecimals = 3;
// Values this close to zero step onto the ladder at its smallest used rung.
constexpr float NearZero = 0.0001f;

// The whole text as a finite number, the locale's decimal separator read as a point.
std::optional<float> ParseNumber(std::string text) {
    const char separator = DecimalSeparator();
    for (char& c : text)
        if (c == separator)
            c = '.';
    double number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // Trailing characters as in "12x" are refused, and so are "inf" and "nan", which from_chars
    // accepts.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(number))
        return std::nullopt;
    return static_cast<float>(number);
}

// L(k) = 10^floor(k/14) * T[k mod 14], in the precision of the values it is compared with.
float Ladder(int k) {
    static constexpr double Rungs[14] = {1, 1.25, 1.5, 1.75, 2, 2.5, 3, 3.5, 4, 5, 6, 7, 8, 9};
    // Integer division rounds toward zero, so negative k needs its own formula: k = -1 gives
    // decade -1 and rung 13, which is 0.9.
    const int decade = k >= 0 ? k / 14 : -((-k + 13) / 14);
    return static_cast<float>(std::pow(10.0, decade) * Rungs[k - decade * 14]);
}

float LadderStep(float value, bool up) {
    if (value > -NearZero && value < NearZero)
        return up ? NearZero : -NearZero;
    const float magnitude = std::fabs(value);
    if (!std::isfinite(magnitude))
        return value;
    // A negative value steps by its magnitude, toward zero for up.
    const bool larger = value > 0 ? up : !up;
    // Starts a decade or more below the magnitude and climbs to the first rung above it, so
    // rounding in log10 does no harm.
    int i = 14 * (static_cast<int>(std::floor(std::log10(magnitude))) - 1);
    while (Ladder(i) <= magnitude)
        ++i;
    // A value on a rung must go down to the one before: 2.2 steps to 2.5 or 2, while 2 steps to
    // 2.5 or 1.75.
    const int j = Ladder(i - 1) == magnitude ? i - 2 : i - 1;
    const float stepped = Ladder(larger ? i : j);
    return value > 0 ? stepped : -stepped;
}

} // namespace

NumEditor::NumEditor(Window* parent, int x, int y, int widthInDigits)
    : Edit(parent), spin(std::make_unique<SpinButton>(parent)),
      label(std::make_unique<FixedText>(parent)) {
    SetMaxTextLen(MaxTextLength);
    const int width = GetTextWidth(std::string(static_cast<std::size_t>(widthInDigits), '0'));
    const int fieldWidth = width + Padding;
    const int fieldHeight = GetTextHeight() + Padding;
    SetPosSizePixel(x, y, fieldWidth, fieldHeight);
    spin->SetPosSizePixel(x + fieldWidth, y, SpinWidth, fieldHeight);
    label->SetPosSizePixel(x + fieldWidth + SpinWidth + LabelGap, y, fieldWidth, fieldHeight);

    SetModifyHdl([this] { Modified(); });
    SetEditDoneHdl([this] { EditDone(); });
    spin->SetUpHdl([this] { Step(true); });
    spin->SetDownHdl([this] { Step(false); });
    spin->StepWithArrowKeysOf(*this);
    ShowValue();
}

NumEditor::~NumEditor() = default;

// The current value is not clamped here; the limits apply from the next edit or step.
void NumEditor::SetRange(float min, float max) {
    minimum = min;
    maximum = max;
}

void NumEditor::SetValue(float newValue) {
    // An equal value leaves the text alone, even if it is half typed.
    if (newValue == value)
        return;
    value = newValue;
    lastValid = newValue;
    ShowValue();
}

void NumEditor::ShowValue() {
    std::string text = FormatNumber(value, ShownDecimals, DecimalSeparator());
    // Zeros are cut only after a separator, or "100" would become "1". "2.500" becomes "2.5" and
    // "3.000" becomes "3".
    if (text.find(DecimalSeparator()) != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == DecimalSeparator())
            text.pop_back();
    }
    SetText(text);
}

void NumEditor::Show() {
    Edit::Show();
    spin->Show();
    label->Show();
}

void NumEditor::Hide() {
    Edit::Hide();
    spin->Hide();
    label->Hide();
}

void NumEditor::Enable(bool enable) {
    Edit::Enable(enable);
    spin->Enable(enable);
    label->Enable(enable);
}

void NumEditor::Modified() {
    edited = true;
    const std::optional<float> typed = ParseNumber(GetText());
    // With a range of 10 to 100, the "5" on the way to "50" changes nothing yet, and the text is
    // left to the user.
    if (typed && *typed >= minimum && *typed <= maximum) {
        value = *typed;
        Changed();
    }
}

void NumEditor::EditDone() {
    if (!edited)
        return;
    // A readable number is clamped, and unreadable text brings back lastValid.
    if (const std::optional<float> typed = ParseNumber(GetText()))
        value = *typed < minimum ? minimum : *typed > maximum ? maximum : *typed;
    else
        value = lastValid;
    ShowValue();
    Changed();
    // Cleared last, so that a flag set during the calls above does not remain.
    edited = false;
}

void NumEditor::Step(bool up) {
    if (spinDisabled)
        return;
    // Integer mode drops the fraction after the step: 2.7 goes up to 3 and down to 1.
    float stepped = integerMode ? std::trunc(value + (up ? 1.0f : -1.0f)) : LadderStep(value, up);
    value = stepped < minimum ? minimum : stepped > maximum ? maximum : stepped;
    ShowValue();
    Changed();
}

void NumEditor::Changed() {
    if (changeHdl)
        changeHdl();
}
