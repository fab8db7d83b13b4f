// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Selecting a stored list position in a dialog: a position the list lacks shows no selection
// (a drop-down list would otherwise keep its first entry), and no selection keeps the stored
// value, so that a value the operator did not touch is written back unchanged.

#include "platform/ListBox.h"

void SelectPosOrNone(ListBox& list, long pos);
long SelectedPosOr(const ListBox& list, long kept);
