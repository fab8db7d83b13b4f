// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Base of everything the naming service hands out: components and the interfaces they offer.

namespace kti {

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();
};

} // namespace kti
