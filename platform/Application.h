// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application object of the platform layer: event loop, user events, wait cursor and the
// application-wide window, font, menu, help and international settings.

#include <memory>
#include <string>

class Window;
class WorkWindow;
class MenuBar;
class Font;
class Help;
class International;

class Application {
public:
    Application();
    virtual ~Application();

    // The one application object (the program's static instance); null before it exists.
    static Application* Get();

    // Creates the toolkit's application (unless one exists, as in tests) and calls Main.
    int Start(int argc, char** argv);

    virtual bool QueryExit() { return true; }
    virtual void UserEvent(unsigned long event, void* data) {}
    virtual void Main(int argc, char** argv) {}

    // Runs the event loop until Quit.
    void Execute();
    void Quit();
    // Dispatches the events that are pending now (messages, timers, user events) once.
    static void Reschedule();
    // Switches the wait cursor on or off; calls nest.
    void Wait(bool on);
    // Closes the open modal dialogs and boxes as Cancel would (the program is told to end).
    static void CloseModalWindows();
    // Queues a user event behind the events already queued; the loop then calls UserEvent.
    void PostUserEvent(unsigned long event, void* data = nullptr);

    Window* GetAppWindow() const { return appWindow; }
    void SetAppWindow(Window* window);
    void SetAppMenu(MenuBar* menu);
    MenuBar* GetAppMenu() const { return appMenu; }

    void ChangeAppFont(const Font& font);
    void ChangeHelp(Help* help);
    Help* GetHelp() const { return help; }
    void EnableHelp(int mode) { helpMode = mode; }
    void EnableSVLook(bool) {}
    // The name that titles boxes without a title of their own.
    void SetAppName(const std::string& name);
    void ChangeAppInternational(const International& intl);
    const International& GetAppInternational() const;

private:
    Window* appWindow = nullptr;
    MenuBar* appMenu = nullptr;
    Help* help = nullptr;
    int helpMode = 0;
    int waitCount = 0;
    std::unique_ptr<International> international;
};
