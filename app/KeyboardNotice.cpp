#include "app/KeyboardNotice.h"

#include "app/Boxes.h"
#include "platform/Keyboard.h"
#include "text/Text.h"

namespace {
bool told = false;
}

std::string KeyboardLimitationText(const std::string& reason) {
    TextSegment texts("Keyboard");
    return texts[0] + "\n\n(" + reason + ")\n\n" + texts[1];
}

void TellKeyboardLimitationOnce(Window* parent) {
    if (told)
        return;
    GetKeyboard();
    const std::string reason = KeyboardLimitation();
    if (reason.empty())
        return;
    told = true;
    MyInfoBox box(parent, KeyboardLimitationText(reason));
    box.Execute();
}
