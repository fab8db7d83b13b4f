// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The component library's text type: 8-bit text with the few operations its users need.

#include <cstddef>
#include <string>

namespace kti {

class String {
public:
    String() = default;
    String(const char* text) : text(text ? text : "") {}
    String(std::string text) : text(std::move(text)) {}

    String operator+(const String& other) const { return String(text + other.text); }
    String& operator+=(const String& other);
    bool operator==(const String& other) const = default;
    auto operator<=>(const String& other) const = default;

    // Up to count characters from start; empty when start lies past the end.
    String Mid(std::size_t start, std::size_t count = std::string::npos) const;

    // Tokens are the pieces between separators, counted from 0; an empty text has none.
    int GetTokenCount(char separator) const;
    // The token at index, or an empty text when there is no such token.
    String GetToken(int index, char separator) const;

    const char* GetCharPointer() const { return text.c_str(); }
    std::size_t GetLength() const { return text.size(); }
    bool IsEmpty() const { return text.empty(); }
    const std::string& StdString() const { return text; }

private:
    std::string text;
};

} // namespace kti
