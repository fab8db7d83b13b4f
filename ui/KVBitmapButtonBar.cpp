// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/KVBitmapButtonBar.h"

#include "platform/MessageBox.h"
#include "text/Text.h"
#include "ui/KVBitmapButtonImages.h"

namespace {

// Builds buttons in a row or column and owns them, handing out plain pointers that stay good while
// the bar lives, since nothing here removes a button. AddButton and AddTextButton construct a
// button at the next free place and pass it to Append, which wires the handler and moves that
// place on. AddStandardButton takes label, image and default style from the table below and then
// goes the way of AddTextButton.
struct StandardKind {
    unsigned long kind;
    unsigned long labelIndex;
    unsigned short imageId;
    bool isDefault;
};

// 5501 names no bitmap: that button has a label only.
constexpr StandardKind StandardKinds[] = {
    {StandardButton::Close, 0, 5416, true},
    {StandardButton::Open, 2, 5410, true},
    {StandardButton::Cancel, 3, 5400, false},
    {StandardButton::Import, 9, 5405, false},
    {StandardButton::Export, 10, 5404, false},
    {StandardButton::Print, 8, 5411, false},
    {StandardButton::Delete, 11, 5401, false},
    {StandardButton::Info, 5, 5406, false},
    {StandardButton::New, 6, 5408, false},
    {StandardButton::Edit, 7, 5402, false},
    {StandardButton::Search, 4, 5412, false},
    {StandardButton::Confirm, 1, 5409, true},
    {StandardButton::OK, 1, 5409, true},
    {StandardButton::OpenDefault, 2, 5410, true},
    {StandardButton::Message, 12, 5407, false},
    {StandardButton::Connect, 13, 5417, false},
    {StandardButton::NoImage, 14, 5501, false},
    {StandardButton::SelectAll, 15, 5419, false},
    {StandardButton::Setup, 16, 5415, false},
    {StandardButton::Next, 17, 5421, false},
    {StandardButton::Calculate, 18, 5422, false},
    {StandardButton::Recalculate, 19, 5422, false},
};

// The labelIndex values of the table count within this text group, so a change to the group's
// order must be matched there.
const char* TextGroup = "KVBitmapButtonBar";

} // namespace

// A class other than 0 and 2 gets the middle width, so an unknown class still yields a usable
// button.
Size KVBitmapButtonBar::DialogButtonSize(int sizeClass) {
    switch (sizeClass) {
    case 0:
        return {120, 30};
    case 2:
        return {195, 30};
    default:
        return {145, 30};
    }
}

KVBitmapButtonBar::KVBitmapButtonBar(Window* parent, Point origin, Size buttonSize,
                                     bool leftToRight)
    : parent(parent), origin(origin), buttonSize(buttonSize), leftToRight(leftToRight),
      next(origin) {}

KVBitmapButtonBar::KVBitmapButtonBar(Window* parent, int sizeClass)
    : parent(parent), buttonSize(DialogButtonSize(sizeClass)), leftToRight(false),
      verticalGap(3) {
    int width = 0;
    int height = 0;
    if (parent)
        parent->GetOutputSizePixel(width, height);
    // The parent's width is read only here, so the dialog needs its final width before the bar is
    // made. With a parent 500 wide and size class 1, x is 500 - 145 - 30 = 325, and the gap of 3
    // puts the button tops at 10, 43 and 76.
    origin = {width - buttonSize.width - 30, 10};
    next = origin;
}

KVBitmapButtonBar::~KVBitmapButtonBar() = default;

// The button already took its position from next when it was constructed, so next may move on here
// for the one that follows.
KVBitmapButton* KVBitmapButtonBar::Append(std::unique_ptr<KVBitmapButton> button, Handler click,
                                          unsigned long kind) {
    button->SetClickHdl(std::move(click));
    button->SetKind(kind);
    buttons.push_back(std::move(button));
    if (leftToRight)
        next.x += buttonSize.width + horizontalGap;
    else
        next.y += buttonSize.height + verticalGap;
    // A growing vector moves its unique_ptrs, not the buttons, so pointers returned earlier remain
    // valid.
    return buttons.back().get();
}

KVBitmapButton* KVBitmapButtonBar::AddButton(Handler click, const Bitmap& image,
                                             unsigned long kind, long style) {
    return Append(std::make_unique<KVBitmapButton>(parent, image, next, buttonSize, style),
                  std::move(click), kind);
}

KVBitmapButton* KVBitmapButtonBar::AddTextButton(Handler click, const Bitmap& image,
                                                 const std::string& label, unsigned long kind,
                                                 long style) {
    return Append(
        std::make_unique<KVBitmapButton>(parent, image, label, next, buttonSize, style, 0),
        std::move(click), kind);
}

// Kinds are compared for equality, not as a bit mask, so two kinds combined match no entry.
KVBitmapButton* KVBitmapButtonBar::AddStandardButton(unsigned long kind, Handler click) {
    for (const StandardKind& entry : StandardKinds) {
        if (entry.kind != kind)
            continue;
        const Color background = parent ? parent->GetBackgroundColor() : Color{};
        // Moving the handler inside the loop is sound because the function returns in this same
        // pass.
        KVBitmapButton* button =
            AddTextButton(std::move(click), LoadImage(entry.imageId, background),
                          TextSegment(TextGroup)[entry.labelIndex], kind,
                          entry.isDefault ? WB_DEFBUTTON : 0);
        if (kind == StandardButton::Confirm)
            button->GrabFocus();
        return button;
    }
    return nullptr;
}

// Both handlers hold the dialog by reference, so it must live as long as these buttons can be
// clicked.
void KVBitmapButtonBar::AddConfirmCancel(ModalDialog& dialog) {
    AddStandardButton(StandardButton::Confirm, [&dialog] { dialog.EndDialog(RET_OK); });
    AddStandardButton(StandardButton::Cancel, [&dialog] { dialog.EndDialog(RET_CANCEL); });
}

// Buttons added without a kind carry 0, so searching for 0 finds the first of those.
KVBitmapButton* KVBitmapButtonBar::FindButton(unsigned long kind) const {
    for (const auto& button : buttons)
        if (button->GetKind() == kind)
            return button.get();
    return nullptr;
}

KVBitmapButton* KVBitmapButtonBar::GetButton(std::size_t index) const {
    return index < buttons.size() ? buttons[index].get() : nullptr;
}
