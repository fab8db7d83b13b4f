// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kinds, button styles and answers of message boxes, shared by the boxes themselves and by
// the prompter that code below the window layer asks through.

// Button styles.
constexpr int WB_OK = 0x10;
constexpr int WB_OK_CANCEL = 0x220;
constexpr int WB_YES_NO = 0x40;
constexpr int WB_YES_NO_DEF_YES = 0x1040;

// Results.
constexpr short RET_CANCEL = 0;
constexpr short RET_OK = 1;
constexpr short RET_YES = 2;
constexpr short RET_NO = 3;

enum class BoxKind { Message, Info, Error, Warning, Query };
