// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Resources.h"

#include <QCoreApplication>

namespace {
// Holds one folder for the whole program; while it is empty, the executable's folder is returned
// if an application object exists.
std::string resourceFolder;
}

void SetResourceFolder(const std::string& folder) {
    resourceFolder = folder;
}

std::string GetResourceFolder() {
    if (resourceFolder.empty() && QCoreApplication::instance())
        return QCoreApplication::applicationDirPath().toLocal8Bit().toStdString();
    return resourceFolder;
}
