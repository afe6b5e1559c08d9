// The tool as XScreenSaver and a shell use it: the hacks' command lines,
// standard input and output, --version, progress only on a terminal, and a
// manual page that says what --help says.
#include <gtest/gtest.h>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/programs/tilbex/RunTool.h"
#include "tests/support/TempFolder.h"

namespace {

const std::string kSource = TILBEX_SOURCE_DIR;
const char kNoDisplay[] = "there is no display";

class UnixToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a display a command line the show takes ends with status 3,
        // one it does not take with status 2, before any window is opened.
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("XSCREENSAVER_WINDOW");
    }
    ToolRun run(const std::vector<std::string>& args, const std::string& input = "/dev/null") {
        return runTool(args, work.file("home"), work.path(), input);
    }
    std::string file(const std::string& name) const { return work.file(name); }

    TempFolder work;
};

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < line.size()) {
        size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        if (end > at) out.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

TEST_F(UnixToolTest, TheCommandLinesOfXScreenSaverAndItsSettingsToolAreTheShows) {
    struct Case {
        const char* line;
        const char* note;  // expected on the error stream, or empty
    };
    const Case cases[] = {
        {"--root", ""},
        {"--root --window-id 0x200D5F", ""},  // the settings tool's preview: the id wins
        {"--window-id 0x200D5F --root", ""},
        {"-root -window-id 0x200D5F", ""},
        {"-root --template 0 -fps --framed", ""},
        {"--fullscreen -fps -root", ""},
        {"--fps --root --template 1", ""},
        {"-window -fps", ""},
        {"-root -window", ""},  // the last one counts
        {"-window-id=12345 -no-fps", ""},
        {"show -root -template 44 -framed", ""},
        {"-root -install", "ignoring -install (an option of other XScreenSaver hacks)"},
        {"-root -visual default", "ignoring -visual default (an option of other XScreenSaver hacks)"},
        {"--root --delay 20000 --fps", "ignoring --delay 20000 (an option of other XScreenSaver hacks)"},
        {"-delay=5 -root", "ignoring -delay=5 (an option of other XScreenSaver hacks)"},
        {"-root -mono -noinstall", "ignoring -noinstall"},
    };
    for (const Case& c : cases) {
        ToolRun r = run(words(c.line));
        EXPECT_EQ(r.status, 3) << c.line << "\n" << r.err;
        EXPECT_NE(r.err.find(kNoDisplay), std::string::npos) << c.line << "\n" << r.err;
        if (*c.note) EXPECT_NE(r.err.find(c.note), std::string::npos) << c.line << "\n" << r.err;
        else EXPECT_EQ(r.err.find("ignoring"), std::string::npos) << c.line << "\n" << r.err;
    }
    // -display names the X display to open, as for every X program. SDL,
    // failing to open it, leaves D-Bus's memory behind: not the tool's leak.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string saved = asan ? asan : "";
    ::setenv("ASAN_OPTIONS", (saved + (saved.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    ToolRun elsewhere = run({"-root", "-display", ":64999"});
    if (asan) ::setenv("ASAN_OPTIONS", saved.c_str(), 1);
    else ::unsetenv("ASAN_OPTIONS");
    EXPECT_EQ(elsewhere.status, 3) << elsewhere.err;
    EXPECT_NE(elsewhere.err.find("cannot open the display :64999"), std::string::npos) << elsewhere.err;
}

// An option with one dash that neither the museum nor the other hacks take
// is refused as XScreenSaver's hacks refuse it: the usage and status 1,
// before any window. A mistyped option of the tool's own points to its help.
TEST_F(UnixToolTest, UnknownOptionsOpenNoWindow) {
    const char* refused[][2] = {
        {"-V", "unrecognised option '-V'"},
        {"-v", "unrecognised option '-v'"},
        {"-root -shiny 3 --template 0", "unrecognised option '-shiny'"},
        {"show -root -x", "unrecognised option '-x'"},
    };
    for (const auto& c : refused) {
        ToolRun r = run(words(c[0]));
        EXPECT_EQ(r.status, 1) << c[0] << "\n" << r.err;
        EXPECT_NE(r.err.find(c[1]), std::string::npos) << c[0] << "\n" << r.err;
        EXPECT_NE(r.err.find("Usage: tilbex show"), std::string::npos) << c[0] << "\n" << r.err;
        EXPECT_EQ(r.err.find(kNoDisplay), std::string::npos) << c[0] << "\n" << r.err;
    }
    const char* mistyped[][2] = {
        {"--verison", "unknown option '--verison' (did you mean --version?)"},
        {"--hepl", "unknown option '--hepl' (did you mean --help?)"},
    };
    for (const auto& c : mistyped) {
        ToolRun r = run(words(c[0]));
        EXPECT_EQ(r.status, 2) << c[0] << "\n" << r.err;
        EXPECT_NE(r.err.find(c[1]), std::string::npos) << c[0] << "\n" << r.err;
        EXPECT_NE(r.err.find("Run 'tilbex --help'"), std::string::npos) << c[0] << "\n" << r.err;
    }
}

TEST_F(UnixToolTest, WrongShowOptionsAreStillWrong) {
    const char* cases[][2] = {
        {"--root --bogus", "unknown option --bogus"},
        {"--root --size 800x600", "--size does not go with --root"},
        {"-window-id zz", "--window-id wants a window id"},
        {"--root --window-id", "option --window-id needs a value"},
        {"-root --framed --fullscreen", "--fullscreen and --framed exclude each other"},
        {"-root -template twelve", "--template wants a catalog number"},
    };
    for (const auto& c : cases) {
        ToolRun r = run(words(c[0]));
        EXPECT_EQ(r.status, 2) << c[0] << "\n" << r.err;
        EXPECT_NE(r.err.find(c[1]), std::string::npos) << c[0] << "\n" << r.err;
    }
}

// Every command line the settings page makes: the command's argument, then
// one choice of each select and each boolean, with and without the preview's
// window id. The painting list (one line for each of its choices, the rest
// left as they are) holds every painting and playlist of `tilbex list`.
TEST_F(UnixToolTest, EveryCommandLineOfTheSettingsPageIsTaken) {
    std::string xml = readWholeFile(TILBEX_HACK_PAGE);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(xml, m, std::regex("<command arg=\"([^\"]*)\"")));
    std::vector<std::string> lines{m[1]};
    std::vector<std::string> paintings;
    std::regex control("<(select|boolean)[^>]*>([\\s\\S]*?</select>)?");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), control); it != std::sregex_iterator(); ++it) {
        std::string element = (*it)[0];
        std::vector<std::string> choices{""};  // a select's option without arg-set, a boolean left off
        std::regex argSet("arg-set=\"([^\"]*)\"");
        for (auto a = std::sregex_iterator(element.begin(), element.end(), argSet); a != std::sregex_iterator(); ++a)
            choices.push_back((*a)[1]);
        if (element.find("id=\"painting\"") != std::string::npos) {
            paintings = choices;
            continue;
        }
        std::vector<std::string> next;
        for (const std::string& line : lines)
            for (const std::string& choice : choices) next.push_back(choice.empty() ? line : line + " " + choice);
        lines = next;
    }
    EXPECT_EQ(lines.size(), 6u);  // three presentations, the frame rate on or off
    std::vector<std::string> listed{""};
    for (const std::string& line : ::lines(run({"list"}).out)) {
        unsigned position = 0, number = 0;
        char state[16] = {};
        if (std::sscanf(line.c_str(), "%u %u %15s", &position, &number, state) == 3 && std::string(state) == "enabled")
            listed.push_back("--template " + std::to_string(number));
    }
    EXPECT_EQ(paintings, listed);
    const std::string base = lines[0];
    for (const std::string& painting : paintings) lines.push_back(base + " " + painting);
    for (const std::string& line : lines) {
        for (const std::string& full : {line, line + " --window-id 0x200D5F"}) {
            ToolRun r = run(words(full));
            EXPECT_EQ(r.status, 3) << full << "\n" << r.err;
            EXPECT_EQ(r.err.find("ignoring"), std::string::npos) << full << "\n" << r.err;
        }
    }
}

TEST_F(UnixToolTest, VersionHelpAndTheManualPageSayTheSame) {
    ToolRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.compare(0, 9, "tilbex 1."), 0) << version.out;

    // The man page with its dashes unescaped.
    std::string man = std::regex_replace(readWholeFile(kSource + "/docs/tilbex.6"), std::regex("\\\\-"), "-");
    ASSERT_FALSE(man.empty());
    std::set<std::string> helped;
    std::regex option("--[a-z][a-z-]*");
    for (const char* command : {"", "check", "render", "frames", "list", "measure", "sheet", "show", "export",
                                "settings", "gallery"}) {
        ToolRun help = run(*command ? std::vector<std::string>{command, "--help"} : std::vector<std::string>{"--help"});
        ASSERT_EQ(help.status, 0) << command;
        for (auto it = std::sregex_iterator(help.out.begin(), help.out.end(), option); it != std::sregex_iterator();
             ++it)
            helped.insert((*it)[0]);
        if (*command) {
            EXPECT_NE(man.find(std::string(".B tilbex ") + command), std::string::npos) << command;
        }
    }
    std::set<std::string> manned;
    for (auto it = std::sregex_iterator(man.begin(), man.end(), option); it != std::sregex_iterator(); ++it)
        manned.insert((*it)[0]);
    for (const std::string& o : helped) EXPECT_TRUE(manned.count(o)) << o << " is in --help but not in tilbex(6)";
    for (const std::string& o : manned) EXPECT_TRUE(helped.count(o)) << o << " is in tilbex(6) but not in --help";
}

TEST_F(UnixToolTest, ScriptsComeFromTheStandardInputAndPicturesGoToTheStandardOutput) {
    const std::string script = file("in.tbs");
    writeWholeFile(script, "catalog# 140\ntitle Red\npaint 1\ncolor red\npause 3\nend\n");
    ToolRun check = run({"check", "-"}, script);
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, "-: ok 140 \"Red\"\n");

    ToolRun render = run({"render", "-", "--out", "-", "--size", "32x16"}, script);
    EXPECT_EQ(render.status, 0) << render.err;
    EXPECT_EQ(pngSize(render.out), (std::pair<uint32_t, uint32_t>{32, 16}));
    EXPECT_EQ(render.err, "");

    // Problems go to the error stream, and nothing to the output.
    writeWholeFile(script, "no passport here\n");
    ToolRun broken = run({"render", "-", "--out", "-"}, script);
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.out, "");
    EXPECT_NE(broken.err.find("-: "), std::string::npos) << broken.err;

    ToolRun every = run({"render", "44", "--out", "-", "--every", "2"});
    EXPECT_EQ(every.status, 2) << every.err;
    EXPECT_EQ(every.out, "");
}

// Runs the tool with its error stream on a terminal; answers what it wrote there.
std::string onTerminal(const std::vector<std::string>& args, const std::string& folder, int& status) {
    int master = -1, slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return "no terminal";
    pid_t child = ::fork();
    if (child == 0) {
        ::close(master);
        ::dup2(slave, 2);
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        ::setenv("TILBEX_HOME", (folder + "/home").c_str(), 1);
        std::vector<std::string> copy = args;
        std::vector<char*> argv;
        std::string tool = TILBEX_TOOL;
        argv.push_back(&tool[0]);
        for (std::string& a : copy) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        ::execv(tool.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(slave);
    std::string text;
    char chunk[4096];
    for (;;) {
        ssize_t n = ::read(master, chunk, sizeof chunk);
        if (n <= 0) break;  // EIO once the tool has closed the terminal
        text.append(chunk, size_t(n));
    }
    ::close(master);
    int raw = 0;
    ::waitpid(child, &raw, 0);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return text;
}

TEST_F(UnixToolTest, ALongRenderShowsItsProgressOnATerminalOnly) {
    const std::vector<std::string> args{"render", "44", "--out", "long.png", "--frame", "300", "--size", "64x48",
                                        "--seed", "1"};
    int status = -1;
    std::string terminal = onTerminal(args, work.path(), status);
    EXPECT_EQ(status, 0) << terminal;
    EXPECT_TRUE(std::regex_search(terminal, std::regex("frame [0-9]+ of 300, [0-9.]+ frames a second")))
        << terminal;

    ToolRun quiet = run(args);
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
}

}  // namespace
