// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: a view of the instrument session. It shows the state the session reports
// (the connected instrument in the title, the picture of button 1, the enabled buttons and
// menu items, the measurement mode and conditions in the status bar), hands the commands of
// its buttons to the session, runs the dialogs the session asks for and types the measurements
// it hands over. It owns the output separators, which only typing and the output setup use.

#include "app/OutputSeparator.h"
#include "platform/Dialogs.h"
#include "platform/StatusBar.h"
#include "session/SessionView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FunctionCatalogue;
class InstrumentSession;
class MeasurementDesk;
class KVBitmapButton;
class KVBitmapButtonBar;

class MyWorkWindow : public WorkWindow, public SessionView {
public:
    // The journal is journalFile when given (--journal), else where the default rule puts it.
    explicit MyWorkWindow(const std::string& journalFile = {});
    ~MyWorkWindow() override;

    // The session whose state this window shows; set before it starts.
    void Attach(InstrumentSession* session);
    // Called once, when the window first shows an instrument connected.
    void OnFirstConnected(std::function<void()> call) { firstConnected = std::move(call); }

    // SessionView, on the GUI thread.
    void ShowState(const SessionState& state) override;
    bool PortSetup(bool connected, PortChange& change) override;
    bool GeneralSettings(const InstrumentFacts& facts, bool& restart) override;
    bool OutputSetup(FunctionCatalogue& functions) override;
    bool TypeMeasurement(const Measurement& measurement) override;
    bool TypePrintout(const OutputSteps& steps) override;
    void Quit() override;

    // What the window shows now.
    const SessionState& Shown() const { return shown; }
    bool IsConnected() const { return shown.connected; }
    bool IsMeasurementTimerRunning() const { return shown.polling; }

    void LayoutStatusBar();
    void Resize() override;

    StatusBar& GetStatusBar() { return *statusBar; }
    // The line above the status bar that says what the session does and what waits for typing.
    StatusBar& GetMessageLine() { return *messageLine; }
    MeasurementDesk& GetDesk() { return *desk; }
    KVBitmapButtonBar& GetButtonBar() { return *buttonBar; }
    KVBitmapButton* FindButton(unsigned long kind) const;
    const std::vector<std::unique_ptr<SeparatorSetting>>& GetSeparatorChoices() const {
        return separatorChoices;
    }
    OutputSeparator& GetItemSeparator() { return itemSeparator; }
    OutputSeparator& GetFunctionSeparator() { return functionSeparator; }
    OutputSeparator& GetBlockSeparator() { return blockSeparator; }

    // Status bar fields and their widths.
    static constexpr unsigned short ModeField = 1;
    static constexpr unsigned short ConditionsField = 2;
    static constexpr unsigned short RestField = 3;
    // The one field of the message line.
    static constexpr unsigned short MessageField = 1;
    // Buttons of the bar, by the kind they are created with.
    static constexpr unsigned long ConnectButton = 1;
    static constexpr unsigned long CalibrateButton = 2;
    static constexpr unsigned long GuidedSetupButton = 3;

private:
    void CreateButtons();
    void EnableButton(unsigned long kind, bool enable);
    void ShowConnectionImage(bool isConnected);
    void UpdateSettingsMenu();
    std::string BaseTitle() const;
    // Two lines of text, or as many as the message needs at this width.
    int MessageLineHeight(int width) const;
    // Asks once whether to run the guided setup; a No is remembered in the settings.
    void OfferGuidedSetup();

    std::unique_ptr<StatusBar> statusBar;
    std::unique_ptr<StatusBar> messageLine;
    int messageLineHeight = 0; // as laid out
    std::unique_ptr<KVBitmapButtonBar> buttonBar;
    std::vector<std::unique_ptr<SeparatorSetting>> separatorChoices;
    OutputSeparator itemSeparator;
    OutputSeparator functionSeparator;
    OutputSeparator blockSeparator;
    InstrumentSession* session = nullptr;
    SessionState shown;
    std::string loggedMessage;
    bool imageShown = false;
    bool guidedSetupOffered = false;
    std::function<void()> firstConnected;
    std::unique_ptr<MeasurementDesk> desk; // journal, typing queue, measurement list
};
