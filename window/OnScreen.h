// Keeping a window the program places by itself wholly on its screen.
#pragma once

class QWidget;

namespace parvelin {

// Moves the shown window, frame and all, inside its screen's available area
// where it reaches past an edge; a window larger than the area keeps its
// top left corner inside.
void KeepOnScreen(QWidget& Window);

}  // namespace parvelin
