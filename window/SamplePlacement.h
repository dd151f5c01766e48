// Where the sample window goes on the screen. The first time beside the
// main window, where it fits, to the right or else to the left; otherwise
// inside the available screen, on the side with more room, over the main
// window's edge. A remembered place is kept at the same spot in device
// pixels, so that it means the same under another scale factor, and is
// moved inside the available screen where it lies off it (another scale,
// a monitor no longer there).
#pragma once

#include <QRect>

namespace parvelin {

// Frames, in device-independent pixels of one screen.
QRect BesideMainWindow(const QRect& Main, const QSize& Frame, const QRect& Available);

// Frame moved the least to lie inside Available, and made no larger than it.
QRect KeptInside(const QRect& Frame, const QRect& Available);

// Frame remembered under the scale factor Then, placed under Now: its
// position scaled, its size kept.
QRect UnderScale(const QRect& Frame, double Then, double Now);

}  // namespace parvelin
