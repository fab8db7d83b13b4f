// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// This program's application object: its life from the command line to shutdown, the menu bar
// and the dispatch of user events to the instrument session.

#include "app/KORVATApp.h"

#include <memory>
#include <string>

class InstrumentSession;
class MyWorkWindow;
class MenuBar;
class PopupMenu;
class Menu;

class MyApp : public KORVATApp {
public:
    MyApp();
    ~MyApp() override;

    void Main(int argc, char** argv) override;
    void UserEvent(unsigned long event, void* data) override;
    std::string GetSettingsFileName() override;

    // What user events reach; the program's session while it runs.
    void SetCommandTarget(InstrumentSession* target) { session = target; }
    MyWorkWindow* GetMainWindow() const { return mainWindow; }
    // The window whose measurement list the menu commands reach (Main sets its own).
    void SetMainWindow(MyWorkWindow* window) { mainWindow = window; }
    // Ends the program as File > Quit does: what runs on the instrument stops, the loop ends.
    void QuitProgram();
    MenuBar* GetMenuBar() const { return menuBar.get(); }

    // Builds the menu bar and its four popups from the text groups.
    void BuildMenus();
    void DestroyMenus();
    // The box of switch "/E", in the language of the loaded texts.
    static void ShowDevelopmentVersionBox();

private:
    void MenuQuitSelect(Menu* menu);
    void MenuSettingsSelect(Menu* menu);
    void MenuMeasurementsSelect(Menu* menu);
    void MenuHelpSelect(Menu* menu);

    std::string settingsFileName;
    MyWorkWindow* mainWindow = nullptr;
    InstrumentSession* session = nullptr;
    std::unique_ptr<MenuBar> menuBar;
    std::unique_ptr<PopupMenu> fileMenu;
    std::unique_ptr<PopupMenu> settingsMenu;
    std::unique_ptr<PopupMenu> measurementsMenu;
    std::unique_ptr<PopupMenu> helpMenu;
};
