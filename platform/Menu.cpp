// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Menu.h"

#include "platform/QtText.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

// Maps item ids to toolkit actions and keeps insertion order separately for lookup by position.
// InsertItem gets the action from the subclass through AddAction, so popups and bars share
// everything else. A click and Select both end in the action's triggered signal, which records the
// id and runs the select handler.
Menu::~Menu() = default;

void Menu::InsertItem(unsigned short id, const std::string& text, int flags) {
    QAction* action = AddAction(text);
    if (flags & MIB_ABOUT)
        action->setMenuRole(QAction::AboutRole);
    actions[id] = action;
    order.push_back(id);
    // The id is stored first because the handler reads it through GetCurItemId. The handler is
    // looked up at click time, so it may be set after the items are inserted.
    QObject::connect(action, &QAction::triggered, [this, id] {
        curItem = id;
        if (selectHdl)
            selectHdl(this);
    });
}

void Menu::EnableItem(unsigned short id, bool enable) {
    if (auto it = actions.find(id); it != actions.end())
        it->second->setEnabled(enable);
}

bool Menu::IsItemEnabled(unsigned short id) const {
    auto it = actions.find(id);
    return it != actions.end() && it->second->isEnabled();
}

std::string Menu::GetItemText(unsigned short id) const {
    auto it = actions.find(id);
    return it == actions.end() ? std::string() : FromQString(it->second->text());
}

unsigned short Menu::GetItemCount() const {
    return static_cast<unsigned short>(order.size());
}

// Position 0 is the item inserted first; a position past the end gives 0.
unsigned short Menu::GetItemId(unsigned short pos) const {
    return pos < order.size() ? order[pos] : 0;
}

void Menu::Select(unsigned short id) {
    if (auto it = actions.find(id); it != actions.end() && it->second->isEnabled())
        it->second->trigger();
}

PopupMenu::PopupMenu() : menu(new QMenu) {}

PopupMenu::~PopupMenu() {
    delete menu;
}

QAction* PopupMenu::AddAction(const std::string& text) {
    return menu->addAction(ToQString(text));
}

MenuBar::MenuBar() : bar(new QMenuBar) {}

MenuBar::~MenuBar() {
    // The bar holds popups without owning them: each PopupMenu deletes its own QMenu.
    for (auto& [id, action] : actions)
        action->setMenu(static_cast<QMenu*>(nullptr));
    delete bar;
}

QAction* MenuBar::AddAction(const std::string& text) {
    return bar->addAction(ToQString(text));
}

void MenuBar::SetPopupMenu(unsigned short id, PopupMenu* popup) {
    // The popup is recorded for an unknown id too, but attached only if the item already exists,
    // so insert the item first.
    popups[id] = popup;
    if (auto it = actions.find(id); it != actions.end()) {
        popup->Widget()->setTitle(it->second->text());
        it->second->setMenu(popup->Widget());
    }
}

PopupMenu* MenuBar::GetPopupMenu(unsigned short id) const {
    auto it = popups.find(id);
    return it == popups.end() ? nullptr : it->second;
}
