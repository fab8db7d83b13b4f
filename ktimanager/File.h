// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file named by path, as the naming service loads plug-ins from it.

#include "ktimanager/SmartPointer.h"
#include "ktimanager/String.h"

namespace kti {

class File {
public:
    static SmartPointer<File> NewInstance(const String& path);
    explicit File(const String& path) : path(path) {}

    const String& GetPath() const { return path; }
    bool Exists() const;

private:
    String path;
};

} // namespace kti
