#include "resources/resources.h"

namespace {

// An open book under a reading lens; draw_icon.py draws it, also as the
// desktop's icons in icons/.
constexpr char kIconPixels[] =
#include "resources/icon_pixels.inc"
    ;

static_assert(sizeof(kIconPixels) == 32 * 32 + 1, "icon 1 is 32 x 32");

}  // namespace

const IconTemplate ProgramIcon{32, 32, kIconPixels, 16, 16};
