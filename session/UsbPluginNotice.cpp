// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/UsbPluginNotice.h"

#include "orbinterface/OrbInterface.h"
#include "platform/CodePage.h"
#include "platform/Prompter.h"
#include "text/Text.h"

#include <filesystem>

// Joins the program folder and the plug-in's path directly, looks for that file, and on a miss
// shows one error box before returning false.
bool UsbPluginPresentOrSay(const std::string& programFolder) {
    const std::string plugin = programFolder + OrbInterface::PluginPath();
    std::error_code error;
    // With the error code, a failed look-up gives false instead of throwing, so it counts as
    // missing.
    if (std::filesystem::exists(plugin, error))
        return true;
    // Through the prompter: the session asks on its own thread.
    TextSegment texts("UsbPlugin");
    AskUser(BoxKind::Error, WB_OK, "", texts[0] + "\n" + Utf8ToCodePage(plugin) + "\n\n" + texts[1],
            PromptOwner::MessageParent, true);
    return false;
}
