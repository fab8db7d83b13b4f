// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer targets of the serial instrument: arbitrary replies, one for each command line the
// program sends, through one of the program's operations on a real pseudo-terminal. Built once
// for each outside input (INSTRUMENT_FUZZ_OPERATIONS): the meaning of each command's reply, the
// identification with the device name, the scanning table's replies and the condition check.
// An operation that fails leaves its outputs as they were, and a name is plain text of at most
// its length.

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <fuzzer/FuzzedDataProvider.h>

#include "color/TrxSet.h"
#include "instrument/DeviceAccess.h"
#include "instrument/TRXLib.h"
#include "tests/instrument/fuzz/FuzzInstrument.h" // last: it brings Qt's keywords

namespace {

FuzzInstrument* instrument = nullptr;

// Outputs that a failed request must leave alone.
constexpr float Untouched = -12345.5f;

// A request that fills N values, started on values marked untouched: when it fails, it must
// have left every one of them alone.
template <std::size_t N, typename Request> void CheckValues(Request request) {
    float values[N];
    std::fill(std::begin(values), std::end(values), Untouched);
    if (request(values))
        return;
    for (float v : values)
        if (std::memcmp(&v, &Untouched, sizeof v) != 0)
            __builtin_trap();
}

void Commands(TRXLib& lib, FuzzedDataProvider& in) {
    const std::uint8_t number = in.ConsumeIntegral<std::uint8_t>();
    const std::uint8_t code = in.ConsumeIntegral<std::uint8_t>();
    std::uint8_t flag = 0, index = 0, status = 0, measurement = 0;
    switch (in.ConsumeIntegralInRange(0, 10)) {
    case 0:
        CheckValues<3>(
            [&](float* values) { return lib.RequestColour(number, code, values, flag); });
        break;
    case 1:
        CheckValues<4>(
            [&](float* values) { return lib.RequestColourDifference(number, code, values, flag); });
        break;
    case 2:
        CheckValues<36>(
            [&](float* values) { return lib.RequestSpectrum(number, code, values, flag); });
        break;
    case 3:
        CheckValues<4>(
            [&](float* values) { return lib.RequestDensity(number, values, index, flag); });
        break;
    case 4:
        CheckValues<1>(
            [&](float* values) { return lib.RequestIndexValue(number, code, values, flag); });
        break;
    case 5: {
        std::uint8_t result = 0, after = 0, last = 0;
        std::uint16_t word = 0;
        float value = 0;
        lib.RequestSequenceValue(number, code, result, after, word, value, last);
        break;
    }
    case 6:
        lib.PollNewMeasurement(status, measurement);
        break;
    case 7: {
        int a = 0, b = 0, c = 0, d = 0, e = 0;
        lib.RequestParameters(a, b, c, d, e);
        break;
    }
    case 8: {
        std::uint8_t info[6] = {};
        lib.RequestExtendedInfo(info);
        std::uint16_t temperature = 0;
        lib.RequestDxxTemperature(code, temperature);
        break;
    }
    case 9: {
        std::uint8_t mode = 0;
        lib.RequestMode(code, mode);
        lib.SetFilter(code);
        break;
    }
    default:
        lib.MeasureWhite();
        lib.MeasureReference(number, code, true);
        break;
    }
}

void Identification(TRXLib& lib) {
    lib.Identify();
    const std::string name = lib.DeviceName();
    if (name.size() > TRXProtokoll::NameLength || name.find('\0') != std::string::npos)
        __builtin_trap();
    lib.DeviceTypeCode();
    lib.SoftwareVersion();
}

void Table(TRXLib& lib, FuzzedDataProvider& in) {
    const std::uint8_t b = in.ConsumeIntegral<std::uint8_t>();
    std::uint16_t w1 = in.ConsumeIntegral<std::uint16_t>(), w2 = in.ConsumeIntegral<std::uint16_t>();
    std::uint8_t last = 0;
    switch (in.ConsumeIntegralInRange(0, 6)) {
    case 0:
        lib.TableCommand00(b, w1, w2);
        break;
    case 1:
        lib.TableCommand03();
        break;
    case 2:
        lib.TableCommand04();
        break;
    case 3:
        lib.TableCommand05(b, w1, w2, last);
        break;
    case 4:
        lib.TableCommand06(b);
        break;
    case 5:
        lib.ChangeHandshake(b);
        break;
    default:
        lib.SetTableMode(b);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    AnsweringResponder& responder = StartInstrumentFuzzing();
    // The condition check repeats its filter instruction for as long as it is confirmed.
    responder.answer = INSTRUMENT_FUZZ_OPERATIONS == 4 ? 0 : 1;
    instrument = new FuzzInstrument;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    TRXLib lib;
    if (!lib.Port().Open(0, false) || !lib.Port().Configure(9600, 8, 0, 1, true))
        __builtin_trap();
    lib.SetReplyTimeout(200);
    const bool identifyFirst = in.ConsumeBool();
    instrument->Script(in);
    if (identifyFirst && INSTRUMENT_FUZZ_OPERATIONS != 2)
        lib.Identify();
#if INSTRUMENT_FUZZ_OPERATIONS == 1
    Commands(lib, in);
#elif INSTRUMENT_FUZZ_OPERATIONS == 2
    Identification(lib);
#elif INSTRUMENT_FUZZ_OPERATIONS == 3
    Table(lib, in);
#else
    {
        DeviceAccess access(&lib, "/nonexistent");
        TrxSet wanted(nullptr, static_cast<unsigned long>(lib.DeviceTypeCode()));
        access.CheckSettings(wanted);
        MeasurementConditions conditions;
        access.ParameterRequest(conditions);
    }
#endif
    lib.ClosePort();
    return 0;
}
