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
    {
        std::lock_guard lock(mutex);
        if (libraries.count(library)) {
            // Already registered; give back the extra reference that dlopen just took.
            dlclose(library);
            return;
        }
    }
    using Entry = void (*)(NamingService&);
    auto entry = reinterpret_cast<Entry>(dlsym(library, KTI_PLUGIN_ENTRY_NAME));
    if (!entry) {
        dlclose(library);
        throw Exception("Not a plug-in library: " + path.StdString());
    }
    entry(*this);
    std::lock_guard lock(mutex);
    libraries.insert(library);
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
