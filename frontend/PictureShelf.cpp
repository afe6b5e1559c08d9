/*
 * Finds pictures by bitmap id, decoding each on its first request and answering from a map
 * afterwards.
 */
#include "frontend/PictureShelf.h"

#include "exhibition/BitmapIds.h"
#include "exhibition/BmpImage.h"
#include "frontend/EmbeddedPictures.h"

PictureShelf::PictureShelf() {
    // The table ends at the entry whose bytes are null.
    for (const EmbeddedPicture* p = kEmbeddedPictures; p->bytes; ++p) sources_.push_back({p->bitmapId, p->bytes, p->size});
}

PictureShelf::PictureShelf(std::vector<Source> sources) : sources_(std::move(sources)) {}

const PictureShelf::Picture& PictureShelf::find(uint32_t bitmapId) {
    auto it = loaded_.find(bitmapId);
    if (it != loaded_.end()) return it->second;
    // The entry is made before the search, so a picture that is missing or cannot be decoded is
    // remembered with size 0 and not tried again. References handed out earlier stay valid,
    // because std::map does not move its elements.
    Picture& picture = loaded_[bitmapId];
    for (const Source& source : sources_) {
        if (source.bitmapId != bitmapId) continue;
        BmpImage image = BmpImage::fromBytes(source.bytes, source.size);
        if (image.isEmpty()) break;
        picture.width = image.width();
        picture.height = image.height();
        picture.pixels.assign(image.pixels(), image.pixels() + size_t(image.width()) * size_t(image.height()));
        // Only the logo is drawn with the key colour, as on Windows.
        picture.keyed = bitmapId == kLogoBitmap;
        break;
    }
    return picture;
}
