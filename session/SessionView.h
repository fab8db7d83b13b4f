// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The GUI side of the instrument session. The session calls every operation on the GUI thread
// and, but for ShowState and Quit, waits for it, so the worker thread touches no window.

#include "color/OutputSteps.h"
#include "session/SessionState.h"

class FunctionCatalogue;
struct Measurement;

class SessionView {
public:
    virtual ~SessionView() = default;
    virtual void ShowState(const SessionState& state) = 0;
    // The settings dialogs; each returns whether the operator confirmed it.
    virtual bool PortSetup(bool connected, PortChange& change) = 0;
    virtual bool GeneralSettings(const InstrumentFacts& facts, bool& restart) = 0;
    // The function list is the session's; it waits while the dialog edits it.
    virtual bool OutputSetup(FunctionCatalogue& functions) = 0;
    // Takes a block to be typed (the main window journals it and queues it while a window of
    // ours has the focus); false leaves it to the session, which offers it again later without
    // asking the instrument.
    virtual bool TypeMeasurement(const Measurement& measurement) = 0;
    virtual bool TypePrintout(const OutputSteps& steps) = 0;
    // Ends the program (the general settings asked for a restart).
    virtual void Quit() = 0;
};
