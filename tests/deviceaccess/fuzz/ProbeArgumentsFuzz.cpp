// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: tarvolin-probe's command line as arbitrary words (the input split at NUL
// bytes). A refused line always says why; an accepted one (other than --help and --version)
// names one instrument and a count.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/probe/ProbeOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::string word;
    for (std::size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0) {
            args.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    args.push_back(word);

    ProbeOptions options;
    std::string error;
    const bool accepted = ParseProbeOptions(args, options, error);
    if (accepted == !error.empty())
        __builtin_trap();
    if (accepted && !options.help && !options.version &&
        (options.usb == !options.port.empty() || options.count < 1))
        __builtin_trap();
    const int port = ComPortNumber(options.port);
    if (port < -1 || port > 3)
        __builtin_trap();
    return 0;
}
