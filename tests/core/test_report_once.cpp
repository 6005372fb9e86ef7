// The report-once guard: each kind of fault is logged once per owner, until forgotten.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/ReportOnce.h"

namespace quarry {
namespace {

// Drives the guard through repeated Error, Warning and First calls and compares the captured log
// or the returned flags, then shows that Forget reopens one kind and Clear reopens a kind still
// held.
TEST(ReportOnceTest, EachKindIsLoggedOnceWhateverTheLineSaysLater) {
    ReportOnce reported;
    LogCapture log;
    for (int frame = 0; frame < 3; ++frame) {
        reported.Error("no camera", Concat("no camera on frame ", frame));
        reported.Warning("no clip", "no clip");
        // With a single argument the text itself is the kind, so rifle 2 and rifle 3 count as two
        // separate faults.
        reported.Error("no holder for rifle 2");
        reported.Error("no holder for rifle 3");
    }
    // Twelve calls over three frames leave four lines, and "no camera" keeps its frame 0 wording.
    const std::vector<std::string> expected = {"error: no camera on frame 0", "warning: no clip",
                                               "error: no holder for rifle 2", "error: no holder for rifle 3"};
    EXPECT_EQ(log.lines(), expected);

    // Another owner has reported nothing yet.
    ReportOnce other;
    EXPECT_TRUE(other.First("no camera"));
    EXPECT_FALSE(other.First("no camera"));
}

TEST(ReportOnceTest, AForgottenKindIsReportedAgain) {
    ReportOnce reported;
    EXPECT_TRUE(reported.First("no player"));
    EXPECT_TRUE(reported.First("no gun view"));
    reported.Forget("no player");
    // Forgetting a kind that was never reported must leave the others as they were.
    reported.Forget("never seen");
    EXPECT_TRUE(reported.First("no player"));
    EXPECT_FALSE(reported.First("no gun view")) << "only the forgotten kind";
    reported.Clear();
    EXPECT_TRUE(reported.First("no gun view"));
}

}  // namespace
}  // namespace quarry
