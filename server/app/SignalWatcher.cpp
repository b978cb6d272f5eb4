/*
 * Converts SIGTERM and SIGINT into the stopRequested signal through a connected socket pair. The
 * handler writes one byte to one end, and a QSocketNotifier on the other end wakes the event loop,
 * which reads the byte and emits.
 */
#include "app/SignalWatcher.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int gSignalPipe[2] = {-1, -1};

// Only async-signal-safe work here: one byte into the pipe.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[0], &byte, 1);
}

} // namespace

SignalWatcher::SignalWatcher(QObject* aParent) : QObject(aParent) {
    // If the pair cannot be made, no handler is installed and both signals keep their default
    // action.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalPipe) != 0)
        return;
    fNotifier = new QSocketNotifier(gSignalPipe[1], QSocketNotifier::Read, this);
    connect(fNotifier, &QSocketNotifier::activated, this, &SignalWatcher::readSignal);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

SignalWatcher::~SignalWatcher() {
    // Handlers are reset before the pair is closed, so a late signal cannot write to a closed
    // descriptor.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    if (gSignalPipe[0] >= 0) {
        ::close(gSignalPipe[0]);
        ::close(gSignalPipe[1]);
        gSignalPipe[0] = gSignalPipe[1] = -1;
    }
}

void SignalWatcher::readSignal() {
    char byte = 0;
    [[maybe_unused]] const ssize_t got = ::read(gSignalPipe[1], &byte, 1);
    emit stopRequested();
}
