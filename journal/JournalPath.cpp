// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/Journal.h"

#include <filesystem>

std::string JournalPath(const std::string& commandLineFile, const std::string& settingsFile,
                        bool portable, const std::function<const char*(const char*)>& getEnv) {
    if (!commandLineFile.empty())
        return commandLineFile;
    if (portable)
        return (std::filesystem::path(settingsFile).parent_path() / "journal.sqlite").string();
    // As the base-directory rule says: an unset, empty or relative value is ignored.
    std::filesystem::path base;
    if (const char* data = getEnv("XDG_DATA_HOME"); data && data[0] == '/')
        base = data;
    else if (const char* home = getEnv("HOME"); home && home[0] != '\0')
        base = std::filesystem::path(home) / ".local/share";
    else
        return {}; // no home at all: no journal rather than one in a folder others may write
    return (base / "tarvolin" / "journal.sqlite").string();
}
