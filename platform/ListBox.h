// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// List boxes: all entries shown, or a drop-down list.

#include "platform/WindowBase.h"

#include <string>

// Position reported when no entry is selected or found.
constexpr unsigned short LISTBOX_ENTRY_NOTFOUND = 0xFFFF;
constexpr unsigned short LISTBOX_APPEND = 0xFFFF;

class ListBox : public Window {
public:
    // A drop-down list shows one line and opens on click; otherwise all entries show. The height
    // given to a drop-down list is that of its opened list.
    explicit ListBox(Window* parent, bool dropDown = false, bool multiSelect = false);
    unsigned short InsertEntry(const std::string& text, unsigned short pos = LISTBOX_APPEND);
    void RemoveEntry(unsigned short pos);
    void Clear();
    unsigned short GetEntryCount() const;
    std::string GetEntry(unsigned short pos) const;
    unsigned short GetEntryPos(const std::string& text) const;
    void SelectEntryPos(unsigned short pos, bool select = true);
    void SetNoSelection();
    unsigned short GetSelectEntryCount() const;
    unsigned short GetSelectEntryPos(unsigned short selectIndex = 0) const;
    std::string GetSelectEntry() const;
    bool IsEntryPosSelected(unsigned short pos) const;
    void SetSelectHdl(Handler handler);
    void SetDoubleClickHdl(Handler handler);
    // Acts as if the user chose the entry (runs the select handler).
    void UserSelect(unsigned short pos);

private:
    bool dropDown;
    bool multiSelect;
    Handler selectHdl;
    Handler doubleClickHdl;
};

class MultiListBox : public ListBox {
public:
    explicit MultiListBox(Window* parent) : ListBox(parent, false, true) {}
};
