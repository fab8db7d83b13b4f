// SPDX-License-Identifier: GPL-3.0-or-later
#include "instrument/TRXDevice.h"

#include "instrument/ReplyReader.h"
#include "platform/Prompter.h"
#include "platform/StopFlag.h"
#include "platform/WireTrace.h"

// Factory rate first and the rare ones last; the final 9600 is the alternative probe.
const unsigned long TRXDevice::bitRates[BitRateCount] = {
    9600, 1200, 19200, 28800, 38400, 57600, 4800, 2400, 600, 300, 150, 110, 9600};

namespace {

constexpr unsigned char Preamble = 0xFF;
// Characters the reply reader takes at most for one reply.
constexpr std::size_t ReplyBudget = MaxReceivedFactor * TRXDevice::BufferSize;

// Drops everything in front of the first ":"; nothing is left when there is none.
std::string FromColon(const std::string& answer) {
    auto colon = answer.find(':');
    return colon == std::string::npos ? std::string() : answer.substr(colon);
}

} // namespace

TRXDevice::TRXDevice() : port(BufferSize) {}

TRXDevice::~TRXDevice() = default;

bool TRXDevice::BeginCommand(char prefix) {
    commandBuffer.assign(1, prefix);
    return true;
}

bool TRXDevice::PutByte(std::uint8_t value) {
    Hex::AppendByte(commandBuffer, value);
    return true;
}

bool TRXDevice::PutWord(std::uint16_t value) {
    Hex::AppendWord(commandBuffer, value);
    return true;
}

// The command stays in commandBuffer after sending, so FailureReport can still show it;
// BeginCommand is what discards it.
bool TRXDevice::SendCommand() {
    return SendText(commandBuffer);
}

// Sends text behind the preamble that wakeState asks for. commandBuffer is left alone, so the
// probe texts sent directly never appear in CommandBufferText.
bool TRXDevice::SendText(const std::string& text) {
    // Remembered for the ReceiveReply that follows, which hands it on to ReadReply; each send sets
    // it anew.
    pollFlag = text == ";07";
    if (!port.IsOpen())
        return false;
    // In state 1 the run grows with the bit rate and so lasts about equally long at each rate:
    // with a divisor of 64, 9600 gives 150 characters and 1200 gives 18. States other than 1 and 2
    // send no preamble.
    std::size_t preamble = 0;
    if (wakeState == 1)
        preamble = port.BaudRate() / static_cast<unsigned long>(wakeUpDivisor);
    else if (wakeState == 2)
        preamble = 10;
    std::string line(preamble, static_cast<char>(Preamble));
    line += text;
    line += "\r\n";
    TraceWire("sent", line.data(), line.size());
    return port.Write(line.data(), line.size());
}

// Fills replyBuffer and sets the decoder to its start, so the Get methods read the fields of this
// reply in order. It must follow a send, because pollFlag belongs to the command sent last.
bool TRXDevice::ReceiveReply() {
    decoder.Reset(replyBuffer);
    receivedBytes = 0;
    // The reader takes at most its budget of characters; at the line's rate they arrive within
    // its wire time after the first.
    SerialPort::Reception reception(port, static_cast<unsigned long>(replyTimeout),
                                    ReplyBudget);
    // Counting here, before the reply is judged, lets Exchange tell a silent line from one that
    // sent something unreadable.
    ByteSource next = [this, &reception](unsigned char& c) {
        if (reception.ReadByte(c) != 0)
            return false;
        ++receivedBytes;
        return true;
    };
    bool received = ReadReply(next, pollFlag, replyBuffer, BufferSize);
    receptionOverran = !received && reception.Overran();
    TraceWire(received ? "received" : "received (failed)", replyBuffer,
              std::char_traits<char>::length(replyBuffer));
    // The next command then goes out with the rate-dependent wake-up run. NextAttempt also gives
    // up in state 1, so a failed reception ends the attempts.
    if (!received)
        wakeState = 1;
    return received;
}

// Must use the same time-out and budget as the reception in ReceiveReply, or the bound it tells
// would not be the one applied.
unsigned long TRXDevice::ReceptionBoundMs() const {
    return port.ReceptionBoundMs(static_cast<unsigned long>(replyTimeout), ReplyBudget);
}

// Stops at the first field that fails, with the earlier elements already written; callers
// therefore decode into locals.
bool TRXDevice::GetWords(std::uint16_t* values, int count) {
    for (int i = 0; i < count; ++i)
        if (!GetWord(values[i]))
            return false;
    return true;
}

bool TRXDevice::GetValues(std::uint32_t* values, int count) {
    for (int i = 0; i < count; ++i)
        if (!GetValue(values[i]))
            return false;
    return true;
}

bool TRXDevice::GetFloats(float* values, int count) {
    for (int i = 0; i < count; ++i)
        if (!decoder.GetFloat(values[i]))
            return false;
    return true;
}

bool TRXDevice::ExpectByte(std::uint8_t expected) {
    std::uint8_t value;
    // The value is compared only after a successful read; a field that does not match is not put
    // back.
    return GetByte(value) && value == expected;
}

// The new state also chooses the preamble of the repeated command: ten characters in state 2, the
// longer rate-dependent run in state 1. The state stays where the attempts left it and so applies
// to the next command too.
bool TRXDevice::NextAttempt() {
    if (InstrumentStop().Requested())
        return false;
    switch (wakeState) {
    case 0:
        wakeState = 2;
        return true;
    case 2:
        wakeState = 1;
        return true;
    default:
        return false;
    }
}

int TRXDevice::SetReplyTimeout(int timeoutMs) {
    int previous = replyTimeout;
    replyTimeout = timeoutMs;
    return previous;
}

int TRXDevice::SetWakeState(int state) {
    int previous = wakeState;
    wakeState = state;
    return previous;
}

// True with an empty answer means that a line came but held no colon. The wait is probeTimeout,
// not the reply time-out.
bool TRXDevice::ReadProbeAnswer(std::string& answer) {
    if (port.ReadLine(answer, probeTimeout, '\r') != 0)
        return false;
    answer = FromColon(answer);
    return true;
}

// Finds out whether something answers at the port's present rate and whether it is a scanning
// table. The alternative probe ends at once on silence or a line without a colon; an unexpected
// answer goes on to ";D024". Without an answer tablePresent keeps its old value.
bool TRXDevice::Probe(bool alternative) {
    bool found = false;
    std::string answer;
    bool decided = false;
    if (alternative) {
        // For instruments that answer only the device-information request, and only after the
        // longer wake-up run that EstablishLink sets for this probe.
        (void)SendText(";2B"); // a send that fails shows as a missing answer
        if (!ReadProbeAnswer(answer) || answer.empty()) {
            decided = true;
        } else if (answer.rfind(":36", 0) == 0) {
            tablePresent = false;
            found = decided = true;
        }
    }
    if (!decided) {
        // A scanning table answers ";D024" itself with ":D1"; an instrument rejects it with
        // ":26".
        (void)SendText(";D024"); // a send that fails shows as a missing answer
        if (ReadProbeAnswer(answer)) {
            tablePresent = answer.rfind(":D1", 0) == 0;
            found = tablePresent || answer.rfind(":26", 0) == 0;
        }
    }
    // This overrides a time-out set through SetReplyTimeout, so a caller that needs its own must
    // set it again after a probe.
    replyTimeout = normalReplyTimeout;
    return found;
}

bool TRXDevice::ConfigureLink(unsigned long baudRate) {
    return port.Configure(baudRate, dataBits, parityCode, stopBitCode, softwareHandshake);
}

// Needs a port that was opened before. Tries the rates in turn, then the alternative probe, and
// closes the port on each failure.
bool TRXDevice::EstablishLink() {
    wakeState = 1;
    if (!ConfigureLink(bitRates[0])) {
        replyTimeout = normalReplyTimeout;
        ClosePort();
        return false;
    }
    bool found = false;
    for (int i = 0;; ++i) {
        if (InstrumentStop().Requested()) {
            replyTimeout = normalReplyTimeout;
            ClosePort();
            return false;
        }
        // Every rate starts from a freshly opened port with empty buffers.
        if (!port.Reopen()) {
            ClosePort();
            return false;
        }
        CurrentPrompter().Beep();
        if (Probe(false)) {
            found = true;
            break;
        }
        // The last entry is kept for the alternative probe: with 13 entries the loop ends at i =
        // 11, the rate 110.
        if (i + 1 >= BitRateCount - 1)
            break;
        if (!ConfigureLink(bitRates[i + 1])) {
            replyTimeout = normalReplyTimeout;
            ClosePort();
            return false;
        }
    }
    if (!found && ConfigureLink(bitRates[BitRateCount - 1])) {
        // Instruments that only answer the alternative probe need the longer wake-up run.
        wakeUpDivisor = 96;
        found = Probe(true);
        if (!found)
            wakeUpDivisor = 64;
    }
    replyTimeout = normalReplyTimeout;
    if (!found) {
        ClosePort();
        return false;
    }
    // Runs only now because it exchanges commands over the link. It may come back here through
    // SetInterfaceMode, and its outcome does not change the result.
    Identify();
    return true;
}

bool TRXDevice::SearchPorts(int preferred, int& found, const SearchProgress& progress) {
    if (progress)
        progress(preferred);
    if (port.Open(preferred, false)) {
        found = preferred;
        if (EstablishLink())
            return true;
    }
    // found is the loop counter as well as the result, so it already names the right port when the
    // link stands; after a stop or a full round it becomes -1.
    for (found = 0; found < SerialPort::PortCount(); ++found) {
        if (InstrumentStop().Requested())
            break;
        if (found == preferred)
            continue;
        if (progress)
            progress(found);
        if (port.Open(found, false) && EstablishLink())
            return true;
    }
    found = -1;
    ClosePort();
    return false;
}

bool TRXDevice::CheckPort(int portNumber) {
    BusyIndicator cursor;
    cursor.Show();
    return port.Open(portNumber, true) && EstablishLink();
}

bool TRXDevice::ClosePort() {
    return port.Close();
}

bool TRXDevice::ConnectPrintout(int portNumber, unsigned long baudRate, int bits, int parity,
                                int stopBits) {
    // Text left from an earlier connection must not run into the first line of the new one.
    printoutLines.Clear();
    return port.Open(portNumber, false) && port.Configure(baudRate, bits, parity, stopBits, false);
}

int TRXDevice::ReadPrintoutLine(std::string& text) {
    // The port is read only when no line is waiting, so a call blocks for about a second at most
    // when nothing is ready. What arrived without a line end is added too, marked as not ended.
    if (!printoutLines.HasLine()) {
        std::string piece;
        const bool ended = port.ReadLine(piece, 1000, '\n') == 0;
        printoutLines.Add(piece, ended, PrintoutLineReader::Clock::now());
    }
    return printoutLines.Take(text, PrintoutLineReader::Clock::now()) ? 0 : 1;
}
