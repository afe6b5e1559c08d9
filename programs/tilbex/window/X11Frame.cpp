/*
 * Keeps a picture in memory shared with the X server, so that showing it copies no pixels through
 * the connection. The caller writes into the pixels and then puts the changed area on the window;
 * a picture held elsewhere goes through the connection instead. Creation gathers its resources one
 * by one in a state object, whose destructor releases whatever was reached when a step fails.
 * Without MIT-SHM or SDL's X11 driver, creation fails with a reason and the other methods do
 * nothing.
 */
#include "programs/tilbex/window/X11Frame.h"

#include <SDL_syswm.h>

#include <algorithm>

#if TILBEX_HAVE_XSHM && defined(SDL_VIDEO_DRIVER_X11)
#include <sys/ipc.h>
#include <sys/shm.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#define TILBEX_XSHM 1
#else
#define TILBEX_XSHM 0
#endif

#if TILBEX_XSHM

// The defaults mark what has not been acquired yet, so the destructor can run after any step of
// create. The display is SDL's connection and is not closed here.
struct X11Frame::State {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool attached = false;

    ~State() {
        if (attached) {
            XShmDetach(display, &segment);
            // Waits until the server has handled the detach before the memory is unmapped below.
            XSync(display, False);
        }
        if (image) {
            image->data = nullptr;  // the segment is not the image's to free
            XDestroyImage(image);
        }
        // Null means never mapped, and -1 is how shmat reports failure; neither may go to shmdt.
        if (segment.shmaddr && segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment.shmaddr);
        if (gc) XFreeGC(display, gc);
    }
};

namespace {

// A global, because an Xlib error handler is given no pointer of the caller's.
bool gAttachFailed = false;
int noteAttachError(Display*, XErrorEvent*) {
    gAttachFailed = true;
    return 0;
}

}  // namespace

std::unique_ptr<X11Frame> X11Frame::create(SDL_Window* window, int32_t width, int32_t height, std::string& why) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo reads the version from the structure, so it has to be filled in first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        why = "not an X window";
        return nullptr;
    }
    if (width <= 0 || height <= 0) {
        why = "an empty window";
        return nullptr;
    }
    auto s = std::make_unique<State>();
    s->display = info.info.x11.display;
    s->window = info.info.x11.window;
    if (!XShmQueryExtension(s->display)) {
        why = "the X server has no MIT-SHM";
        return nullptr;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(s->display, s->window, &attributes)) {
        why = "the window's attributes cannot be read";
        return nullptr;
    }
    s->visual = attributes.visual;
    s->depth = attributes.depth;
    // Callers write plain 32-bit words: 0x00FF8000 must mean red 0xFF, green 0x80, blue 0 without
    // any conversion.
    if ((s->depth != 24 && s->depth != 32) || s->visual->red_mask != 0xFF0000 || s->visual->green_mask != 0xFF00 ||
        s->visual->blue_mask != 0xFF) {
        why = "the window's visual is not 0x00RRGGBB";
        return nullptr;
    }
    // Made without data first, because the segment's size depends on the bytes per line chosen
    // here: 640 by 480 at 2560 bytes a line needs 1228800 bytes.
    s->image = XShmCreateImage(s->display, s->visual, unsigned(s->depth), ZPixmap, nullptr, &s->segment,
                               unsigned(width), unsigned(height));
    if (!s->image || s->image->bits_per_pixel != 32 || s->image->byte_order != LSBFirst ||
        s->image->bytes_per_line % 4 != 0) {
        why = "the server's images are not 32-bit words, least significant byte first";
        return nullptr;
    }
    s->segment.shmid = shmget(IPC_PRIVATE, size_t(s->image->bytes_per_line) * size_t(height), IPC_CREAT | 0600);
    if (s->segment.shmid < 0) {
        why = "no shared memory segment";
        return nullptr;
    }
    s->segment.shmaddr = static_cast<char*>(shmat(s->segment.shmid, nullptr, 0));
    if (s->segment.shmaddr == reinterpret_cast<char*>(-1)) {
        // A segment outlives its process until it is removed, and the removal further down is not
        // reached from here.
        shmctl(s->segment.shmid, IPC_RMID, nullptr);
        why = "the shared memory segment cannot be mapped";
        return nullptr;
    }
    s->image->data = s->segment.shmaddr;
    s->segment.readOnly = True;
    // A server on another machine cannot attach the segment: it answers with an error.
    XSync(s->display, False);
    // XShmAttach only sends a request, and a refusal arrives later as an X error, which Xlib's
    // default handler answers by ending the process. The sync before this leaves older errors to
    // the previous handler; the one after the attach brings in its own answer before that handler
    // is put back.
    gAttachFailed = false;
    auto previous = XSetErrorHandler(noteAttachError);
    s->attached = XShmAttach(s->display, &s->segment) != 0;
    XSync(s->display, False);
    XSetErrorHandler(previous);
    // Marked for removal now: it goes when both sides have let go of it.
    shmctl(s->segment.shmid, IPC_RMID, nullptr);
    if (!s->attached || gAttachFailed) {
        // Keeps the destructor from detaching a segment the server never took.
        s->attached = false;
        why = "the X server cannot attach shared memory";
        return nullptr;
    }
    s->gc = XCreateGC(s->display, s->window, 0, nullptr);
    return std::unique_ptr<X11Frame>(new X11Frame(std::move(s)));
}

X11Frame::X11Frame(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defined here, where State is complete, as the unique_ptr needs to delete it.
X11Frame::~X11Frame() = default;

uint32_t* X11Frame::pixels() const { return reinterpret_cast<uint32_t*>(state_->image->data); }
int32_t X11Frame::width() const { return state_->image->width; }
int32_t X11Frame::height() const { return state_->image->height; }
// Counted in pixels, not bytes: row y starts at pixels() + y * stride().
int32_t X11Frame::stride() const { return state_->image->bytes_per_line / 4; }

void X11Frame::put(const Rect& area) {
    // Clipped to the picture: in 640 by 480, an area from (-10, 20) to (700, 500) becomes (0, 20)
    // to (640, 480).
    const Rect r{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, width()),
                 std::min(area.bottom, height())};
    if (r.right <= r.left || r.bottom <= r.top) return;
    XShmPutImage(state_->display, state_->window, state_->gc, state_->image, r.left, r.top, r.left, r.top,
                 unsigned(r.right - r.left), unsigned(r.bottom - r.top), False);
    // The server reads the shared memory itself, so this waits until it has done so; the caller
    // may then overwrite the pixels.
    XSync(state_->display, False);
}

// The stride is in pixels, and x and y place the picture's top left corner in the window.
void X11Frame::putOther(const uint32_t* pixels, int32_t width, int32_t height, int32_t stride, int32_t x, int32_t y) {
    if (!pixels || width <= 0 || height <= 0) return;
    XImage* image = XCreateImage(state_->display, state_->visual, unsigned(state_->depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(const_cast<uint32_t*>(pixels)), unsigned(width),
                                 unsigned(height), 32, stride * 4);
    if (!image) return;
    image->byte_order = LSBFirst;
    XPutImage(state_->display, state_->window, state_->gc, image, 0, 0, x, y, unsigned(width), unsigned(height));
    // The pixels stay the caller's; XDestroyImage would free them.
    image->data = nullptr;
    XDestroyImage(image);
    // A flush is enough here, since XPutImage has already copied the pixels into its request.
    XFlush(state_->display);
}

#else

struct X11Frame::State {};

std::unique_ptr<X11Frame> X11Frame::create(SDL_Window*, int32_t, int32_t, std::string& why) {
    why = "this tilbex was built without MIT-SHM";
    return nullptr;
}
X11Frame::X11Frame(std::unique_ptr<State> state) : state_(std::move(state)) {}
X11Frame::~X11Frame() = default;
uint32_t* X11Frame::pixels() const { return nullptr; }
int32_t X11Frame::width() const { return 0; }
int32_t X11Frame::height() const { return 0; }
int32_t X11Frame::stride() const { return 0; }
void X11Frame::put(const Rect&) {}
void X11Frame::putOther(const uint32_t*, int32_t, int32_t, int32_t, int32_t, int32_t) {}

#endif
