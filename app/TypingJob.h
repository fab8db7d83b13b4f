// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Typing as a job that can wait: a block is its steps with a position. When a window of ours
// becomes active in the middle of a block, typing stops at the step and key reached and goes on
// from there once the focus is elsewhere, so that every block arrives whole, once, in order.

#include "app/KeyOutput.h"
#include "app/TypeSteps.h"
#include "color/OutputSteps.h"
#include "journal/MeasurementRecord.h"
#include "platform/Timer.h"

#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <vector>

struct TypingBlock {
    long long journalId = 0; // the measurement in the journal; 0 when it is in none
    OutputSteps steps;
    bool measurement = true; // starts a new row: the separator key count begins at 0
    bool again = false;      // "Type again": counted as such once typed whole
};

class TypingJob {
public:
    explicit TypingJob(TypingBlock block) : block(std::move(block)) {}

    // Types from the position reached; true when the block is complete, false when a window of
    // ours became active (the position stays at the first key not typed). stepDone hears 0 when
    // the first key is about to be typed, then the steps typed after each step.
    bool Type(const Separators& separators, const std::function<void(int)>& stepDone = {});
    bool Started() const { return started; }
    bool Complete() const { return step == block.steps.size(); }
    int StepsTyped() const { return static_cast<int>(step); }
    const TypingBlock& Block() const { return block; }

private:
    bool TypeStep(const OutputStep& current, const Separators& separators);

    TypingBlock block;
    std::size_t step = 0;
    bool started = false;
    // Within the current step: the character of a text, or the key of a separator.
    std::size_t key = 0;
    std::vector<KeyStroke> separatorKeys;
    bool separatorKeysTaken = false;
};

// The blocks waiting to be typed, oldest first, on the GUI thread.
class TypingQueue {
public:
    // What the journal records: a block's state and the steps typed so far (after every step,
    // so that a crash leaves "stopped at step k").
    using ProgressHandler = std::function<void(const TypingBlock&, TypingState, int stepsTyped)>;
    // The status text changed (empty: nothing to say).
    using StatusHandler = std::function<void(const std::string&)>;

    static constexpr std::size_t DefaultBound = 1000;
    // How often a waiting queue looks whether the focus has left our windows.
    static constexpr unsigned long RetryMs = 100;

    TypingQueue(Separators separators, std::size_t bound = DefaultBound);
    void SetProgressHandler(ProgressHandler handler) { progress = std::move(handler); }
    void SetStatusHandler(StatusHandler handler) { status = std::move(handler); }

    // Queues the block and types what waits as far as the focus allows. Past the bound the
    // oldest block not yet begun leaves the queue as not typed.
    void Add(TypingBlock block);
    // Types what waits as far as the focus allows; true when nothing waits any more.
    bool Run();

    std::size_t Waiting() const { return jobs.size(); }
    std::size_t NotTypedForTheBound() const { return dropped; }
    // "2 measurements wait: click into ...", and a word on blocks pushed out past the bound.
    std::string StatusText() const;

private:
    void Report(const TypingBlock& block, TypingState state, int stepsTyped);
    void StatusChanged();

    Separators separators;
    std::size_t bound;
    // A list: blocks added or pushed out while one is typed (typing processes events) leave
    // the one being typed where it is.
    std::list<TypingJob> jobs;
    std::size_t dropped = 0;
    bool running = false;
    Timer retry;
    ProgressHandler progress;
    StatusHandler status;
    std::string lastStatus;
};

class Journal;
// Records each block's progress in the journal ("Type again" counted once typed whole).
TypingQueue::ProgressHandler JournalProgress(Journal& journal);
