// What a line edit shows of its text, as painted.
#pragma once

#include <QLineEdit>

// Whether the field shows its text from the first character. A line edit
// scrolls its text when it paints, just far enough to keep the cursor in
// view; so the text is unscrolled when, once painted, the cursor stands at
// the start and is drawn at the left edge of the field.
inline bool ShowsItsStart(QLineEdit* Edit) {
    Edit->grab();
    const int CursorX = Edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    return Edit->cursorPosition() == 0 && CursorX >= 0 && CursorX < Edit->width() / 4;
}
