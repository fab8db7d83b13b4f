// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsDialogFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include "platform/PopupWindow.h"
#include "platform/QtText.h"
#include "platform/Resources.h"
#include "tests/support/FakeSerialTree.h"
#include "ui/SetupCOM.h"

#include <functional>
#include <string>
#include <unistd.h>
#include <vector>
// After the program's headers: Qt's keyword macros would spoil them.
#include "tests/ui/DialogFit.h"

namespace {

using Calls = std::vector<std::string>;
using Entries = std::vector<std::string>;

// Stands in for the main window and records what the dialog asks of it.
struct RecordingWindow : PortConnection {
    // The calls are kept as text in the order they arrive, so comparing the list checks the order
    // and the arguments together.
    void Disconnect(int deviceClass) override {
        calls.push_back("Disconnect(" + std::to_string(deviceClass) + ")");
    }
    // The flag is written as 1 or 0: port 1 with a setting that isn't empty and class 3 gives
    // "Connect(1,0,3)".
    void Connect(int port, bool portSettingEmpty, int deviceClass) override {
        calls.push_back("Connect(" + std::to_string(port) + "," + (portSettingEmpty ? "1" : "0") +
                        "," + std::to_string(deviceClass) + ")");
    }
    Calls calls;
};

// Adds a fake device tree and a recording window to the settings fixture. A test writes the
// settings with Start, acts on the dialog through Run, and then looks at the stored keys or at the
// recorded calls. Start has to come first, because it creates the settings file and loads the
// texts that the dialog shows.
class PortDialog : public SettingsDialogFixture {
protected:
    void SetUp() override {
        SettingsDialogFixture::SetUp();
        // The three terminals are what the dialog offers as devices. The dangling link and the
        // plain file aren't offered by themselves; they show up only where a port setting names
        // them.
        tree.AddTerminal("serial/by-id/usb-Korvatek_TRX_52-if00-port0");
        tree.AddTerminal("ttyUSB0");
        tree.AddTerminal("ttyACM0");
        tree.AddDangling("ttyUSB7");
        tree.AddFile("plain");
    }

    // Keys of group "Settings"; COM1 and COM2 stand for present devices, COM3 for a missing
    // one, COM4 for a file that is no terminal.
    void Start(const std::string& settingsKeys) {
        Start(settingsKeys, {Dev("ttyUSB0"), Dev("ttyACM0"), Dev("ttyUSB7"), Dev("plain")});
    }
    void Start(const std::string& settingsKeys, const std::vector<std::string>& ports) {
        // The next group header is appended directly, so settingsKeys must be empty or end with a
        // line break. Otherwise "[Ports]" would become part of the last key's value.
        std::string content = "[Settings]\r\nlanguage=0\r\n" + settingsKeys + "[Ports]\r\n";
        // The key names count from 1, but the stored port counts from 0: "Port=1" means COM2, the
        // second entry of ports.
        for (std::size_t i = 0; i < ports.size(); ++i)
            content += "COM" + std::to_string(i + 1) + "=" + ports[i] + "\r\n";
        SettingsDialogFixture::Start(content);
    }
    std::string Dev(const std::string& name) const { return tree.File(name); }

    // Runs the dialog; the action sees it shown, as the operator would.
    bool Run(unsigned long button, std::function<void(SetupCOM&)> action) {
        // The fake tree's path makes the dialog list the test's devices instead of those of the
        // machine.
        SetupCOM dialog(Parent(), tree.Path());
        // The handler refers to the caller's action by reference. That works because it is run
        // inside dialog.Run below, before this method returns.
        QueueDialog<SetupCOM>(responder, button, [&](SetupCOM& shown) {
            shown.Show();
            action(shown);
        });
        // True when the dialog was ended with OK, false after Cancel. The connection state and the
        // window are the members that the test has set up.
        return dialog.Run(connected, window);
    }

    // An entry whole: elided ones keep it as their tool tip.
    static std::string WholeEntry(const ListBox& list, unsigned short pos) {
        // If the widget is no combo box, or the entry has no tool tip, the list's own text is
        // already the whole one.
        const auto* combo = qobject_cast<const QComboBox*>(list.Widget());
        const QVariant tip = combo ? combo->itemData(pos, Qt::ToolTipRole) : QVariant();
        return tip.isValid() ? FromQString(tip.toString()) : list.GetEntry(pos);
    }
    static std::string WholeSelected(const ListBox& list) {
        return WholeEntry(list, list.GetSelectEntryPos());
    }
    static Entries EntriesOf(const ListBox& list) {
        Entries entries;
        for (unsigned short i = 0; i < list.GetEntryCount(); ++i)
            entries.push_back(WholeEntry(list, i));
        return entries;
    }
    // Returns whether the bit rate list is visible and expects the other line parameter rows to
    // agree with it, so a group that is only half hidden fails here whatever the caller expects.
    static bool LineRowsShown(SetupCOM& d) {
        const bool shown = d.listBox7.IsVisible();
        for (Window* row :
             std::vector<Window*>{&d.fixedText7, &d.listBox7, &d.fixedText9, &d.listBox9,
                                  &d.fixedText10, &d.listBox10, &d.fixedText16, &d.listBox16})
            EXPECT_EQ(row->IsVisible(), shown);
        return shown;
    }
    // Works like LineRowsShown, for the port, the device behind it and the text about its state.
    static bool PortRowsShown(SetupCOM& d) {
        const bool shown = d.listBox5.IsVisible();
        for (Window* row : std::vector<Window*>{&d.fixedText3, &d.listBox5, &d.DeviceLabel(),
                                                &d.DeviceList(), &d.DeviceState()})
            EXPECT_EQ(row->IsVisible(), shown);
        return shown;
    }

    FakeSerialTree tree;
    RecordingWindow window;
    // Handed to the dialog as the state of the connection. With the default of false, OK asks for
    // a new connection even if nothing was changed.
    bool connected = false;
};

TEST_F(PortDialog, ShowsItsTextsTheListsAndTheDeviceBehindEachPort) {
    Start("Port=1\r\nDeviceClass=0\r\n");
    Run(KORVATSetup::CancelKind, [&](SetupCOM& d) {
        EXPECT_EQ(d.GetText(), "Port and instrument");
        EXPECT_GE(d.GetWidth(), SetupCOM::MinWidth);
        EXPECT_LE(d.GetWidth(), ScreenBounds(d).width)
            << "as wide as its entries, within the screen";
        EXPECT_EQ(d.fixedText3.GetText(), "Serial port:");
        EXPECT_EQ(d.fixedText13.GetText(), "Instrument (device class):");
        EXPECT_EQ(d.fixedText7.GetText(), "Bit rate:");
        EXPECT_EQ(d.fixedText9.GetText(), "Data bits:");
        EXPECT_EQ(d.fixedText10.GetText(), "Parity:");
        EXPECT_EQ(d.fixedText16.GetText(), "Stop bits:");
        EXPECT_EQ(d.listBox12.GetEntryCount(), 7);
        EXPECT_EQ(d.listBox12.GetEntry(0),
                  "Korvatek Viseon, Lumetta, Q48C, Q486, Q408, KR-47, TRX 52/57/62/140");
        EXPECT_EQ(d.listBox12.GetEntry(5), "Korvatek orbis (Orb)");
        EXPECT_EQ(d.listBox12.GetEntry(6), "Other device that sends a printout");
        // The order of these lists matters as much as their texts, because OK stores positions:
        // 9600 is stored as 1 and 2400 as 3.
        EXPECT_EQ(EntriesOf(d.listBox7),
                  (Entries{"19200", "9600", "4800", "2400", "1200", "600", "300"}));
        EXPECT_EQ(EntriesOf(d.listBox9), (Entries{"8", "7", "6", "5"}));
        EXPECT_EQ(EntriesOf(d.listBox10), (Entries{"none", "odd", "even"}));
        EXPECT_EQ(EntriesOf(d.listBox16), (Entries{"1", "2"}));

        EXPECT_EQ(EntriesOf(d.listBox5),
                  (Entries{"COM1  " + Dev("ttyUSB0") + "  (present)",
                           "COM2  " + Dev("ttyACM0") + "  (present)",
                           "COM3  " + Dev("ttyUSB7") + "  (not present)",
                           "COM4  " + Dev("plain") + "  (not a serial device)"}));
        // "Port=1" selects the second entry, COM2, so the device list below shows ttyACM0.
        EXPECT_EQ(d.listBox5.GetSelectEntryPos(), 1);
        // The machine's devices, stable names first; COM2's is the one shown.
        EXPECT_EQ(EntriesOf(d.DeviceList()),
                  (Entries{Dev("serial/by-id/usb-Korvatek_TRX_52-if00-port0") + "  (present)",
                           Dev("ttyUSB0") + "  (present)", Dev("ttyACM0") + "  (present)"}));
        EXPECT_EQ(WholeSelected(d.DeviceList()), Dev("ttyACM0") + "  (present)");
        EXPECT_EQ(d.DeviceState().GetText(), "The device answers as a serial port.");

        // A port whose device is missing shows it too, with what to do.
        d.listBox5.UserSelect(2);
        EXPECT_EQ(WholeSelected(d.DeviceList()), Dev("ttyUSB7") + "  (not present)");
        EXPECT_EQ(d.DeviceState().GetText(), "Not present now: connect the instrument or its USB "
                                             "adapter, or choose another device.");
    });
}

TEST_F(PortDialog, ADeviceTheUserMayNotOpenSaysWhatToDo) {
    // Refuses to be opened for writing by anyone, root included, as a serial device does to a
    // user outside its group.
    const std::string refusing = "/sys/devices/system/cpu/online";
    // Only asks whether the file exists. Where it doesn't, the test is skipped, as no other file
    // is set up to refuse.
    if (access(refusing.c_str(), F_OK) != 0)
        GTEST_SKIP() << "no " << refusing;
    Start("Port=0\r\nDeviceClass=0\r\n", {refusing});
    Run(KORVATSetup::CancelKind, [&](SetupCOM& d) {
        EXPECT_EQ(WholeEntry(d.listBox5, 0), "COM1  " + refusing + "  (no permission)");
        EXPECT_EQ(d.DeviceState().GetText(),
                  "No permission: add your user to the group dialout (sudo usermod -aG dialout "
                  "YOUR_NAME), then log out and in again.");
    });
}

TEST_F(PortDialog, RowsFollowTheDeviceClass) {
    // Each row gives the stored class, the expected position in the class list and which groups of
    // rows are visible. The line parameters appear only together with the port rows, never alone.
    struct Case {
        const char* stored;
        unsigned short selected;
        bool portRows, lineRows;
    } cases[] = {
        {"0", 0, true, false},
        {"4", 4, true, false},
        {"5", 5, false, false}, // the USB instrument has no port
        {"6", 6, true, true},
        {"7", LISTBOX_ENTRY_NOTFOUND, true, true}, // no class: like the printout device
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Start(std::string("DeviceClass=") + c.stored + "\r\n");
        Run(KORVATSetup::CancelKind, [&](SetupCOM& d) {
            EXPECT_EQ(d.listBox12.GetSelectEntryPos(), c.selected);
            EXPECT_EQ(PortRowsShown(d), c.portRows);
            EXPECT_EQ(LineRowsShown(d), c.lineRows);
        });
        // The next round starts the framework again on newly written settings. After the last
        // round TearDown calls this once more, so leaving twice in a row must do no harm.
        app.ExitFramework();
    }
}

TEST_F(PortDialog, ChoosingTheClassShowsAndHidesTheRows) {
    Start("DeviceClass=6\r\n");
    Run(KORVATSetup::CancelKind, [&](SetupCOM& d) {
        // The rows must follow the selection at once, without OK. Class 5 hides both groups, class
        // 6 brings both back, and class 1 then hides only the line parameters, so showing and
        // hiding are both covered in one dialog.
        d.listBox12.UserSelect(5);
        EXPECT_FALSE(PortRowsShown(d));
        EXPECT_FALSE(LineRowsShown(d));
        d.listBox12.UserSelect(6);
        EXPECT_TRUE(PortRowsShown(d));
        EXPECT_TRUE(LineRowsShown(d));
        d.listBox12.UserSelect(1);
        EXPECT_TRUE(PortRowsShown(d));
        EXPECT_FALSE(LineRowsShown(d));
    });
}

TEST_F(PortDialog, OkWritesEveryChoiceAsItsPosition) {
    // Two settings that name no entry: an empty port falls back to position 0, while bit rate 9
    // lies beyond the seven entries and leaves its list without a selection.
    Start("Port=\r\nDeviceClass=6\r\nBitrate=9\r\n");
    EXPECT_TRUE(Run(KORVATSetup::OkKind, [&](SetupCOM& d) {
        EXPECT_EQ(d.listBox5.GetSelectEntryPos(), 0) << "an empty port reads as COM1";
        EXPECT_EQ(d.listBox7.GetSelectEntryCount(), 0) << "no rate at position 9";
        d.listBox5.UserSelect(3);
        d.listBox9.UserSelect(1);
        d.listBox10.UserSelect(2);
        d.listBox16.UserSelect(1);
    }));
    // The bit rate was left without a selection, and that is written as 65535, the position that
    // stands for no entry. The class wasn't touched and is written back as it was read.
    for (auto [key, value] : std::vector<std::pair<const char*, const char*>>{{"Port", "3"},
                                                                              {"Bitrate", "65535"},
                                                                              {"Databits", "1"},
                                                                              {"Stopbits", "1"},
                                                                              {"Parity", "2"},
                                                                              {"DeviceClass", "6"}})
        EXPECT_EQ(Stored("Settings", key), value) << key;
    EXPECT_EQ(Stored("Ports", "COM4"), Dev("plain")) << "the device behind it stays";
}

TEST_F(PortDialog, StoredClassSevenSelectsNoneAndWrites65535) {
    Start("Port=1\r\nDeviceClass=7\r\n");
    EXPECT_TRUE(Run(KORVATSetup::OkKind, [](SetupCOM&) {}));
    EXPECT_EQ(Stored("Settings", "DeviceClass"), "65535");
    // The old connection is closed with the class that was stored, the new one opened with the
    // class that is selected now. As 7 has no entry in the list, the new one is 65535.
    EXPECT_EQ(window.calls, (Calls{"Disconnect(7)", "Connect(1,0,65535)"}));
}

TEST_F(PortDialog, ReconnectsOnlyWhenTheConnectionIsAffected) {
    // The calls are what the window must receive after OK. An empty list means that the connection
    // is left alone.
    struct Case {
        const char* name;
        bool connected;
        const char* settings;
        std::function<void(SetupCOM&)> action;
        Calls calls;
    };
    auto nothing = [](SetupCOM&) {};
    // For a connected class 0 or 4 only another port, class or device reconnects; a new bit rate
    // doesn't. Classes 5 and 6 reconnect even when unchanged, and so does OK while disconnected.
    // Disconnect carries the stored class and Connect the chosen one, so changing from 0 to 3
    // gives "Disconnect(0)" and "Connect(1,0,3)". Another device behind the same port gives the
    // same arguments as before, since only the name stored for the port differs.
    const Case cases[] = {
        {"line parameters of a connected class 0",
         true,
         "Port=1\r\nDeviceClass=0\r\n",
         [](SetupCOM& d) { d.listBox7.UserSelect(3); },
         {}},
        {"unchanged connected class 4", true, "Port=1\r\nDeviceClass=4\r\n", nothing, {}},
        {"another port",
         true,
         "Port=1\r\nDeviceClass=0\r\n",
         [](SetupCOM& d) { d.listBox5.UserSelect(2); },
         {"Disconnect(0)", "Connect(2,0,0)"}},
        {"another class",
         true,
         "Port=1\r\nDeviceClass=0\r\n",
         [](SetupCOM& d) { d.listBox12.UserSelect(3); },
         {"Disconnect(0)", "Connect(1,0,3)"}},
        {"another device behind the port",
         true,
         "Port=1\r\nDeviceClass=0\r\n",
         [](SetupCOM& d) { d.DeviceList().UserSelect(0); },
         {"Disconnect(0)", "Connect(1,0,0)"}},
        {"confirmed while disconnected",
         false,
         "Port=1\r\nDeviceClass=0\r\n",
         nothing,
         {"Disconnect(0)", "Connect(1,0,0)"}},
        {"the USB instrument",
         true,
         "Port=1\r\nDeviceClass=5\r\n",
         nothing,
         {"Disconnect(5)", "Connect(1,0,5)"}},
        {"the printout device",
         true,
         "Port=1\r\nDeviceClass=6\r\n",
         nothing,
         {"Disconnect(6)", "Connect(1,0,6)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.settings);
        connected = c.connected;
        // The window outlives the rounds, so without this the calls of earlier rows would be
        // compared too.
        window.calls.clear();
        EXPECT_TRUE(Run(KORVATSetup::OkKind, c.action));
        EXPECT_EQ(window.calls, c.calls);
        app.ExitFramework();
    }
}

TEST_F(PortDialog, ChosenDeviceIsStoredForTheSelectedPort) {
    Start("Port=0\r\nDeviceClass=0\r\n");
    const std::string stable = Dev("serial/by-id/usb-Korvatek_TRX_52-if00-port0");
    EXPECT_TRUE(Run(KORVATSetup::OkKind, [&](SetupCOM& d) {
        d.listBox5.UserSelect(2);
        d.DeviceList().UserSelect(1); // ttyUSB0: missing COM3's device was put first
        // COM3's own missing device is at position 0 and the devices found follow it, the by-id
        // name first, so position 1 is that stable name. The port's entry shows the new device and
        // its state at once, before OK.
        EXPECT_EQ(WholeEntry(d.listBox5, 2), "COM3  " + stable + "  (present)");
        EXPECT_EQ(d.DeviceState().GetText(), "The device answers as a serial port.");
        // Back to COM3's old device on COM1, then COM3 is kept as chosen.
        d.listBox5.UserSelect(0);
        // Each port keeps its own device while the dialog is open. Going to COM1 shows the device
        // of COM1, and going back to COM3 shows the one just chosen, not the one from the
        // settings.
        EXPECT_EQ(WholeSelected(d.DeviceList()), Dev("ttyUSB0") + "  (present)");
        d.listBox5.UserSelect(2);
        EXPECT_EQ(WholeSelected(d.DeviceList()), stable + "  (present)");
    }));
    EXPECT_EQ(Stored("Ports", "COM3"), stable);
    EXPECT_EQ(Stored("Ports", "COM1"), Dev("ttyUSB0"));
    // COM3 was the last port selected, and it is stored as position 2.
    EXPECT_EQ(Stored("Settings", "Port"), "2");
}

TEST_F(PortDialog, CancelWritesNothingAndLeavesTheConnection) {
    Start("Port=1\r\nDeviceClass=0\r\n");
    // With a standing connection, a changed port or device would make OK reconnect, so the empty
    // call list at the end shows that Cancel really holds the changes back.
    connected = true;
    // Taken after Start, which writes the file. Comparing the whole content also catches a key
    // added or changed in a group that the test doesn't name.
    const std::string before = ReadFile(Ini());
    EXPECT_FALSE(Run(KORVATSetup::CancelKind, [](SetupCOM& d) {
        d.listBox5.UserSelect(3);
        d.DeviceList().UserSelect(0);
        d.listBox12.UserSelect(6);
        d.listBox7.UserSelect(2);
    }));
    EXPECT_EQ(ReadFile(Ini()), before);
    EXPECT_TRUE(window.calls.empty());
}

TEST_F(PortDialog, OurOwnConnectionIsShownAsConnected) {
    Start("Port=0\r\nDeviceClass=0\r\n");
    SerialLine held; // as the main window's connection holds its device
    ASSERT_TRUE(held.Open(Dev("ttyUSB0")));
    // The dialog has to be told that a connection stands. With that, the selected COM1 is shown as
    // connected rather than merely present.
    connected = true;
    Run(KORVATSetup::CancelKind, [&](SetupCOM& d) {
        EXPECT_EQ(WholeEntry(d.listBox5, 0), "COM1  " + Dev("ttyUSB0") + "  (connected)");
        EXPECT_EQ(d.DeviceState().GetText(), "The instrument is connected through this device.");
    });
}

TEST_F(PortDialog, WorksWithTheKeyboardAlone) {
    Start("Port=0\r\nDeviceClass=6\r\n");
    // Built here instead of through Run, because Run ends the dialog by clicking a button and this
    // test has to end it by key.
    SetupCOM dialog(Parent(), tree.Path());
    responder.QueueDialog([](ModalDialog& shown) -> short {
        auto& d = dynamic_cast<SetupCOM&>(shown);
        d.Show();
        d.Widget()->activateWindow();
        // Without an active window Qt has no focus widget, and the key presses below would have
        // nowhere to go.
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.Widget()));
        auto focused = [] { return Window::FromWidget(QApplication::focusWidget()); };
        auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
        d.listBox5.GrabFocus();
        // The order of the Tab key, starting from the port list and returning to it. Class 6 is
        // stored because its line parameter rows are visible and therefore take part.
        const std::vector<Window*> expected = {&d.DeviceList(),
                                               &d.listBox12,
                                               &d.listBox7,
                                               &d.listBox9,
                                               &d.listBox10,
                                               &d.listBox16,
                                               d.ButtonBar().FindButton(KORVATSetup::OkKind),
                                               d.ButtonBar().FindButton(KORVATSetup::CancelKind),
                                               &d.listBox5};
        for (Window* next : expected) {
            key(Qt::Key_Tab);
            EXPECT_EQ(focused(), next);
        }
        // The focus is on the port list again. Down moves from COM1 to COM2, two Tabs pass the
        // device list and reach the class list, and Up moves from class 6 to class 5.
        key(Qt::Key_Down); // COM2
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        key(Qt::Key_Up); // class 5
        EXPECT_FALSE(d.listBox7.IsVisible()) << "the rows follow a class chosen by key";
        key(Qt::Key_Return);
        // Return must have closed the dialog by itself. If it is still visible, the result is
        // Cancel and the check after Run fails.
        return d.IsVisible() ? RET_CANCEL : RET_OK;
    });
    EXPECT_TRUE(dialog.Run(connected, window)) << "Return confirms";
    EXPECT_EQ(Stored("Settings", "Port"), "1");
    EXPECT_EQ(Stored("Settings", "DeviceClass"), "5");
}

// With TARVOLIN_SCREENSHOTS naming a folder, the dialog as shown on the display (see HACKING.md).
void SaveScreenshot(SetupCOM& dialog, const std::string& name) {
    const char* folder = std::getenv("TARVOLIN_SCREENSHOTS");
    if (!folder)
        return;
    // Lets pending layout and paint events run first, so the picture shows the finished dialog.
    QApplication::processEvents();
    // The folder must exist already: save doesn't create it, and a picture that can't be written
    // fails the test.
    EXPECT_TRUE(
        dialog.Widget()->grab().save(QString::fromStdString(std::string(folder) + "/" + name)));
}

// Every label shows its whole text and every list its longest entry, in each language, with
// device names as long as the usual ones.
TEST_F(PortDialog, TextsFitTheirControlsInEveryLanguage) {
    const std::string adapter = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A6008isP-if00-port0";
    for (int country : {1, 49}) {
        SCOPED_TRACE(country);
        // Class 6 shows every row, so none escapes the measuring. The long adapter name is behind
        // COM1 and COM3, and "Port=2" selects COM3.
        Start("Port=2\r\nDeviceClass=6\r\n", {adapter, "/dev/ttyUSB0", adapter, "/dev/ttyS0"});
        SetResourceFolder(std::string(TARVOLIN_STAGE_DIR) + "/bin"); // the buttons' pictures
        // Start has loaded texts for the fixture's own locale. They are dropped so that this round
        // measures the texts of its own country.
        Text::FreeResources();
        for (const char* file : {"TRVL", "KORVAT"}) // the dialog's and its buttons' texts
            Text::LoadText(std::string(TARVOLIN_SOURCE_DIR) + "/lng/" + file, country);
        Run(KORVATSetup::CancelKind, [&](SetupCOM& d) {
            // The longest advice: COM3's device is missing.
            SaveScreenshot(d, "setupcom-" + std::to_string(country) + ".png");
            const std::string where = "port dialog " + std::to_string(country);
            dialogfit::ExpectFitsTheScreen(d.Widget(), where);
            EXPECT_GE(dialogfit::ExpectTextsFit(d.Widget(), where), 15);
            // An entry too long for its list keeps both ends of the device's name, the whole
            // entry as its tool tip.
            for (ListBox* list : {&d.listBox5, &d.DeviceList()})
                for (unsigned short i = 0; i < list->GetEntryCount(); ++i) {
                    // GetEntry gives the text as displayed, which may be shortened; the whole
                    // entry comes from the tool tip. Where the two are equal there is nothing to
                    // check.
                    const std::string shown = list->GetEntry(i);
                    const std::string whole = WholeEntry(*list, i);
                    if (shown == whole)
                        continue;
                    const std::size_t dots = shown.find("...");
                    ASSERT_NE(dots, std::string::npos) << shown;
                    // The part before the dots must be the beginning of the whole entry: searching
                    // backwards from position 0 can only match there. The part after the dots must
                    // likewise be its end.
                    EXPECT_EQ(whole.rfind(shown.substr(0, dots), 0), 0u) << shown;
                    const std::string end = shown.substr(dots + 3);
                    EXPECT_EQ(whole.substr(whole.size() - end.size()), end) << shown;
                    // "  (not present)" has 15 characters, so the end must have more than 13,
                    // which is the length of the state in its brackets alone.
                    EXPECT_GT(end.size(), std::string("  (not present)").size() - 2) << shown;
                }
            int checked = 0;
            for (QWidget* child : d.Widget()->findChildren<QWidget*>()) {
                if (auto* label = qobject_cast<QLabel*>(child)) {
                    ++checked;
                    const std::string text = label->text().toStdString();
                    // A wrapped label needs more height the narrower it is, so the height is asked
                    // for at its actual width. The minimum width then catches a single word that
                    // is too long to wrap.
                    EXPECT_LE(label->heightForWidth(label->width()), label->height()) << text;
                    EXPECT_LE(label->minimumSizeHint().width(), label->width()) << text;
                } else if (auto* list = qobject_cast<QComboBox*>(child)) {
                    ++checked;
                    // The size hint of a combo box covers its entries and not just the current
                    // one, so a list that is wide enough for it cuts none of them off.
                    EXPECT_LE(list->sizeHint().width(), list->width())
                        << list->currentText().toStdString();
                }
            }
            EXPECT_GE(checked, 15) << "seven labels, seven lists, the device state";
            // Whatever the device turns out to be, what to do fits below it.
            auto* state = qobject_cast<QLabel*>(d.DeviceState().Widget());
            ASSERT_NE(state, nullptr);
            // Sets the seven texts directly, as the devices of this test bring up only some of
            // them. Each has to fit the label at its present width and height.
            for (int advice = 26; advice <= 32; ++advice) {
                d.DeviceState().SetText(TextSegment("SetupCOM")[advice]);
                EXPECT_LE(state->heightForWidth(state->width()), state->height()) << advice;
            }
        });
        app.ExitFramework();
    }
}

} // namespace
