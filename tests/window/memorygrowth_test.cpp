// Resident memory of the window after 100,000 choices against the same
// window after 1,000: a choice must not keep anything.

#include "descriptionbox.h"
#include "routetable.h"
#include "tralmira.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

long residentKiB()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE) / 1024;
}

} // namespace

TEST(MemoryGrowth, HundredThousandChoicesKeepNoMoreThanAThousand)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine";
#endif
    Tralmira window;
    window.Form_Load();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Every choice is a new row, from the two groups in turn, and the window
    // is repainted now and then as the event loop would.
    int made = 0;
    // Each click is to choose: whichever group it is in, a road button
    // becomes selected.
    int chosen = 0;
    for (QRadioButton *road : window.roadButtons())
        QObject::connect(road, &QRadioButton::toggled, [&chosen](bool on) { chosen += on; });
    auto choose = [&](int count) {
        for (int i = 0; i < count; ++i, ++made) {
            const auto row = static_cast<std::size_t>((made * 5) % routeCount);
            (made % 2 ? window.sectionButtons() : window.roadButtons()).at(row)->click();
            if (made % 100 == 0)
                QApplication::processEvents();
        }
    };

    choose(1000);
    const long afterThousand = residentKiB();
    choose(99000);
    const long afterHundredThousand = residentKiB();

    EXPECT_EQ(chosen, 100000);
    // The last one's row is the road chosen, in bold.
    const auto last = static_cast<RowIndex>((99999 * 5) % routeCount);
    EXPECT_EQ(window.selection().lastRoadIndex(), last);
    EXPECT_TRUE(window.roadButtons().at(static_cast<std::size_t>(last))->font().bold());
    RecordProperty("resident_after_1000_KiB", static_cast<int>(afterThousand));
    RecordProperty("resident_after_100000_KiB", static_cast<int>(afterHundredThousand));
    EXPECT_LE(afterHundredThousand - afterThousand, 512)
        << afterThousand << " KiB after 1,000 choices, " << afterHundredThousand
        << " KiB after 100,000";
}
