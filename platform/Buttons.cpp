// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Buttons.h"

#include "platform/Dialogs.h"
#include "platform/Misc.h"
#include "platform/QtText.h"
#include "platform/WindowInternal.h"

#include <QCheckBox>
#include <QKeySequence>
#include <QPushButton>

// Wraps Qt buttons so that a click of any origin ends in one replaceable handler. Qt's clicked
// signal calls the virtual Click, which runs clickHdl if one is set; UserClick enters at the Qt
// end and so takes the same path. The dialog buttons are push buttons whose constructors preset
// that handler, while bitmap buttons and check boxes add their own display or state.
Button::Button(Window* parent, QWidget* widget) : Window(parent, widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        QObject::connect(button, &QAbstractButton::clicked, [this] { Click(); });
}

// Replaces the former handler, including the one OKButton or CancelButton installed; the new one
// must then end the dialog itself.
void Button::SetClickHdl(Handler handler) {
    clickHdl = std::move(handler);
}

void Button::Click() {
    if (clickHdl)
        clickHdl();
}

void Button::UserClick() {
    if (auto* button = qobject_cast<QAbstractButton*>(Widget()); button && button->isEnabled())
        button->click();
}

PushButton::PushButton(Window* parent, const std::string& text)
    : Button(parent, new QPushButton(ToQString(text), ClientArea(parent))) {}

void PushButton::SetDefault(bool isDefault) {
    static_cast<QPushButton*>(Widget())->setDefault(isDefault);
}

OKButton::OKButton(ModalDialog* dialog, const std::string& text) : PushButton(dialog, text) {
    SetClickHdl([dialog] { dialog->EndDialog(1); });
}

CancelButton::CancelButton(ModalDialog* dialog, const std::string& text)
    : PushButton(dialog, text) {
    SetClickHdl([dialog] { dialog->EndDialog(0); });
}

BitmapButton::BitmapButton(Window* parent, long style)
    : Button(parent, new Forwarding<QPushButton>(ClientArea(parent))) {
    auto* button = static_cast<QPushButton*>(Widget());
    // Pointer moves without a button held are reported too (for balloon help).
    button->setMouseTracking(true);
    button->setDefault((style & WB_DEFBUTTON) != 0);
}

void BitmapButton::SetBitmap(const Bitmap& bitmap) {
    auto* button = static_cast<QPushButton*>(Widget());
    QIcon icon;
    icon.addPixmap(bitmap.Pixmap(), QIcon::Normal);
    // Without a pixmap for the disabled state Qt would derive a greyed one from the normal pixmap.
    icon.addPixmap(bitmap.Pixmap(), QIcon::Disabled);
    button->setIcon(icon);
    // Size in logical units: a 64 pixel wide bitmap with device pixel ratio 2 gives an icon 32
    // wide.
    button->setIconSize(bitmap.Pixmap().deviceIndependentSize().toSize());
}

void BitmapButton::SetText(const std::string& label) {
    text = label;
    auto* button = static_cast<QPushButton*>(Widget());
    QString q = ToQString(label);
    qsizetype mark = q.indexOf(QLatin1Char('~'));
    // "~Open" yields Alt+O. With no "~", or one at the very end, the empty sequence clears the
    // shortcut of an earlier text.
    button->setShortcut(mark >= 0 && mark + 1 < q.size()
                            ? QKeySequence::mnemonic(QStringLiteral("&") + q.at(mark + 1))
                            : QKeySequence());
    q.remove(QLatin1Char('~'));
    button->setAccessibleName(q);
}

std::string BitmapButton::GetText() const {
    return text;
}

CheckBox::CheckBox(Window* parent, const std::string& text)
    : Button(parent, new QCheckBox(ToQString(text), ClientArea(parent))) {}

void CheckBox::Check(bool checked) {
    // Qt emits clicked only for clicks, not for setChecked, so the click handler does not run
    // here.
    static_cast<QCheckBox*>(Widget())->setChecked(checked);
}
bool CheckBox::IsChecked() const {
    return static_cast<QCheckBox*>(Widget())->isChecked();
}
