// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/probe/ProbeOptions.h"

#include <cctype>
#include <cstdlib>

// Printed on standard output for --help and on standard error after a wrong command line. The exit
// statuses it names are those that main returns, so change both together.
const char ProbeUsage[] =
    "usage: tarvolin-probe [--settings FILE] (--port COMn|DEVICE | --usb)\n"
    "                      [--values KIND:CODE[,KIND:CODE...]] [--count N]\n"
    "  --settings FILE  settings file whose group Ports maps COM1..COM4 (default: the\n"
    "                   program's own, Tarvolin.ini beside this tool or in\n"
    "                   ~/.config/tarvolin/)\n"
    "  --port COMn      a serial instrument on COM1..COM4\n"
    "  --port DEVICE    a serial instrument on this terminal device\n"
    "  --usb            the USB instrument (device class 5)\n"
    "  --values ...     after identifying, wait for measurements and print these values;\n"
    "                   KIND is color, difference, index, density or spectrum, CODE the\n"
    "                   colour system, formula, index code, density code (0, 1, 3 to 7) or\n"
    "                   spectral curve\n"
    "  --count N        measurements to print (default 1)\n"
    "       tarvolin-probe --help | --version\n"
    "Exit status: 0 identified (and every value read), 1 failed, 2 wrong command line.\n";

namespace {

// Accepts one to six digits and nothing else, so signs, blanks and hex are refused. "007" gives 7.
// The length limit keeps the value at 999999 or less, which atoi can hold without overflow. On
// failure number keeps its old value.
bool ParseNumber(const std::string& text, int& number) {
    if (text.empty() || text.size() > 6)
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    number = std::atoi(text.c_str());
    return true;
}

// The names must match exactly, in lower case; kind is left untouched when none does.
bool ParseKind(const std::string& name, ValueKind& kind) {
    static const struct {
        const char* name;
        ValueKind kind;
    } kinds[] = {{"color", ValueKind::Colour},
                 {"difference", ValueKind::Difference},
                 {"index", ValueKind::Index},
                 {"density", ValueKind::Density},
                 {"spectrum", ValueKind::Spectrum}};
    for (const auto& k : kinds)
        if (name == k.name) {
            kind = k.kind;
            return true;
        }
    return false;
}

// Splits the list at its commas: "color:1,density:4" gives two groups. They are appended, so a
// repeated --values adds to the earlier ones, and groups read before a faulty item stay in the
// vector although the result is false.
bool ParseGroups(const std::string& list, std::vector<ValueGroup>& groups, std::string& error) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = list.find(',', start);
        // For the last item end is npos; the count is then far too large and substr cuts it at the
        // end of the list.
        const std::string item = list.substr(start, end - start);
        const std::size_t colon = item.find(':');
        ValueGroup group;
        group.name = item.substr(0, colon);
        // The colon must be tested first: without one, colon + 1 wraps to 0 and the whole item
        // would be taken as the code. The limit of 255 lets ValueLine narrow the code to one byte
        // without loss.
        if (colon == std::string::npos || !ParseKind(group.name, group.kind) ||
            !ParseNumber(item.substr(colon + 1), group.code) || group.code > 255) {
            error = "not a value group: \"" + item + "\"";
            return false;
        }
        // Density code 2 is the densitometer's own function output, which the probe does not
        // lay out.
        if (group.kind == ValueKind::Density && (group.code == 2 || group.code > 7)) {
            error = "density codes are 0, 1 and 3 to 7: \"" + item + "\"";
            return false;
        }
        groups.push_back(group);
        if (end == std::string::npos)
            return true;
        // After a trailing comma start equals the list's length, so the next item is empty and is
        // refused as no value group.
        start = end + 1;
    }
}

// "COM" and digits in any case: a port name, never a file of that name in the current folder.
bool LooksLikeComPort(const std::string& port) {
    // Four characters are "COM" and at least one digit; "COM" alone is taken as a path.
    if (port.size() < 4)
        return false;
    for (std::size_t i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(port[i])) != "COM"[i])
            return false;
    for (std::size_t i = 3; i < port.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(port[i])))
            return false;
    return true;
}

} // namespace

// Exactly four characters are accepted, so "com3" gives 2, while "COM0", "COM5" and "COM10" give
// -1.
int ComPortNumber(const std::string& port) {
    if (port.size() != 4 || std::toupper(static_cast<unsigned char>(port[0])) != 'C' ||
        std::toupper(static_cast<unsigned char>(port[1])) != 'O' ||
        std::toupper(static_cast<unsigned char>(port[2])) != 'M' || port[3] < '1' || port[3] > '4')
        return -1;
    return port[3] - '1';
}

bool ParseProbeOptions(const std::vector<std::string>& args, ProbeOptions& options,
                       std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Returns at once: later arguments are not looked at and the rule that asks for --port
            // or --usb does not apply. A fault in an earlier argument is still reported.
            options.help = true;
            return true;
        }
        if (arg == "--version") {
            options.version = true;
            return true;
        }
        if (arg == "--usb") {
            options.usb = true;
            continue;
        }
        // Tested before a value is fetched, so an unknown option at the end is reported as unknown
        // and not as lacking a value.
        if (arg != "--settings" && arg != "--port" && arg != "--values" && arg != "--count") {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (arg == "--settings") {
            options.settingsFile = value;
        } else if (arg == "--port") {
            // "COM7" has the form of a port name but no number, so it is refused here. "./COM7"
            // does not begin with COM and passes as a path.
            if (LooksLikeComPort(value) && ComPortNumber(value) < 0) {
                error = "the program has the ports COM1 to COM4, not " + value +
                        "; give one of them or the device path (for example /dev/ttyUSB0, or "
                        "./" +
                        value + " for a file of that name)";
                return false;
            }
            options.port = value;
        } else if (arg == "--values") {
            if (!ParseGroups(value, options.values, error))
                return false;
        } else if (!ParseNumber(value, options.count) || options.count < 1) {
            error = "--count needs a number of at least 1";
            return false;
        }
    }
    // Both sides are true when both options are given and false when neither is, so equality
    // catches the two wrong cases. An empty --port value counts as none.
    if (options.usb == !options.port.empty()) {
        error = "give either --port or --usb";
        return false;
    }
    return true;
}
