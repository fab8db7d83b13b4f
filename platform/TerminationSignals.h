// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SIGTERM, SIGHUP and SIGINT as events of the GUI thread: the handler only writes the signal's
// number into a pipe, and the event loop calls the given function with it, so that the program
// ends through its ordinary way out.

#include <functional>

// Installs the handlers; a later call replaces the function.
void HandleTerminationSignals(std::function<void(int signal)> onSignal);
// Puts the default actions back.
void ReleaseTerminationSignals();
