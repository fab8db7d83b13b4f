// SPDX-License-Identifier: GPL-3.0-or-later
#include "instrument/PortOpenReason.h"

#include "instrument/TextGroups.h"
#include "platform/CodePage.h"
#include "platform/DeviceHolder.h"
#include "platform/SerialLine.h"
#include "text/Text.h"

#include <cstring>

namespace {
// Entries of the group PortOpenReasons.
enum Entry : unsigned long {
    // Each number picks a text of the group by position, so the values have to follow the order of
    // its entries.
    Missing = 0,
    NotATerminal = 1,
    NoPermission = 2,
    InUse = 3,
    InUseAdvice = 4,
    Process = 5,
    Other = 6,
};
} // namespace

// Reads the failure kept in line, so it belongs directly after the failed Open, before another
// attempt can replace it.
std::string PortOpenReason(const SerialLine& line, const std::string& devicePath) {
    TextSegment texts(TextGroup::PortOpenReasons);
    switch (line.OpenFailure()) {
    case SerialOpenFailure::Missing:
        return texts[Missing];
    case SerialOpenFailure::NotATerminal:
        return texts[NotATerminal];
    case SerialOpenFailure::NoPermission:
        return texts[NoPermission];
    case SerialOpenFailure::Busy: {
        const DeviceHolder holder = FindDeviceHolder(devicePath);
        // A pid of 0 stands for no known holder and leaves who empty, so the two texts join
        // directly. Otherwise a name "abc" with pid 812 gives " (abc, ", the Process text and "
        // 812)".
        const std::string who = holder.pid == 0
                                    ? std::string()
                                    : " (" + Utf8ToCodePage(holder.name) + ", " + texts[Process] +
                                          " " + std::to_string(holder.pid) + ")";
        return texts[InUse] + who + texts[InUseAdvice];
    }
    // None shares the general text, so the function returns a message for it too.
    case SerialOpenFailure::None:
    case SerialOpenFailure::Other:
        break;
    }
    return texts[Other] + " " + Utf8ToCodePage(std::strerror(line.OpenErrorNumber()));
}
