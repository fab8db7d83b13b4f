// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The instruments that only send printouts: a plain-text line on the serial port, read line by
// line. Everything else they cannot do.

#include "instrument/InstrumentDriver.h"

class TRXLib;

class PrintoutDriver : public InstrumentDriver {
public:
    explicit PrintoutDriver(TRXLib& library) : library(library) {}

    void Close() override;
    bool ConnectDevicePrintout(int port, unsigned long baudRate, int dataBits, int parity,
                               int stopBits) override;
    int GetDevicePrintout(std::string& text) override;

private:
    // The library owns the port that the printout comes through.
    TRXLib& library;
};
