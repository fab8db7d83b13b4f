// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MessageBox.h"

#include "platform/QtText.h"
#include "platform/Responder.h"
#include "platform/WindowBase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace {
// Describes message boxes as plain data and builds the toolkit's box only when Execute runs. The
// subclasses differ just in the kind they pass, which picks the icon, while the style picks the
// buttons. A responder, when set, answers in place of the toolkit box. The button texts are shared
// by all boxes and read at each Execute, so a change affects boxes run afterwards.
BoxButtonTexts buttonTexts;

// Execute calls this for all four buttons whatever the style: a button the box lacks comes back
// null and is passed over.
void Name(QMessageBox& box, QMessageBox::StandardButton which, const std::string& text) {
    if (QAbstractButton* button = box.button(which); button && !text.empty())
        button->setText(ToQString(text));
}
} // namespace

void SetBoxButtonTexts(BoxButtonTexts texts) {
    buttonTexts = std::move(texts);
}

MessBox::MessBox(Window* parent, int style, const std::string& title, const std::string& message)
    : MessBox(BoxKind::Message, parent, style, title, message) {}

MessBox::MessBox(BoxKind kind, Window* parent, int style, const std::string& title,
                 const std::string& message)
    : kind(kind), parent(parent), style(style), title(title), message(message) {}

MessBox::~MessBox() = default;

InfoBox::InfoBox(Window* parent, const std::string& message)
    : MessBox(BoxKind::Info, parent, WB_OK, "", message) {}
ErrorBox::ErrorBox(Window* parent, int style, const std::string& message)
    : MessBox(BoxKind::Error, parent, style, "", message) {}
WarningBox::WarningBox(Window* parent, int style, const std::string& message)
    : MessBox(BoxKind::Warning, parent, style, "", message) {}
QueryBox::QueryBox(Window* parent, int style, const std::string& message)
    : MessBox(BoxKind::Query, parent, style, "", message) {}

short MessBox::Execute() {
    // Comes before any widget is made, so an answered box never appears on screen or blocks.
    if (Responder* responder = GetResponder())
        return responder->AnswerBox(BoxRecord{kind, style, title, message, parent});

    QMessageBox box(parent ? parent->Widget() : nullptr);
    switch (kind) {
    case BoxKind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case BoxKind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case BoxKind::Query:
        box.setIcon(QMessageBox::Question);
        break;
    case BoxKind::Info:
        box.setIcon(QMessageBox::Information);
        break;
    case BoxKind::Message:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    // The info, error, warning and query boxes pass an empty title and so show the application's
    // name.
    box.setWindowTitle(title.empty() ? QApplication::applicationName() : ToQString(title));
    box.setText(ToQString(message));
    switch (style) {
    case WB_OK_CANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case WB_YES_NO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Plain yes/no defaults to No, so pressing Enter at once declines; WB_YES_NO_DEF_YES
        // differs only in this default.
        box.setDefaultButton(QMessageBox::No);
        break;
    case WB_YES_NO_DEF_YES:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    // WB_OK and any style not listed above get a single OK button.
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    Name(box, QMessageBox::Ok, buttonTexts.ok);
    Name(box, QMessageBox::Cancel, buttonTexts.cancel);
    Name(box, QMessageBox::Yes, buttonTexts.yes);
    Name(box, QMessageBox::No, buttonTexts.no);
    // The box must be shown before it can be raised and activated, and exec would block before
    // these calls could run.
    if (toTop) {
        box.show();
        box.raise();
        box.activateWindow();
    }
    switch (box.exec()) {
    case QMessageBox::Ok:
        return RET_OK;
    case QMessageBox::Yes:
        return RET_YES;
    case QMessageBox::No:
        return RET_NO;
    // Cancel lands here, as does a box closed without one of the answers above. A yes/no caller
    // then gets RET_NO, so it never has to handle RET_CANCEL.
    default:
        return (style == WB_YES_NO || style == WB_YES_NO_DEF_YES) ? RET_NO : RET_CANCEL;
    }
}
