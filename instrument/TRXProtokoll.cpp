// SPDX-License-Identifier: GPL-3.0-or-later
#include "instrument/TRXProtokoll.h"

#include <algorithm>

#include "platform/Prompter.h"
#include "platform/StopFlag.h"

namespace {

// Builds the instrument commands and checks the replies field by field. Most requests hand a build
// and a decode callback to Exchange, which repeats them as long as NextAttempt allows; the
// measuring commands go through StatusCommand, which judges a status byte instead. Commands that
// switch the line or reset the interface get no reply, and the link is then probed or established
// again. Requests decode into locals and copy them out only on success, so a failed one leaves the
// caller's variables as they were. All share one command buffer, reply decoder and wake state, so
// exchanges must not overlap.
struct RateCode {
    int code;
    unsigned long rate;
};

// Searched in both directions, so codes and rates must each be unique, and 0 must stay unused
// because it means "not found". A new entry also makes MeasurementControl treat that code as a
// change of rate.
constexpr RateCode rateCodes[] = {{32, 110},     {33, 150},    {34, 300},    {35, 600},
                                  {36, 1200},    {37, 2400},   {38, 4800},   {39, 9600},
                                  {40, 19200},   {152, 28800}, {153, 57600}, {170, 115200},
                                  {171, 230400}, {172, 460800}};

} // namespace

TRXProtokoll::TRXProtokoll(bool debugReport) : debugReport(debugReport) {}

int TRXProtokoll::BitRateCode(unsigned long baudRate) {
    for (const auto& entry : rateCodes)
        if (entry.rate == baudRate)
            return entry.code;
    return 0;
}

// The 0 for other codes is what MeasurementControl decides by: 40 gives 19200 and takes the
// switching path, 30 gives 0 and is an ordinary command.
unsigned long TRXProtokoll::CodeBitRate(int code) {
    for (const auto& entry : rateCodes)
        if (entry.code == code)
            return entry.rate;
    return 0;
}

// Returns true once an attempt was sent, answered and accepted by decode. Both callbacks may run
// several times, so build must start with BeginCommand and decode must not change anything the
// caller keeps. After a failure exchangeFault describes the last attempt only.
bool TRXProtokoll::Exchange(const std::function<void()>& build,
                            const std::function<bool()>& decode) {
    do {
        build();
        // Cleared for each attempt, so that a value other than 0 after a failed decode can only
        // come from this reply.
        errorWord = 0;
        if (!SendCommand()) {
            exchangeFault = ExchangeFault::NotSent;
        } else if (!ReceiveReply()) {
            // Silence is tested first; only when bytes did arrive does it matter whether the line
            // kept on sending or the reply made no sense.
            exchangeFault = ReceivedByteCount() == 0 ? ExchangeFault::NoReply
                            : ReceptionOverran()     ? ExchangeFault::Endless
                                                     : ExchangeFault::Unreadable;
        } else if (!decode()) {
            // A reply that breaks off or differs before its error word leaves errorWord at 0 and
            // counts as unreadable; one that carries, say, 5 there counts as an error word.
            exchangeFault = errorWord != 0 ? ExchangeFault::ErrorWord : ExchangeFault::Unreadable;
        } else {
            exchangeFault = ExchangeFault::None;
            return true;
        }
    } while (NextAttempt());
    // FailureReport returns false in every case, so it also serves as the result.
    return FailureReport();
}

// Reads into the member, not a local, because Exchange looks at it after a failed decode.
bool TRXProtokoll::ExpectErrorWord() {
    if (!GetWord(errorWord))
        return false;
    return errorWord == 0;
}

// Never shortens the time-out: 6000 with a minimum of 20000 becomes 20000, while 30000 stays. The
// old value is returned and the caller must set it back.
int TRXProtokoll::RaiseTimeout(int atLeastMs) {
    return SetReplyTimeout(std::max(ReplyTimeout(), atLeastMs));
}

bool TRXProtokoll::RequestDensity(std::uint8_t number, float densities[4], std::uint8_t& index,
                                  std::uint8_t& flag) {
    float values[4];
    std::uint8_t gotIndex, gotFlag;
    bool ok = Exchange(
        [&] {
            BeginCommand(';');
            PutByte(0x03);
            PutByte(number);
        },
        [&] {
            // The order of the calls is the order of the fields in the reply, and the first
            // mismatch ends the chain. The echoed number ties the reply to this request, and AtEnd
            // rejects a reply with extra fields.
            return ExpectByte(0x0E) && ExpectByte(number) && GetFloats(values, 4) &&
                   GetByte(gotIndex) && GetByte(gotFlag) && ExpectErrorWord() && AtEnd();
        });
    if (ok) {
        std::copy(values, values + 4, densities);
        index = gotIndex;
        flag = gotFlag;
    }
    return ok;
}

// Common form of the requests that name two parameters and get both echoed, followed by count
// floats, a flag and the error word. The wrappers below differ only in the codes and the count.
bool TRXProtokoll::RequestValues(std::uint8_t command, std::uint8_t replyCode, std::uint8_t number,
                                 std::uint8_t second, float* out, int count, std::uint8_t& flag) {
    // Sized for the spectrum, the longest of these replies; count must not exceed 36, as GetFloats
    // does not check it.
    float values[36];
    std::uint8_t gotFlag;
    bool ok = Exchange(
        [&] {
            BeginCommand(';');
            PutByte(command);
            PutByte(number);
            PutByte(second);
        },
        [&] {
            return ExpectByte(replyCode) && ExpectByte(number) && ExpectByte(second) &&
                   GetFloats(values, count) && GetByte(gotFlag) && ExpectErrorWord() && AtEnd();
        });
    if (ok) {
        std::copy(values, values + count, out);
        flag = gotFlag;
    }
    return ok;
}

bool TRXProtokoll::RequestSpectrum(std::uint8_t number, std::uint8_t part, float spectrum[36],
                                   std::uint8_t& flag) {
    return RequestValues(0x05, 0x10, number, part, spectrum, 36, flag);
}

bool TRXProtokoll::RequestColour(std::uint8_t number, std::uint8_t system, float colour[3],
                                 std::uint8_t& flag) {
    return RequestValues(0x06, 0x11, number, system, colour, 3, flag);
}

bool TRXProtokoll::RequestColourDifference(std::uint8_t number, std::uint8_t formula,
                                           float difference[4], std::uint8_t& flag) {
    return RequestValues(0x27, 0x2D, number, formula, difference, 4, flag);
}

bool TRXProtokoll::RequestIndexValue(std::uint8_t number, std::uint8_t index, float value[1],
                                     std::uint8_t& flag) {
    return RequestValues(0x50, 0x51, number, index, value, 1, flag);
}

bool TRXProtokoll::RequestSequenceValue(std::uint8_t first, std::uint8_t second,
                                        std::uint8_t& result, std::uint8_t& afterResult,
                                        std::uint16_t& word, float& value, std::uint8_t& last) {
    // code, unused and ignoredError are read only to move the decoder past their fields. As the
    // error word goes into a local, errorWord stays 0 and a failed decode is reported as
    // unreadable.
    std::uint8_t code, unused, gotResult, gotAfter, gotLast;
    std::uint16_t gotWord, ignoredError;
    float gotValue;
    bool ok = Exchange(
        [&] {
            BeginCommand(';');
            PutByte(0x58);
            PutByte(0x09);
            PutByte(first);
            PutByte(second);
        },
        [&] {
            // Any reply code and any error word: the instrument reports in the fields.
            return GetByte(code) && GetByte(unused) && GetByte(gotResult) && GetByte(gotAfter) &&
                   GetWord(gotWord) && GetFloats(&gotValue, 1) && GetByte(gotLast) &&
                   GetWord(ignoredError) && AtEnd();
        });
    if (ok) {
        result = gotResult;
        afterResult = gotAfter;
        word = gotWord;
        value = gotValue;
        last = gotLast;
    }
    return ok;
}

// The command is the one text for which SendText sets pollFlag. The reply has no error word, so
// AtEnd follows directly on the number.
bool TRXProtokoll::PollNewMeasurement(std::uint8_t& status, std::uint8_t& number) {
    std::uint8_t gotStatus, gotNumber;
    bool ok = Exchange(
        [&] {
            BeginCommand(';');
            PutByte(0x07);
        },
        [&] { return ExpectByte(0x12) && GetByte(gotStatus) && GetByte(gotNumber) && AtEnd(); });
    if (ok) {
        status = gotStatus;
        number = gotNumber;
    }
    return ok;
}

// Gives the five codes as the instrument sends them. TRXLib has a method of the same name that
// calls this one and then adjusts illuminant and density standard for some instruments.
bool TRXProtokoll::RequestParameters(int& densityStandard, int& whiteBase, int& illuminant,
                                     int& observer, int& filter) {
    std::uint8_t codes[5];
    bool ok = Exchange(
        [&] {
            BeginCommand(';');
            PutByte(0x00);
        },
        [&] {
            if (!ExpectByte(0x0B))
                return false;
            for (auto& code : codes)
                if (!GetByte(code))
                    return false;
            // A reply with more than five codes is refused like one with fewer.
            return AtEnd();
        });
    if (ok) {
        densityStandard = codes[0];
        whiteBase = codes[1];
        illuminant = codes[2];
        observer = codes[3];
        filter = codes[4];
    }
    return ok;
}

// The order of the bytes matters to TRXLib::RequestParameters, which takes byte 0 for the density
// standard and bytes 1 to 4 for illuminants 0 to 3.
bool TRXProtokoll::RequestExtendedInfo(std::uint8_t info[6]) {
    std::uint8_t got[6];
    bool ok = Exchange(
        [&] {
            BeginCommand(';');
            PutByte(0x3E);
        },
        [&] {
            if (!ExpectByte(0x3F))
                return false;
            for (auto& byte : got)
                if (!GetByte(byte))
                    return false;
            return AtEnd();
        });
    if (ok)
        std::copy(got, got + 6, info);
    return ok;
}

// The word is passed on as received, without any scaling; SetDxxTemperature sends its word in the
// same raw way.
bool TRXProtokoll::RequestDxxTemperature(std::uint8_t slot, std::uint16_t& temperature) {
    std::uint16_t got;
    bool ok = Exchange(
        [&] {
            BeginCommand(';');
            PutByte(0x47);
            PutByte(slot);
        },
        [&] {
            return ExpectByte(0x48) && ExpectByte(slot) && GetWord(got) && ExpectErrorWord() &&
                   AtEnd();
        });
    if (ok)
        temperature = got;
    return ok;
}

bool TRXProtokoll::SetDxxTemperature(std::uint8_t slot, std::uint16_t temperature) {
    return Exchange(
        [&] {
            BeginCommand(';');
            PutByte(0x49);
            PutByte(slot);
            PutWord(temperature);
        },
        [&] { return ExpectByte(0x1F) && ExpectErrorWord() && AtEnd(); });
}

// Sends four of the five codes that RequestParameters reads; the filter is not among them. The
// answer is the plain acknowledgement, 0x1F with an error word of 0.
bool TRXProtokoll::DownloadParameters(std::uint8_t densityStandard, std::uint8_t whiteBase,
                                      std::uint8_t illuminant, std::uint8_t observer) {
    return Exchange(
        [&] {
            BeginCommand(';');
            PutByte(0x16);
            PutByte(densityStandard);
            PutByte(whiteBase);
            PutByte(illuminant);
            PutByte(observer);
        },
        [&] { return ExpectByte(0x1F) && ExpectErrorWord() && AtEnd(); });
}

bool TRXProtokoll::RequestMode(std::uint8_t code, std::uint8_t& mode) {
    std::uint8_t got;
    bool ok = Exchange(
        [&] {
            BeginCommand(';');
            PutByte(0x5B);
            PutByte(code);
        },
        [&] {
            return ExpectByte(0x5C) && ExpectByte(code) && GetByte(got) && ExpectErrorWord() &&
                   AtEnd();
        });
    if (ok)
        mode = got;
    return ok;
}

// For commands answered by 0x25 and a status byte; the call succeeds only when the status is in
// accepted. It has its own loop instead of Exchange, so exchangeFault keeps its value from an
// earlier command.
bool TRXProtokoll::StatusCommand(std::uint8_t code, const std::function<void()>& params,
                                 int timeoutMs, std::initializer_list<int> accepted,
                                 bool showErrors) {
    int previous = RaiseTimeout(timeoutMs);
    // Stays 0 when no status arrives in any attempt; ShowErrorMessage then shows nothing, as 0 is
    // no error to it.
    int status = 0;
    bool ok = false;
    do {
        BeginCommand(';');
        PutByte(code);
        params();
        std::uint8_t got;
        if (SendCommand() && ReceiveReply() && ExpectByte(0x25) && GetByte(got)) {
            status = got;
            // The status is kept even when it is refused, so that the last one received can be
            // reported after the attempts.
            ok = AtEnd() && std::find(accepted.begin(), accepted.end(), got) != accepted.end();
        }
    } while (!ok && NextAttempt());
    // Set back on success and failure alike, before a message box can hold up the return.
    SetReplyTimeout(previous);
    if (ok)
        return true;
    // Written only on failure. ShowErrorMessage clears it after showing a message; with showErrors
    // false it stays for the caller to look at.
    errorCode = status;
    if (showErrors)
        ShowErrorMessage();
    return FailureReport();
}

// Waits at least 20 seconds for the reply. Besides 0 it accepts 0x13, the 19 that ShowErrorMessage
// passes over as well.
bool TRXProtokoll::MeasureWhite() {
    return StatusCommand(
        0x21, [] {}, 20000, {0, 0x13}, true);
}

// Also accepts 0x34, which MeasureWhite would refuse and report as error 52.
bool TRXProtokoll::MeasureReference(std::uint8_t a, std::uint8_t b, bool showErrors) {
    return StatusCommand(
        0x22,
        [&] {
            PutByte(a);
            PutByte(b);
        },
        15000, {0, 0x13, 0x34}, showErrors);
}

// True means only that the port took the command, not that the instrument carried it out.
bool TRXProtokoll::SendWithoutReply(const std::function<void()>& build) {
    build();
    return SendCommand();
}

// waitSeconds counts only for codes that change the bit rate; the others are ordinary exchanges.
// The code is sent as one byte but looked up in full, so it must lie between 0 and 255.
bool TRXProtokoll::MeasurementControl(int code, int waitSeconds) {
    auto command = [&] {
        BeginCommand(';');
        PutByte(0x4D);
        PutByte(static_cast<std::uint8_t>(code));
    };
    unsigned long newRate = CodeBitRate(code);
    if (newRate == 0)
        return Exchange(command, [&] { return ExpectByte(0x1F) && ExpectErrorWord() && AtEnd(); });

    BusyIndicator cursor;
    cursor.Show();
    SerialPort& line = Port();
    // Taken before the line is configured anew, since BaudRate would afterwards no longer tell the
    // rate to go back to.
    unsigned long previousRate = line.BaudRate();
    do {
        // The instrument switches its line instead of replying; it is found again at the new
        // rate after the wait.
        if (SendWithoutReply(command)) {
            // A negative wait leaves the following to the caller: the port is still at the old
            // rate and nothing was probed.
            if (waitSeconds < 0)
                return true;
            // A stop during the wait ends the call without another attempt and without a report.
            if (!PauseUnlessStopped(static_cast<unsigned long>(waitSeconds) * 1000))
                return false;
            // The line format must match the one ConfigureLink uses. Probe also puts the reply
            // time-out back to its normal value.
            if (line.Configure(newRate, 8, 0, 1, true) && Probe(false))
                return true;
            // Back to the rate that worked; the next attempt finds out whether it still does.
            (void)line.Configure(previousRate, 8, 0, 1, true);
        }
    } while (NextAttempt());
    return FailureReport();
}

bool TRXProtokoll::SetInterfaceMode(std::uint8_t a, std::uint8_t b, std::uint8_t c,
                                    int waitSeconds) {
    auto command = [&] {
        BeginCommand(';');
        PutByte(0x5A);
        PutByte(a);
        PutByte(b);
        PutByte(c);
    };
    // Example: 1, 4, 5 is a reset because b is 4, and 1, 2, 0 because c is 0, while 1, 2, 5 gets
    // an ordinary reply.
    bool reset = a == 1 && (c == 0 || c == 1 || b == 4);
    if (!reset)
        return Exchange(command, [&] { return ExpectByte(0x1F) && ExpectErrorWord() && AtEnd(); });

    do {
        // A reset restarts the instrument's interface; it answers again only after the wait,
        // possibly at another rate.
        if (SendWithoutReply(command)) {
            if (waitSeconds < 0)
                return true;
            if (!PauseUnlessStopped(static_cast<unsigned long>(waitSeconds) * 1000))
                return false;
            // With c equal to 5 the link is not searched again, so the rate of the port stays as
            // it was and the caller has to see to it.
            if (c == 5)
                return true;
            // EstablishLink calls Identify, which could ask for the interface mode again and so
            // recurse without end; the flag keeps it from doing so. Only the outermost call clears
            // it, so a nested one cannot lift the guard early.
            bool outer = !inInterfaceModeLink;
            inInterfaceModeLink = true;
            bool linked = EstablishLink();
            if (outer)
                inInterfaceModeLink = false;
            if (linked)
                return true;
        }
    } while (NextAttempt());
    return FailureReport();
}

// Device name, class and version words change only when the whole reply was accepted. Identify
// therefore clears them beforehand, so that a failure shows as an unidentified instrument.
bool TRXProtokoll::RequestDeviceInfo() {
    char name[NameLength + 1];
    std::uint16_t info[7], further[3];
    std::uint8_t cls;
    bool ok = Exchange(
        [&] {
            BeginCommand(';');
            PutByte(0x2B);
        },
        [&] {
            return ExpectByte(0x31) && GetText(name, NameLength) && GetWords(info, 7) &&
                   GetByte(cls) && GetWords(further, 3) && AtEnd();
        });
    if (ok) {
        StoreDeviceName(name);
        std::copy(info, info + 7, deviceInfo);
        deviceClass = cls;
        std::copy(further, further + 3, furtherInfo);
    }
    return ok;
}

// Identifies the instrument afresh, with all the commands that involves, and sends the filter only
// to a Viseon; for others the result is false. There is a single attempt and no failure report.
bool TRXProtokoll::SetFilter(std::uint8_t filter) {
    Identify();
    // Raised only after Identify, which works with time-outs of its own; the filter command may
    // take up to 30 seconds to answer.
    int previous = RaiseTimeout(30000);
    bool ok = false;
    if (IsaViseon()) {
        BeginCommand(';');
        PutByte(0xB2);
        PutByte(filter);
        ok = SendCommand() && ReceiveReply() && ExpectByte(0x1F) && ExpectErrorWord() && AtEnd();
    }
    SetReplyTimeout(previous);
    return ok;
}
