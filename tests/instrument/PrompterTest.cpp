// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument's boxes, wait cursor and beep reach the installed prompter and nothing else.

#include <string>
#include <vector>

#include "instrument/SerialPort.h"
#include "instrument/TRXDevice.h"
#include "platform/Prompter.h"
#include "tests/instrument/SerialTestSupport.h"

namespace {

// Records what the instrument code asks of the user, so the tests can tell a request sent to the
// prompter from a box opened directly. Its constructor installs it and its destructor removes it,
// so it serves until the end of the test's block. Ask answers RET_OK at once and opens nothing;
// the fixture's responder, which logs real boxes, must therefore stay empty while it is installed.
class RecordingPrompter : public Prompter {
public:
    RecordingPrompter() { SetPrompter(this); }
    ~RecordingPrompter() override { SetPrompter(nullptr); }

    short Ask(const Prompt& prompt) override {
        prompts.push_back(prompt);
        return RET_OK;
    }
    void Busy(bool on) override { busy.push_back(on); }
    void Beep() override { ++beeps; }

    std::vector<Prompt> prompts;
    std::vector<bool> busy;
    int beeps = 0;
};

using PrompterTest = SerialTest;

// Nothing exists at the path of port 1, so the open fails and exactly one prompt must arrive, with
// its owner and the to-top wish intact.
TEST_F(PrompterTest, APortThatCannotBeOpenedIsReportedThroughThePrompter) {
    RecordingPrompter prompter;
    SerialPort port(2048);
    EXPECT_FALSE(port.Open(1, true));
    ASSERT_EQ(prompter.prompts.size(), 1u);
    const Prompt& prompt = prompter.prompts[0];
    EXPECT_EQ(prompt.kind, BoxKind::Info);
    EXPECT_EQ(prompt.style, WB_OK);
    EXPECT_EQ(prompt.owner, PromptOwner::MessageParent);
    EXPECT_TRUE(prompt.toTop);
    EXPECT_EQ(prompt.text.rfind("COM2 (" + PortPath(1) + "): no such device", 0), 0u)
        << prompt.text;
    EXPECT_TRUE(responder.Boxes().empty()) << "a box opened beside the prompter";
}

// The exact list true, false matters: a missing false would leave the wait cursor on after the
// failed connect.
TEST_F(PrompterTest, TheWaitCursorOfAConnectIsPutBackWhenItFails) {
    RecordingPrompter prompter;
    TRXDevice device;
    EXPECT_FALSE(device.CheckPort(1));
    EXPECT_EQ(prompter.busy, (std::vector<bool>{true, false}));
    EXPECT_EQ(prompter.prompts.size(), 1u);
    EXPECT_TRUE(responder.Boxes().empty());
}

TEST_F(PrompterTest, WithoutAPrompterTheBoxOpensAtOnceAndTheResponderAnswersIt) {
    SetPrompter(nullptr);
    // Queued beforehand, because AskUser opens the box and returns its answer within the one call.
    responder.QueueAnswer(RET_NO);
    EXPECT_EQ(AskUser(BoxKind::Query, WB_YES_NO, "Title", "Question?", PromptOwner::None), RET_NO);
    ASSERT_EQ(responder.Boxes().size(), 1u);
    EXPECT_EQ(responder.Boxes()[0].kind, BoxKind::Query);
    EXPECT_EQ(responder.Boxes()[0].style, WB_YES_NO);
    EXPECT_EQ(responder.Boxes()[0].title, "Title");
    EXPECT_EQ(responder.Boxes()[0].text, "Question?");
    EXPECT_EQ(responder.Boxes()[0].parent, nullptr);
}

} // namespace
