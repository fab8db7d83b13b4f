// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A runtime tree in a temporary folder with the shipped texts, the framework started on a
// settings file the test writes, and a responder that acts on the dialog.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/MyApp.h"
#include "platform/Config.h"
#include "platform/Dialogs.h"
#include "platform/Responder.h"
#include "tests/support/TestSupport.h"
#include "text/Text.h"
#include "ui/KORVATSetup.h"

class SettingsDialogFixture : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.File("bin"));
        WriteFile(program, ""); // the program file decides the folders
        setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
        std::filesystem::copy(TARVOLIN_SOURCE_DIR "/lng", dir.File("LNG"));
        std::filesystem::remove(dir.File("LNG/CMakeLists.txt"));
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("LANG", "en_GB.UTF-8", 1);
        KORVATSetup::ResetTestIlluminants();
    }
    void TearDown() override {
        app.ExitFramework();
        unsetenv("XDG_CONFIG_HOME");
    }

    // Starts the framework on these settings and loads the texts the dialogs use.
    void Start(const std::string& settings) {
        WriteFile(Ini(), settings);
        const char* argv[] = {program.c_str(), "-S"};
        app.InitFramework(2, argv, "TRVL");
        for (const char* group : {"TRVL", "KORVAT", "TRXSTR"})
            app.LoadTextGroup(group);
    }

    std::string Ini() const { return dir.File("bin/Tarvolin.ini"); }
    std::string Stored(const std::string& group, const std::string& key) const {
        Config config(Ini());
        config.SetGroup(group);
        return config.ReadKey(key);
    }

    // The dialogs cascade from their parent, as from the main window.
    WorkWindow* Parent() {
        if (!parent)
            parent = std::make_unique<WorkWindow>();
        return parent.get();
    }

    TempDir dir;
    std::string program = dir.File("bin/Tarvolin");
    MyApp app;
    ScriptedResponder responder;
    std::unique_ptr<WorkWindow> parent;
};

// What the operator does in the dialog, then the button that ends it.
template <typename Dialog, typename Action>
void QueueDialog(ScriptedResponder& responder, unsigned long button, Action action) {
    responder.QueueDialog([button, action](ModalDialog& shown) -> short {
        auto& dialog = dynamic_cast<Dialog&>(shown);
        action(dialog);
        KVBitmapButton* pressed = dialog.ButtonBar().FindButton(button);
        EXPECT_NE(pressed, nullptr);
        if (!pressed)
            return 0;
        pressed->Click();
        return button == KORVATSetup::OkKind ? 1 : 0;
    });
}
