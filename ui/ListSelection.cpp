// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ListSelection.h"

// Carries list positions between stored value and list box, range-checked before the narrowing
// cast, so 65536 cannot select entry 0.
void SelectPosOrNone(ListBox& list, long pos) {
    if (pos >= 0 && pos < list.GetEntryCount())
        list.SelectEntryPos(static_cast<unsigned short>(pos));
    else
        list.SetNoSelection();
}

long SelectedPosOr(const ListBox& list, long kept) {
    const unsigned short pos = list.GetSelectEntryPos();
    return pos == LISTBOX_ENTRY_NOTFOUND ? kept : pos;
}
