// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printout text of an instrument as the printout cycle types it. Plain functions on bytes
// with no toolkit in them, so that a fuzzer can drive them.

#include <string>
#include <vector>

#include "color/OutputSteps.h"
#include "instrument/PrintoutLineReader.h" // IsPrintoutSeparator: what strips and ends a token

// Separator characters stripped from both ends, then every control character and byte of 128
// or above inside turned into a blank. Empty when nothing visible remains.
std::string CleanPrintout(const std::string& text);

// The tokens of a cleaned printout. A "." or "," between two digits becomes decimalSeparator.
// A token runs up to the next separator character or, after its first character, up to a "-"
// followed by a digit ("a*-1.20" is "a*" and "-1.20"). A token that starts like a number keeps
// only its number characters (digits, decimalSeparator, "E", "+", "-"): "3.4%" gives "3.4".
std::vector<std::string> PrintoutTokens(const std::string& text, char decimalSeparator);

// True when the token begins with a decimal number: an optional sign, then a digit or a point
// and a digit. The point, whatever the decimal separator, as instruments print it.
bool BeginsWithNumber(const std::string& token);

// What the printout functions type for the printout text: code 0 the whole text; code 1 every
// token, code 2 only the tokens that begin with a number, each followed by the item separator;
// then the function separator. Nothing for a printout without visible characters or another
// code. beep tells whether the cycle beeps: always, except for an empty printout.
OutputSteps PrintoutSteps(int code, const std::string& printout, char decimalSeparator, bool& beep);
