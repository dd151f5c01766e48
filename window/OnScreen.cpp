/*
 * Clamps a window's frame to its screen's available area.
 */
#include "window/OnScreen.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace parvelin {

void KeepOnScreen(QWidget& Window) {
    const QRect Screen = Window.screen()->availableGeometry();
    const QRect Frame = Window.frameGeometry();
    // On a screen from 0 to 1919, a frame 800 wide may start at 1120 at most; std::max keeps the
    // bounds ordered for wider frames.
    const QPoint Inside(
        std::clamp(Frame.left(), Screen.left(), std::max(Screen.left(), Screen.right() - Frame.width() + 1)),
        std::clamp(Frame.top(), Screen.top(), std::max(Screen.top(), Screen.bottom() - Frame.height() + 1)));
    if (Inside != Frame.topLeft()) Window.move(Inside);
}

}  // namespace parvelin
