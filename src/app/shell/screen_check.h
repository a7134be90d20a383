// Whether the game's windows can be drawn on the screen the application opened, asked before
// any of them shows: a screen that cannot take them would show a black window and nothing else,
// so the player is told why in a way that needs no drawing of Qt's. One file per platform.
#pragma once

namespace orbillo {

// True when the windows can be drawn. Otherwise the player has been told (a line on standard
// error and a message the window system draws itself) and has closed the message, or a request
// to end came; the run is then to end with a failure, having made and read nothing.
bool CheckScreen();

}  // namespace orbillo
