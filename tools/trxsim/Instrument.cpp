// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/trxsim/Instrument.h"

#include "tools/trxsim/DemoSamples.h"

#include <algorithm>
#include <bit>
#include <cctype>

namespace {

// Plays the instrument's side of the protocol. Answer takes a command in hex digits, Reply decodes
// it and builds the bare reply, and Spoil frames that with a colon and a line end or damages it as
// the configured faults ask. Readings come from the demo samples when the demo setting is on and
// they cover the request, otherwise from SimValues. Commands change the settings, the measurement
// counter, and the noise and unplugged members, so a reply can depend on the commands before it.
const char digits[] = "0123456789ABCDEF";

// Builds a reply field by field in the protocol's encoding.
struct Fields {
    std::string text;
    // Keeps the low eight bits only, so a missing argument, passed as -1, is sent as FF.
    Fields& Byte(int value) {
        text += digits[(value >> 4) & 0xF];
        text += digits[value & 0xF];
        return *this;
    }
    // Low byte first: 100 is sent as 6400.
    Fields& Word(int value) { return Byte(value & 0xFF).Byte((value >> 8) & 0xFF); }
    // Sends the IEEE bit pattern low word first, each word low byte first, so 1.0 (3F800000)
    // becomes 0000803F.
    Fields& Float(float value) {
        auto bits = std::bit_cast<std::uint32_t>(value);
        return Word(static_cast<int>(bits & 0xFFFF)).Word(static_cast<int>(bits >> 16));
    }
    // Fills a fixed width: a short name is padded with spaces and a long one is cut.
    Fields& Text(const std::string& name, std::size_t length) {
        for (std::size_t i = 0; i < length; ++i)
            Byte(i < name.size() ? static_cast<unsigned char>(name[i]) : ' ');
        return *this;
    }
};

// Accepts upper-case hex digits in pairs. On failure, bytes may already hold the pairs read before
// the bad one.
bool ParseBytes(const std::string& hex, std::vector<int>& bytes) {
    if (hex.size() % 2 != 0)
        return false;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        auto digit = [](char c) {
            const char* p = std::char_traits<char>::find(digits, 16, c);
            return p ? static_cast<int>(p - digits) : -1;
        };
        int high = digit(hex[i]), low = digit(hex[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes.push_back(high << 4 | low);
    }
    return true;
}

// Returns 0 for an unknown code, which the rate command takes as a refusal to switch.
unsigned long RateOfCode(int code) {
    switch (code) {
    case 32:
        return 110;
    case 33:
        return 150;
    case 34:
        return 300;
    case 35:
        return 600;
    case 36:
        return 1200;
    case 37:
        return 2400;
    case 38:
        return 4800;
    case 39:
        return 9600;
    case 40:
        return 19200;
    case 152:
        return 28800;
    case 153:
        return 57600;
    case 170:
        return 115200;
    case 171:
        return 230400;
    case 172:
        return 460800;
    default:
        return 0;
    }
}

// What a noise fault streams without end.
std::string NoiseOf(Fault::Kind kind) {
    if (kind == Fault::Noise)
        return std::string(16, 'x');
    if (kind == Fault::XonXoff)
        return "\x11\x13\x11\x13\x11\x13\x11\x13\x11\x13\x11\x13\x11\x13\x11\x13";
    // Empty means that this kind does not stream, which Printout uses as its test.
    return {};
}

} // namespace

// Lets a line pass unless a streaming fault is due. Faults tied to a command are passed over here,
// since a printout answers none. The line is then lost and the noise takes its place.
std::string Instrument::Printout(const std::string& line) {
    for (Fault& fault : settings.faults) {
        if (fault.remaining == 0 || !fault.command.empty() || NoiseOf(fault.kind).empty())
            continue;
        if (fault.remaining > 0)
            --fault.remaining;
        noise = NoiseOf(fault.kind);
        return {};
    }
    return line;
}

int Instrument::DemoMeasurement(int requested) const {
    // Differences are asked for against the reference: of the measurement reported last.
    return requested == ReferenceNumber ? std::max(nextMeasurement - 1, 1) : requested;
}

std::string Instrument::Answer(const std::string& command) {
    // Noise lasts until the next command, which must find a quiet line unless a fault starts it
    // again.
    noise.clear();
    bool hasErrorWord = false;
    std::string reply = Reply(command, hasErrorWord);
    // An intended silence, such as after a rate change, skips Spoil and so uses up no fault.
    if (reply.empty())
        return {};
    return Spoil(command.substr(0, 2), reply, hasErrorWord);
}

std::string Instrument::Reply(const std::string& command, bool& hasErrorWord) {
    const Identity& id = settings.identity;
    // Old firmware rejects what it does not know with another byte than newer instruments, which
    // is how the program tells the two apart.
    const std::string unknown = id.deviceInfo ? "2600" : "2610";
    std::vector<int> p;
    if (command.empty() || !ParseBytes(command, p))
        return unknown;
    // Gives -1 for an argument the command left out, so short commands need no length check of
    // their own.
    auto arg = [&p](std::size_t i) { return i < p.size() ? p[i] : -1; };
    Fields f;
    // Ends a reply with an error word of zero and records that it is there, so that Spoil knows
    // the last four digits may be replaced.
    auto done = [&](Fields& fields) {
        hasErrorWord = true;
        return fields.Word(0).text;
    };

    switch (p[0]) {
    case 0x07: {
        int status = 0, number = 0;
        if (settings.measurements > 0) {
            --settings.measurements;
            status = 1;
            // Consumes one pending measurement and numbers it. With none pending, status and
            // number are both 0.
            number = nextMeasurement++;
        }
        return f.Byte(0x12).Byte(status).Byte(number).text;
    }
    case 0x06: {
        f.Byte(0x11).Byte(arg(1)).Byte(arg(2));
        float demoValues[3];
        const bool fromSample =
            settings.demo &&
            demo::ColourValues(demo::SampleOf(arg(1)).reflectance, arg(2), demoValues);
        // A system the samples cannot compute falls back to the simulated values, and demoValues
        // is then not read.
        for (int i = 0; i < 3; ++i)
            f.Float(fromSample ? demoValues[i] : SimValues::Colour(arg(1), arg(2), i));
        return done(f.Byte(0));
    }
    case 0x03: {
        f.Byte(0x0E).Byte(arg(1));
        float demoValues[4];
        if (settings.demo)
            demo::Densities(demo::SampleOf(arg(1)).reflectance, demoValues);
        for (int i = 0; i < 4; ++i)
            f.Float(settings.demo ? demoValues[i] : SimValues::Density(arg(1), i));
        return done(f.Byte(settings.densityChannel).Byte(0));
    }
    case 0x05: {
        f.Byte(0x10).Byte(arg(1)).Byte(arg(2));
        float demoValues[demo::SpectrumPoints];
        // A curve code the samples do not know is answered with plain reflectance, curve 0.
        const bool fromSample =
            settings.demo && (demo::SpectrumValues(demo::SampleOf(arg(1)), arg(2), demoValues) ||
                              demo::SpectrumValues(demo::SampleOf(arg(1)), 0, demoValues));
        for (int i = 0; i < 36; ++i)
            f.Float(fromSample ? demoValues[i] : SimValues::Spectrum(arg(1), i));
        return done(f.Byte(0));
    }
    case 0x27: {
        f.Byte(0x2D).Byte(arg(1)).Byte(arg(2));
        float demoValues[4];
        const bool fromSample =
            settings.demo &&
            demo::DifferenceValues(demo::SampleOf(DemoMeasurement(arg(1))), arg(2), demoValues);
        for (int i = 0; i < 4; ++i)
            f.Float(fromSample ? demoValues[i] : SimValues::Difference(arg(1), arg(2), i));
        return done(f.Byte(0));
    }
    case 0x50: {
        float demoValue = 0;
        const bool fromSample =
            settings.demo &&
            demo::IndexValue(demo::SampleOf(DemoMeasurement(arg(1))), arg(2), demoValue);
        f.Byte(0x51).Byte(arg(1)).Byte(arg(2)).Float(fromSample ? demoValue
                                                                : SimValues::Index(arg(1), arg(2)));
        return done(f.Byte(0));
    }
    case 0x58:
        f.Byte(0x59)
            .Byte(0)
            .Byte(settings.sequenceResult >= 0 ? settings.sequenceResult : arg(2))
            .Byte(arg(3))
            .Word(settings.sequenceCount)
            .Float(settings.sequenceValue)
            .Byte(7);
        return done(f);
    case 0x00:
        f.Byte(0x0B);
        for (int c : settings.conditions)
            f.Byte(c);
        return f.text;
    case 0x3E:
        f.Byte(0x3F);
        for (int e : settings.extended)
            f.Byte(e);
        return f.text;
    case 0x47:
        return done(f.Byte(0x48).Byte(arg(1)).Word(65));
    case 0x49:
        return done(f.Byte(0x1F));
    case 0x16:
        // Command 00 reports these four values back from then on.
        for (int i = 0; i < 4; ++i)
            settings.conditions[i] = arg(1 + i);
        return done(f.Byte(0x1F));
    case 0x5B:
        return done(f.Byte(0x5C).Byte(arg(1)).Byte(arg(1) + 1));
    case 0x21:
    case 0x22:
        return f.Byte(0x25).Byte(settings.whiteStatus).text;
    case 0x4D:
        // The new rate takes effect with no reply; an unknown code gets the ordinary
        // acknowledgement and leaves the rate alone.
        if (unsigned long rate = RateOfCode(arg(1))) {
            settings.rate = rate; // switches its line instead of replying
            return {};
        }
        return done(f.Byte(0x1F));
    case 0x5A:
        if (arg(1) == 1 && (arg(3) == 0 || arg(3) == 1 || arg(2) == 4)) {
            settings.rate = 9600; // an interface reset comes back at the factory rate
            return {};
        }
        return done(f.Byte(0x1F));
    case 0xB2:
        return id.deviceClass == 6 ? done(f.Byte(0x1F)) : unknown;
    case 0x2B:
        if (!id.deviceInfo)
            return unknown;
        // This reply has a fixed length of 40 bytes, 80 digits, whatever the name, and carries no
        // error word.
        f.Byte(0x31).Text(id.name, 18).Word(0).Word(id.version);
        for (int i = 0; i < 5; ++i)
            f.Word(0);
        f.Byte(id.deviceClass);
        for (int i = 0; i < 3; ++i)
            f.Word(0);
        return f.text;
    case 0xD0:
        return settings.table ? TableReply(command) : unknown;
    default:
        return unknown;
    }
}

std::string Instrument::TableReply(const std::string& command) {
    // Reply has already parsed a whole first byte, so the command has at least two digits and
    // substr cannot throw. Without a second byte, sub is empty and the last reply applies.
    std::string sub = command.substr(2, 2);
    Fields f;
    if (sub == "24")
        return f.Byte(0xD1).Byte(0x80).Byte(0).text;
    // The check comes after sub-command 24, which is therefore answered even when the table is
    // silent.
    if (settings.tableSilent)
        return {};
    if (sub == "05")
        return f.Byte(0xD1).Byte(0x81).Byte(1).Byte(0).Byte(0).Word(100).Word(200).Byte(3).text;
    return f.Byte(0xD1).Byte(0x80).Byte(settings.tableStatus).text;
}

std::string Instrument::Spoil(const std::string& code, std::string reply, bool hasErrorWord) {
    std::string before;
    // Faults act in list order. Lower case, notice and error word let the loop go on and can
    // combine; the other kinds return at once, leaving later faults uncounted.
    for (Fault& fault : settings.faults) {
        if (fault.remaining == 0 || (!fault.command.empty() && fault.command != code))
            continue;
        // A positive count runs down to 0, which disables the fault; a negative one never runs
        // out.
        if (fault.remaining > 0)
            --fault.remaining;
        switch (fault.kind) {
        case Fault::Silence:
            return {};
        case Fault::Noise:
        case Fault::XonXoff:
            noise = NoiseOf(fault.kind);
            return {};
        case Fault::Unplug:
            unplugged = true;
            return std::string(":").append(reply, 0, reply.size() / 2);
        case Fault::Garbage:
            return "\x01\x7Fzz::Q9\r\n";
        case Fault::Cut:
            // Half the digits and no line end: 1F0000 is sent as :1F0.
            return std::string(":").append(reply, 0, reply.size() / 2);
        case Fault::Long:
            // Keeps the reply's first byte, so the line starts like a proper answer before it runs
            // far over length.
            return std::string(":").append(reply, 0, 2).append(3000, '0').append("\r\n");
        case Fault::LowerCase:
            for (char& c : reply)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            break;
        case Fault::Notice:
            // A complete line of its own, sent ahead of the real reply.
            before = ":120109\r\n";
            break;
        case Fault::ErrorWord:
            if (hasErrorWord)
                reply.replace(reply.size() - 4, 4, "0100");
            break;
        }
    }
    return before + ":" + reply + "\r\n";
}
