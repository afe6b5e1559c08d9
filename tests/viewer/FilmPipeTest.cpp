/*
 * Runs FilmPipe against a shell script that takes ffmpeg's place, so the tests see exactly which
 * arguments and bytes a film program would receive. The fixture puts the script in a temporary
 * folder; a run leaves its arguments and its standard input as files beside the script, and the
 * tests read them back once finish() has returned. The script's exit status is steered by the
 * film's name, which lets one script serve both the finished and the failed film.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "viewer/FilmPipe.h"

namespace {

// Stands in for ffmpeg: keeps its arguments and the frames it is sent, and
// fails when the film's name asks it to.
const char kFakeFfmpeg[] =
    "#!/bin/sh\n"
    "dir=$(dirname \"$0\")\n"
    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$dir/arguments\"\n"
    "for last in \"$@\"; do :; done\n"
    "cat > \"$dir/frames\"\n"
    "case \"$last\" in *fail*) exit 3 ;; esac\n"
    "printf film > \"${last#file:}\"\n";

class FilmPipeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::mkdir(bin.c_str(), 0700);
        // The execute bit set after the writing matters twice: start() has to run the script, and
        // findProgram passes over a file without it.
        writeWholeFile(program, kFakeFfmpeg);
        ::chmod(program.c_str(), 0700);
    }
    // Only a newline closes a line, so text after the last one is dropped; the script ends each
    // argument with a newline.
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
    // Members are initialised in the order declared, so folder must stay above bin, and bin above
    // program.
    std::string bin = folder.file("bin");
    std::string program = bin + "/ffmpeg";
};

TEST_F(FilmPipeTest, FindsTheProgramOnlyInAbsoluteFoldersOfThePath) {
    // The folder that does not exist is passed over and the search goes on to the next one.
    EXPECT_EQ(FilmPipe::findProgram("ffmpeg", ("/no/such:" + bin + ":/usr/bin").c_str()), program);
    EXPECT_EQ(FilmPipe::findProgram("ffmpeg", "/no/such:relative/bin"), "");
    EXPECT_EQ(FilmPipe::findProgram("ffmpeg", nullptr), "");
    EXPECT_EQ(FilmPipe::findProgram("../ffmpeg", bin.c_str()), "");
    ::chmod(program.c_str(), 0600);
    EXPECT_EQ(FilmPipe::findProgram("ffmpeg", bin.c_str()), "");
}

TEST_F(FilmPipeTest, SendsEveryFrameAndNamesTheFileAsAFileOnly) {
    // Blanks and a semicolon would break this name apart if it ever went through a shell.
    const std::string out = folder.file("-i evil; rm -rf x.mp4");
    FilmPipe film;
    std::string error;
    ASSERT_TRUE(film.start(program, out, 3, 2, 25, error)) << error;
    // Two frames of 3 x 2 pixels, the second with rows 16 bytes apart.
    std::vector<uint32_t> a(6, 0x010203), b(8, 0x0A0B0C);
    // The second argument is the distance between rows in bytes: 3 pixels of 4 bytes make 12, with
    // no padding.
    ASSERT_TRUE(film.add(reinterpret_cast<const uint8_t*>(a.data()), 12));
    ASSERT_TRUE(film.add(reinterpret_cast<const uint8_t*>(b.data()), 16));
    ASSERT_TRUE(film.finish(error)) << error;

    EXPECT_EQ(readWholeFile(out), "film");
    std::string frames = readWholeFile(folder.file("bin/frames"));
    // Each frame is 3 * 2 * 4 = 24 bytes, 48 for both: the fourth pixel in each row of b is
    // padding and is not sent. The second frame therefore begins at byte 24.
    ASSERT_EQ(frames.size(), 2u * 3 * 2 * 4);
    EXPECT_EQ(uint8_t(frames[0]), 0x03);  // blue, green, red, unused: ffmpeg's bgr0
    EXPECT_EQ(uint8_t(frames[2]), 0x01);
    EXPECT_EQ(uint8_t(frames[24]), 0x0C);
    std::vector<std::string> args = lines(folder.file("bin/arguments"));
    ASSERT_FALSE(args.empty());
    // The whole name is one argument, as a file, written beside its place first.
    EXPECT_EQ(args.back(), "file:" + out + ".partial");
    // Looks for an option directly followed by its value.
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

TEST_F(FilmPipeTest, AFailedFilmLeavesTheOldFileAlone) {
    const std::string out = folder.file("fail.mkv");
    writeWholeFile(out, "the old film");
    FilmPipe film;
    std::string error;
    ASSERT_TRUE(film.start(program, out, 2, 2, 50, error)) << error;
    std::vector<uint32_t> frame(4, 0);
    film.add(reinterpret_cast<const uint8_t*>(frame.data()), 8);
    // The script exits with 3 before it writes any film, and finish() must pass that status on in
    // its message.
    EXPECT_FALSE(film.finish(error));
    EXPECT_NE(error.find("exit status 3"), std::string::npos) << error;
    EXPECT_EQ(readWholeFile(out), "the old film");
    EXPECT_EQ(readWholeFile(out + ".partial"), "");
    // An empty file would also read as "", so stat has to show that the partial one is gone.
    struct stat st;
    EXPECT_NE(::stat((out + ".partial").c_str(), &st), 0);
}

TEST_F(FilmPipeTest, KnowsItsFormatsByTheirNames) {
    EXPECT_EQ(FilmPipe::formatOf("a.mp4"), "mp4");
    EXPECT_EQ(FilmPipe::formatOf("A.MKV"), "matroska");
    // A dot in a folder's name does not count as the file's ending.
    EXPECT_EQ(FilmPipe::formatOf("dir.webm/film"), "");
    EXPECT_EQ(FilmPipe::formatOf("film.gif"), "");
    EXPECT_EQ(FilmPipe::formatOf("film"), "");
}

}  // namespace
