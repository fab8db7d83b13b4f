/*
 * Tells the operator by an error box, naming the full path, when the USB plug-in file is not found
 * under the program folder.
 */
#include "app/UsbPluginNotice.h"

#include "app/Boxes.h"
#include "orbinterface/OrbInterface.h"
#include "platform/CodePage.h"
#include "platform/MessageParent.h"
#include "text/Text.h"

#include <filesystem>

bool UsbPluginPresentOrSay(const std::string& programFolder) {
    const std::string plugin = programFolder + OrbInterface::PluginPath();
    std::error_code error;
    // With the error code exists does not throw; a failed lookup counts as absent.
    if (std::filesystem::exists(plugin, error))
        return true;
    TextSegment texts("UsbPlugin");
    MyErrorBox box(GetMessageParent(), WB_OK,
                   texts[0] + "\n" + Utf8ToCodePage(plugin) + "\n\n" + texts[1]);
    box.Execute();
    return false;
}
