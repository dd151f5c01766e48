// The main window's controls as one table, in tab order: what each control
// is, where it sits and what it stands for. The window is built from it, and
// the tests check the built window against it and the guarantees it must keep
// (nothing overlaps, everything inside its parent, the tab order).
#pragma once

#include "run/Quantity.h"
#include "run/RunTable.h"

namespace parvelin {

enum class ControlKind { Button, Edit, ResultEdit, CheckBox, GroupBox, Panel };

struct ControlPlace {
    int Left;
    int Top;
    int Width;
    int Height;
};

struct ControlEntry {
    const char* Name;     // the control's objectName
    ControlKind Kind;
    const char* Parent;   // the group box it sits in; "" for the window
    const char* Caption;  // of a check box or group box; the label of an edit
    ControlPlace Place;   // within the parent's client area
    RunId Run;            // a button's run
    Quantity What;        // an edit's input or result
};

constexpr int WindowControlCount = 29;
extern const ControlEntry WindowControls[WindowControlCount];

// The client area of the window, and of a group box within it.
constexpr int WindowWidth = 675;
constexpr int WindowHeight = 469;
constexpr int GroupBoxClientLeft = 2;  // inside the frame
constexpr int GroupBoxClientTop = 16;  // below the caption

}  // namespace parvelin
