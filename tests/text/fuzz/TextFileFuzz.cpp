// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: a language text file of arbitrary bytes. Whatever loads, every entry of
// every group can be read, and nothing it holds outlives FreeResources (the leak check).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/Responder.h"
#include "text/Text.h"

namespace {

const std::string& TextFilePath() {
    static const std::string path = [] {
        std::string folder = (access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm") : "/tmp") +
                             "/textfile-fuzz-XXXXXX";
        if (!mkdtemp(folder.data()))
            std::abort();
        static std::string made;
        made = folder;
        std::atexit([] { std::filesystem::remove_all(made); });
        return folder + "/TRVL1.lng";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScriptedResponder responder; // presses the first button of every box
    const std::string& path = TextFilePath();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);

    Text::LoadText(path);
    const unsigned groups = Text::GetGroupCount();
    if (groups > Text::MaxGroups)
        __builtin_trap();
    unsigned long entries = 0;
    for (unsigned group = 0; group < groups; ++group) {
        const unsigned long count = Text::GetEntryCount(group);
        entries += count;
        for (unsigned long index = 0; index <= count; ++index)
            Text::GetText(group, index);
    }
    // Every entry takes at least its brackets and a line end.
    if (entries * 2 > size)
        __builtin_trap();
    responder.ClearBoxes();
    Text::FreeResources();
    return 0;
}
