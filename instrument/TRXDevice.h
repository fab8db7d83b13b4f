// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Framing of the serial instruments' line protocol: command lines with their wake-up preamble,
// reception and decoding of replies, the retry rule, and finding the instrument's bit rate and
// port. Also the plain-text link of instruments that only print.

#include <cstddef>
#include <cstdint>
#include <string>

#include "instrument/HexCodec.h"
#include "instrument/PrintoutLineReader.h"
#include "instrument/SearchProgress.h"
#include "instrument/SerialPort.h"

class TRXDevice {
public:
    static constexpr std::size_t BufferSize = 2048;
    static constexpr int BitRateCount = 13;

    TRXDevice();
    virtual ~TRXDevice();
    TRXDevice(const TRXDevice&) = delete;
    TRXDevice& operator=(const TRXDevice&) = delete;

    // Called by EstablishLink once the instrument answers.
    virtual void Identify() {}

    bool BeginCommand(char prefix);
    bool PutByte(std::uint8_t value);
    bool PutWord(std::uint16_t value);
    [[nodiscard]] bool SendCommand();
    [[nodiscard]] bool SendText(const std::string& text);
    [[nodiscard]] bool ReceiveReply();
    // The bytes that arrived during the last ReceiveReply, whether or not they made a reply.
    std::size_t ReceivedByteCount() const { return receivedBytes; }
    // True when the last ReceiveReply ended because the line went on sending beyond the
    // reception's bound (ReceptionBoundMs) rather than by a time-out or a reply.
    bool ReceptionOverran() const { return receptionOverran; }
    unsigned long ReceptionBoundMs() const;

    [[nodiscard]] bool GetByte(std::uint8_t& value) { return decoder.GetByte(value); }
    [[nodiscard]] bool GetWord(std::uint16_t& value) { return decoder.GetWord(value); }
    [[nodiscard]] bool GetWords(std::uint16_t* values, int count);
    [[nodiscard]] bool GetValue(std::uint32_t& value) { return decoder.GetValue(value); }
    [[nodiscard]] bool GetValues(std::uint32_t* values, int count);
    [[nodiscard]] bool GetFloats(float* values, int count);
    [[nodiscard]] bool GetText(char* out, std::size_t n) { return decoder.GetText(out, n); }
    bool AtEnd() const { return decoder.AtEnd(); }

    // Retry rule of the wake states: 0 -> 2 -> 1, then no further attempt.
    bool NextAttempt();
    int SetReplyTimeout(int timeoutMs);
    int SetWakeState(int state);
    int ReplyTimeout() const { return replyTimeout; }
    int WakeState() const { return wakeState; }

    [[nodiscard]] bool Probe(bool alternative);
    [[nodiscard]] bool EstablishLink();
    // Tries the preferred port, then the others in turn; progress is told each port before it is
    // tried.
    [[nodiscard]] bool SearchPorts(int preferred, int& found,
                                   const SearchProgress& progress = {});
    [[nodiscard]] bool CheckPort(int port);
    bool ClosePort();
    [[nodiscard]] bool ConnectPrintout(int port, unsigned long baudRate, int dataBits, int parity,
                                       int stopBits);
    // 0 with the next piece of the printout to type (PrintoutLineReader), 1 and text empty while
    // a line is still arriving.
    int ReadPrintoutLine(std::string& text);
    bool TablePresent() const { return tablePresent; }
    // The bit rates EstablishLink tries, in order; the last one is the alternative probe.
    static unsigned long BitRate(int index) { return bitRates[index]; }

    SerialPort& Port() { return port; }
    const SerialPort& Port() const { return port; }

    // The last command built, without preamble and line end.
    std::string CommandBufferText() const { return commandBuffer; }
    // The last reply up to its terminating zero, without the colon, with its CR or LF.
    std::string ReplyBufferText() const { return replyBuffer; }
    std::size_t ReadPosition() const { return decoder.Position(); }

protected:
    // Expects the next field to be this byte (a reply code or an echoed parameter).
    [[nodiscard]] bool ExpectByte(std::uint8_t expected);

    int wakeUpDivisor = 64;
    int probeTimeout = 1000;
    int normalReplyTimeout = 6000;
    int replyTimeout = 6000;
    int wakeState = 1;
    bool pollFlag = false;
    bool tablePresent = false;

private:
    [[nodiscard]] bool ConfigureLink(unsigned long baudRate);
    [[nodiscard]] bool ReadProbeAnswer(std::string& answer);

    static const unsigned long bitRates[BitRateCount];
    static constexpr int dataBits = 8;
    static constexpr int parityCode = 0;
    static constexpr int stopBitCode = 1;
    static constexpr bool softwareHandshake = true;

    SerialPort port;
    PrintoutLineReader printoutLines{BufferSize};
    std::string commandBuffer;
    char replyBuffer[BufferSize] = {};
    std::size_t receivedBytes = 0;
    bool receptionOverran = false;
    ReplyDecoder decoder{replyBuffer};
};
