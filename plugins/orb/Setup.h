// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the simulated instrument is set up, read from the environment when the instrument
// component is created (each time a user resolves it):
//
//   TARVOLIN_ORB_ATTACHED      "0" simulates an instrument that is not attached; default attached.
//   TARVOLIN_ORB_UNPLUG_FILE   path: while this file exists the instrument counts as unplugged,
//                              so a test or demo can pull the cable during a run.
//   TARVOLIN_ORB_INTERFACES    comma-separated interface names offered; default all seven.
//   TARVOLIN_ORB_SAMPLES       comma-separated built-in sample names, measured in turn; unknown
//                              names are skipped; default White,Cyan,Magenta,Yellow,Black,Red,Grey.
//   TARVOLIN_ORB_KEY_FILE      path of the key file: while it exists the measurement key counts as
//                              pressed; the instrument deletes it when it reports the press.
//   TARVOLIN_ORB_KEY_INTERVAL  milliseconds: the key is also pressed every that many ms.

#include <set>
#include <string>
#include <vector>

namespace petrel {

struct Setup {
    bool attached = true;
    std::string unplugFile;
    std::set<std::string> interfaces;
    std::vector<std::string> samples;
    std::string keyFile;
    long keyIntervalMs = 0;

    static Setup FromEnvironment();
};

} // namespace petrel
