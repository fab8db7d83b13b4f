// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One measurement as the journal keeps it: what reached the program, what it typed and how far
// the typing got. Plain data, no toolkit; texts are 8-bit in the program's code page, as typed.

#include "color/OutputSteps.h"

#include <cstdint>
#include <string>
#include <vector>

// How far the typing of a measurement got.
enum class TypingState {
    Waiting = 0,  // in the queue, no key typed yet
    Typing = 1,   // keys are being typed; after a crash it reads as Stopped at the step reached
    Typed = 2,    // every step typed
    Stopped = 3,  // typing ended before the last step (step reached in stepsTyped)
    NotTyped = 4, // never typed: pushed out of a full queue or left waiting by an earlier run
};

struct JournalInstrument {
    std::string name;
    std::uint32_t deviceType = 0;
    std::string softwareVersion;
    std::string deviceClass;
    std::string connection; // the port or "USB"
};

struct JournalFunction {
    std::string name;
    std::vector<float> rawValues;
    OutputSteps steps; // what this function typed
};

struct MeasurementRecord {
    long long id = 0; // given by the journal
    // When the measurement reached the program: UTC in milliseconds since 1970, and the local
    // time of that moment as the operator read it ("2026-12-19 18:03:04").
    long long receivedUtcMs = 0;
    std::string receivedLocal;
    JournalInstrument instrument;
    std::string conditions; // the measurement conditions as text
    long measurementNumber = 0;
    std::vector<JournalFunction> functions;
    OutputSteps steps; // the whole block as typed, separators included
    // The separator codes in use when it was typed.
    int itemSeparator = 0;
    int functionSeparator = 0;
    int blockSeparator = 0;

    // False when a function's request failed: its separators were typed, its values not.
    bool complete = true;

    TypingState state = TypingState::Waiting;
    int stepsTyped = 0; // steps of the block typed so far
    int typedAgain = 0; // times "Type again" typed it whole
};

// The texts of the block's text steps in order: the values as they were typed.
inline std::vector<std::string> TypedValues(const MeasurementRecord& record) {
    std::vector<std::string> values;
    for (const OutputStep& step : record.steps)
        if (step.kind == OutputStep::Text)
            values.push_back(step.text);
    return values;
}
