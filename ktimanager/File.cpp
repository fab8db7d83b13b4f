// SPDX-License-Identifier: GPL-3.0-or-later
#include "ktimanager/File.h"

#include <filesystem>
#include <system_error>

namespace kti {

SmartPointer<File> File::NewInstance(const String& path) {
    return MakeSmartPointer<File>(path);
}

// The error_code overload reports a failed lookup as false instead of throwing; a directory gives
// false as well.
bool File::Exists() const {
    std::error_code error;
    return std::filesystem::is_regular_file(path.StdString(), error);
}

} // namespace kti
