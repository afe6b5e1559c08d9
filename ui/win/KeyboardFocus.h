#pragma once
#include <windows.h>

// What a keyboard user needs of the interface's owner-drawn controls, which
// the system draws no focus for and does not treat as push buttons.
namespace KeyboardFocus {

// Marks a picture button as a switch: Enter leaves it to the dialog, as it
// does a check box.
void markSwitch(HWND control);

// Enter in `dialog` (its IDOK): presses the owner-drawn picture button that
// has the focus, other than `defaultId` (the button that Enter means
// anyway) and the switches, and answers true; false when Enter is the
// dialog's default after all.
bool pressFocusedButton(HWND dialog, int defaultId);

// The focus of a picture button or switch, in the interface's look: a
// dotted line in its yellow around the item, when the item has the focus
// and the system shows keyboard cues.
void drawFocus(const DRAWITEMSTRUCT& item);

// For an option of the painting list (a transparent radio button): when its
// focus, check or pushed state has changed, its whole rectangle is painted
// again from the wall, so that no old focus rectangle stays behind.
bool repaintsOnWall(UINT message);
void repaintOnWall(HWND control);

}  // namespace KeyboardFocus
