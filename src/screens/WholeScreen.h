#pragma once

class QWidget;

// Gives a window the whole available area of its screen and asks for it maximised. Without a
// window manager (a kiosk session) nobody maximises a window, so the size is set here; where a
// window manager runs, it maximises as usual.
void FillScreen(QWidget& aWindow);
