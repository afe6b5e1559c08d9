#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "gallery/CheckGate.h"
#include "gallery/HttpExchange.h"
#include "gallery/PostLimiter.h"

class PaintingStore;
class ScriptCheck;

// The gallery's limits; the server's options set them.
struct GalleryLimits {
    uint32_t postBurst = 10;          // posts one address may make at once
    double secondsPerPost = 6.0;      // then one every so many seconds (10 a minute)
    size_t checksAtOnce = 2;          // worker processes at a time
    size_t checksWaiting = 16;        // posts that may wait for one
    uint32_t busyRetrySeconds = 5;    // Retry-After of a 503
};

// Every request of the gallery, answered: the pages, the feed, the listing,
// the scripts and thumbnails, and the posts of paintings. The web museum's
// files and the server itself are the platform side's.
class GalleryRoutes {
public:
    // `player` puts a script into the web player's page; empty when there is
    // no player (the painting's page then shows its thumbnail). `clock` gives
    // seconds of a steady clock (for the post limit), `now` the calendar time.
    GalleryRoutes(PaintingStore& store, ScriptCheck& check, const GalleryLimits& limits,
                  std::function<std::string(const std::string&)> player, std::function<double()> clock,
                  std::function<int64_t()> now);

    HttpResponse handle(const HttpRequest& request);

    // Paintings on a page of the gallery.
    static constexpr int64_t kPageSize = 24;

private:
    HttpResponse contribute(const HttpRequest& request);
    HttpResponse get(const HttpRequest& request);
    HttpResponse answer(const HttpRequest& request, int64_t id, bool already);

    PaintingStore& store_;
    ScriptCheck& check_;
    GalleryLimits limits_;
    PostLimiter posts_;
    CheckGate gate_;
    std::function<std::string(const std::string&)> player_;
    std::function<double()> clock_;
    std::function<int64_t()> now_;
};
