/*
 * Pins the text report that carries a script check's outcome from worker to reader. What compiles
 * or error writes, read turns back into a CheckResult, and input that breaks the format gives the
 * kind Failed.
 */
#include <gtest/gtest.h>

#include "gallery/ScriptCheck.h"

namespace {

TEST(WorkerReport, ReadsBackWhatTheWorkerWrites) {
    // Explicit lengths keep the NULs. The line feeds show that pictures are taken by their byte
    // counts, not by lines.
    const std::string png("\x89PNG\r\n\x1a\n\0\0", 10);  // line feeds and NULs inside the picture
    const std::string gif("GIF89a\n\0;", 9);
    CheckResult r = WorkerReport::read(WorkerReport::compiles(77, "A\ntitle", "after x", png, gif));
    EXPECT_EQ(r.kind, CheckResult::Kind::Compiles);
    EXPECT_EQ(r.catalog, 77u);
    // A line feed ends a field, so one inside the title arrives as a space.
    EXPECT_EQ(r.title, "A title");
    EXPECT_EQ(r.derivation, "after x");
    EXPECT_EQ(r.thumbnail, png);
    EXPECT_EQ(r.preview, gif);
    EXPECT_EQ(WorkerReport::read(WorkerReport::compiles(1, "T", "D", png, "")).preview, "");

    r = WorkerReport::read(WorkerReport::error("Error in line 4: invalid or missed number xyz\n"));
    EXPECT_EQ(r.kind, CheckResult::Kind::Error);
    EXPECT_EQ(r.message, "Error in line 4: invalid or missed number xyz");
}

// A worker killed for its limits leaves a report cut anywhere: never a painting.
TEST(WorkerReport, AReportCutShortOrMalformedIsAFailedCheck) {
    const std::string whole = WorkerReport::compiles(5, "T", "D", "PNGDATA", "GIFDATA");
    // The loop stops before the full length, so even a report lacking only its last picture byte
    // must fail.
    for (size_t cut = 0; cut < whole.size(); ++cut)
        EXPECT_EQ(WorkerReport::read(whole.substr(0, cut)).kind, CheckResult::Kind::Failed) << cut;
    // The two numbers before the picture bytes are their lengths, and must account for exactly
    // what follows: 9 and 0 with two bytes present is too few, 1 and 1 with three is too many.
    // 4294967296 is one past the largest 32-bit catalog number.
    for (const char* bad : {"compiles\n-1\nT\nD\n0\n0\n", "compiles\n4294967296\nT\nD\n0\n0\n",
                            "compiles\n1\nT\nD\n9\n0\nab", "compiles\n1\nT\nD\n1\n1\nabc",
                            "compiles\n1\nT\nD\n1\nabc", "compiles\n1\nT\nD\n1\n99999999999\na", "maybe\n", ""})
        EXPECT_EQ(WorkerReport::read(bad).kind, CheckResult::Kind::Failed) << bad;
}

}  // namespace
