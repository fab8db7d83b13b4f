// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the simulated instrument answers: one command line in, the bytes to send back out.
// Knows nothing about the pseudo-terminal, so that the answers can be read as a table.

#include <cstdint>
#include <string>
#include <vector>

struct Fault {
    enum Kind { Silence, Garbage, Cut, LowerCase, Notice, ErrorWord, Long, Noise, XonXoff, Unplug };
    Kind kind;
    std::string command; // two hex digits of the command code; empty for every command
    int remaining = -1;  // how many replies it spoils; -1 for all
};

struct Identity {
    std::string name = "TRX 62";
    int version = 320;
    int deviceClass = 0;
    bool deviceInfo = true; // false: an old instrument that knows neither ";" nor ";2B"
};

struct InstrumentSettings {
    Identity identity;
    unsigned long rate = 9600;
    bool table = false;
    bool tableSilent = false;
    int tableStatus = 0;
    int whiteStatus = 0;
    int measurements = 0;                 // stored measurements that the poll reports one by one
    int conditions[5] = {0, 0, 1, 1, 0};  // density standard, white base, illuminant, observer,
                                          // filter
    int extended[6] = {0, 0, 0, 0, 0, 0}; // A, F0..F3, C
    int densityChannel = 0;               // the filter index of density replies
    // The densitometer's current measurement-function result; without a result code it echoes
    // the request's first argument.
    int sequenceResult = -1;
    int sequenceCount = 0x1234;
    float sequenceValue = 2.5f;
    std::vector<Fault> faults;
    // Measurements carry the demo's samples in turn (DemoSamples.h) instead of the numbered
    // values of SimValues that tests compare against.
    bool demo = false;
};

// The values every stored measurement carries; tests compare against the same formulas.
namespace SimValues {
inline float Colour(int number, int system, int i) {
    return static_cast<float>(number) + static_cast<float>(system) / 4.0f + static_cast<float>(i);
}
inline float Difference(int number, int formula, int i) {
    return static_cast<float>(formula) - 0.5f * static_cast<float>(i + number);
}
inline float Index(int number, int index) {
    return 100.0f - static_cast<float>(number + index);
}
inline float Density(int number, int i) {
    return 0.25f * static_cast<float>(i + 1 + number);
}
inline float Spectrum(int number, int i) {
    return 0.01f * static_cast<float>(i + number);
}
} // namespace SimValues

class Instrument {
public:
    explicit Instrument(InstrumentSettings settings) : settings(std::move(settings)) {}

    // The bit rate at which it currently answers; commands may change it.
    unsigned long Rate() const { return settings.rate; }

    // The answer to one command line (without the ";" and the line end), possibly empty.
    std::string Answer(const std::string& command);
    // True after a command that the fault "noise" or "xonxoff" spoilt, until the next command:
    // the line then carries an endless stream of NoiseBytes instead of a reply.
    bool Noisy() const { return !noise.empty(); }
    const std::string& NoiseBytes() const { return noise; }
    // A printout line as the faults that spoil every reply leave it: noise faults start their
    // stream instead.
    std::string Printout(const std::string& line);
    // True once the fault "unplug" sent the first half of a reply: the instrument is gone.
    bool Unplugged() const { return unplugged; }
    // The operator measured another sample.
    void AddMeasurement() { ++settings.measurements; }

    // The number by which the program asks for differences: against the instrument's reference.
    static constexpr int ReferenceNumber = 64;

private:
    // The demo sample a request means: the number itself, or for the reference number the
    // measurement reported last.
    int DemoMeasurement(int requested) const;
    std::string Reply(const std::string& command, bool& hasErrorWord);
    std::string TableReply(const std::string& command);
    std::string Spoil(const std::string& code, std::string reply, bool hasErrorWord);

    InstrumentSettings settings;
    int nextMeasurement = 1;
    std::string noise;
    bool unplugged = false;
};
