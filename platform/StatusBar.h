// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/WindowBase.h"

#include <functional>
#include <string>

// A bar of text fields placed by its owner like any child window. The fields run from left to
// right in the order they were inserted, each as wide as given; the last one takes the rest. A
// text that does not fit its field is the field's tool tip as well.
class StatusBar : public Window {
public:
    // With wrapWords, a text longer than its field continues on the next line of the field.
    explicit StatusBar(Window* parent, bool wrapWords = false);
    // Appends a field; an id that is already there is left as it is.
    void InsertItem(unsigned short id, int width);
    void RemoveItem(unsigned short id);
    void SetItemWidth(unsigned short id, int width);
    void SetItemText(unsigned short id, const std::string& text);
    std::string GetItemText(unsigned short id) const;
    // 0 for a field that is not there.
    int GetItemWidth(unsigned short id) const;
    unsigned short GetItemCount() const;
    // The width that shows the field's text on one line, and the height that shows it wrapped
    // at the given width, frame and margins included.
    int GetItemFittingWidth(unsigned short id) const;
    int GetItemFittingHeight(unsigned short id, int width) const;
    // Called with the field's id after every SetItemText.
    void SetTextHdl(std::function<void(unsigned short)> handler) { textHdl = std::move(handler); }

private:
    std::function<void(unsigned short)> textHdl;
};
