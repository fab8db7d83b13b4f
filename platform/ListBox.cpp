// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ListBox.h"

#include "platform/QtText.h"
#include "platform/WindowInternal.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

namespace {
// The base class constructor needs the finished widget, before any member of ListBox exists, so a
// free function builds it. multiSelect has no effect on a drop-down, which holds one current entry
// at most.
QWidget* NewList(Window* parent, bool dropDown, bool multiSelect) {
    if (dropDown)
        return new QComboBox(ClientArea(parent));
    auto* list = new QListWidget(ClientArea(parent));
    list->setSelectionMode(multiSelect ? QAbstractItemView::MultiSelection
                                       : QAbstractItemView::SingleSelection);
    return list;
}
} // namespace

ListBox::ListBox(Window* parent, bool dropDown, bool multiSelect)
    : Window(parent, NewList(parent, dropDown, multiSelect)), dropDown(dropDown),
      multiSelect(multiSelect) {
    // The concrete widget type is not stored: the methods that touch the widget find it again with
    // qobject_cast and take the combo or the list branch.
    if (auto* combo = qobject_cast<QComboBox*>(Widget())) {
        // activated comes only from a choice by the user, even when the same entry is picked
        // again; setCurrentIndex does not emit it.
        QObject::connect(combo, &QComboBox::activated, [this] {
            if (selectHdl)
                selectHdl();
        });
    } else if (auto* list = qobject_cast<QListWidget*>(Widget())) {
        // itemSelectionChanged also fires when code changes the selection, so the methods that
        // alter the list block the widget's signals first.
        QObject::connect(list, &QListWidget::itemSelectionChanged, [this] {
            if (selectHdl)
                selectHdl();
        });
        QObject::connect(list, &QListWidget::itemDoubleClicked, [this] {
            if (doubleClickHdl)
                doubleClickHdl();
        });
    }
}

unsigned short ListBox::InsertEntry(const std::string& text, unsigned short pos) {
    QSignalBlocker block(Widget());
    unsigned short count = GetEntryCount();
    // With 3 entries, both LISTBOX_APPEND and position 7 become 3, and the caller gets back the
    // position really used.
    unsigned short at = (pos == LISTBOX_APPEND || pos > count) ? count : pos;
    if (auto* combo = qobject_cast<QComboBox*>(Widget()))
        combo->insertItem(at, ToQString(text));
    else if (auto* list = qobject_cast<QListWidget*>(Widget()))
        list->insertItem(at, ToQString(text));
    return at;
}

// takeItem hands the row over to the caller, so it must be deleted here. Past the end it returns
// null, and deleting that does nothing; removeItem ignores such a position too.
void ListBox::RemoveEntry(unsigned short pos) {
    QSignalBlocker block(Widget());
    if (auto* combo = qobject_cast<QComboBox*>(Widget()))
        combo->removeItem(pos);
    else if (auto* list = qobject_cast<QListWidget*>(Widget()))
        delete list->takeItem(pos);
}

void ListBox::Clear() {
    QSignalBlocker block(Widget());
    if (auto* combo = qobject_cast<QComboBox*>(Widget()))
        combo->clear();
    else if (auto* list = qobject_cast<QListWidget*>(Widget()))
        list->clear();
}

unsigned short ListBox::GetEntryCount() const {
    if (auto* combo = qobject_cast<QComboBox*>(Widget()))
        return static_cast<unsigned short>(combo->count());
    if (auto* list = qobject_cast<QListWidget*>(Widget()))
        return static_cast<unsigned short>(list->count());
    return 0;
}

// A position past the end gives an empty string, the same as an entry without text.
std::string ListBox::GetEntry(unsigned short pos) const {
    if (auto* combo = qobject_cast<QComboBox*>(Widget()))
        return pos < combo->count() ? FromQString(combo->itemText(pos)) : std::string();
    if (auto* list = qobject_cast<QListWidget*>(Widget()))
        return pos < list->count() ? FromQString(list->item(pos)->text()) : std::string();
    return {};
}

// The comparison is exact, case included, and the first of several equal entries wins: "b" in a,
// b, b gives 1.
unsigned short ListBox::GetEntryPos(const std::string& text) const {
    for (unsigned short i = 0; i < GetEntryCount(); ++i)
        if (GetEntry(i) == text)
            return i;
    return LISTBOX_ENTRY_NOTFOUND;
}

void ListBox::SelectEntryPos(unsigned short pos, bool select) {
    QSignalBlocker block(Widget());
    if (auto* combo = qobject_cast<QComboBox*>(Widget())) {
        if (pos < combo->count())
            combo->setCurrentIndex(select ? pos : -1);
    } else if (auto* list = qobject_cast<QListWidget*>(Widget())) {
        if (pos >= list->count())
            return;
        // A multi-select list skips this, so calls add up: selecting 1 and then 3 leaves both
        // selected.
        if (!multiSelect && select)
            list->clearSelection();
        list->item(pos)->setSelected(select);
        // Moves the keyboard position along with the selection. NoUpdate is needed because
        // setCurrentRow may otherwise change the selection just made.
        if (select)
            list->setCurrentRow(pos, QItemSelectionModel::NoUpdate);
    }
}

void ListBox::SetNoSelection() {
    QSignalBlocker block(Widget());
    // Index -1 means no current entry in a combo. In a list only the selection goes; the current
    // row stays.
    if (auto* combo = qobject_cast<QComboBox*>(Widget()))
        combo->setCurrentIndex(-1);
    else if (auto* list = qobject_cast<QListWidget*>(Widget()))
        list->clearSelection();
}

unsigned short ListBox::GetSelectEntryCount() const {
    if (auto* combo = qobject_cast<QComboBox*>(Widget()))
        return combo->currentIndex() >= 0 ? 1 : 0;
    if (auto* list = qobject_cast<QListWidget*>(Widget()))
        return static_cast<unsigned short>(list->selectedItems().size());
    return 0;
}

// selectIndex counts the selected rows from the top, not in the order they were chosen; too high
// an index gives LISTBOX_ENTRY_NOTFOUND.
unsigned short ListBox::GetSelectEntryPos(unsigned short selectIndex) const {
    if (auto* combo = qobject_cast<QComboBox*>(Widget()))
        return (selectIndex == 0 && combo->currentIndex() >= 0)
                   ? static_cast<unsigned short>(combo->currentIndex())
                   : LISTBOX_ENTRY_NOTFOUND;
    if (auto* list = qobject_cast<QListWidget*>(Widget())) {
        // found grows only on selected rows, as && stops early on the others. With rows 1 and 4
        // selected and selectIndex 1, row 1 compares 0, row 4 compares 1, and 4 is returned.
        unsigned short found = 0;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected() && found++ == selectIndex)
                return static_cast<unsigned short>(i);
    }
    return LISTBOX_ENTRY_NOTFOUND;
}

std::string ListBox::GetSelectEntry() const {
    unsigned short pos = GetSelectEntryPos();
    return pos == LISTBOX_ENTRY_NOTFOUND ? std::string() : GetEntry(pos);
}

bool ListBox::IsEntryPosSelected(unsigned short pos) const {
    // pos is widened to int, so the -1 of an empty choice matches no position, not even 65535.
    if (auto* combo = qobject_cast<QComboBox*>(Widget()))
        return combo->currentIndex() == pos;
    if (auto* list = qobject_cast<QListWidget*>(Widget()))
        return pos < list->count() && list->item(pos)->isSelected();
    return false;
}

// The connected lambdas read the member when the signal arrives, so a handler can be set or
// replaced at any time after construction.
void ListBox::SetSelectHdl(Handler handler) {
    selectHdl = std::move(handler);
}
void ListBox::SetDoubleClickHdl(Handler handler) {
    doubleClickHdl = std::move(handler);
}

// SelectEntryPos keeps the widget silent, so the handler is called by hand, also when the entry
// was already selected.
void ListBox::UserSelect(unsigned short pos) {
    SelectEntryPos(pos, true);
    if (selectHdl)
        selectHdl();
}
