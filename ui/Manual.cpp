// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Manual.h"

#include "platform/Application.h"
#include "platform/HelpWindow.h"
#include "platform/MessageBox.h"
#include "platform/MessageParent.h"
#include "platform/Misc.h"
#include "text/Text.h"

#include <string>

namespace {

namespace Texts {
// Shows the application's help file in the help window; if that does not succeed, an error box
// says so, worded from the same text group as the window title.
constexpr int Title = 1;
constexpr int CannotOpen = 2;
constexpr int WhatToDo = 3;
} // namespace Texts

} // namespace

bool ShowManual() {
    const TextSegment texts("HelpWindow");
    const Application* app = Application::Get();
    const Help* help = app ? app->GetHelp() : nullptr;
    const std::string file = help ? help->GetHelpFile() : std::string();
    std::string reason;
    // Without an application or help object the name is empty, so opening is not tried and the box
    // has no reason.
    if (!file.empty() && ShowHelpWindow(file, texts[Texts::Title], reason))
        return true;
    ErrorBox box(GetMessageParent(), WB_OK,
                 texts[Texts::CannotOpen] + "\n" + file + "\n\n" + reason + "\n\n" +
                     texts[Texts::WhatToDo]);
    box.Execute();
    return false;
}
