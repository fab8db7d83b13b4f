#include "app/OutputSeparator.h"

#include "app/KeyOutput.h"
#include "app/SettingsKeys.h"
#include "platform/Config.h"
#include "platform/Keyboard.h"
#include "platform/ProgramSettings.h"
#include "text/Text.h"

namespace {

int separatorKeyCount = 0;

// Types the arrow as many times as the count, then sets the count to 0.
void MoveBack(unsigned char arrow) {
    for (int i = 0; i < separatorKeyCount; ++i)
        TypeKey(arrow);
    separatorKeyCount = 0;
}

} // namespace

int GetSeparatorKeyCount() {
    return separatorKeyCount;
}

void SetSeparatorKeyCount(int count) {
    separatorKeyCount = count;
}

OutputSeparator::OutputSeparator(const std::string& name, bool persistent)
    : name(name),
      code(static_cast<int>(TextToLong(ReadProgramSettingDefault(SettingsKeys::Settings, name, "0")))),
      persistent(persistent) {}

void OutputSeparator::SetCode(int newCode) {
    code = newCode;
    if (persistent)
        WriteProgramSetting(SettingsKeys::Settings, name, std::to_string(code));
}

std::string OutputSeparator::GetCodeText() const {
    return TextSegment("Separator")[static_cast<unsigned long>(code)];
}

void OutputSeparator::Emit() {
    KeyOutputBurst burst;
    switch (code) {
    case Enter:
        TypeChar(13);
        break;
    case Blank:
        TypeChar(' ');
        break;
    case Period:
        TypeChar('.');
        break;
    case Semicolon:
        TypeChar(';');
        break;
    case Comma:
        TypeChar(',');
        break;
    case Tab:
        TypeChar(9);
        break;
    case Home:
        TypeKey(VK::Home);
        break;
    case HomeDown:
        TypeKey(VK::Home);
        TypeKey(VK::Down);
        break;
    case Left:
        TypeKey(VK::Left);
        break;
    case Right:
        TypeKey(VK::Right);
        break;
    case Up:
        TypeKey(VK::Up);
        break;
    case Down:
        TypeKey(VK::Down);
        break;
    case BackLeftThenDown:
        MoveBack(VK::Left);
        TypeKey(VK::Down);
        return;
    case BackUpThenRight:
        MoveBack(VK::Up);
        TypeKey(VK::Right);
        return;
    case BackLeft:
        MoveBack(VK::Left);
        return;
    case BackUp:
        MoveBack(VK::Up);
        return;
    default:
        // Nothing, and any unknown code: no key, the count unchanged.
        return;
    }
    ++separatorKeyCount;
}
