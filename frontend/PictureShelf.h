#pragma once
#include <cstdint>
#include <map>
#include <vector>

// The show's pictures by bitmap id, read from the bitmaps compiled into the
// program the first time each is asked for and kept from then on. A picture
// that is not there, or whose file is not a bitmap this reader takes, has
// size 0 and draws nothing.
class PictureShelf {
public:
    struct Picture {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top to bottom, `width` apart
        bool keyed = false;            // pixels of the key colour are transparent
    };

    // The embedded pictures.
    PictureShelf();
    // Pictures from bitmap files in memory, for tests: the bytes must outlive the shelf.
    struct Source {
        uint32_t bitmapId;
        const unsigned char* bytes;
        uint32_t size;
    };
    explicit PictureShelf(std::vector<Source> sources);

    // Never null; a missing picture has size 0.
    const Picture& find(uint32_t bitmapId);

private:
    std::vector<Source> sources_;
    std::map<uint32_t, Picture> loaded_;
};
