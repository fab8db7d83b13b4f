// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 8-bit code page of the current language. Texts stay 8-bit in the program; the platform
// converts where it hands text to the toolkit or reads it back from a control.

#include <string>

// A Windows code page number: 1252 (default), 932 (Japanese), 950 (Chinese), 1250, 1251, ...
void SetCodePage(int codePage);
int GetCodePage();

// Conversions between the current code page and UTF-8 (for standard error and tools).
std::string CodePageToUtf8(const std::string& text);
std::string Utf8ToCodePage(const std::string& text);
