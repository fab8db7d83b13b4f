// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The serial service of the platform layer: one terminal device opened exclusively, raw line
// settings, writes bounded in time and single-byte reads with a time-out.

#include <cstddef>
#include <string>

enum class SerialParity { None, Odd, Even };

// Why a terminal device could not be opened.
enum class SerialOpenFailure { None, Missing, NotATerminal, NoPermission, Busy, Other };
// The reason behind a failed open of a terminal device; None for 0.
SerialOpenFailure SerialOpenFailureOf(int errorNumber);

struct SerialSettings {
    unsigned long baudRate = 9600;
    int dataBits = 8;
    SerialParity parity = SerialParity::None;
    int stopBits = 1;
    bool softwareHandshake = false; // XON/XOFF in both directions
};

class SerialLine {
public:
    SerialLine() = default;
    ~SerialLine();
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    // Opens an existing terminal device for reading and writing. Fails when it does not exist,
    // is no terminal, or another program (or another SerialLine) holds it.
    bool Open(const std::string& path);
    // The reason of the last Open, and the system's error number when it came from one.
    SerialOpenFailure OpenFailure() const { return openFailure; }
    int OpenErrorNumber() const { return openErrorNumber; }
    // Opens the device briefly as Open does, without taking it over: why Open would fail now,
    // None when it would not, and the system's error number in errorNumber (0 with None).
    static SerialOpenFailure Probe(const std::string& path, int& errorNumber);
    bool IsOpen() const { return fd >= 0; }
    // Clears DTR, discards both buffers and closes; harmless when closed.
    void Close();

    // Raw line with the given settings and no hardware flow control. False leaves the line open
    // with the settings it had.
    bool Configure(const SerialSettings& settings);

    // Discards what was received and not read, and what was written and not yet sent.
    void ClearBuffers();
    // Hands the bytes to the driver. Gives up when the line does not take them within the time
    // they need at the configured rate plus a second (an XOFF that never ends), and at once when
    // the instrument stop flag is set (platform/StopFlag.h).
    bool Write(const void* data, std::size_t length);
    // One byte within timeoutMs; false on time-out, hang-up, error or a stop. The wait blocks in
    // poll() and dispatches no events.
    bool ReadByte(unsigned char& byte, unsigned long timeoutMs);

    // Device path of COM<port + 1> from the settings group "Ports", default /dev/ttyS<port>.
    static std::string PortDevicePath(int port);

private:
    int fd = -1;
    SerialOpenFailure openFailure = SerialOpenFailure::None;
    int openErrorNumber = 0;
    unsigned long baudRate = 9600;
};
