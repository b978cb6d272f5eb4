/*
 * Sizes a window to its screen's available area, falling back to the primary screen, and then adds
 * the maximised state.
 */
#include "screens/WholeScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void FillScreen(QWidget& aWindow) {
    QScreen* screen = aWindow.screen() ? aWindow.screen() : QGuiApplication::primaryScreen();
    if (screen)
        aWindow.setGeometry(screen->availableGeometry());
    aWindow.setWindowState(aWindow.windowState() | Qt::WindowMaximized);
}
