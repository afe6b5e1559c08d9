/*
 * Runs the command-line tool as a process of its own and judges it by its exit status, its two
 * output streams and the files it leaves. The fixture gives every test a temporary folder that is
 * the tool's working folder and also holds its home, where the user's painting and the settings
 * file lie. Runs within one test therefore see each other's files, and several tests depend on
 * that order. The statuses checked follow one scheme: 0 for success, 1 when the work itself fails,
 * 2 when the command line is wrong.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/programs/tilbex/RunTool.h"
#include "tests/support/TempFolder.h"

namespace {

// TILBEX_FIXTURES comes from the build. It has to be an absolute path, because the tool runs in
// the temporary folder and not where the tests were started.
const std::string kFixtures = std::string(TILBEX_FIXTURES) + "/tools/";

std::string fixture(const std::string& name) { return kFixtures + name; }

// True for a folder or a pipe as well as for a file. A failing stat, whatever its reason, counts
// as absent.
bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Files the tool writes may grow to `bytes` while it lives; beyond, a write
// fails with EFBIG (the signal that would end the process is ignored, and
// the tool inherits both).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // Ignored rather than caught: exec puts a caught signal back to its default, which would
        // end the tool, while an ignored one stays ignored.
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = saved_;
        // Only the soft limit goes down. The hard limit stays as it was, so the destructor may
        // raise the soft one again without privileges.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit holds for the test process too, so the object should live no longer than the run
    // it is meant for.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, oldHandler_);
    }

private:
    struct rlimit saved_ {};
    void (*oldHandler_)(int) = nullptr;
};

// Common ground of the tests: run starts the tool in the temporary folder, so a bare name on the
// command line and file(name) in the test mean the same file. home is only a path at first; a test
// that puts something into it has to make the folder.
class ToolTest : public ::testing::Test {
protected:
    ToolRun run(const std::vector<std::string>& args) { return runTool(args, home(), work.path()); }
    std::string home() const { return work.file("home"); }
    std::string file(const std::string& name) const { return work.file(name); }
    // The result of mkdir is not looked at, so a second call in the same test, with the folder
    // already there, simply replaces the painting.
    void writeUserPainting(const std::string& text) {
        ::mkdir(home().c_str(), 0700);
        writeWholeFile(home() + "/MyScript.tbs", text);
    }

    TempFolder work;
};

TEST_F(ToolTest, HelpAndBadUsage) {
    ToolRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: tilbex COMMAND"), std::string::npos);
    // Every command the overview lists is in the tool's table and has its
    // help, asked either way.
    std::set<std::string> listed;
    // Starts at the heading, so that indented lines above it are not taken for commands. Without
    // the heading substr throws, and the test fails.
    std::istringstream lines(help.out.substr(help.out.find("Commands:")));
    // The list ends at the first empty line. From a line such as "  check  ..." the word between
    // the indent and the next space is kept; a line with nothing after the name gives npos, and
    // substr then takes the rest.
    for (std::string line; std::getline(lines, line) && line != "";)
        if (line.compare(0, 2, "  ") == 0) listed.insert(line.substr(2, line.find(' ', 2) - 2));
    // This fixed list keeps the next loop honest: had the parsing found nothing, that loop would
    // pass without running at all.
    for (const char* command : {"check", "render", "frames", "list", "sheet", "measure", "show", "export", "gallery",
                                "settings"})
        EXPECT_EQ(listed.count(command), 1u) << command;
    // Walks what the overview lists, not the fixed names above, so a command added to the overview
    // is asked for its help without a change here.
    for (const std::string& command : listed)
        for (const std::vector<std::string>& asked : {std::vector<std::string>{command, "--help"},
                                                       std::vector<std::string>{"help", command}}) {
            ToolRun r = run(asked);
            EXPECT_EQ(r.status, 0) << asked[0] << " " << asked[1];
            EXPECT_NE(r.out.find("Usage: tilbex " + command), std::string::npos) << asked[0] << " " << asked[1];
        }

    // Command lines that must end with status 2 and a message on the error stream. No x.tbs exists
    // in the folder, yet the complaint is about the options, so they have to be judged before the
    // source is opened.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{}, "Usage: tilbex"},
        {{"paint"}, "unknown command 'paint'"},
        {{"check"}, "at least one script file"},
        {{"check", "x.tbs", "--colour"}, "unknown option --colour"},
        {{"check", "x.tbs", "--size", "640by480"}, "--size wants WIDTHxHEIGHT"},
        {{"check", "x.tbs", "--size", "0x480"}, "--size wants WIDTHxHEIGHT"},
        {{"check", "x.tbs", "--size"}, "--size needs a value"},
        {{"render", "x.tbs"}, "render needs --out PATH"},
        {{"render", "x.tbs", "--out", "a.jpg"}, "--out must end in .png or .ppm"},
        {{"render", "x.tbs", "--out", "a.png", "--frame", "-3"}, "--frame wants a whole number"},
        {{"render", "x.tbs", "y.tbs", "--out", "a.png"}, "exactly one SOURCE"},
        {{"render", "x.tbs", "--out", "a.png", "--every", "0"}, "--every wants a whole number of at least 1"},
        {{"frames"}, "exactly one SOURCE"},
        {{"list", "extra"}, "list takes no arguments"},
        {{"sheet"}, "sheet needs --out PATH"},
        {{"show", "--fullscreen", "--framed"}, "exclude each other"},
        {{"show", "--headless"}, "--ticks"},
        {{"show", "--headless", "--ticks", "5", "--template", "forty"}, "--template wants a catalog number"},
        {{"show", "--headless=yes", "--ticks", "5"}, "--headless takes no value"},
    };
    for (const Case& c : cases) {
        ToolRun r = run(c.args);
        // Only labels a failure with the command line; it stays empty for the case without
        // arguments.
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        EXPECT_EQ(r.status, 2) << joined;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << joined << "\n" << r.err;
    }
}

TEST_F(ToolTest, CheckReportsEachFileOnALineOfItsOwn) {
    ::mkdir(file("folder").c_str(), 0700);
    // Good, broken and unreadable sources in one call. A bad one must not stop the rest, and each
    // is named in the report just as it was written here.
    ToolRun r = run({"check", fixture("short.tbs"), fixture("error.tbs"), fixture("no-passport.tbs"), "missing.tbs",
                     "folder", "--size", "320x240"});
    // One failing file is enough for status 1, although the first one is good.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{
                                fixture("short.tbs") + ": ok 100 \"Little Square\"",
                                fixture("error.tbs") + ": Error in line 4: invalid or missed number xyz",
                                fixture("no-passport.tbs") + ": This script has invalid or missed passport",
                                "missing.tbs: no such file",
                                "folder: not a regular file",
                            }));

    ToolRun good = run({"check", fixture("short.tbs"), fixture("attractor.tbs")});
    EXPECT_EQ(good.status, 0) << good.out;
    EXPECT_EQ(lines(good.out).size(), 2u);

    // A file far beyond what a script may hold is refused without reading it all.
    writeWholeFile(file("huge.tbs"), std::string(200000, '#'));
    // 200000 bytes against a limit of 65535. The verdict belongs to the report on the standard
    // output, not to the error stream.
    ToolRun huge = run({"check", "huge.tbs"});
    EXPECT_EQ(huge.status, 1);
    EXPECT_EQ(huge.out, "huge.tbs: too large for a script (more than 65535 bytes)\n");

    // A painting whose scenarios end at once compiles, and has nothing to show.
    writeWholeFile(file("nothing.tbs"), "catalog# 300\ntitle Nothing\npaint 1\nend\n");
    // There is no pause between paint and end, so no frame ever comes about. Compiling is not
    // enough for status 0.
    ToolRun nothing = run({"check", "nothing.tbs"});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_EQ(nothing.out, "nothing.tbs: 300 \"Nothing\" paints no frame: its scenarios end at once, so the show "
                           "would compile it again at every tick\n");
}

// A script ends at its first NUL byte, as the museum reads it; check names
// the byte and its line, so that a missing "end" the file has is explained.
TEST_F(ToolTest, CheckNamesTheNulByteThatEndsAScript) {
    const std::string script = readWholeFile(fixture("short.tbs"));  // 13 lines, the pause in line 8
    const size_t line8 = script.find("  pause");
    ASSERT_NE(line8, std::string::npos);
    writeWholeFile(file("cut.tbs"), script.substr(0, line8) + std::string(1, '\0') + script.substr(line8));
    writeWholeFile(file("tail.tbs"), script + std::string(3, '\0') + "junk\n");
    ToolRun r = run({"check", "cut.tbs", "tail.tbs", fixture("short.tbs")});
    // Comes from cut.tbs alone; the other two are ok.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{
                                "cut.tbs: Error in line 7: end of loop is missed; a NUL byte in line 8 ends the script there",
                                "tail.tbs: ok 100 \"Little Square\"; a NUL byte in line 14 ends the script there",
                                fixture("short.tbs") + ": ok 100 \"Little Square\"",
                            }));
}

TEST_F(ToolTest, RenderWritesThePictureTheViewerSees) {
    // Only the size in the PNG is checked; the colours are checked on the PPM, whose bytes can be
    // read without decoding.
    ToolRun png = run({"render", fixture("short.tbs"), "--out", "square.png", "--size", "64x48", "--frame", "3"});
    EXPECT_EQ(png.status, 0) << png.err;
    EXPECT_EQ(pngSize(readWholeFile(file("square.png"))), (std::pair<uint32_t, uint32_t>{64, 48}));

    // Without --frame the picture is that of frame 1.
    ToolRun ppm = run({"render", fixture("short.tbs"), "--out", "square.ppm", "--size", "64x48"});
    EXPECT_EQ(ppm.status, 0) << ppm.err;
    std::string bytes = readWholeFile(file("square.ppm"));
    const std::string header = "P6\n64 48\n255\n";
    // 13 bytes of header and 64 * 48 * 3 = 9216 of pixels, three bytes each and no padding. An
    // ASSERT, because the substr calls below rely on this length.
    ASSERT_EQ(bytes.size(), header.size() + 64 * 48 * 3);
    EXPECT_EQ(bytes.substr(0, header.size()), header);
    // Frame 1 fills the canvas with orange.
    EXPECT_EQ(bytes.substr(header.size(), 3), std::string("\xFF\xC8\x00", 3));
    // The length 3 is needed: the last colour byte is zero and would otherwise end the string
    // after two. First and last pixel together show that the fill reaches both corners.
    EXPECT_EQ(bytes.substr(bytes.size() - 3), std::string("\xFF\xC8\x00", 3));
}

TEST_F(ToolTest, RenderIsRepeatableWithASeed) {
    // Renders frame 30 with the given seed and returns the bytes of the file, so that two runs can
    // be compared whole.
    auto render = [&](const std::string& seed, const std::string& out) {
        ToolRun r = run({"render", fixture("attractor.tbs"), "--out", out, "--size", "80x60", "--frame", "30", "--seed",
                         seed});
        EXPECT_EQ(r.status, 0) << r.err;
        return readWholeFile(file(out));
    };
    std::string first = render("7", "a.ppm");
    EXPECT_EQ(render("7", "b.ppm"), first);
    // Another seed must change the picture, or the equality above would prove nothing. It also
    // shows that a seed may be written in hexadecimal.
    EXPECT_NE(render("0x1234567", "c.ppm"), first);
}

TEST_F(ToolTest, RenderEveryKthFrameFillsInTheFrameNumber) {
    // %03d takes the frame number with leading zeros and %% becomes one percent sign. Of the
    // frames up to 7, every third means 3 and 6; 9 lies beyond.
    ToolRun r = run({"render", fixture("short.tbs"), "--out", "f%03d-100%%.ppm", "--size", "8x8", "--frame", "7",
                     "--every", "3"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(exists(file("f003-100%.ppm")));
    EXPECT_TRUE(exists(file("f006-100%.ppm")));
    EXPECT_FALSE(exists(file("f001-100%.ppm")));
    EXPECT_FALSE(exists(file("f009-100%.ppm")));

    // The painting ends at frame 12: frames beyond it are not written.
    ToolRun past = run({"render", fixture("short.tbs"), "--out", "g%d.ppm", "--size", "8x8", "--frame", "100",
                        "--every", "5"});
    EXPECT_EQ(past.status, 0);
    EXPECT_TRUE(exists(file("g10.ppm")));
    EXPECT_FALSE(exists(file("g15.ppm")));

    // The name must hold exactly one decimal field, plain or with a short width as in %03d. None
    // at all, two of them, other conversions, positions, flags such as the minus, length letters,
    // a width of three digits and a lone percent are refused as wrong usage.
    for (const char* pattern : {"frame.ppm", "f%s.ppm", "f%d%d.ppm", "f%n.ppm", "f%5$d.ppm", "f%x.ppm", "f%-3d.ppm",
                                "f%123d.ppm", "f%.png", "f%ld.ppm"}) {
        ToolRun bad = run({"render", fixture("short.tbs"), "--out", pattern, "--size", "8x8", "--frame", "3",
                           "--every", "1"});
        EXPECT_EQ(bad.status, 2) << pattern;
        EXPECT_NE(bad.err.find("frame number field"), std::string::npos) << pattern << ": " << bad.err;
    }
    EXPECT_EQ(work.entries().size(), 4u);  // f003, f006, g5, g10, nothing else

    // Fewer frames than K: said, and a failure, not an empty success.
    for (const char* frames : {"4", "100"}) {
        // The first round asks for only 4 frames, the second for 100 of a painting that has 12.
        // Neither reaches frame 20, so both must say so.
        ToolRun none = run({"render", fixture("short.tbs"), "--out", "h%d.ppm", "--size", "8x8", "--frame", frames,
                            "--every", "20"});
        EXPECT_EQ(none.status, 1) << frames;
        EXPECT_NE(none.err.find("--every 20: the first picture is frame 20, but only"), std::string::npos) << none.err;
        EXPECT_NE(none.err.find("no picture written"), std::string::npos) << none.err;
    }
    // The refused patterns and the failed runs have left no file behind.
    EXPECT_EQ(work.entries().size(), 4u);
}

// A picture is written beside its place and renamed over it when whole: one
// that cannot be written (here: a limit of 64 bytes on the size of a file,
// below the 76 of the smallest picture and above the error line) leaves the
// old one as it was, and nothing beside it.
TEST_F(ToolTest, AFailedPictureKeepsTheOldOne) {
    // One command for each way a picture gets written: PNG, PPM, a numbered series, and the sheet.
    const std::vector<std::vector<std::string>> commands = {
        {"render", fixture("short.tbs"), "--out", "keep.png", "--size", "8x8"},
        {"render", fixture("short.tbs"), "--out", "keep.ppm", "--size", "8x8"},
        {"render", fixture("short.tbs"), "--out", "k%d.ppm", "--size", "8x8", "--frame", "2", "--every", "2"},
        {"sheet", "--out", "keep.png", "--size", "8x8", "--frame", "1"},
    };
    for (const auto& words : commands) {
        // The file a command really writes. In the render lines words[3] is the value of --out,
        // and k%d.ppm with frame 2 and every 2 gives k2.ppm; for sheet that value stands at
        // another index, so it is named outright.
        const std::string out = words[0] == "sheet" ? "keep.png" : words[3] == "k%d.ppm" ? "k2.ppm" : words[3];
        SCOPED_TRACE(words[0] + " " + out);
        // Has to happen before the limit is set, which would bind this process as well.
        writeWholeFile(file(out), "the old picture");
        ::mkdir(home().c_str(), 0700);
        // Counted once the home exists, so that a tool making its home could not be mistaken for
        // one leaving a half-written picture.
        std::vector<std::string> before = work.entries();
        ToolRun r;
        {
            // The inner block lifts the limit right after the run, before the checks and the
            // second run, which needs room for a whole picture.
            FileSizeLimit limit(64);
            r = run(words);
        }
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(out + ": "), std::string::npos) << r.err;
        EXPECT_EQ(readWholeFile(file(out)), "the old picture");
        EXPECT_EQ(work.entries().size(), before.size());
        // The same command without the limit succeeds, which shows that the limit caused the
        // failure. The count stays the same, since the new picture takes the old one's place.
        ToolRun again = run(words);
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_NE(readWholeFile(file(out)), "the old picture");
        EXPECT_EQ(work.entries().size(), before.size());
    }
}

TEST_F(ToolTest, RenderFailuresNameTheirSource) {
    ToolRun missing = run({"render", "nothing.tbs", "--out", "x.png"});
    EXPECT_EQ(missing.status, 1);
    // The whole error stream is compared, so the message must come once and with nothing around
    // it.
    EXPECT_EQ(missing.err, "tilbex: nothing.tbs: no such file\n");

    ToolRun broken = run({"render", fixture("error.tbs"), "--out", "x.png"});
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.err, "tilbex: " + fixture("error.tbs") + ": Error in line 4: invalid or missed number xyz\n");

    // No file has this name, so the digits are taken as a catalog number.
    ToolRun number = run({"render", "4242", "--out", "x.png"});
    EXPECT_EQ(number.status, 1);
    EXPECT_EQ(number.err, "tilbex: 4242: no painting of that catalog number in the museum\n");

    ToolRun nowhere = run({"render", fixture("short.tbs"), "--out", "no/such/folder/x.png", "--size", "8x8"});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_NE(nowhere.err.find("no/such/folder/x.png: "), std::string::npos) << nowhere.err;
    // Covers the earlier runs too, which all asked for x.png: a source that fails leaves no empty
    // picture.
    EXPECT_FALSE(exists(file("x.png")));
}

TEST_F(ToolTest, FramesCountsOrStopsAtTheLimit) {
    ToolRun r = run({"frames", fixture("short.tbs")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "12\n");
    // A painting that does not end is no error; the >= says that counting stopped at the limit.
    ToolRun endless = run({"frames", fixture("endless.tbs"), "--limit", "50"});
    EXPECT_EQ(endless.status, 0);
    EXPECT_EQ(endless.out, ">= 50\n");
    // The limit equals the length. The answer is still a plain 12, so the tool has to notice that
    // the painting ends right after its last allowed frame.
    ToolRun exact = run({"frames", fixture("short.tbs"), "--limit", "12"});
    EXPECT_EQ(exact.out, "12\n");
    ToolRun broken = run({"frames", fixture("error.tbs")});
    EXPECT_EQ(broken.status, 1);
}

TEST_F(ToolTest, TheUsersPaintingIsInTheMuseumAndCanBeRendered) {
    // The first 12 characters, the fixture's catalog number, give way to "catalog# new", which
    // marks a painting of the user's.
    writeUserPainting(readWholeFile(fixture("short.tbs")).replace(0, 12, "catalog# new"));
    ToolRun list = run({"list"});
    EXPECT_EQ(list.status, 0);
    std::vector<std::string> entries = lines(list.out);
    // The two playlists and the user's painting are the least there can be; the number of
    // paintings between them is left open.
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(entries[0], "0 0 enabled \"Entire collection\" \"\"");
    EXPECT_EQ(entries[1], "1 1 enabled \"Random picture\" \"\"");
    // Positions count from 0, so the last is the number of entries less one. A new painting is
    // listed under 4294967295, the largest unsigned 32-bit number.
    EXPECT_EQ(entries.back(), std::to_string(entries.size() - 1) +
                                  " 4294967295 enabled \"Little Square\" \"Fill and pause\"");

    ToolRun render = run({"render", "new", "--out", "mine.ppm", "--size", "4x4"});
    EXPECT_EQ(render.status, 0) << render.err;
    // 4 * 4 pixels of 3 bytes make the 48.
    EXPECT_EQ(readWholeFile(file("mine.ppm")).size(), std::string("P6\n4 4\n255\n").size() + 48);
    ToolRun frames = run({"frames", "4294967295"});
    EXPECT_EQ(frames.out, "12\n");

    // A file of that name is taken before the catalog number.
    writeWholeFile(file("4294967295"), readWholeFile(fixture("endless.tbs")));
    // The same argument answered 12 a moment ago; now it means the file with the endless painting,
    // and >= 20 tells the two apart.
    EXPECT_EQ(run({"frames", "4294967295", "--limit", "20"}).out, ">= 20\n");
}

// The user's painting that the museum leaves out is named, once, by the
// commands that show the museum; a good one, or none, is passed in silence.
TEST_F(ToolTest, AUsersPaintingThatIsLeftOutIsSaidOnce) {
    const std::string mine = home() + "/MyScript.tbs";
    const std::string good = readWholeFile(fixture("short.tbs")).replace(0, 12, "catalog# new");
    // make puts one kind of thing at the painting's path, and said is the rest of the message
    // expected for it.
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string said;  // what follows the path; empty: nothing is said
    } cases[] = {
        {"none", [] {}, ""},
        {"good", [&] { writeUserPainting(good); }, ""},
        {"a folder", [&] { ::mkdir(home().c_str(), 0700), ::mkdir(mine.c_str(), 0700); },
         " is not in the museum: not a regular file"},
        {"a pipe", [&] { ::mkdir(home().c_str(), 0700), ::mkfifo(mine.c_str(), 0600); },
         " is not in the museum: not a regular file"},
        {"too large", [&] { writeUserPainting(good + std::string(70000, '#')); },
         " is not in the museum: too large for a script (more than 65535 bytes)"},
        {"a NUL", [&] { writeUserPainting(std::string("catalog# new\ntitle Cut\n\0paint 1\n", 28)); },
         ": a NUL byte in line 3 ends the script there"},
    };
    // Each round first clears the path: rmdir removes a folder, unlink a file or a pipe, and
    // whichever does not fit fails without effect.
    for (const Case& c : cases) {
        ::rmdir(mine.c_str());
        ::unlink(mine.c_str());
        // Nobody writes to the pipe, so a tool that simply opened it for reading would wait
        // forever; its kind has to be found out first.
        c.make();
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"list"},
              std::vector<std::string>{"show", "--headless", "--ticks", "2", "--template", "0", "--size", "8x8"}}) {
            ToolRun r = run(args);
            EXPECT_EQ(r.status, 0) << c.what << " " << args[0];
            // Compared with the whole error stream, so a second mention would fail as surely as a
            // missing one. The status stays 0 in each case.
            const std::string expected = c.said.empty() ? "" : "tilbex: your painting " + mine + c.said + "\n";
            EXPECT_EQ(r.err, expected) << c.what << " " << args[0];
        }
    }
}

// The screen saver stays silent where its settings cannot be kept; the tool
// says so, once, and goes on with the defaults.
TEST_F(ToolTest, SettingsThatCannotBeKeptAreSaidOnce) {
    ::mkdir(home().c_str(), 0700);
    ::mkdir((home() + "/Tilbex1.settings").c_str(), 0700);
    // A folder stands where the settings file belongs, so it can be neither read nor written.
    // Forty ticks give the message the chance to come up more than once.
    ToolRun r = run({"show", "--headless", "--ticks", "40", "--template", "0", "--size", "64x48", "--seed", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "tilbex: settings are not kept: the settings file " + home() + "/Tilbex1.settings is a folder\n");
    EXPECT_NE(r.out.find("start"), std::string::npos) << r.out;
    // Where they can, nothing is said.
    ::rmdir((home() + "/Tilbex1.settings").c_str());
    // The same show with the folder gone: silence here ties the message to the folder.
    EXPECT_EQ(run({"show", "--headless", "--ticks", "40", "--template", "0", "--size", "64x48"}).err, "");
}

TEST_F(ToolTest, HeadlessShowReportsStartsAndStopsWithoutWritingItsOverrides) {
    writeUserPainting(readWholeFile(fixture("short.tbs")).replace(0, 12, "catalog# new"));
    ToolRun r = run({"show", "--headless", "--ticks", "30", "--template", "new", "--size", "1024x768", "--seed", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> events = lines(r.out);
    // Three starts in 30 ticks: 12 frames and one tick to start anew put them 13 apart, at 1, 14
    // and 27. The next would be at 40.
    ASSERT_EQ(events.size(), 3u) << r.out;
    // Each run lasts 12 frames; the tick after the last frame starts it again on a new canvas.
    const std::string start = " start 4294967295 \"Little Square\" canvas ";
    // rfind with position 0 looks only at the beginning, so this asks whether the line starts with
    // the text.
    EXPECT_EQ(events[0].rfind("tick 1:" + start, 0), 0u) << events[0];
    EXPECT_EQ(events[1].rfind("tick 14:" + start, 0), 0u) << events[1];
    EXPECT_EQ(events[2].rfind("tick 27:" + start, 0), 0u) << events[2];
    // Proportion 1 in 1024 x 768: a 576 x 576 canvas at a top of 96.
    for (const std::string& e : events) {
        // Skips the 7 characters of "canvas " to reach the four edges.
        std::string canvas = e.substr(e.find("canvas ") + 7);
        int left = 0, top = 0, right = 0, bottom = 0;
        ASSERT_EQ(std::sscanf(canvas.c_str(), "%d,%d,%d,%d", &left, &top, &right, &bottom), 4) << e;
        EXPECT_EQ(right - left, 576);
        EXPECT_EQ(top, 96);
        EXPECT_EQ(bottom, 672);
        // The canvas leaves 1024 - 576 = 448 free. With left between 100 and 348, at least 100
        // remain on either side; where it falls in between is up to chance, so only the range is
        // checked.
        EXPECT_GE(left, 100);
        EXPECT_LE(left, 348);
    }
    // Without --size the output is the same, so 1024x768 is the default. The same seed also gives
    // the same places, whatever the run before has stored.
    EXPECT_EQ(run({"show", "--headless", "--ticks", "30", "--template", "new", "--seed", "1"}).out, r.out);

    // Fullscreen takes the whole size as canvas, without margins and whatever the proportion.
    ToolRun full = run({"show", "--headless", "--ticks", "2", "--template", "new", "--fullscreen", "--size", "800x600"});
    EXPECT_EQ(full.out, "tick 1:" + start + "0,0,800,600\n");

    // A number the museum lacks is no error for the show: it reports one stop and stays quiet for
    // the other four ticks.
    ToolRun none = run({"show", "--headless", "--ticks", "5", "--template", "4242"});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "tick 1: stop\n");

    // --template and --fullscreen hold for their own run only, so neither may turn up in the
    // settings file.
    std::string settings = readWholeFile(home() + "/Tilbex1.settings");
    EXPECT_EQ(settings.find("TemplateId"), std::string::npos) << settings;
    EXPECT_EQ(settings.find("FullScreen"), std::string::npos) << settings;
}

TEST_F(ToolTest, OnlyAWatchedShowMovesTheWalk) {
    // The walk showed position 0 last; the next painting is at position 2, after the random playlist.
    ::mkdir(home().c_str(), 0700);
    // A line as the settings file holds it. It serves both as the starting point and as the text
    // expected when the walk must not move.
    const std::string stored = "\"LastWalked\"=dword:00000000\n";
    struct Case {
        std::vector<std::string> words;
        std::string expected;  // what the settings file says afterwards
    } cases[] = {
        {{"render", "0", "--out", "walk.png", "--size", "32x24", "--frame", "2"}, stored},
        {{"frames", "0", "--size", "16x12", "--limit", "3"}, stored},
        {{"show", "--headless", "--ticks", "1", "--template", "0", "--fullscreen"}, stored},
        {{"show", "--headless", "--ticks", "100000", "--template", "0", "--size", "32x24", "--paintings", "2"}, stored},
        // Asked to: where the last painting shown stands, position 3, not the one that would come next.
        {{"show", "--headless", "--ticks", "100000", "--template", "0", "--size", "32x24", "--paintings", "2",
          "--store-walk"},
         "\"LastWalked\"=dword:00000003\n"},
    };
    for (const Case& c : cases) {
        // Written anew for each case, so that no run starts from what the one before has left.
        writeWholeFile(home() + "/Tilbex1.settings", stored);
        ToolRun r = run(c.words);
        EXPECT_EQ(r.status, 0) << c.words[0] << ": " << r.err;
        std::string settings = readWholeFile(home() + "/Tilbex1.settings");
        // With --store-walk two paintings are shown from position 0 on: 2, as 1 is the random
        // playlist, and then 3, which is stored.
        EXPECT_NE(settings.find(c.expected), std::string::npos) << c.words.back() << ": " << settings;
        EXPECT_EQ(settings.find("FullScreen"), std::string::npos);
    }
    // Two runs of the headless walk show the same paintings: the first did not move the second.
    std::vector<std::string> walk = {"show", "--headless", "--ticks", "100000", "--template", "0",
                                     "--size", "32x24", "--paintings", "3", "--seed", "5"};
    // Both runs start from the position the last case stored. The fixed seed takes chance out, so
    // a difference could only come from the first run moving the walk.
    EXPECT_EQ(run(walk).out, run(walk).out);
}

TEST_F(ToolTest, SheetPutsEveryPaintingIntoOnePicture) {
    ToolRun r = run({"sheet", "--out", "sheet.png", "--size", "32x24", "--frame", "2"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::pair<uint32_t, uint32_t> size = pngSize(readWholeFile(file("sheet.png")));
    // One cell and a margin of 12 on both sides is the least a sheet can measure. Only this bound
    // is checked, as the real size grows with the museum.
    EXPECT_GE(size.first, 32u + 24u);
    EXPECT_GE(size.second, 24u + 24u);
}

// Several moments of one showing side by side: each is the picture a sheet
// of that single frame shows (the first painting, whose random numbers come
// first after the seed, compared).
TEST_F(ToolTest, SheetShowsSeveralMomentsOfEachPainting) {
    // Makes a sheet of the given frames and returns its width with the pixels of the 8x6 cell that
    // starts at left in the first row. The file is overwritten by each call, so it is read at
    // once.
    auto cell = [&](const std::string& frames, int32_t left) {
        ToolRun r = run({"sheet", "--out", "s.ppm", "--size", "8x6", "--frame", frames, "--seed", "9"});
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string ppm = readWholeFile(file("s.ppm"));
        int width = 0, height = 0, depth = 0, read = 0;
        // %n stores how many characters the header took, up to the end of 255. The one whitespace
        // byte after it is skipped by read + 1 below. If the header cannot be read, width stays 0
        // and the loop copies nothing.
        std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &depth, &read);
        std::string pixels;
        for (int y = 12; y < 18 && width > 0; ++y)  // the first cell, below the sheet's margin of 12
            pixels += ppm.substr(size_t(read + 1) + (size_t(y) * size_t(width) + size_t(left)) * 3, 8 * 3);
        return std::make_pair(width, pixels);
    };
    const auto early = cell("30", 12), late = cell("400", 12);
    // The second moment starts 12 + 8 + 3 = 23 pixels in: the margin, the first moment's width and
    // a gap of 3.
    const auto both = cell("30,400", 12), second = cell("30,400", 12 + 8 + 3);
    EXPECT_EQ(both.second, early.second);
    EXPECT_EQ(second.second, late.second);
    // Were the two moments alike, the comparisons above would hold even with the cells swapped.
    EXPECT_NE(early.second, late.second);
    // Each of the five columns gains one picture and one gap, 55 pixels in all.
    EXPECT_EQ(both.first - early.first, 5 * (8 + 3)) << "five columns, each a moment wider";

    // The comma promises another frame that does not follow, which is wrong usage and not a list
    // of one.
    ToolRun bad = run({"sheet", "--out", "s.png", "--frame", "3,"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--frame wants a whole number, or several"), std::string::npos) << bad.err;
}

}  // namespace
