// SPDX-License-Identifier: GPL-3.0-or-later
// trxsim: a simulated serial instrument on a pseudo-terminal, for tests and demos.
//
// It prints the path of its terminal on the first line of standard output (and makes a symlink
// with --link), then answers command lines like an instrument of the family, but only while the
// program has set the line to the instrument's bit rate (8 data bits, no parity). See --help.

#include <asm/termbits.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

#include "tools/trxsim/Instrument.h"

namespace {

// Parses the options, opens a pseudo-terminal and lets Simulator::Run serve it until a signal or
// the unplug fault ends the loop. Bytes from the program pass through Receive and Take, which
// assemble a command line; Execute then asks Instrument for the answer, and Send writes it at
// once, paced or trickled. In printout mode commands are only recorded, and Run sends the
// configured lines on a timer instead. The signal handlers touch nothing but two globals, which
// the loop looks at on each pass. Everything runs in one thread, so a delayed or trickled reply
// also holds up reading.
volatile std::sig_atomic_t stopRequested = 0;
std::atomic<int> measurementsRequested{0}; // lock-free, so safe in a signal handler

// Does no more than set the flag, because little else is allowed in a signal handler; the loops in
// Run, SleepUntil and the trickling Send test it.
void OnSignal(int) {
    stopRequested = 1;
}
// A counter instead of a flag, so that several signals handled before the next pass of Run still
// store one measurement each.
void OnMeasure(int) {
    ++measurementsRequested;
}

// The defaults named here are repeated from the initialisers of Options, InstrumentSettings and
// Identity, so both places have to change together; the 4660 of --sequence, for example, is
// sequenceCount's 0x1234.
const char usage[] =
    "usage: trxsim [options]\n"
    "  --link PATH         make PATH a symlink to the terminal\n"
    "  --name TEXT         device name (default \"TRX 62\")\n"
    "  --version N         software version (default 320)\n"
    "  --class N           device class: 0 TRX, 1 densitometer, 2 Lumetta, 3 Lumetta-like,\n"
    "                      6 Viseon (default 0)\n"
    "  --old               old instrument without device information\n"
    "  --rate N            the only bit rate it answers at (default 9600)\n"
    "  --table             a scanning table sits in front of it\n"
    "  --table-status N    status byte of the table's replies (default 0)\n"
    "  --table-silent      the table answers only the probe\n"
    "  --white-status N    status byte of white and reference measurements (default 0)\n"
    "  --measurements N    stored measurements that the poll reports (default 0)\n"
    "  --demo              measurements are real-looking samples in turn (white tile, red,\n"
    "                      green, blue, yellow, pastel pink and blue, grey, black), every\n"
    "                      value computed from their spectra for D65 and the 2 degree observer\n"
    "  --measure-every MS  store another measurement every MS milliseconds; SIGUSR1 stores\n"
    "                      one at once\n"
    "  --conditions a,b,c,d,e   density standard, white base, illuminant, observer, filter\n"
    "  --channel K         filter index (0 B, 1 C, 2 M, 3 Y) of density replies (default 0)\n"
    "  --sequence R,N,V    densitometer function result: result code R, count N, value V\n"
    "                      (default: the request's first argument, 4660, 2.5)\n"
    "  --extended a,b,c,d,e,f   extended information A, F0..F3, C\n"
    "  --fault KIND[@CC][*N]    spoil the replies to command code CC (hex; all without it),\n"
    "                      N times (always without it). KIND: silence garbage cut lowercase\n"
    "                      (of the hex letters there are) notice errorword long\n"
    "                      noise xonxoff (endless, until the next command; without @CC also\n"
    "                      instead of printout lines) unplug (half the reply, then the\n"
    "                      terminal closes and trxsim ends)\n"
    "  --printout L1|L2|...  send these lines in turn instead of answering commands\n"
    "  --interval MS       time between printout lines (default 500)\n"
    "  --pace              send and take bytes at the time they need at the line's rate\n"
    "  --trickle SECONDS[@CC]  send the replies to command code CC (all without it, and\n"
    "                      the printout lines) one byte every SECONDS\n"
    "  --delay MS@CC[*N]   wait MS milliseconds before answering command code CC (hex),\n"
    "                      N times (always without it)\n"
    "  --log FILE          append \"rate preamble-bytes command\" for every command line\n"
    "  --timing FILE       append \"in T BYTES COMMAND\" for every command line and\n"
    "                      \"out T0 T1 BYTES COMMAND [new]\" for every reply (monotonic clock in\n"
    "                      ns, bytes on the wire; \"new\" marks a poll reporting a measurement)\n";

// A reply that starts late: a slow instrument, or one busy measuring.
struct ReplyDelay {
    // Length of the wait, converted from the milliseconds of the option.
    long long ns;
    std::string command; // two hex digits of the command code
    int remaining;       // -1 for every reply
};

// What the command line sets: the instrument's own behaviour goes into the nested settings, the
// rest concerns the terminal, the timing and the files.
struct Options {
    InstrumentSettings instrument;
    std::string link;
    std::string log;
    std::string timing;
    std::vector<std::string> printout;
    // Matters only when printout is not empty.
    long intervalMs = 500;
    // 0 switches the periodic measurements off.
    long measureEveryMs = 0;
    bool pace = false;
    // 0 switches trickling off; a positive value takes precedence over pace.
    long long trickleNs = 0;
    std::string trickleCommand; // empty: every reply
    std::vector<ReplyDelay> delays;
};

// Reads exactly count numbers separated by commas and fails when one is missing. Text after the
// last number is ignored, and on failure the values read so far have already been stored.
bool ParseList(const char* text, int* values, int count) {
    for (int i = 0; i < count; ++i) {
        char* end;
        // Base 0 takes decimal, 0x for hexadecimal and a leading 0 for octal, so "010" is 8.
        values[i] = static_cast<int>(std::strtol(text, &end, 0));
        if (end == text)
            return false;
        text = *end == ',' ? end + 1 : end;
    }
    return true;
}

// Splits KIND[@CC][*N]: "cut@2B*3" gives the kind Cut, the command "2B" and 3 replies. Without @
// or * the fault keeps its defaults, an empty command and -1, which mean every command and every
// reply.
bool ParseFault(const std::string& text, Fault& fault) {
    // With neither mark in the text find_first_of returns npos, and substr then takes the whole
    // text as the kind.
    std::string kind = text.substr(0, text.find_first_of("@*"));
    static const struct {
        const char* name;
        Fault::Kind kind;
    } kinds[] = {{"silence", Fault::Silence}, {"garbage", Fault::Garbage},
                 {"cut", Fault::Cut},         {"lowercase", Fault::LowerCase},
                 {"notice", Fault::Notice},   {"errorword", Fault::ErrorWord},
                 {"long", Fault::Long},       {"noise", Fault::Noise},
                 {"xonxoff", Fault::XonXoff}, {"unplug", Fault::Unplug}};
    bool known = false;
    for (const auto& k : kinds)
        if (kind == k.name) {
            fault.kind = k.kind;
            known = true;
        }
    if (!known)
        return false;
    if (auto at = text.find('@'); at != std::string::npos)
        fault.command = text.substr(at + 1, 2);
    if (auto times = text.find('*'); times != std::string::npos)
        fault.remaining = std::atoi(text.c_str() + times + 1);
    return true;
}

// Takes MS@CC[*N]: "500@07*2" gives 500000000 ns, the code "07" and 2 replies. The code has to be
// two characters long, since the optional star is looked for right behind them.
bool ParseDelay(const char* text, ReplyDelay& delay) {
    char* end;
    delay.ns = std::strtoll(text, &end, 10) * 1000000LL;
    if (end == text || *end != '@' || std::strlen(end + 1) < 2)
        return false;
    delay.command = std::string(end + 1, 2);
    // end points at the @, so end[3] is the character after the two digits; it is the terminating
    // null when no count follows.
    delay.remaining = end[3] == '*' ? std::atoi(end + 4) : -1;
    return true;
}

// Returns false at the first argument it cannot use; what was parsed before stays in options. A
// repeated option overwrites its earlier value, except that --fault, --delay and --printout add to
// their lists.
bool ParseOptions(int argc, char** argv, Options& options) {
    InstrumentSettings& s = options.instrument;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Consumes the next argument by advancing i, so it must be called at most once per option;
        // null means that the command line ended.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        // The options without a value have to be tested before the branch that calls value(), or
        // they would swallow the argument after them.
        if (arg == "--demo") {
            s.demo = true;
        } else if (arg == "--old") {
            s.identity.deviceInfo = false;
        } else if (arg == "--table") {
            s.table = true;
        } else if (arg == "--table-silent") {
            s.tableSilent = true;
        } else if (arg == "--pace") {
            options.pace = true;
        } else if (!(v = value())) {
            // Reached when the last argument is none of the plain switches and so has no value
            // behind it.
            return false;
        } else if (arg == "--link") {
            options.link = v;
        } else if (arg == "--log") {
            options.log = v;
        } else if (arg == "--timing") {
            options.timing = v;
        } else if (arg == "--channel") {
            s.densityChannel = std::atoi(v);
        } else if (arg == "--sequence") {
            // All three parts are required, and nothing may follow the last one. The two integers
            // accept 0x notation: "1,0x10,2.5" sets the result 1, the count 16 and the value 2.5.
            char* end;
            s.sequenceResult = static_cast<int>(std::strtol(v, &end, 0));
            if (end == v || *end != ',')
                return false;
            s.sequenceCount = static_cast<int>(std::strtol(end + 1, &end, 0));
            if (*end != ',')
                return false;
            s.sequenceValue = std::strtof(end + 1, &end);
            if (*end != '\0')
                return false;
        } else if (arg == "--name") {
            s.identity.name = v;
        } else if (arg == "--version") {
            s.identity.version = std::atoi(v);
        } else if (arg == "--class") {
            s.identity.deviceClass = std::atoi(v);
        } else if (arg == "--rate") {
            s.rate = std::strtoul(v, nullptr, 10);
        } else if (arg == "--table-status") {
            s.tableStatus = std::atoi(v);
        } else if (arg == "--white-status") {
            s.whiteStatus = std::atoi(v);
        } else if (arg == "--measurements") {
            s.measurements = std::atoi(v);
        } else if (arg == "--conditions") {
            if (!ParseList(v, s.conditions, 5))
                return false;
        } else if (arg == "--extended") {
            if (!ParseList(v, s.extended, 6))
                return false;
        } else if (arg == "--fault") {
            Fault fault{};
            if (!ParseFault(v, fault))
                return false;
            s.faults.push_back(fault);
        } else if (arg == "--printout") {
            std::string lines = v;
            // "A||B" gives three lines, the middle one empty. For the last piece bar is npos, so
            // the length is huge and substr stops at the end of the text.
            for (std::size_t start = 0;;) {
                auto bar = lines.find('|', start);
                options.printout.push_back(lines.substr(start, bar - start));
                if (bar == std::string::npos)
                    break;
                start = bar + 1;
            }
        } else if (arg == "--measure-every") {
            options.measureEveryMs = std::atol(v);
        } else if (arg == "--interval") {
            options.intervalMs = std::atol(v);
        } else if (arg == "--delay") {
            ReplyDelay delay{};
            if (!ParseDelay(v, delay))
                return false;
            options.delays.push_back(delay);
        } else if (arg == "--trickle") {
            // strtod stops at the @, so "0.5@07" gives 500000000 ns for the replies to command 07.
            options.trickleNs = static_cast<long long>(std::strtod(v, nullptr) * 1e9);
            if (const char* at = std::strchr(v, '@'))
                options.trickleCommand = std::string(at + 1).substr(0, 2);
        } else {
            return false;
        }
    }
    return true;
}

// Monotonic time in nanoseconds.
long long Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

// Takes an absolute time on the clock of Now(), so a sleep interrupted by SIGUSR1 resumes towards
// the same deadline instead of starting over. An interruption after a stop request ends the wait
// early, and a time already past returns at once.
void SleepUntil(long long when) {
    timespec t{static_cast<time_t>(when / 1000000000LL), static_cast<long>(when % 1000000000LL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR && !stopRequested)
        ;
}

// The line as the program set it on its side of the terminal.
struct LineState {
    unsigned long rate = 0;
    bool eightNone = false;
    long long byteNs = 0; // time of one character on the wire
};

// The termios2 call is used because it reports the speed as a plain number, so rates outside the
// standard Bxxx constants can be compared too. If it fails, the state keeps rate 0 and eightNone
// false, and Execute does not answer.
LineState ReadLineState(int master) {
    LineState state;
    termios2 tio{};
    if (ioctl(master, TCGETS2, &tio) != 0)
        return state;
    state.rate = tio.c_ospeed;
    state.eightNone = (tio.c_cflag & CSIZE) == CS8 && !(tio.c_cflag & PARENB);
    int bits[] = {5, 6, 7, 8};
    // The size field takes the values 0x00, 0x10, 0x20 and 0x30 for 5 to 8 data bits, so shifting
    // it by four gives the index into bits.
    int dataBits = bits[(tio.c_cflag & CSIZE) >> 4];
    // Start bit, data bits, parity and stop bits. With 8 data bits, no parity and one stop bit
    // that is 10 bits, at 9600 bit/s 1041666 ns per character.
    int frame = 1 + dataBits + ((tio.c_cflag & PARENB) ? 1 : 0) + ((tio.c_cflag & CSTOPB) ? 2 : 1);
    if (state.rate > 0)
        state.byteNs = 1000000000LL * frame / static_cast<long long>(state.rate);
    return state;
}

// Joins the instrument to the terminal: it assembles command lines, decides when a reply goes out
// and keeps the two record files. The master descriptor is borrowed; main opens and closes it.
class Simulator {
public:
    // The parameter is moved from in the first initialiser, so everything after it has to read
    // this->options.
    Simulator(Options options, int master)
        : options(std::move(options)), instrument(this->options.instrument), master(master) {
        // A file that cannot be opened leaves the pointer null, and the simulator then runs
        // without that record.
        if (!this->options.log.empty())
            log = std::fopen(this->options.log.c_str(), "a");
        if (!this->options.timing.empty())
            timing = std::fopen(this->options.timing.c_str(), "a");
    }
    ~Simulator() {
        if (log)
            std::fclose(log);
        if (timing)
            std::fclose(timing);
    }

    void Run() {
        long long nextPrintout = Now() + options.intervalMs * 1000000LL;
        long long nextMeasurement = Now() + options.measureEveryMs * 1000000LL;
        while (!stopRequested && !instrument.Unplugged()) {
            // exchange takes the count and clears it in one step, so a signal arriving in between
            // is kept for the next pass.
            for (int n = measurementsRequested.exchange(0); n > 0; --n)
                instrument.AddMeasurement();
            if (options.measureEveryMs > 0 && Now() >= nextMeasurement) {
                instrument.AddMeasurement();
                // Counted from the planned time, not from now, so the intervals do not drift;
                // after a long reply the overdue measurements are made up, one per pass.
                nextMeasurement += options.measureEveryMs * 1000000LL;
            }
            // The wait is bounded so that stop requests, SIGUSR1 and --measure-every are noticed
            // even when no bytes arrive.
            int timeout = 100;
            if (!options.printout.empty())
                timeout = static_cast<int>(std::max(0LL, (nextPrintout - Now()) / 1000000LL));
            // The short wait keeps the noise stream going between looks at the input.
            if (instrument.Noisy())
                timeout = 1;
            pollfd p{master, POLLIN, 0};
            int n = poll(&p, 1, timeout);
            // Input goes before noise, since the stream ends only when a further command has been
            // read and answered.
            if (n > 0 && (p.revents & POLLIN))
                Receive();
            else if (instrument.Noisy())
                WriteAll(instrument.NoiseBytes().data(), instrument.NoiseBytes().size());
            if (!options.printout.empty() && Now() >= nextPrintout) {
                SendPrintoutLine();
                nextPrintout += options.intervalMs * 1000000LL;
            }
        }
        // The half reply reaches the program before the terminal goes.
        if (instrument.Unplugged())
            SleepUntil(Now() + 100000000LL);
    }

private:
    // One read may hold part of a line or several lines; the state in command, inCommand, preamble
    // and lineBytes carries over between calls. The descriptor does not block, so a read without
    // data simply returns.
    void Receive() {
        unsigned char buffer[4096];
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0)
            return;
        LineState line = ReadLineState(master);
        // A pseudo-terminal passes bytes at once; with pacing they count as arriving one
        // character time after the other.
        receivedUntil = std::max(receivedUntil, Now()) + n * line.byteNs;
        for (ssize_t i = 0; i < n; ++i) {
            // Counted before Take, so that Execute sees the line end included: ";07" and a CR are
            // 4 bytes.
            ++lineBytes;
            Take(buffer[i]);
        }
    }

    // A command is what lies between a semicolon and the next CR or LF. A second semicolon starts
    // it afresh, 0xFF bytes are counted but never become part of it, and other bytes outside a
    // command are dropped.
    void Take(unsigned char c) {
        if (c == 0xFF) {
            ++preamble;
        } else if (c == ';') {
            command.clear();
            inCommand = true;
        } else if (c == '\r' || c == '\n') {
            // Execute has to run before the resets because it records preamble and lineBytes.
            // After CR LF the command runs once: the CR clears inCommand, and the LF finds nothing
            // to do.
            if (inCommand)
                Execute();
            inCommand = false;
            preamble = 0;
            lineBytes = 0;
        } else if (inCommand) {
            command += static_cast<char>(c);
        }
    }

    // Records the command first, so that lines sent at a wrong rate or in printout mode appear in
    // the files as well, and only then decides whether the instrument hears it.
    void Execute() {
        LineState line = ReadLineState(master);
        if (log) {
            std::fprintf(log, "%lu %d ;%s\n", line.rate, preamble, command.c_str());
            std::fflush(log);
        }
        // The line end that follows a CR is counted with the next line: both are on the wire.
        if (timing)
            std::fprintf(timing, "in %lld %d %s\n", receivedUntil, lineBytes, command.c_str());
        if (!options.printout.empty())
            return;
        // Answer is not called here, so a command at the wrong rate neither uses up a fault count
        // nor stops a noise stream. The check uses the rate from before the command, which may
        // itself change it.
        if (line.rate != instrument.Rate() || !line.eightNone)
            return; // noise on the instrument's side of the line
        const std::string reply = instrument.Answer(command);
        // An empty reply skips the wait and so does not use up one of the delay's N times.
        if (!reply.empty())
            WaitIfDelayed(command.substr(0, 2));
        // Taken after the delay, so the recorded start includes it.
        const long long start = std::max(receivedUntil, Now());
        Send(reply, line, command.substr(0, 2));
        if (timing && !reply.empty()) {
            const bool newMeasurement =
                command.compare(0, 2, "07") == 0 && reply.compare(0, 5, ":1201") == 0;
            std::fprintf(timing, "out %lld %lld %zu %s%s\n", start, Now(), reply.size(),
                         command.c_str(), newMeasurement ? " new" : "");
            std::fflush(timing);
        }
    }

    // Called only while printout has lines; an empty list would make the modulo below divide by
    // zero. At a wrong rate it returns before moving the index, so the same line is tried again at
    // the next interval.
    void SendPrintoutLine() {
        LineState line = ReadLineState(master);
        if (line.rate != instrument.Rate())
            return;
        // During noise the line is dropped, but its turn still passes.
        if (!instrument.Noisy())
            Send(instrument.Printout(options.printout[printoutIndex] + "\r\n"), line, {});
        printoutIndex = (printoutIndex + 1) % options.printout.size();
    }

    // Delays given for the same code add up, as each matching entry sleeps in turn. A count
    // reaching 0 disables its entry, while -1 is never decremented.
    void WaitIfDelayed(const std::string& code) {
        for (ReplyDelay& delay : options.delays)
            if (delay.command == code && delay.remaining != 0) {
                if (delay.remaining > 0)
                    --delay.remaining;
                SleepUntil(Now() + delay.ns);
            }
    }

    // code: the command code of the reply, empty for a printout line.
    void Send(const std::string& bytes, const LineState& line, const std::string& code) {
        if (bytes.empty())
            return;
        if (options.trickleNs > 0 &&
            (options.trickleCommand.empty() || options.trickleCommand == code)) {
            // The first byte goes at once and each later one at a fixed distance from it: three
            // bytes at 0.5 s leave at 0, 0.5 and 1 s, however long the writes take.
            long long when = Now();
            for (std::size_t i = 0; i < bytes.size() && !stopRequested; ++i) {
                if (i > 0) {
                    when += options.trickleNs;
                    SleepUntil(when);
                }
                WriteAll(&bytes[i], 1);
            }
            return;
        }
        if (!options.pace) {
            WriteAll(bytes.data(), bytes.size());
            return;
        }
        // The reply cannot begin before the command's last character would have arrived on a real
        // line.
        long long when = std::max(receivedUntil, Now());
        for (char c : bytes) {
            // Added before the write, because a receiver has a character only once its last bit is
            // in.
            when += line.byteNs;
            SleepUntil(when);
            WriteAll(&c, 1);
        }
    }

    // The terminal may accept fewer bytes than offered, hence the loop over the rest.
    void WriteAll(const char* data, std::size_t length) {
        while (length > 0) {
            ssize_t n = write(master, data, length);
            if (n <= 0)
                return; // the program does not read: the bytes are lost, as on a real line
            data += n;
            length -= static_cast<std::size_t>(n);
        }
    }

    // Has to stay declared before instrument, which is initialised from it.
    Options options;
    Instrument instrument;
    int master;
    std::FILE* log = nullptr;
    std::FILE* timing = nullptr;
    int lineBytes = 0; // bytes received since the last line end
    std::string command;
    bool inCommand = false;
    int preamble = 0;
    // When the last byte read counts as fully arrived, on the clock of Now(); the earliest start
    // of a reply.
    long long receivedUntil = 0;
    std::size_t printoutIndex = 0;
};

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(usage, stderr);
        return 2;
    }
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::perror("trxsim: pseudo-terminal");
        return 1;
    }
    std::string path = ptsname(master);
    // Holding our own end of the terminal open keeps the master readable while the program
    // closes and reopens the port.
    int keep = open(path.c_str(), O_RDWR | O_NOCTTY);
    if (keep < 0) {
        std::perror("trxsim: terminal");
        return 1;
    }
    // Without this, a write to a program that has stopped reading would block the whole loop.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    if (!options.link.empty()) {
        // symlink fails on an existing name, so a link left at this path by an earlier run has to
        // go first.
        unlink(options.link.c_str());
        if (symlink(path.c_str(), options.link.c_str()) != 0) {
            std::perror("trxsim: link");
            return 1;
        }
    }
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGUSR1, OnMeasure);
    // Printed only after the link and the handlers are in place: whoever waits for this line may
    // use the link or send SIGUSR1 at once, which would otherwise end the process.
    std::printf("%s\n", path.c_str());
    // Standard output is buffered when it goes to a pipe, and a reader waiting for the path would
    // get nothing.
    std::fflush(stdout);

    // The simulator gets a copy of the options, so the link path is still there below. The
    // temporary ends with this statement, which closes the record files before the terminal.
    Simulator(options, master).Run();

    if (!options.link.empty())
        unlink(options.link.c_str());
    close(keep);
    close(master);
    return 0;
}
