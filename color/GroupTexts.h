// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lookups in the text groups of the measurement conditions that stay inside the group: an
// index past a group's end gives the empty text, not an entry of the group that follows.

#include <string>

enum class TextMatch { Exact, IgnoreCase };

std::string GroupText(const char* group, int index);

// The first index from first to last whose text equals the value; fallback when none does.
// Empty texts mark unused codes and never match.
int FindGroupText(const char* group, int first, int last, const std::string& value, TextMatch match,
                  int fallback);
