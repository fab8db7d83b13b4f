// SPDX-License-Identifier: GPL-3.0-or-later
#include "ktimanager/NamingService.h"

#include "ktimanager/Plugin.h"

#include <dlfcn.h>

namespace kti {

NamingService& NamingService::Instance() {
    static NamingService service;
    return service;
}

void NamingService::LoadAdditionalPluginLibrary(const SmartPointer<File>& file) {
    const String path = file->GetPath();
    void* library = dlopen(path.GetCharPointer(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        throw Exception("Cannot load plug-in library " + path.StdString() + ": " +
                        (reason ? reason : "unknown reason"));
    }
    using Entry = void (*)(NamingService&);
    auto entry = reinterpret_cast<Entry>(dlsym(library, KTI_PLUGIN_ENTRY_NAME));
    if (!entry) {
        dlclose(library);
        throw Exception("Not a plug-in library: " + path.StdString());
    }
    {
        std::lock_guard lock(mutex);
        // dlopen of a loaded library only counts up; keep one reference per library.
        if (!libraries.insert(library).second)
            dlclose(library);
    }
    // Registering again restores the library's components should another plug-in have
    // registered one of the same name in between.
    entry(*this);
}

void NamingService::Register(const String& name, Factory factory) {
    std::lock_guard lock(mutex);
    factories.insert_or_assign(name, std::move(factory));
}

void NamingService::Resolve(const String& name, SmartPointer<Component>& component) {
    Factory factory;
    {
        std::lock_guard lock(mutex);
        auto found = factories.find(name);
        if (found == factories.end()) {
            component.Release();
            return;
        }
        factory = found->second;
    }
    component = factory();
}

} // namespace kti
