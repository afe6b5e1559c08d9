// The options of the headless show that the soak relies on: --paintings ends
// the run before the painting after the last one starts, --memory adds the
// resident memory to every start line and at the end.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/programs/tilbex/RunTool.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(ShowSoakOptions, PaintingsEndsTheRunAndMemoryReportsTheResidentSize) {
    TempFolder work;
    const std::string home = work.file("home");
    ::mkdir(home.c_str(), 0700);
    // A painting of 12 frames: every 13th tick starts it anew.
    writeWholeFile(home + "/MyScript.tbs", "catalog# new\ntitle Short\npaint 12\ncolor red\nend\n");

    ToolRun r = runTool({"show", "--headless", "--ticks", "100000", "--template", "new", "--size", "64x48",
                         "--paintings", "3", "--memory"},
                        home, work.path());
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> events = lines(r.out);
    ASSERT_EQ(events.size(), 5u) << r.out;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(events[size_t(i)]);
        unsigned tick = 0, kilobytes = 0;
        ASSERT_EQ(std::sscanf(events[size_t(i)].c_str(), "tick %u:", &tick), 1);
        EXPECT_EQ(tick, 1u + 13u * unsigned(i));
        size_t at = events[size_t(i)].find(" resident ");
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(std::sscanf(events[size_t(i)].c_str() + at, " resident %u KB", &kilobytes), 1);
        EXPECT_GT(kilobytes, 0u);
        EXPECT_EQ(events[size_t(i)].compare(events[size_t(i)].size() - 3, 3, " KB"), 0);
    }
    EXPECT_EQ(events[3], "tick 40: end after 3 paintings");
    EXPECT_EQ(events[4].rfind("end: resident ", 0), 0u) << events[4];

    // Without the options the lines are as they always were.
    ToolRun plain = runTool({"show", "--headless", "--ticks", "14", "--template", "new", "--size", "64x48"}, home,
                            work.path());
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out.find("resident"), std::string::npos);
    EXPECT_EQ(lines(plain.out).size(), 2u) << plain.out;

    // --paintings wants at least one.
    EXPECT_NE(runTool({"show", "--headless", "--ticks", "5", "--paintings", "0"}, home, work.path()).status, 0);
}

}  // namespace
