// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's manual: the help file of the chosen language, in the program's help window.

// Opens it (F1, Help > Manual); a file that cannot be read is said in a box naming it, the
// reason and what to do. True when the manual is shown.
bool ShowManual();
