// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Menu bar and popup menus. A select handler learns the chosen item from GetCurItemId.

#include <functional>
#include <map>
#include <string>
#include <vector>

class QMenu;
class QMenuBar;
class QAction;

constexpr int MIB_HELP = 4;  // the item is the help menu
constexpr int MIB_ABOUT = 2; // the item is the about item

class Menu {
public:
    virtual ~Menu();
    void InsertItem(unsigned short id, const std::string& text, int flags = 0);
    void EnableItem(unsigned short id, bool enable = true);
    bool IsItemEnabled(unsigned short id) const;
    std::string GetItemText(unsigned short id) const;
    unsigned short GetItemCount() const;
    unsigned short GetItemId(unsigned short pos) const;
    void SetSelectHdl(std::function<void(Menu*)> handler) { selectHdl = std::move(handler); }
    unsigned short GetCurItemId() const { return curItem; }
    // Acts as if the user chose the item.
    void Select(unsigned short id);

protected:
    Menu() = default;
    virtual QAction* AddAction(const std::string& text) = 0;
    std::map<unsigned short, QAction*> actions;
    std::vector<unsigned short> order;

private:
    std::function<void(Menu*)> selectHdl;
    unsigned short curItem = 0;
};

class PopupMenu : public Menu {
public:
    PopupMenu();
    ~PopupMenu() override;
    QMenu* Widget() const { return menu; }

protected:
    QAction* AddAction(const std::string& text) override;

private:
    QMenu* menu;
};

class MenuBar : public Menu {
public:
    MenuBar();
    ~MenuBar() override;
    void SetPopupMenu(unsigned short id, PopupMenu* popup);
    PopupMenu* GetPopupMenu(unsigned short id) const;
    QMenuBar* Widget() const { return bar; }

protected:
    QAction* AddAction(const std::string& text) override;

private:
    QMenuBar* bar;
    std::map<unsigned short, PopupMenu*> popups;
};
