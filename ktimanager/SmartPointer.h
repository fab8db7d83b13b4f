// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reference-counted pointer of the component library. Every access through a null pointer throws
// NullPointerException instead of crashing, which is what lets callers treat a missing interface
// as an ordinary failure.

#include "ktimanager/Exception.h"

#include <concepts>
#include <cstddef>
#include <memory>
#include <utility>

namespace kti {

template <class T> class SmartPointer {
public:
    SmartPointer() = default;
    SmartPointer(std::nullptr_t) {}
    explicit SmartPointer(std::shared_ptr<T> object) : object(std::move(object)) {}

    // A pointer to a derived type converts to a pointer to its base.
    template <class U>
    requires std::convertible_to<U*, T*> SmartPointer(const SmartPointer<U>& other)
        : object(other.Shared()) {}

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    bool IsNull() const { return !object; }
    explicit operator bool() const { return static_cast<bool>(object); }
    T* Get() const { return object.get(); }
    long ReferenceCount() const { return object.use_count(); }
    void Release() { object.reset(); }
    const std::shared_ptr<T>& Shared() const { return object; }

private:
    T& Checked() const {
        if (!object)
            throw NullPointerException();
        return *object;
    }

    std::shared_ptr<T> object;
};

template <class T, class... Args> SmartPointer<T> MakeSmartPointer(Args&&... args) {
    return SmartPointer<T>(std::make_shared<T>(std::forward<Args>(args)...));
}

// The same object seen as another type; null when it is not of that type.
template <class T, class U> SmartPointer<T> InterfaceCast(const SmartPointer<U>& other) {
    return SmartPointer<T>(std::dynamic_pointer_cast<T>(other.Shared()));
}

} // namespace kti
