// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugins/orb/Setup.h"

#include "ktimanager/InstrumentInterfaces.h"
#include "plugins/orb/Samples.h"

#include <cstdlib>
#include <sstream>

namespace petrel {
namespace {

// Turns environment variables into a setup, reading an unset variable as empty text except for the
// interface list, where unset and empty differ. The sample list ends up non-empty and holds only
// known names, which the device relies on when it measures.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> items;
    std::istringstream stream(text);
    std::string item;
    // Skips empty items but does not trim spaces: "White, Cyan" yields " Cyan", which matches no
    // sample.
    while (std::getline(stream, item, ','))
        if (!item.empty())
            items.push_back(item);
    return items;
}

} // namespace

Setup Setup::FromEnvironment() {
    Setup setup;
    // Only the exact text "0" detaches the instrument; unset, empty or "false" leaves it attached.
    setup.attached = Variable("TARVOLIN_ORB_ATTACHED") != "0";
    setup.unplugFile = Variable("TARVOLIN_ORB_UNPLUG_FILE");

    // Set but empty means an instrument that offers no interface at all.
    if (const char* interfaces = std::getenv("TARVOLIN_ORB_INTERFACES")) {
        for (const std::string& name : SplitAtCommas(interfaces))
            setup.interfaces.insert(name);
    } else {
        using namespace kti::InterfaceName;
        setup.interfaces = {SpecPhotoMeterReflectance,
                            InstrumentButtons,
                            SpecPhotoMeterEmission,
                            TristPhotoMeterReflectance,
                            TristPhotoMeterEmission,
                            DensityReflectance,
                            InstrumentInfo};
    }

    // Order and duplicates are kept, so a name listed twice is measured twice per round.
    for (const std::string& name : SplitAtCommas(Variable("TARVOLIN_ORB_SAMPLES")))
        if (FindSample(name))
            setup.samples.push_back(name);
    if (setup.samples.empty())
        setup.samples = {"White", "Cyan", "Magenta", "Yellow", "Black", "Red", "Grey"};

    setup.keyFile = Variable("TARVOLIN_ORB_KEY_FILE");
    // Text that is not a number gives 0, which turns the timed key off.
    setup.keyIntervalMs = std::atol(Variable("TARVOLIN_ORB_KEY_INTERVAL").c_str());
    return setup;
}

} // namespace petrel
