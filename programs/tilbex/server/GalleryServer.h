#pragma once
#include <cstdint>
#include <string>

#include "gallery/GalleryRoutes.h"
#include "programs/tilbex/server/GalleryWorker.h"

// How tilbex gallery serve was asked to run.
struct GalleryServeOptions {
    std::string data;  // the folder of the store
    std::string bind = "127.0.0.1";
    uint32_t port = 8080;  // 0: any free port (the address line says which)
    uint64_t maxStoreBytes = 0;
    std::string player;  // the web player page; empty when there is none
    std::string site;    // the web museum's folder, served under /museum/; empty when none
    GalleryLimits limits;
    WorkerCheck::Limits worker;
    uint32_t readSeconds = 10;  // a client that sends nothing for this long is dropped
};

// Serves until SIGTERM or SIGINT; then lets the requests under way finish,
// closes the store and ends by the same signal. Answers the exit status
// when it could not start.
int serveGallery(const GalleryServeOptions& options);
