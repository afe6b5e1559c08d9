#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "programs/tilbex/film/FilmCheck.h"
#include "programs/tilbex/film/FilmPipe.h"
#include "tests/support/TempFolder.h"

namespace {

// Stands in for ffmpeg: keeps its arguments, the frames it is sent and the
// file behind the descriptor it writes, and fails when the film's name asks
// it to: "fail" exits 3, "full" reports a failed end of the film as ffmpeg
// does on a full disk and still exits 0.
const char kFakeFfmpeg[] =
    "#!/bin/sh\n"
    "dir=$(dirname \"$0\")\n"
    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$dir/arguments\"\n"
    "for last in \"$@\"; do :; done\n"
    "real=$(readlink /proc/$$/fd/3)\n"
    "printf '%s' \"$real\" > \"$dir/written\"\n"
    "cat > \"$dir/frames\"\n"
    "case \"$real\" in *fail*) exit 3 ;; esac\n"
    "printf film > \"${last#file:}\"\n"
    "case \"$real\" in *full*) echo \"Error writing trailer of $last: No space left on device\" >&2 ;; esac\n"
    "exit 0\n";

// Stands in for ffprobe: answers the frame count written in "count".
const char kFakeFfprobe[] =
    "#!/bin/sh\n"
    "cat \"$(dirname \"$0\")/count\"\n";

class FilmPipeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::mkdir(bin.c_str(), 0700);
        writeWholeFile(program, kFakeFfmpeg);
        ::chmod(program.c_str(), 0700);
        writeWholeFile(probe, kFakeFfprobe);
        ::chmod(probe.c_str(), 0700);
    }
    // A film of `frames` frames of 2 x 2 pixels, whose ffprobe counts `counted`.
    bool record(const std::string& out, int frames, const char* counted, std::string& error) {
        writeWholeFile(bin + "/count", counted);
        FilmPipe film;
        film.setProbe(probe);
        if (!film.start(program, out, 2, 2, 50, error)) return false;
        std::vector<uint32_t> frame(4, 0);
        for (int i = 0; i < frames; ++i) film.add(reinterpret_cast<const uint8_t*>(frame.data()), 8);
        return film.finish(error);
    }
    std::vector<std::string> lines(const std::string& path) {
        std::vector<std::string> out;
        std::string text = readWholeFile(path), line;
        for (char c : text) {
            if (c == '\n') {
                out.push_back(line);
                line.clear();
            } else {
                line.push_back(c);
            }
        }
        return out;
    }
    TempFolder folder;
    std::string bin = folder.file("bin");
    std::string program = bin + "/ffmpeg";
    std::string probe = bin + "/ffprobe";
};

TEST_F(FilmPipeTest, FindsTheProgramOnlyInAbsoluteFoldersOfThePath) {
    EXPECT_EQ(FilmPipe::findProgram("ffmpeg", ("/no/such:" + bin + ":/usr/bin").c_str()), program);
    EXPECT_EQ(FilmPipe::findProgram("ffmpeg", "/no/such:relative/bin"), "");
    EXPECT_EQ(FilmPipe::findProgram("ffmpeg", nullptr), "");
    EXPECT_EQ(FilmPipe::findProgram("../ffmpeg", bin.c_str()), "");
    ::chmod(program.c_str(), 0600);
    EXPECT_EQ(FilmPipe::findProgram("ffmpeg", bin.c_str()), "");
}

TEST_F(FilmPipeTest, SendsEveryFrameAndNamesTheFileAsAFileOnly) {
    const std::string out = folder.file("-i evil; rm -rf x.mp4");
    writeWholeFile(bin + "/count", "2\n");
    FilmPipe film;
    film.setProbe(probe);
    std::string error;
    ASSERT_TRUE(film.start(program, out, 3, 2, 25, error)) << error;
    // Two frames of 3 x 2 pixels, the second with rows 16 bytes apart.
    std::vector<uint32_t> a(6, 0x010203), b(8, 0x0A0B0C);
    ASSERT_TRUE(film.add(reinterpret_cast<const uint8_t*>(a.data()), 12));
    ASSERT_TRUE(film.add(reinterpret_cast<const uint8_t*>(b.data()), 16));
    ASSERT_TRUE(film.finish(error)) << error;

    EXPECT_EQ(readWholeFile(out), "film");
    std::string frames = readWholeFile(folder.file("bin/frames"));
    ASSERT_EQ(frames.size(), 2u * 3 * 2 * 4);
    EXPECT_EQ(uint8_t(frames[0]), 0x03);  // blue, green, red, unused: ffmpeg's bgr0
    EXPECT_EQ(uint8_t(frames[2]), 0x01);
    EXPECT_EQ(uint8_t(frames[24]), 0x0C);
    std::vector<std::string> args = lines(folder.file("bin/arguments"));
    ASSERT_FALSE(args.empty());
    // ffmpeg never sees the name: it writes the file made for it beside its
    // place, handed over as a descriptor.
    EXPECT_EQ(args.back(), "file:/dev/fd/3");
    const std::string written = readWholeFile(folder.file("bin/written"));
    EXPECT_EQ(written.compare(0, out.size() + 1, out + "."), 0) << written;
    EXPECT_EQ(written.size(), out.size() + 7) << written;
    auto has = [&](const std::string& a, const std::string& b) {
        for (size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == a && args[i + 1] == b) return true;
        return false;
    };
    EXPECT_TRUE(has("-video_size", "3x2"));
    EXPECT_TRUE(has("-framerate", "25"));
    EXPECT_TRUE(has("-pixel_format", "bgr0"));
    EXPECT_TRUE(has("-f", "mp4"));
}

TEST_F(FilmPipeTest, AFilmThatIsNotWholeLeavesTheOldFileAlone) {
    const struct {
        const char* name;
        const char* counted;  // what ffprobe finds
        const char* reason;
    } cases[] = {
        {"fail.mkv", "3", "exit status 3"},
        // ffmpeg exits 0 but says the end of the film was not written.
        {"full.mp4", "3", "No space left on device"},
        {"short.webm", "2\n", "holds 2 of its 3 frames"},
        {"unreadable.mp4", "", "ffprobe cannot read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = folder.file(c.name);
        writeWholeFile(out, "the old film");
        std::string error;
        EXPECT_FALSE(record(out, 3, c.counted, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find("/dev/fd/"), std::string::npos) << error;  // the film is named, not ffmpeg's descriptor
        EXPECT_EQ(readWholeFile(out), "the old film");
    }
    // Nothing but the old films is left beside them.
    EXPECT_EQ(folder.entries().size(), 5u);
    std::string error;
    EXPECT_TRUE(record(folder.file("whole.mkv"), 3, "3\n", error)) << error;
    EXPECT_EQ(readWholeFile(folder.file("whole.mkv")), "film");
}

// Without ffprobe the container must end where the file does.
TEST_F(FilmPipeTest, WithoutFfprobeTheContainerMustEndProperly) {
    auto box = [](const char* type, uint32_t size) {
        std::string b = {char(size >> 24), char(size >> 16), char(size >> 8), char(size)};
        return b + type + std::string(size - 8, 'x');
    };
    // An EBML element: its id bytes, a one-byte size, the body.
    auto element = [](std::string id, uint8_t size) { return id + char(0x80 | size) + std::string(size, 'y'); };
    const std::string header = element("\x1A\x45\xDF\xA3", 4);
    const std::string segment = "\x18\x53\x80\x67";
    const struct {
        const char* format;
        std::string bytes;
        bool whole;
    } cases[] = {
        {"mp4", box("ftyp", 16) + box("moov", 40) + box("mdat", 100), true},
        {"mp4", box("ftyp", 16) + box("mdat", 100), false},               // no index: the end was not written
        {"mp4", (box("ftyp", 16) + box("moov", 40) + box("mdat", 100)).substr(0, 120), false},  // cut
        {"mp4", "", false},
        {"matroska", header + element(segment, 20), true},
        {"webm", header + (element(segment, 20)).substr(0, 10), false},      // cut inside the segment
        {"webm", header + segment + "\x01\xFF\xFF\xFF\xFF\xFF\xFF\xFF" + "zz", false},  // size never written
        {"matroska", "film", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " of " + std::to_string(c.bytes.size()) + " bytes");
        writeWholeFile(folder.file("film"), c.bytes);
        std::string error;
        EXPECT_EQ(FilmCheck::containerEnds(folder.file("film"), c.format, error), c.whole) << error;
        EXPECT_EQ(FilmCheck::isWhole("", folder.file("film"), c.format, 7, error), c.whole) << error;
    }
}

// Films that the real ffmpeg made, whole and cut short, where it is installed.
TEST_F(FilmPipeTest, TellsWholeRealFilmsFromCutOnes) {
    const std::string ffmpeg = FilmPipe::findProgram("ffmpeg", "/usr/bin:/usr/local/bin");
    if (ffmpeg.empty()) GTEST_SKIP() << "ffmpeg is not installed";
    const std::string ffprobe = FilmPipe::findProgram("ffprobe", "/usr/bin:/usr/local/bin");
    for (const char* name : {"real.mp4", "real.mkv", "real.webm"}) {
        SCOPED_TRACE(name);
        const std::string out = folder.file(name);
        FilmPipe film;
        film.setProbe(ffprobe);
        std::string error;
        ASSERT_TRUE(film.start(ffmpeg, out, 16, 16, 50, error)) << error;
        std::vector<uint32_t> frame(256);
        for (uint32_t i = 0; i < 12; ++i) {
            for (uint32_t& p : frame) p = i * 0x101010;
            ASSERT_TRUE(film.add(reinterpret_cast<const uint8_t*>(frame.data()), 64));
        }
        ASSERT_TRUE(film.finish(error)) << error;
        const std::string format = FilmPipe::formatOf(out);
        EXPECT_TRUE(FilmCheck::containerEnds(out, format, error)) << error;
        if (!ffprobe.empty()) {
            EXPECT_TRUE(FilmCheck::isWhole(ffprobe, out, format, 12, error)) << error;
        }
        std::string bytes = readWholeFile(out);
        writeWholeFile(out, bytes.substr(0, bytes.size() * 2 / 3));
        EXPECT_FALSE(FilmCheck::containerEnds(out, format, error));
    }
}

TEST_F(FilmPipeTest, KnowsItsFormatsByTheirNames) {
    EXPECT_EQ(FilmPipe::formatOf("a.mp4"), "mp4");
    EXPECT_EQ(FilmPipe::formatOf("A.MKV"), "matroska");
    EXPECT_EQ(FilmPipe::formatOf("dir.webm/film"), "");
    EXPECT_EQ(FilmPipe::formatOf("film.gif"), "");
    EXPECT_EQ(FilmPipe::formatOf("film"), "");
}

}  // namespace
