/*
 * Computes a window's frame from plain rectangles, without touching a window; BesideMainWindow
 * passes its choice through KeptInside.
 */
#include "window/SamplePlacement.h"

#include <algorithm>
#include <cmath>

namespace parvelin {
namespace {

constexpr int Gap = 8;  // between the main window and a window beside it

}  // namespace

QRect BesideMainWindow(const QRect& Main, const QSize& Frame, const QRect& Available) {
    // QRect::right() is left + width - 1, hence the + 1: a main window at 100, 500 wide, has
    // right() 599, and the new frame starts at 608.
    QRect Placed(QPoint(Main.right() + 1 + Gap, Main.top()), Frame);
    if (Placed.right() > Available.right()) {
        const QRect Left(QPoint(Main.left() - Gap - Frame.width(), Main.top()), Frame);
        if (Left.left() >= Available.left()) {
            Placed = Left;
        } else {
            const bool RightHasMore = Available.right() - Main.right() >= Main.left() - Available.left();
            Placed.moveLeft(RightHasMore ? Available.right() + 1 - Frame.width() : Available.left());
        }
    }
    return KeptInside(Placed, Available);
}

QRect KeptInside(const QRect& Frame, const QRect& Available) {
    // Cutting the size first keeps each upper bound below from falling under its lower one, as
    // std::clamp requires.
    QRect Inside(Frame.topLeft(), Frame.size().boundedTo(Available.size()));
    Inside.moveLeft(std::clamp(Inside.left(), Available.left(), Available.right() + 1 - Inside.width()));
    Inside.moveTop(std::clamp(Inside.top(), Available.top(), Available.bottom() + 1 - Inside.height()));
    return Inside;
}

QRect UnderScale(const QRect& Frame, double Then, double Now) {
    // A left of 300 kept under scale 1 becomes 150 under 2; a scale that is not positive leaves
    // the position.
    const double Ratio = Then > 0 && Now > 0 ? Then / Now : 1;
    const QPoint At(static_cast<int>(std::lround(Frame.left() * Ratio)), static_cast<int>(std::lround(Frame.top() * Ratio)));
    return QRect(At, Frame.size());
}

}  // namespace parvelin
