// Test-only X client: reads what a top-level window shows, as a user at the
// display sees it. Waits for the window (with that title) to show, and for
// it to finish painting, first. Exit code 0 when done, 1 when the window did
// not come up within 30 seconds (or "has" found no such pixel), 2 for bad
// arguments or no display.
//   x_window_pixels TITLE pixel X Y       prints "R G B" of the pixel at X, Y
//   x_window_pixels TITLE has R G B X Y W H   whether a pixel of that colour
//                                         lies in the rectangle
//   x_window_pixels TITLE size            prints "WIDTH HEIGHT"
//   x_window_pixels TITLE dump FILE       writes the window's picture (PPM)
// Coordinates are pixels from the window's top-left corner.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "x_find_window.h"

namespace {

constexpr long kTimeoutMs = 30000;
// Lets the program finish painting.
constexpr useconds_t kPaintPauseUs = 500 * 1000;

struct Picture {
    XImage* image = nullptr;
    int width = 0;
    int height = 0;
};

Picture Grab(Display* display, Window window) {
    usleep(kPaintPauseUs);
    XWindowAttributes attributes;
    Picture p;
    if (!XGetWindowAttributes(display, window, &attributes)) return p;
    p.width = attributes.width;
    p.height = attributes.height;
    p.image = XGetImage(display, window, 0, 0, static_cast<unsigned>(p.width),
                        static_cast<unsigned>(p.height), AllPlanes, ZPixmap);
    return p;
}

// The red, green and blue of a pixel of a true-colour picture.
void Colour(XImage* image, int x, int y, int rgb[3]) {
    const unsigned long pixel = XGetPixel(image, x, y);
    const unsigned long masks[3] = {image->red_mask, image->green_mask, image->blue_mask};
    for (int i = 0; i < 3; ++i) {
        unsigned long mask = masks[i];
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        rgb[i] = static_cast<int>(((pixel >> shift) & mask) * 255 / (mask ? mask : 1));
    }
}

int Number(const char* text) { return static_cast<int>(std::strtol(text, nullptr, 10)); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string title = argv[1];
    const std::string command = argv[2];
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 2;
    XIgnoreErrors();
    const Window window = XWaitForWindow(display, title, kTimeoutMs);
    if (!window) {
        XCloseDisplay(display);
        return 1;
    }
    int status = 0;
    if (command == "size") {
        XWindowAttributes attributes;
        XGetWindowAttributes(display, window, &attributes);
        std::printf("%d %d\n", attributes.width, attributes.height);
    } else if (command == "pixel" && argc == 5) {
        Picture p = Grab(display, window);
        const int x = Number(argv[3]), y = Number(argv[4]);
        if (!p.image || x < 0 || y < 0 || x >= p.width || y >= p.height) {
            status = 2;
        } else {
            int rgb[3];
            Colour(p.image, x, y, rgb);
            std::printf("%d %d %d\n", rgb[0], rgb[1], rgb[2]);
        }
        if (p.image) XDestroyImage(p.image);
    } else if (command == "has" && argc == 10) {
        Picture p = Grab(display, window);
        const int want[3] = {Number(argv[3]), Number(argv[4]), Number(argv[5])};
        const int x0 = Number(argv[6]), y0 = Number(argv[7]);
        const int x1 = x0 + Number(argv[8]), y1 = y0 + Number(argv[9]);
        status = 1;
        for (int y = std::max(0, y0); p.image && y < std::min(y1, p.height) && status; ++y)
            for (int x = std::max(0, x0); x < std::min(x1, p.width) && status; ++x) {
                int rgb[3];
                Colour(p.image, x, y, rgb);
                if (rgb[0] == want[0] && rgb[1] == want[1] && rgb[2] == want[2]) status = 0;
            }
        if (p.image) XDestroyImage(p.image);
    } else if (command == "dump" && argc == 4) {
        Picture p = Grab(display, window);
        FILE* out = p.image ? std::fopen(argv[3], "wb") : nullptr;
        if (!out) {
            status = 2;
        } else {
            std::fprintf(out, "P6\n%d %d\n255\n", p.width, p.height);
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x) {
                    int rgb[3];
                    Colour(p.image, x, y, rgb);
                    for (int c : rgb) std::fputc(c, out);
                }
            std::fclose(out);
        }
        if (p.image) XDestroyImage(p.image);
    } else {
        status = 2;
    }
    XCloseDisplay(display);
    return status;
}
