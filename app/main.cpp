#include "backoffice/scale/DymoScale.h"
#include "core/StoreAccess.h"
#include "core/ViewSettings.h"
#include "screens/Fonts.h"
#include "screens/MessageBox.h"
#include "screens/WholeScreen.h"
#include "shell/FormMain.h"
#include "shell/Terminal.h"

#include <QApplication>
#include <QScreen>

// The terminal on the whole screen, with the scale beside it.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InitView(QGuiApplication::primaryScreen()->size().width());
    LoadApplicationFonts();
    if (const QString warning = StoreAccessWarning(CheckStoreAccess()); !warning.isEmpty())
        MessageBox::Error(nullptr, warning);

    TTerminalOptions options;
    // The main window owns the scale alone: it has no Qt parent.
    options.CreateScale = []() -> std::unique_ptr<QObject> {
        return std::make_unique<TDymoScale>(nullptr);
    };
    TTerminal terminal(std::move(options));
    FillScreen(terminal.Form());
    terminal.Form().show();
    return app.exec();
}
