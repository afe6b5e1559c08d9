#include "programs/tilbex/server/GalleryServer.h"

#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include "gallery/FormBody.h"
#include "gallery/GalleryPages.h"
#include "gallery/PaintingStore.h"
#include "programs/tilbex/PlayerPage.h"
#include "programs/tilbex/Usage.h"

namespace {

// The worker is this program: through /proc/self/exe, which names the running
// file even after a package upgrade has replaced (and unlinked) it.
std::string selfProgram() { return access("/proc/self/exe", X_OK) == 0 ? "/proc/self/exe" : std::string(); }

bool readWhole(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return bool(in) || in.eof();
}

HttpRequest fromLibrary(const httplib::Request& in) {
    HttpRequest r;
    r.method = in.method;
    r.path = in.path;
    const size_t mark = in.target.find('?');
    if (mark != std::string::npos) r.query = in.target.substr(mark + 1);
    r.body = in.body;
    r.peer = in.remote_addr;
    r.host = in.get_header_value("Host");
    return r;
}

void toLibrary(const HttpResponse& from, httplib::Response& out) {
    out.status = from.status;
    for (const auto& h : from.headers) out.set_header(h.first.c_str(), h.second);
    out.set_content(from.body, from.contentType.c_str());
}

}  // namespace

int serveGallery(const GalleryServeOptions& options) {
    if (mkdir(options.data.c_str(), 0700) != 0 && errno != EEXIST)
        return failure(options.data + ": cannot make the gallery's folder");
    PaintingStore store;
    std::string error;
    if (!store.open(options.data + "/gallery.db", error, options.maxStoreBytes)) return failure(error);

    const std::string program = selfProgram();
    if (program.empty()) return failure("cannot find this program's own file to start its checks");
    WorkerCheck check(program, options.worker);

    std::string player;
    if (!options.player.empty() && !readWhole(options.player, player)) player.clear();
    std::function<std::string(const std::string&)> fill;
    if (!player.empty() && player.find(PlayerPage::kScriptMark) != std::string::npos)
        fill = [player](const std::string& script) {
            std::string page;
            return PlayerPage::fill(player, script, page) ? page : std::string();
        };

    GalleryRoutes routes(
        store, check, options.limits, fill,
        [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); },
        [] { return int64_t(std::time(nullptr)); });

    // SIGTERM and SIGINT wait for one thread of their own, which stops the
    // server; every other thread (the library's pool) runs with them blocked.
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGTERM);
    sigaddset(&stopping, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    signal(SIGPIPE, SIG_IGN);

    httplib::Server server;
    // The form's capacity: a longer body is answered 413 before it is read.
    // The library refuses a body of its limit itself (measured with 0.11.4:
    // 30000 bytes were refused at a limit of 30000), so the limit is one more.
    server.set_payload_max_length(FormBody::kCapacity + 1);
    server.set_read_timeout(options.readSeconds, 0);
    server.set_write_timeout(options.readSeconds, 0);
    server.set_keep_alive_timeout(5);
    server.set_keep_alive_max_count(100);
    if (!options.site.empty()) {
        struct stat info;
        if (stat(options.site.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            server.set_mount_point("/museum", options.site);
    }
    auto handler = [&routes](const httplib::Request& in, httplib::Response& out) {
        toLibrary(routes.handle(fromLibrary(in)), out);
    };
    // Bodies are read through a content reader: the library's plain handlers
    // refuse a form-encoded body past 8192 bytes (its built-in limit for
    // forms, measured with Debian's 0.11.4), and the module's form holds 30000.
    auto reading = [&routes](const httplib::Request& in, httplib::Response& out,
                             const httplib::ContentReader& content) {
        std::string body;
        bool fits = in.get_header_value<uint64_t>("Content-Length") <= FormBody::kCapacity;
        const bool whole = fits && content([&](const char* data, size_t length) {
            fits = body.size() + length <= FormBody::kCapacity;
            if (fits) body.append(data, length);
            return fits;
        });
        if (fits && !whole) {
            // The client stopped before its body was whole: nothing of it is used.
            out.status = 400;
            out.set_header("Connection", "close");
            return;
        }
        HttpRequest request = fromLibrary(in);
        // One byte past the capacity is enough for the rules to refuse it as too large.
        request.body = fits ? body : std::string(FormBody::kCapacity + 1, ' ');
        toLibrary(routes.handle(request), out);
        if (!fits) out.set_header("Connection", "close");
    };
    server.Get(".*", handler);
    server.Post(".*", reading);
    server.Put(".*", reading);
    server.Delete(".*", reading);
    server.Patch(".*", reading);
    server.Options(".*", handler);
    server.set_error_handler([](const httplib::Request&, httplib::Response& out) {
        // The library's own refusals (413, 414, 400): a page that says so.
        if (!out.body.empty()) return;
        const char* heading = out.status == 413 ? "Too large" : "Not understood";
        const char* text = out.status == 413
                               ? "The painting is larger than the 30000 characters a gallery takes."
                               : "The gallery could not read this request.";
        out.set_header("Content-Security-Policy", GalleryPages::kPolicy);
        out.set_content(GalleryPages::refusal(heading, text), "text/html; charset=utf-8");
    });

    int port = int(options.port);
    if (port == 0) port = server.bind_to_any_port(options.bind);
    else if (!server.bind_to_port(options.bind, port)) port = -1;
    if (port <= 0) return failure("cannot listen on " + options.bind + ":" + std::to_string(options.port));
    std::printf("tilbex gallery: serving %s at http://%s:%d/\n", options.data.c_str(), options.bind.c_str(), port);
    std::fflush(stdout);

    std::atomic<int> stopSignal{0};
    std::thread waiter([&] {
        int sig = 0;
        sigwait(&stopping, &sig);
        stopSignal = sig;
        server.stop();
    });
    server.listen_after_bind();
    const bool byItself = stopSignal == 0;
    if (byItself) pthread_kill(waiter.native_handle(), SIGTERM);  // wakes the waiter
    waiter.join();
    store.close();
    if (byItself) return failure("the server stopped");
    // Ends by the signal that asked it to, as a process that had not caught it.
    signal(stopSignal, SIG_DFL);
    pthread_sigmask(SIG_UNBLOCK, &stopping, nullptr);
    raise(stopSignal);
    return kExitFailed;
}
