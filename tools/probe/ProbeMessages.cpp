// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/probe/ProbeMessages.h"

#include <cstdio>
#include <cstring>

namespace {

// Control bytes of a reply shown as \xNN, so that garbage stays on one readable line.
std::string Printable(const std::string& bytes) {
    // Limits the source bytes, not the characters written: an escaped byte takes four characters,
    // so 40 control bytes give 160 characters before the dots.
    constexpr std::size_t Shown = 40;
    std::string text;
    for (std::size_t i = 0; i < bytes.size() && i < Shown; ++i) {
        // Without the cast a byte from 0x80 up could be negative where char is signed, and %02X
        // would print it as FFFFFF80 instead of 80.
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7F) {
            text += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            text += escaped;
        }
    }
    if (bytes.size() > Shown)
        text += "...";
    return text;
}

} // namespace

std::string PortLabel(const std::string& given, const std::string& devicePath) {
    return given == devicePath ? given : given + " (" + devicePath + ")";
}

// The table covers the failures the operator can act on. Any other failure falls through to the
// system's text for errorNumber, which is used nowhere else.
std::string OpenFailureMessage(const std::string& label, SerialOpenFailure failure,
                               int errorNumber) {
    static const struct {
        SerialOpenFailure failure;
        const char* text;
    } texts[] = {
        {SerialOpenFailure::Missing,
         "no such device; check the path and that the instrument's cable or adapter is plugged "
         "in (ls /dev/ttyUSB* /dev/ttyACM* /dev/ttyS*)"},
        {SerialOpenFailure::NotATerminal,
         "not a serial port (the file is no terminal device); give the instrument's port, for "
         "example /dev/ttyUSB0"},
        {SerialOpenFailure::NoPermission,
         "permission denied; serial ports usually belong to the group dialout: add your user to "
         "it (sudo usermod -a -G dialout $USER) and log in again"},
        {SerialOpenFailure::Busy, "in use by another program (the Tarvolin program or a terminal "
                                  "program); close it and try again"},
    };
    for (const auto& entry : texts)
        if (entry.failure == failure)
            return label + ": " + entry.text;
    return label + ": cannot be opened: " + std::strerror(errorNumber);
}

std::string SearchMessage(const std::string& label) {
    std::string rates;
    // The loop leaves out the last rate, which the sentence names separately with the longer
    // wake-up. With five rates a to e it builds "a, b, c and d", and e follows after "then at".
    for (int i = 0; i < TRXDevice::BitRateCount - 1; ++i) {
        if (i > 0)
            rates += i == TRXDevice::BitRateCount - 2 ? " and " : ", ";
        rates += std::to_string(TRXDevice::BitRate(i));
    }
    return "looking for an instrument on " + label + " at " + rates + " bit/s, then at " +
           std::to_string(TRXDevice::BitRate(TRXDevice::BitRateCount - 1)) +
           " bit/s with a longer wake-up; with nothing on the port this takes about 13 s";
}

// Reads the state that the last exchange left in the library, so call it before another command is
// sent.
std::string ExchangeFaultText(const TRXProtokoll& library) {
    switch (library.LastExchangeFault()) {
    case TRXProtokoll::ExchangeFault::NotSent:
        return "the command could not be sent on the port";
    case TRXProtokoll::ExchangeFault::NoReply:
        // Whole seconds, rounded down: a time-out of 2500 ms is shown as 2 s.
        return "no answer within " + std::to_string(library.ReplyTimeout() / 1000) +
               " s (time-out); check the cable and that the instrument is switched on";
    case TRXProtokoll::ExchangeFault::Unreadable: {
        // An empty reply text leaves nothing to quote, so the message then gives the number of
        // received bytes instead.
        const std::string reply = library.ReplyBufferText();
        return reply.empty() ? "the instrument sent " + std::to_string(library.ReceivedByteCount()) +
                                   " bytes that form no reply"
                             : "the reply cannot be read: \":" + Printable(reply) + "\"";
    }
    case TRXProtokoll::ExchangeFault::ErrorWord: {
        char word[8];
        // Padded to four hex digits: 0x1F is shown as 001F.
        std::snprintf(word, sizeof word, "%04X", library.ErrorWord());
        return std::string("the instrument answered with the error word ") + word;
    }
    case TRXProtokoll::ExchangeFault::Endless:
        // Rounded up to whole seconds, so a bound of 2001 ms is shown as 3 s and one below a
        // second never as 0 s.
        return "the instrument sent " + std::to_string(library.ReceivedByteCount()) +
               " bytes in " + std::to_string((library.ReceptionBoundMs() + 999) / 1000) +
               " s without ending its reply (time-out); check the bit rate and the cable";
    case TRXProtokoll::ExchangeFault::None:
        break;
    }
    // Reached when a request failed although the last exchange recorded no fault.
    return "the instrument does not offer it";
}
