// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Misc.h"
#include "platform/Responder.h"
#include "ui/PlaceWindow.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Checks where a dialog is placed, first as pure arithmetic and then on real windows. The table
// gives PlacedPosition a fixed screen and current place, so its results don't depend on the
// display. The second test calls PlaceWindow itself, reads the position back from the dialog and
// examines the error boxes that the responder collected for null pointers.
TEST(PlaceWindow, FlagsAndTheScreenEdgesAsATable) {
    struct Case {
        const char* what;
        std::optional<Point> reference;
        Size referenceSize;
        Size window;
        int flags;
        Point expected;
    };
    const Size screen{1024, 768};
    const Point current{5, 7};
    // Centring adds half the difference in size: 100 + (600 - 200) / 2 = 300. Cascading adds 20 to
    // both coordinates. The right and bottom limits come last: 1024 - 200 = 824, and a window 1100
    // wide ends at 1024 - 1100 = -76. Flags 5 are 1 and 4 together.
    const Case cases[] = {
        {"centred on the reference", Point{100, 50}, {600, 400}, {200, 100}, 1, {300, 200}},
        {"odd difference rounds toward zero", Point{0, 0}, {201, 101}, {100, 100}, 1, {50, 0}},
        {"larger than the reference starts at 0", Point{10, 10}, {100, 100}, {300, 300}, 1,
         {0, 0}},
        {"centred on a reference beyond the right edge", Point{900, 700}, {400, 300}, {200, 100},
         1, {824, 668}},
        {"no reference centres on the screen", std::nullopt, {}, {200, 100}, 1, {412, 334}},
        {"centred on the screen", Point{3, 3}, {10, 10}, {200, 100}, 2, {412, 334}},
        {"cascade", Point{100, 50}, {600, 400}, {200, 100}, 4, {120, 70}},
        {"cascade stops at the right and bottom edges", Point{900, 700}, {100, 50}, {200, 100}, 4,
         {824, 668}},
        {"cascade without a reference keeps the place", std::nullopt, {}, {200, 100}, 4,
         {5, 7}},
        {"larger than the screen ends negative", Point{0, 0}, {10, 10}, {1100, 800}, 4,
         {-76, -32}},
        {"no flag only keeps it on the screen", Point{0, 0}, {0, 0}, {1020, 100}, 0, {4, 7}},
        {"cascade wins over centring", Point{100, 50}, {600, 400}, {200, 100}, 5, {120, 70}},
    };
    for (const Case& c : cases) {
        const Point* reference = c.reference ? &*c.reference : nullptr;
        const Point at =
            PlacedPosition(reference, c.referenceSize, current, c.window, screen, c.flags);
        EXPECT_EQ(at.x, c.expected.x) << c.what;
        EXPECT_EQ(at.y, c.expected.y) << c.what;
    }
}

TEST(PlaceWindow, MovesTheWindowAndReportsNullPointersWithTheirLines) {
    Application app;
    WorkWindow main;
    ScriptedResponder responder;
    ModalDialog dialog(&main);
    dialog.SetSizePixel(200, 100);
    main.SetPosSizePixel(40, 30, 500, 300);

    // Cascades from the main window at 40, 30, which gives 60, 50 and no error box.
    PlaceWindow(&main, &dialog, 4);
    EXPECT_EQ(dialog.GetX(), 60);
    EXPECT_EQ(dialog.GetY(), 50);
    EXPECT_TRUE(responder.Boxes().empty());

    int screenWidth = 0;
    int screenHeight = 0;
    System::GetScreenSizePixel(screenWidth, screenHeight);
    // A null reference is reported, yet the dialog is still centred on the screen.
    PlaceWindow(nullptr, &dialog, 1);
    EXPECT_EQ(dialog.GetX(), (screenWidth - 200) / 2);
    EXPECT_EQ(dialog.GetY(), (screenHeight - 100) / 2);

    PlaceWindow(nullptr, &dialog, 4);
    PlaceWindow(&main, nullptr, 1);
    // Stops here on a wrong count, as the loop below indexes three boxes.
    ASSERT_EQ(responder.Boxes().size(), 3u);
    // In the order of the calls above: no reference when centring, no reference when cascading, no
    // window to place. The numbers are part of the message text and stay as they are when the code
    // moves.
    const char* lines[] = {"Line: 27", "Line: 50", "Line: 16"};
    for (int i = 0; i < 3; ++i) {
        const BoxRecord& box = responder.Boxes()[i];
        EXPECT_EQ(box.kind, BoxKind::Error);
        EXPECT_NE(box.text.find("POINTER -> NULL"), std::string::npos);
        EXPECT_NE(box.text.find("Module: windowpl"), std::string::npos) << box.text;
        EXPECT_NE(box.text.find(lines[i]), std::string::npos) << box.text;
    }
}

} // namespace
