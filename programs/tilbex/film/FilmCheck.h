#pragma once
#include <cstdint>
#include <string>

// Whether a film that ffmpeg says it has written is whole. ffmpeg can fail to
// write the end of a film (a full disk) and still exit with success, so the
// file itself is asked: by ffprobe, which counts the frames it can decode,
// or, without ffprobe, by the container's own structure, which ends where
// the file ends only when the film was closed properly.
namespace FilmCheck {

// Runs `ffprobe` (a full program name) on the film and reads the number of
// video frames it decodes; false when it cannot say.
bool countFrames(const std::string& ffprobe, const std::string& path, uint32_t& frames);

// Whether the container of `format` (ffmpeg's name: "mp4", "matroska",
// "webm") ends properly at the end of the file: an MP4's boxes fill the file
// exactly and hold the movie's index; a Matroska or WebM segment has its
// size written and ends with the file. False with a reason otherwise.
bool containerEnds(const std::string& path, const std::string& format, std::string& error);

// Both together: with ffprobe the count of frames must be `expected`; without
// it the container must end properly. False with a reason.
bool isWhole(const std::string& ffprobe, const std::string& path, const std::string& format, uint32_t expected,
             std::string& error);

}  // namespace FilmCheck
