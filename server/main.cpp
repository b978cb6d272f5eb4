#include "ServerLog.h"
#include "app/CommandLine.h"
#include "app/ServerApp.h"
#include "app/SignalWatcher.h"

#include <QCoreApplication>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"tavernica-server"_s);

    QString message;
    bool helpAsked = false;
    const std::optional<ServerOptions> options =
        ParseCommandLine(app.arguments(), &message, &helpAsked);
    if (!options) {
        std::fputs((message + u'\n').toLocal8Bit().constData(), helpAsked ? stdout : stderr);
        return helpAsked ? 0 : 2;
    }

    SignalWatcher watcher;
    ServerApp server(*options);
    QObject::connect(&watcher, &SignalWatcher::stopRequested, &app, [&] {
        ServerLog(u"Server končí"_s);
        server.stop();
        QCoreApplication::quit();
    });
    QString error;
    if (!server.start(&error)) {
        ServerLog(error);
        return 1;
    }
    return app.exec();
}
