// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the main window shows of the instrument session, and the commands it sends to it.

#include <string>

struct SessionState {
    bool connected = false;
    bool connecting = false; // a connect or a search runs
    bool polling = false;    // the measurement timer runs
    std::string deviceName;  // the title's name of the connected instrument
    bool connectButton = false, calibrateButton = false, guidedSetupButton = false;
    // Items of the settings menu.
    bool generalItem = false, outputItem = false, portItem = false;
    std::string modeText, conditionsText; // status fields 1 and 2
    // The message line: what the session is doing, or what went wrong that the operator must
    // know.
    std::string messageText;
    // The search of the start found no instrument on any port; false when the operator stopped
    // it, and again from the next connect on.
    bool nothingFoundAtStart = false;
};

// The commands of the menus and buttons.
enum class SessionCommand {
    Calibrate,
    PortSetup,
    GeneralSettings,
    OutputSetup,
    GuidedSetup,
    ToggleConnection,
};

// A reconnect the port dialog asked for, made by the session once the dialog has closed.
struct PortChange {
    bool requested = false;
    int previousClass = 0;
    int port = 0;
    int deviceClass = 0;
};

// What the general settings dialog is told of the connected instrument.
struct InstrumentFacts {
    bool lumetta = false;
    bool densitometer = false;
    bool usb = false;
};
