#pragma once
#include <cstdint>
#include <memory>
#include <string>

class Buffer;
class Level1Template;
class Pattern;
class Template;

// The painting a command works on: a script file, compiled against the
// built-in prelude, or, when no file of that name exists, a catalog number of
// the museum ("new" for 4294967295).
class PaintingSource {
public:
    PaintingSource();
    ~PaintingSource();

    // False with a one-line reason that names the source.
    bool load(const std::string& source, std::string& error);
    // Loads the source and makes its painting's pattern for the buffer; null
    // with a one-line reason that names the source.
    std::unique_ptr<Pattern> loadPattern(const std::string& source, Buffer& buffer, std::string& error);
    // A script file only; false with the reason (not naming the file).
    bool loadFile(const std::string& path, std::string& reason);

    Template* painting() const { return painting_; }
    // The script behind the painting, for its error record; null for a playlist.
    Level1Template* script() const;
    bool fromMuseum() const { return fromMuseum_; }
    // The line of the first NUL byte of a script file, where its script
    // ends, or 0 when the file holds none.
    uint32_t nulLine() const { return nulLine_; }

    // Why no pattern could be made of the painting: the worded compile error,
    // or the passport message when there is no error record.
    std::string failure() const;

    static bool parseCatalogNumber(const std::string& text, uint32_t& number);

private:
    std::unique_ptr<Level1Template> prelude_;
    std::unique_ptr<Level1Template> own_;
    Template* painting_ = nullptr;
    bool fromMuseum_ = false;
    uint32_t nulLine_ = 0;
};
