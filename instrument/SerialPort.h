// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's only access to a COM port: COM1 to COM4 by number, the line settings, writes
// that discard unread input first, and reads of single characters or lines with a time-out per
// character and a bound on the whole reception.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

class SerialLine;

class SerialPort {
public:
    static constexpr int Ports = 4;

    // The queue size is what the driver would be asked for in each direction; the platform's
    // terminal driver sizes its queues itself.
    explicit SerialPort(unsigned queueSize);
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    static int PortCount() { return Ports; }
    // "COMx" with x = port + 1; false and name untouched for a port outside 0..3.
    [[nodiscard]] static bool PortName(int port, std::string& name);

    bool IsOpen() const;
    // Closes what is open, then opens the port exclusively. With showError a failure shows an
    // information box naming the port.
    [[nodiscard]] bool Open(int port, bool showError);
    // parity: 0 none, 1 odd, 2 even, anything else none; stopBits: 2 two, anything else one.
    [[nodiscard]] bool Configure(unsigned long baudRate, int dataBits, int parity, int stopBits,
                                 bool softwareHandshake);
    // Open (with the message) and Configure with the remembered values.
    [[nodiscard]] bool Reopen();
    // Clears DTR and both buffers and closes; always true.
    bool Close();
    // Discards unread input and unsent output, then sends the bytes; false when closed.
    [[nodiscard]] bool Write(const void* data, std::size_t length);
    // 0 when a character was read, 1 on time-out or error.
    int ReadByte(unsigned char& byte, unsigned long timeoutMs);
    // Characters up to and including the terminator, XON and XOFF left out: 0 when the
    // terminator was read, 1 when a read failed or the line did not end within a reception of
    // the queue size (text then holds what arrived).
    int ReadLine(std::string& text, unsigned long timeoutMs, char terminator);
    // Milliseconds that the characters take on the wire at the line's rate and frame.
    unsigned long WireTimeMs(std::size_t characters) const;
    // The time a Reception of maxCharacters with this time-out may take at the most.
    unsigned long ReceptionBoundMs(unsigned long timeoutMs, std::size_t maxCharacters) const;

    // The reads of one reception: every character within the time-out, and all of them within
    // the wire time of maxCharacters plus one time-out (the wait for the first). Since every
    // character restarts its time-out, a line that trickles would otherwise hold the reader for
    // as long as it goes on.
    class Reception {
    public:
        Reception(SerialPort& port, unsigned long timeoutMs, std::size_t maxCharacters);
        // 0 when a character was read; 1 on time-out or error, and once maxCharacters were read
        // or the reception took its time.
        int ReadByte(unsigned char& byte);
        // True once the reception took all its characters or all its time: a line that does
        // not stop sending, as against one that fell silent.
        bool Overran() const;

    private:
        SerialPort& port;
        unsigned long timeoutMs;
        std::size_t remaining;
        std::chrono::steady_clock::time_point deadline;
        bool overran = false;
    };

    unsigned QueueSize() const { return queueSize; }
    int PortNumber() const { return portNumber; }
    unsigned long BaudRate() const { return baudRate; }
    int DataBits() const { return dataBits; }
    int ParityCode() const { return parity; }
    int StopBitCode() const { return stopBits; }
    bool SoftwareHandshake() const { return handshake; }

private:
    std::unique_ptr<SerialLine> line;
    int portNumber = -1;
    unsigned queueSize;
    unsigned long baudRate = 9600;
    int dataBits = 8;
    int parity = 0;
    int stopBits = 1;
    bool handshake = false;
};
