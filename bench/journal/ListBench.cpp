// SPDX-License-Identifier: GPL-3.0-or-later
// The time from opening a journal of 100,000 measurements to the measurement list shown with its
// first page, in a real window (offscreen unless QT_QPA_PLATFORM says otherwise). Printed.
//   journal_list_bench [FOLDER]
#include "bench/journal/BenchJournal.h"
#include "text/Text.h"
#include "ui/MeasurementList.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    Text::LoadText(std::string(TARVOLIN_SOURCE_DIR) + "/lng/TRVL", 1);
    const std::filesystem::path folder =
        std::filesystem::path(argc > 1 ? argv[1] : ".") / "journal-list-bench";
    std::filesystem::remove_all(folder);
    const std::string file = (folder / "journal.sqlite").string();
    {
        Journal journal;
        journal.Open(file);
        journal.Add(Sample(1));
    }
    GrowJournal(file, 100'000);

    std::vector<double> ms;
    for (int run = 0; run < 7; ++run) {
        const auto start = std::chrono::steady_clock::now();
        Journal journal;
        journal.Open(file);
        MeasurementList list(nullptr, journal);
        list.View().SetSizePixel(640, 200);
        list.View().Show();
        QApplication::processEvents(); // laid out and painted
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("open a journal of 100,000 and show the list with its first page: median %.1f ms, "
                "max %.1f ms (n=%zu)\n",
                ms[ms.size() / 2], ms.back(), ms.size());
    std::filesystem::remove_all(folder);
    return 0;
}
