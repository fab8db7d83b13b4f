// SPDX-License-Identifier: GPL-3.0-or-later
#include "orbinterface/OrbInterface.h"

#include "orbinterface/OrbLink.h"

namespace {

// The singleton's state lives here so that the exported header needs nothing of the component
// library.
OrbLink* orbLink = nullptr;
// Kept apart from the link so that a folder given before Instance is there when the link is built,
// and is used again after Close.
kti::String baseFolder;

// Runs a member operation so that nothing thrown inside reaches the program.
template <class Operation> bool Guarded(Operation operation) {
    // Without a link the && stops before the operation runs, so a missing link, an operation that
    // reports failure and a thrown exception all give the caller the same false.
    try {
        return orbLink && operation(*orbLink);
    } catch (...) {
        return false;
    }
}

} // namespace

OrbInterface* OrbInterface::pmInstance = nullptr;

void OrbInterface::Initialize(const char* folder) {
    try {
        // The text is copied, so the caller's buffer may go away afterwards; a null keeps the
        // earlier folder.
        if (folder)
            baseFolder = folder;
        if (orbLink) {
            delete orbLink;
            // Cleared before the new link is built: if that constructor throws, orbLink is null
            // rather than pointing at the deleted link, and Guarded answers false.
            orbLink = nullptr;
            orbLink = new OrbLink(baseFolder);
        }
    } catch (...) {
    }
}

const char* OrbInterface::PluginPath() {
    return OrbLink::PluginPath;
}

// The result is not null even when the link could not be built, because the constructor swallows
// that failure; the member operations then return false.
OrbInterface* OrbInterface::Instance() {
    if (!pmInstance)
        pmInstance = new OrbInterface();
    return pmInstance;
}

void OrbInterface::Close() {
    // The destructor deletes the link too. Pointers obtained from Instance earlier are invalid
    // from here on, and the next Instance call builds a new object and link.
    delete pmInstance;
    pmInstance = nullptr;
}

OrbInterface::OrbInterface() {
    try {
        orbLink = new OrbLink(baseFolder);
    } catch (...) {
        orbLink = nullptr;
    }
}

OrbInterface::~OrbInterface() {
    delete orbLink;
    // Guarded and Initialize test this pointer, so it must not keep the address of the deleted
    // link.
    orbLink = nullptr;
}

bool OrbInterface::IsConnected() {
    return Guarded([](OrbLink& orb) { return orb.IsConnected(); });
}

bool OrbInterface::DoCalibrate() {
    return Guarded([](OrbLink& orb) { return orb.DoCalibrate(); });
}

bool OrbInterface::NewMeasureValuesAvailable() {
    return Guarded([](OrbLink& orb) { return orb.NewMeasureValuesAvailable(); });
}

bool OrbInterface::GetSpectrum(float* values) {
    return Guarded([values](OrbLink& orb) { return orb.GetSpectrum(values); });
}

bool OrbInterface::GetMeasureConditions(OrbInterfaceString& conditions) {
    // Capturing by reference is sound here because Guarded runs the operation before it returns.
    return Guarded([&conditions](OrbLink& orb) { return orb.GetMeasureConditions(conditions); });
}

bool OrbInterface::SetMeasureConditions(const OrbInterfaceString& conditions) {
    return Guarded([&conditions](OrbLink& orb) { return orb.SetMeasureConditions(conditions); });
}

bool OrbInterface::HasReflectance() {
    return Guarded([](OrbLink& orb) { return orb.HasReflectance(); });
}

bool OrbInterface::HasEmission() {
    return Guarded([](OrbLink& orb) { return orb.HasEmission(); });
}

bool OrbInterface::SetReflectance() {
    return Guarded([](OrbLink& orb) { return orb.SetReflectance(); });
}

bool OrbInterface::SetEmission() {
    return Guarded([](OrbLink& orb) { return orb.SetEmission(); });
}

// Absolute and relative values are the instrument's own business; the program's choice needs
// no action here.
bool OrbInterface::SetAbsolute() {
    // Succeeds even without a link, as it does not go through Guarded.
    return true;
}
bool OrbInterface::SetRelative() {
    return true;
}

bool OrbInterface::GetColorVector(const unsigned long& code, float* values) {
    return Guarded([&code, values](OrbLink& orb) { return orb.GetColorVector(code, values); });
}

bool OrbInterface::GetDensity(float* values, unsigned long& filter) {
    // Set before the guarded call so that the caller gets a defined code even when no link exists.
    // As 0 is also the code for black, only the return value tells a failure from a black filter.
    filter = 0;
    return Guarded([values, &filter](OrbLink& orb) { return orb.GetDensity(values, filter); });
}

bool OrbInterface::MeasurePaper() {
    return Guarded([](OrbLink& orb) { return orb.MeasurePaper(); });
}

bool OrbInterface::IsPaperDefined() {
    return Guarded([](OrbLink& orb) { return orb.IsPaperDefined(); });
}
