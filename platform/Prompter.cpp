// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Prompter.h"

#include <atomic>

#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/MessageParent.h"
#include "platform/Misc.h"

namespace {

// Today's behaviour: the box opens at once on the calling thread.
class DirectPrompter : public Prompter {
public:
    // Blocks until the box is answered. The owner is resolved at this moment, so a dialog opened
    // since the prompt was written can become the parent.
    short Ask(const Prompt& prompt) override {
        Box box(prompt.kind, Owner(prompt.owner), prompt.style, prompt.title, prompt.text);
        if (prompt.toTop)
            box.ToTop();
        return box.Execute();
    }
    void Busy(bool on) override {
        // Without an application object there is no wait cursor to switch, so the call does
        // nothing.
        if (Application* app = Application::Get())
            app->Wait(on);
    }
    void Beep() override { Sound::Beep(); }

private:
    // A box of any kind: MessBox keeps the constructor that takes one for its subclasses.
    struct Box : MessBox {
        Box(BoxKind kind, Window* parent, int style, const std::string& title,
            const std::string& text)
            : MessBox(kind, parent, style, title, text) {}
    };
    static Window* Owner(PromptOwner owner) {
        switch (owner) {
        case PromptOwner::MessageParent:
            return GetMessageParent();
        case PromptOwner::AppWindow: {
            Application* app = Application::Get();
            return app ? app->GetAppWindow() : nullptr;
        }
        case PromptOwner::None:
            return nullptr;
        }
        // Reached only by a value outside the enumeration; the box then has no parent.
        return nullptr;
    }
};

DirectPrompter directPrompter;
// Atomic because questions may come from a different thread than the one that installs the
// prompter. Null stands for directPrompter.
std::atomic<Prompter*> current{nullptr};

} // namespace

void SetPrompter(Prompter* prompter) {
    current.store(prompter);
}

Prompter& CurrentPrompter() {
    // Loaded once into a local, so a SetPrompter call between the test and the use cannot turn the
    // result null.
    Prompter* prompter = current.load();
    return prompter ? *prompter : directPrompter;
}

short AskUser(BoxKind kind, int style, const std::string& title, const std::string& text,
              PromptOwner owner, bool toTop) {
    // The values fill Prompt by position, so their order must match its fields.
    return CurrentPrompter().Ask(Prompt{kind, style, title, text, owner, toTop});
}
