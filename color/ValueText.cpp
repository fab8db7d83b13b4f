// SPDX-License-Identifier: GPL-3.0-or-later
#include "color/ValueText.h"

#include <cmath>

#include "platform/Application.h"
#include "platform/International.h"

namespace {

// The longest digit string the program writes: sign, integer digits, separator and decimals.
constexpr std::size_t MaxTextLength = 39;

} // namespace

std::string FormatNumber(double value, int decimals, char decimalSeparator) {
    if (!std::isfinite(value))
        return {};
    if (decimals < 0)
        decimals = 0;
    std::string text;
    if (value < 0) {
        text += '-';
        value = -value;
    }
    // Rounding without a floor: the digits below are truncated, so adding the half here rounds.
    double result = value;
    for (int i = 0; i < decimals; ++i)
        result *= 10;
    result += 0.5;
    for (int i = 0; i < decimals; ++i)
        result *= 0.1;
    // So many decimals that the scaling overflowed: no text rather than an endless digit count.
    if (!std::isfinite(result))
        return {};

    if (result < 1)
        text += '0';
    int integerDigits = 0;
    while (result >= 1) {
        result *= 0.1;
        ++integerDigits;
    }
    auto nextDigit = [&result, &text] {
        result -= std::trunc(result);
        result *= 10;
        text += static_cast<char>('0' + static_cast<int>(std::trunc(result)));
    };
    for (int i = 0; i < integerDigits; ++i)
        nextDigit();
    if (decimals > 0) {
        text += decimalSeparator;
        for (int i = 0; i < decimals; ++i)
            nextDigit();
    }
    if (text.size() > MaxTextLength)
        return {};
    return text;
}

char DecimalSeparator() {
    const Application* app = Application::Get();
    return app ? app->GetAppInternational().GetNumDecimalSep() : '.';
}

std::string NumberToText(double value, int width, int decimals) {
    std::string text = FormatNumber(value, decimals, DecimalSeparator());
    if (width > 0 && text.size() < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}
