// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process-wide registry of components. Plug-in libraries register their components when the
// service loads them; users resolve a component by name.

#include "ktimanager/Component.h"
#include "ktimanager/File.h"
#include "ktimanager/SmartPointer.h"
#include "ktimanager/String.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>

namespace kti {

class NamingService {
public:
    // Makes a fresh component for each Resolve, so every user sees the plug-in's current setup.
    using Factory = std::function<SmartPointer<Component>()>;

    static NamingService& Instance();

    // Loads the shared library named by file and lets it register its components; loading it
    // again registers them afresh. Throws Exception when the library cannot be loaded or is no
    // plug-in of this library.
    void LoadAdditionalPluginLibrary(const SmartPointer<File>& file);

    // Registers a component under name, replacing an earlier one of that name.
    void Register(const String& name, Factory factory);

    // Fills component with a new instance of the component registered under name; leaves it
    // null when there is none.
    void Resolve(const String& name, SmartPointer<Component>& component);

private:
    NamingService() = default;

    std::mutex mutex;
    std::map<String, Factory> factories;
    // Loaded libraries stay loaded: the components they made may outlive any user.
    std::set<void*> libraries;
};

} // namespace kti
