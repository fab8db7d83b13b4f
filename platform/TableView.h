// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A table of rows of text, one key per row, with a heading, several rows selectable, commands
// in its context menu with their keys, and a notice when it is scrolled near its end (to load
// more). Rows are kept in the order they were put.

#include "platform/WindowBase.h"

#include <functional>
#include <string>
#include <vector>

class TableView : public Window {
public:
    TableView(Window* parent, const std::vector<std::string>& headings);

    // A row on top, or at the bottom; cells in 8-bit text.
    void PrependRow(long long key, const std::vector<std::string>& cells);
    void AppendRow(long long key, const std::vector<std::string>& cells);
    // Replaces the cells of the row with that key, if there is one.
    void UpdateRow(long long key, const std::vector<std::string>& cells);
    void Clear();
    int GetRowCount() const;
    long long GetRowKey(int row) const;
    std::string GetCell(int row, int column) const;
    // Keys of the selected rows, top to bottom.
    std::vector<long long> SelectedKeys() const;
    void SelectRow(int row, bool select = true);

    // A command of the context menu; keys as the toolkit writes them ("Ctrl+C"), may be empty.
    void AddCommand(const std::string& text, const std::string& keys,
                    std::function<void()> handler);
    // Columns are as wide as their texts; this one takes the room that is left.
    void SetStretchColumn(int column);
    // Runs when the view is scrolled to within a few rows of its end, or shows its end.
    void SetNearEndHdl(std::function<void()> handler);

private:
    // Every column but the stretched one as wide as its heading and the rows in view.
    void FitColumns();
    void CheckNearEnd();
    std::function<void()> nearEnd;
};

// Texts for the clipboard: what other applications paste.
void SetClipboardText(const std::string& text);
// A save dialog: the path chosen (UTF-8, as the file system names it), empty on Cancel.
// filter as the toolkit writes it ("CSV files (*.csv)"), texts 8-bit.
std::string AskSaveFileName(Window* parent, const std::string& title, const std::string& filter,
                            const std::string& proposedName);
