// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/PrintoutTokens.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsNumberChar(char c, char decimalSeparator) {
    return IsDigit(c) || c == decimalSeparator || c == 'E' || c == '+' || c == '-';
}

// Plain char may be signed; without the cast a byte of 128 or above could reach the test as a
// negative value.
bool IsSeparator(char c) {
    return IsPrintoutSeparator(static_cast<unsigned char>(c));
}

// A "." or "," between two digits written with the program's decimal separator.
std::string WithDecimalSeparator(std::string text, char decimalSeparator) {
    // The bounds give each tested character a neighbour on both sides; a text shorter than three
    // characters is left alone.
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if ((text[i] == '.' || text[i] == ',') && IsDigit(text[i - 1]) && IsDigit(text[i + 1]))
            text[i] = decimalSeparator;
    return text;
}

} // namespace

std::string CleanPrintout(const std::string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && IsSeparator(text[first]))
        ++first;
    while (last > first && IsSeparator(text[last - 1]))
        --last;
    std::string clean = text.substr(first, last - first);
    for (char& c : clean) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte >= 128)
            c = ' ';
    }
    return clean;
}

std::vector<std::string> PrintoutTokens(const std::string& text, char decimalSeparator) {
    // Done before the splitting, because the cut of a number accepts only decimalSeparator: with
    // ".", "3,4%" must be "3.4%" by then to give "3.4".
    const std::string rest = WithDecimalSeparator(text, decimalSeparator);
    std::vector<std::string> tokens;
    std::size_t at = 0;
    while (true) {
        while (at < rest.size() && IsSeparator(rest[at]))
            ++at;
        if (at == rest.size())
            break;
        // The first character is taken untested, so a leading "-" does not end its own token and
        // each pass moves on.
        std::size_t end = at + 1;
        while (end < rest.size() && !IsSeparator(rest[end]) &&
               !(rest[end] == '-' && end + 1 < rest.size() && IsDigit(rest[end + 1])))
            ++end;
        std::string token = rest.substr(at, end - at);
        // Moved past the whole token before it is shortened, so that what the cut drops, such as a
        // "%", does not return as a token.
        at = end;
        if (IsDigit(token[0]) || token[0] == '+' || token[0] == '-') {
            std::size_t length = 1;
            while (length < token.size() && IsNumberChar(token[length], decimalSeparator))
                ++length;
            token.resize(length);
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

bool BeginsWithNumber(const std::string& token) {
    // Skips one sign. A lone "-" puts i at the end of the token, and both tests then fail.
    std::size_t i = token.empty() || (token[0] != '+' && token[0] != '-') ? 0 : 1;
    if (i < token.size() && IsDigit(token[i]))
        return true;
    return i + 1 < token.size() && token[i] == '.' && IsDigit(token[i + 1]);
}

OutputSteps PrintoutSteps(int code, const std::string& printout, char decimalSeparator,
                          bool& beep) {
    OutputSteps steps;
    const std::string text = CleanPrintout(printout);
    // Set before the code is looked at; PrintoutCycle hands nothing to the view when it is false.
    beep = !text.empty();
    if (text.empty())
        return steps;
    if (code == 0) {
        steps.push_back(TextStep(text));
        steps.push_back(FunctionStep());
    } else if (code == 1 || code == 2) {
        for (std::string& token : PrintoutTokens(text, decimalSeparator)) {
            if (code == 2 && !BeginsWithNumber(token))
                continue;
            steps.push_back(TextStep(std::move(token)));
            steps.push_back(ItemStep());
        }
        // Added even when code 2 skipped every token, so a printout without numbers still gives
        // its function separator.
        steps.push_back(FunctionStep());
    }
    return steps;
}
