#include "app/OutputSeparator.h"

#include "app/KeyOutput.h"
#include "app/SettingsKeys.h"
#include "platform/Config.h"
#include "platform/Keyboard.h"
#include "platform/ProgramSettings.h"
#include "text/Text.h"

namespace {

int separatorKeyCount = 0;

// Codes Enter to Down: a character typed through its key, or up to two virtual keys.
struct ForwardKeys {
    char character;
    unsigned char keys[2];
};
constexpr ForwardKeys forwardKeys[] = {
    {13, {}},        {' ', {}},        {'.', {}},       {';', {}},
    {',', {}},       {9, {}},          {0, {VK::Home}}, {0, {VK::Home, VK::Down}},
    {0, {VK::Left}}, {0, {VK::Right}}, {0, {VK::Up}},   {0, {VK::Down}},
};

// Codes BackLeftThenDown to BackUp: the arrow typed as many times as the count, then the final
// key (if any).
struct MoveBackKeys {
    unsigned char arrow;
    unsigned char final;
};
constexpr MoveBackKeys moveBackKeys[] = {
    {VK::Left, VK::Down}, {VK::Up, VK::Right}, {VK::Left, 0}, {VK::Up, 0}};

} // namespace

int GetSeparatorKeyCount() {
    return separatorKeyCount;
}

void SetSeparatorKeyCount(int count) {
    separatorKeyCount = count;
}

OutputSeparator::OutputSeparator(const std::string& name, bool persistent)
    : name(name), code(static_cast<int>(
                      TextToLong(ReadProgramSettingDefault(SettingsKeys::Settings, name, "0")))),
      persistent(persistent) {}

void OutputSeparator::SetCode(int newCode) {
    code = newCode;
    if (persistent)
        WriteProgramSetting(SettingsKeys::Settings, name, std::to_string(code));
}

std::string OutputSeparator::GetCodeText() const {
    return TextSegment("Separator")[static_cast<unsigned long>(code)];
}

std::vector<KeyStroke> OutputSeparator::TakeKeys() {
    std::vector<KeyStroke> keys;
    if (code >= Enter && code <= Down) {
        const ForwardKeys& forward = forwardKeys[code];
        if (forward.character != 0)
            keys.push_back({KeyStroke::Character, static_cast<unsigned char>(forward.character)});
        for (unsigned char key : forward.keys)
            if (key != 0)
                keys.push_back({KeyStroke::Key, key});
        ++separatorKeyCount;
    } else if (code >= BackLeftThenDown && code <= BackUp) {
        const MoveBackKeys& back = moveBackKeys[code - BackLeftThenDown];
        for (int i = 0; i < separatorKeyCount; ++i)
            keys.push_back({KeyStroke::Key, back.arrow});
        separatorKeyCount = 0;
        if (back.final != 0)
            keys.push_back({KeyStroke::Key, back.final});
    }
    // Nothing, and any other code: no key, the count unchanged.
    return keys;
}

void OutputSeparator::Emit() {
    KeyOutputBurst burst;
    for (const KeyStroke& key : TakeKeys())
        TypeStroke(key);
}
