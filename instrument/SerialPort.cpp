// SPDX-License-Identifier: GPL-3.0-or-later
#include "instrument/SerialPort.h"
#include "instrument/PortOpenReason.h"

#include <algorithm>

#include "instrument/TextGroups.h"
#include "platform/Prompter.h"
#include "platform/SerialLine.h"
#include "platform/StopFlag.h"
#include "text/Text.h"

namespace {
// ReadLine drops these two flow-control characters, so they do not end up in the text.
constexpr unsigned char XON = 0x11;
constexpr unsigned char XOFF = 0x13;
} // namespace

SerialPort::SerialPort(unsigned queueSize)
    : line(std::make_unique<SerialLine>()), queueSize(queueSize) {}

// The line still exists here, since members are destroyed only after the destructor body.
SerialPort::~SerialPort() {
    Close();
}

// Adding to '1' yields one digit, which is enough for the four ports: 0 gives "COM1" and 3 gives
// "COM4".
bool SerialPort::PortName(int port, std::string& name) {
    if (port < 0 || port >= Ports)
        return false;
    name = "COM";
    name += static_cast<char>('1' + port);
    return true;
}

// Close leaves portNumber as it is, so the number alone does not prove an open port; the line has
// to agree.
bool SerialPort::IsOpen() const {
    return portNumber >= 0 && portNumber < Ports && line->IsOpen();
}

// The old port is closed even when the new one then fails. portNumber changes only on success, so
// after a failure Reopen still aims at the last port that opened.
bool SerialPort::Open(int port, bool showError) {
    Close();
    std::string name;
    const std::string path = SerialLine::PortDevicePath(port);
    if (PortName(port, name) && line->Open(path)) {
        portNumber = port;
        return true;
    }
    // A port number out of range leaves name empty and shows no box, nor does a failure after a
    // stop was requested.
    if (showError && !name.empty() && !InstrumentStop().Requested()) {
        AskUser(BoxKind::Info, WB_OK, "", name + " (" + path + "): " + PortOpenReason(*line, path),
                PromptOwner::MessageParent, true);
    }
    return false;
}

bool SerialPort::Configure(unsigned long newBaudRate, int newDataBits, int newParity,
                           int newStopBits, bool newHandshake) {
    std::string name;
    if (!IsOpen() || !PortName(portNumber, name))
        return false;
    SerialSettings settings;
    settings.baudRate = newBaudRate;
    settings.dataBits = newDataBits;
    settings.parity = newParity == 1   ? SerialParity::Odd
                      : newParity == 2 ? SerialParity::Even
                                       : SerialParity::None;
    settings.stopBits = newStopBits == 2 ? 2 : 1;
    settings.softwareHandshake = newHandshake;
    if (!line->Configure(settings))
        return false;
    // Remembered only once the line accepted them, so Reopen and WireTimeMs use the last settings
    // that took effect. The codes are kept as given, not as mapped.
    baudRate = newBaudRate;
    dataBits = newDataBits;
    parity = newParity;
    stopBits = newStopBits;
    handshake = newHandshake;
    return true;
}

// Before any successful Open portNumber is -1, which Open refuses without a box.
bool SerialPort::Reopen() {
    return Open(portNumber, true) && Configure(baudRate, dataBits, parity, stopBits, handshake);
}

bool SerialPort::Close() {
    line->Close();
    return true;
}

bool SerialPort::Write(const void* data, std::size_t length) {
    if (!IsOpen())
        return false;
    // Without this, a late answer to an earlier command could be read as the reply to this one.
    line->ClearBuffers();
    // A write that does not get through shows up as a missing reply, so its outcome is left to
    // the reply time-out.
    line->Write(data, length);
    return true;
}

int SerialPort::ReadByte(unsigned char& byte, unsigned long timeoutMs) {
    if (!IsOpen())
        return 1;
    return line->ReadByte(byte, timeoutMs) ? 0 : 1;
}

int SerialPort::ReadLine(std::string& text, unsigned long timeoutMs, char terminator) {
    text.clear();
    // XON and XOFF count towards the size as towards the time, so that a line kept busy with
    // them ends too.
    Reception reception(*this, timeoutMs, queueSize);
    for (;;) {
        unsigned char c;
        if (reception.ReadByte(c) != 0)
            return 1;
        if (c == XON || c == XOFF)
            continue;
        text += static_cast<char>(c);
        if (c == static_cast<unsigned char>(terminator))
            return 0;
    }
}

// Counts a start bit, the data bits, a parity bit if used and the stop bits, and rounds up. At
// 9600 baud with 8 data bits, no parity and 1 stop bit a frame has 10 bits, so 100 characters take
// 104.17 ms, returned as 105.
unsigned long SerialPort::WireTimeMs(std::size_t characters) const {
    const unsigned long frameBits = 1 + static_cast<unsigned long>(dataBits) +
                                    (parity == 1 || parity == 2 ? 1 : 0) +
                                    (stopBits == 2 ? 2 : 1);
    const unsigned long rate = baudRate > 0 ? baudRate : 1;
    return static_cast<unsigned long>((characters * frameBits * 1000 + rate - 1) / rate);
}

// With a time-out of 1000 ms those 100 characters get 1105 ms.
unsigned long SerialPort::ReceptionBoundMs(unsigned long timeoutMs,
                                           std::size_t maxCharacters) const {
    return WireTimeMs(maxCharacters) + timeoutMs;
}

SerialPort::Reception::Reception(SerialPort& port, unsigned long timeoutMs,
                                 std::size_t maxCharacters)
    : port(port), timeoutMs(timeoutMs), remaining(maxCharacters),
      deadline(std::chrono::steady_clock::now() +
               std::chrono::milliseconds(port.ReceptionBoundMs(timeoutMs, maxCharacters))) {}

bool SerialPort::Reception::Overran() const {
    return overran || remaining == 0;
}

int SerialPort::Reception::ReadByte(unsigned char& byte) {
    if (remaining == 0)
        return 1;
    // Rounding up turns a rest of 0.3 ms into a wait of 1 ms, so the count reaches 0 only when the
    // deadline has come.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
        overran = true;
        return 1;
    }
    // Taken off before the read, so a failed read uses up a character too.
    --remaining;
    const unsigned long wait = std::min(timeoutMs, static_cast<unsigned long>(left.count()));
    const int result = port.ReadByte(byte, wait);
    // A failure after a shortened wait means that the deadline ended it: with 400 ms left of a
    // 1000 ms time-out it counts as an overrun, while a failure with the full 1000 ms counts as
    // silence.
    overran = overran || (result != 0 && wait < timeoutMs);
    return result;
}
