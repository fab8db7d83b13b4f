// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A row or column of bitmap buttons that the bar creates, lines up and owns. In dialogs the bar
// stacks its buttons at the top right; the standard kinds bring their own label and image.

#include "platform/Dialogs.h"
#include "platform/Geometry.h"
#include "platform/TextControls.h"
#include "ui/KVBitmapButton.h"

#include <memory>
#include <vector>

// The standard kinds of AddStandardButton.
namespace StandardButton {
constexpr unsigned long Close = 0x1;
constexpr unsigned long Open = 0x2;
constexpr unsigned long Cancel = 0x4;
constexpr unsigned long Import = 0x8;
constexpr unsigned long Export = 0x10;
constexpr unsigned long Print = 0x20;
constexpr unsigned long Delete = 0x40;
constexpr unsigned long Info = 0x80;
constexpr unsigned long New = 0x100;
constexpr unsigned long Edit = 0x200;
constexpr unsigned long Search = 0x400;
constexpr unsigned long Confirm = 0x800; // OK that also takes the keyboard focus
constexpr unsigned long OK = 0x1000;
constexpr unsigned long OpenDefault = 0x2000;
constexpr unsigned long Message = 0x4000;
constexpr unsigned long Connect = 0x8000;
constexpr unsigned long NoImage = 0x10000;
constexpr unsigned long SelectAll = 0x20000;
constexpr unsigned long Setup = 0x40000;
constexpr unsigned long Next = 0x80000;
constexpr unsigned long Calculate = 0x100000;
constexpr unsigned long Recalculate = 0x200000;
} // namespace StandardButton

class KVBitmapButtonBar {
public:
    // For a window: buttons of the given size from the origin, left to right or top to bottom.
    KVBitmapButtonBar(Window* parent, Point origin, Size buttonSize, bool leftToRight);
    // For a dialog: size class 0, 1 or 2 (buttons 120, 145 or 195 pixels wide, 30 high) stacked
    // from the parent's top right corner.
    KVBitmapButtonBar(Window* parent, int sizeClass);
    ~KVBitmapButtonBar();
    KVBitmapButtonBar(const KVBitmapButtonBar&) = delete;
    KVBitmapButtonBar& operator=(const KVBitmapButtonBar&) = delete;

    KVBitmapButton* AddButton(Handler click, const Bitmap& image, unsigned long kind = 0,
                              long style = 0);
    KVBitmapButton* AddTextButton(Handler click, const Bitmap& image, const std::string& label,
                                  unsigned long kind = 0, long style = 0);
    // A button of a standard kind; null (and nothing added) for any other kind.
    KVBitmapButton* AddStandardButton(unsigned long kind, Handler click);
    // The OK button (it takes the focus) ending the dialog with RET_OK, then Cancel ending it
    // with RET_CANCEL.
    void AddConfirmCancel(ModalDialog& dialog);
    // The first button of the kind, or null.
    KVBitmapButton* FindButton(unsigned long kind) const;

    std::size_t GetButtonCount() const { return buttons.size(); }
    KVBitmapButton* GetButton(std::size_t index) const;
    Point GetOrigin() const { return origin; }
    Size GetButtonSize() const { return buttonSize; }

    static Size DialogButtonSize(int sizeClass);

private:
    KVBitmapButton* Append(std::unique_ptr<KVBitmapButton> button, Handler click,
                           unsigned long kind);

    Window* parent;
    Point origin;
    Size buttonSize;
    bool leftToRight;
    Point next;
    int horizontalGap = 0;
    int verticalGap = 0;
    std::vector<std::unique_ptr<KVBitmapButton>> buttons;
};
