#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "settings/posix/FileReplacement.h"

// A film written by ffmpeg: raw frames of 0x00RRGGBB pixels go down a pipe
// to an ffmpeg process, which encodes them into the file. ffmpeg is started
// from the search path with an argument vector; no shell ever sees the file
// name.
class FilmPipe {
public:
    // The descriptor on which ffmpeg finds the file it writes.
    static constexpr int kFilmDescriptor = 3;

    FilmPipe() = default;
    ~FilmPipe();
    FilmPipe(const FilmPipe&) = delete;
    FilmPipe& operator=(const FilmPipe&) = delete;

    // The full name of a program found on $PATH (`path`), or empty.
    static std::string findProgram(const std::string& name, const char* path);
    // ffmpeg's name of the film format of a file name (.mp4, .mkv, .webm), or empty.
    static std::string formatOf(const std::string& path);
    // The arguments for ffmpeg after the program name, for a film of that format written to `path`.
    static std::vector<std::string> arguments(const std::string& path, const std::string& format, int32_t width,
                                              int32_t height, uint32_t fps);

    // The ffprobe that counts the frames of the finished film; without it
    // the film's container is checked instead (see FilmCheck).
    void setProbe(const std::string& ffprobe) { probe_ = ffprobe; }

    // Starts `program` (ffmpeg) for the file; false with a reason.
    bool start(const std::string& program, const std::string& path, int32_t width, int32_t height, uint32_t fps,
               std::string& error);
    // One frame of width x height pixels, rows `pitch` bytes apart.
    bool add(const uint8_t* bits, int32_t pitch);
    // Ends the stream and waits for ffmpeg; false with a reason when the
    // film is not whole: ffmpeg failed or reported an error, or the film
    // does not hold every frame or does not end properly. ffmpeg writes
    // beside the file, which is replaced only by a whole film; a film that
    // is not whole is removed.
    bool finish(std::string& error);

private:
    bool writeAll(const uint8_t* data, size_t size);
    // The first line of ffmpeg's report, or empty.
    std::string takeReport();
    void abandon();

    pid_t child_ = -1;
    int pipe_ = -1;
    int report_ = -1;  // what ffmpeg writes on its error stream
    std::string probe_;
    uint32_t frames_ = 0;
    std::string path_;
    FileReplacement out_;  // the film on its way
    int32_t width_ = 0;
    int32_t height_ = 0;
    bool broken_ = false;
};
