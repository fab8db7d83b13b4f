// SPDX-License-Identifier: GPL-3.0-or-later
#include "instrument/PrintoutDriver.h"

#include "instrument/TRXLib.h"

// Forwards connecting, reading a line and closing to the TRXLib held by reference, which must
// outlive the driver and whose results pass through unchanged, except on closing.
void PrintoutDriver::Close() {
    // Closing always succeeds.
    (void)library.ClosePort();
}

bool PrintoutDriver::ConnectDevicePrintout(int port, unsigned long baudRate, int dataBits,
                                           int parity, int stopBits) {
    return library.ConnectPrintout(port, baudRate, dataBits, parity, stopBits);
}

int PrintoutDriver::GetDevicePrintout(std::string& text) {
    return library.ReadPrintoutLine(text);
}
