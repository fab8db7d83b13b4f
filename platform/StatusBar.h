// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/WindowBase.h"

#include <string>

// A bar of text fields placed by its owner like any child window. The fields run from left to
// right in the order they were inserted, each as wide as given.
class StatusBar : public Window {
public:
    explicit StatusBar(Window* parent);
    // Appends a field; an id that is already there is left as it is.
    void InsertItem(unsigned short id, int width);
    void RemoveItem(unsigned short id);
    void SetItemText(unsigned short id, const std::string& text);
    std::string GetItemText(unsigned short id) const;
    // 0 for a field that is not there.
    int GetItemWidth(unsigned short id) const;
    unsigned short GetItemCount() const;
};
