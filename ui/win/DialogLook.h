#pragma once
#include <windows.h>

// The look shared by every window of the configuration interface: yellow
// texts on transparent backgrounds over tiled pictures.
namespace DialogLook {

constexpr COLORREF kTextColour = RGB(255, 250, 0);
// Pixels of this colour are transparent in the interface's pictures.
constexpr COLORREF kKeyColour = RGB(46, 130, 0);

// The answer to a control-colour message: transparent background mode, the
// text colour, and the stock null brush, so the parent's picture shows.
INT_PTR transparent(HDC dc, COLORREF textColour = kTextColour);

// Lets `parent` paint its background into `dc`, a device context of its
// child `item`, exactly where the item lies over it.
void eraseFromParent(HWND item, HWND parent, HDC dc);

// Whether a message is one of the control-colour messages of edit fields,
// list boxes, buttons, dialogs and static texts.
bool isControlColour(UINT message);

}  // namespace DialogLook
