// SPDX-License-Identifier: GPL-3.0-or-later
// The scanning table between program and instrument: one attempt per command, no preamble.

#include "instrument/TRXProtokoll.h"

namespace {
constexpr std::uint8_t TableCode = 0xD0;
}

// Each table command starts with ';', the table code and the sub-code. Parameters go after these
// three, so callers put theirs in after this call and before SendCommand.
void TRXProtokoll::BeginTableCommand(std::uint8_t subCode) {
    BeginCommand(';');
    PutByte(TableCode);
    PutByte(subCode);
}

// Makes a single attempt and checks the reply byte by byte. Wake state and reply time-out are
// changed only for the exchange and put back before the result is looked at, so success, silent
// failure and reported failure all leave them as they were.
bool TRXProtokoll::TableExchange(std::uint8_t subCode, const std::function<void()>& params,
                                 int timeoutMs, bool reportErrors) {
    int previousState = SetWakeState(0);
    int previousTimeout = timeoutMs > 0 ? RaiseTimeout(timeoutMs) : ReplyTimeout();
    // 0xFF: no status byte arrived, which gives the code of a table that does not answer.
    int status = 0xFF;
    BeginTableCommand(subCode);
    params();
    // The chain stops at the first step that fails, which leaves status at 0xFF, so a failed send
    // and a wrong reply code end alike.
    if (SendCommand() && ReceiveReply() && ExpectByte(0xD1) && ExpectByte(0x80)) {
        std::uint8_t got;
        if (GetByte(got))
            status = got;
    }
    // Status 0 alone is not enough: bytes left over after it make the command fail too.
    bool ok = status == 0 && AtEnd();
    SetReplyTimeout(previousTimeout);
    SetWakeState(previousState);
    if (ok || !reportErrors)
        return ok;
    // Shifts the status into the range of table errors: status 1 gives 129, and the preset 0xFF
    // gives (255 + 128) % 256 = 127.
    errorCode = (status + 0x80) % 256;
    FailureReport();
    return ShowErrorMessage();
}

bool TRXProtokoll::TableCommand00(std::uint8_t b, std::uint16_t w1, std::uint16_t w2) {
    return TableExchange(
        0x00,
        [&] {
            PutByte(b);
            PutWord(w1);
            PutWord(w2);
        },
        10000, true);
}

bool TRXProtokoll::TableCommand03() {
    return TableExchange(
        0x03, [] {}, 0, true);
}

bool TRXProtokoll::TableCommand04() {
    return TableExchange(
        0x04, [] {}, 0, true);
}

// Has its own exchange because the reply carries data under code 0x81, where TableExchange accepts
// only 0x80 and a status. The reply time-out stays as it is, and failure shows no error message,
// only the failure report.
bool TRXProtokoll::TableCommand05(std::uint8_t b, std::uint16_t& w1, std::uint16_t& w2,
                                  std::uint8_t& last) {
    int previousState = SetWakeState(0);
    BeginTableCommand(0x05);
    PutByte(b);
    std::uint8_t first, gotLast;
    std::uint16_t gotW1, gotW2;
    // The first byte after the codes is read merely to get past it; the two after it must be 0.
    // Results go into locals, so the caller's variables stay untouched unless the whole reply
    // fits.
    bool ok = SendCommand() && ReceiveReply() && ExpectByte(0xD1) && ExpectByte(0x81) &&
              GetByte(first) && ExpectByte(0) && ExpectByte(0) && GetWord(gotW1) &&
              GetWord(gotW2) && GetByte(gotLast) && AtEnd();
    SetWakeState(previousState);
    if (!ok)
        return FailureReport();
    w1 = gotW1;
    w2 = gotW2;
    last = gotLast;
    return true;
}

bool TRXProtokoll::TableCommand06(std::uint8_t b) {
    return TableExchange(
        0x06, [&] { PutByte(b); }, 10000, true);
}

bool TRXProtokoll::ChangeHandshake(std::uint8_t b) {
    return TableExchange(
        0x21, [&] { PutByte(b); }, 0, true);
}

// Waits up to 30 seconds and, unlike the other commands here, fails silently: the caller has to
// act on the false result.
bool TRXProtokoll::SetTableMode(std::uint8_t b) {
    return TableExchange(
        0x0D, [&] { PutByte(b); }, 30000, false);
}
