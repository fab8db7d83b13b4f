#pragma once
// This program's application object: its life from the command line to shutdown, the menu bar
// and the dispatch of user events under the device lock.

#include "app/KORVATApp.h"

#include <memory>
#include <string>

class MainCommands;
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

    // What user events reach; the main window while it exists.
    void SetCommandTarget(MainCommands* target) { commands = target; }
    MyWorkWindow* GetMainWindow() const { return mainWindow; }
    MenuBar* GetMenuBar() const { return menuBar.get(); }

    // Builds the menu bar and its three popups from the text groups.
    void BuildMenus();
    void DestroyMenus();
    // The box of switch "/E", in the language of the loaded texts.
    static void ShowDevelopmentVersionBox();

private:
    void MenuQuitSelect(Menu* menu);
    void MenuSettingsSelect(Menu* menu);
    void MenuHelpSelect(Menu* menu);

    std::string settingsFileName;
    MyWorkWindow* mainWindow = nullptr;
    MainCommands* commands = nullptr;
    std::unique_ptr<MenuBar> menuBar;
    std::unique_ptr<PopupMenu> fileMenu;
    std::unique_ptr<PopupMenu> settingsMenu;
    std::unique_ptr<PopupMenu> helpMenu;
};
