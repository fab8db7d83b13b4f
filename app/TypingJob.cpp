// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TypingJob.h"

#include "app/OutputSeparator.h"
#include "journal/Journal.h"
#include "platform/Keyboard.h"
#include "platform/Misc.h"
#include "text/Text.h"

namespace {

constexpr const char* TextGroup = "TypingQueue";
enum Texts { OneWaitsText, SomeWaitText, NotTypedText };

// Replaces the first "%1" only; a text without one comes back unchanged.
std::string WithNumber(std::string text, std::size_t number) {
    const std::size_t at = text.find("%1");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(number));
    return text;
}

} // namespace

// Returns true once the step is typed whole. Otherwise key stays at the first character or stroke
// not typed, and the next call goes on there.
bool TypingJob::TypeStep(const OutputStep& current, const Separators& separators) {
    if (current.kind == OutputStep::Text) {
        // The result is the number of characters typed from key on: for "52.31" with key at 2, a
        // result of 3 makes 5 and completes the step.
        key += TypeText(current.text, key);
        return key >= current.text.size();
    }
    if (!separatorKeysTaken) {
        OutputSeparator& separator = current.kind == OutputStep::ItemSeparator ? separators.item
                                     : current.kind == OutputStep::FunctionSeparator
                                         ? separators.function
                                         : separators.block;
        // Once: the keys depend on the separator key count, which taking them changes.
        separatorKeys = separator.TakeKeys();
        separatorKeysTaken = true;
    }
    // A refused stroke leaves key on it. With a count of 3, BackLeftThenDown gives Left, Left,
    // Left, Down; stopped at key 2, typing resumes with the third Left although the count is
    // already 0.
    while (key < separatorKeys.size() && TypeStroke(separatorKeys[key]))
        ++key;
    return key >= separatorKeys.size();
}

bool TypingJob::Type(const Separators& separators, const std::function<void(int)>& stepDone) {
    KeyOutputBurst burst;
    if (!started) {
        // Nothing is typed, and nothing counted, while a window of ours is active.
        GetKeyboard().RefreshFocusChain();
        // Leaves started false, so the queue may still push this block out and a later call begins
        // it afresh.
        if (IsOwnWindowActive())
            return false;
        started = true;
        // Reached once per block; a resumed block keeps the count its own separators have built
        // up.
        if (block.measurement)
            SetSeparatorKeyCount(0);
        if (stepDone)
            stepDone(0);
    }
    while (step < block.steps.size()) {
        if (!TypeStep(block.steps[step], separators))
            return false;
        ++step;
        key = 0;
        // Without this the next separator would find key past the old strokes or type them again.
        separatorKeysTaken = false;
        separatorKeys.clear();
        if (stepDone)
            stepDone(static_cast<int>(step));
    }
    return true;
}

TypingQueue::TypingQueue(Separators separators, std::size_t bound)
    : separators(separators), bound(bound) {
    retry.ChangeTimeout(RetryMs);
    retry.SetTimeoutHdl([this](Timer*) { Run(); });
}

void TypingQueue::Report(const TypingBlock& block, TypingState state, int stepsTyped) {
    if (progress)
        progress(block, state, stepsTyped);
}

void TypingQueue::Add(TypingBlock block) {
    jobs.emplace_back(std::move(block));
    Report(jobs.back().Block(), TypingState::Waiting, 0);
    while (jobs.size() > bound) {
        // The block being typed stays: half a block in the sheet would be worse.
        auto oldest = jobs.begin();
        // With a bound of 2 and A begun, B and C waiting, B is the one that leaves.
        if (oldest->Started())
            ++oldest;
        // Reported before the erase, which destroys the block the handler is given.
        Report(oldest->Block(), TypingState::NotTyped, 0);
        jobs.erase(oldest);
        ++dropped;
    }
    // When Add is called from within a run this returns at once, and the outer loop reaches the
    // new block in its turn.
    Run();
}

bool TypingQueue::Run() {
    // Typing processes events between keys; a block added meanwhile waits for this run.
    if (running)
        return false;
    running = true;
    retry.Stop();
    while (!jobs.empty()) {
        TypingJob& job = jobs.front();
        const bool complete = job.Type(
            separators, [&](int steps) { Report(job.Block(), TypingState::Typing, steps); });
        // The unfinished job stays at the front, so no later block can overtake it.
        if (!complete)
            break;
        // The job lives in the list, so it must be reported before pop_front destroys it.
        Report(job.Block(), TypingState::Typed, job.StepsTyped());
        Sound::Beep();
        jobs.pop_front();
    }
    // The count of dropped blocks stays in the status text until the whole backlog is typed.
    if (jobs.empty())
        dropped = 0;
    else
        retry.Start();
    // Cleared before the status handler runs, so that a call to Add or Run from there is not
    // turned away.
    running = false;
    StatusChanged();
    return jobs.empty();
}

std::string TypingQueue::StatusText() const {
    std::string text;
    if (!jobs.empty()) {
        const TextSegment texts(TextGroup);
        text =
            jobs.size() == 1 ? texts[OneWaitsText] : WithNumber(texts[SomeWaitText], jobs.size());
    }
    if (dropped > 0) {
        if (!text.empty())
            text += " ";
        text += WithNumber(TextSegment(TextGroup)[NotTypedText], dropped);
    }
    return text;
}

void TypingQueue::StatusChanged() {
    const std::string text = StatusText();
    if (text == lastStatus)
        return;
    // Stored before the handler is called, so a nested change is compared with the text now being
    // shown.
    lastStatus = text;
    if (status)
        status(text);
}

TypingQueue::ProgressHandler JournalProgress(Journal& journal) {
    // The handler keeps a reference, so the journal must outlive the queue that holds it.
    return [&journal](const TypingBlock& block, TypingState state, int stepsTyped) {
        if (block.journalId == 0)
            return;
        journal.SetState(block.journalId, state, stepsTyped);
        if (block.again && state == TypingState::Typed)
            journal.CountTypedAgain(block.journalId);
    };
}
