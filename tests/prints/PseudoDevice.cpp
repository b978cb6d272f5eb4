/*
 * Opens a pseudo-terminal pair: the master is kept for reading, and the slave's path is handed to
 * the code under test as a device to write to. Any failing step ends the constructor early,
 * leaving IsOpen false.
 */
#include "PseudoDevice.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

PseudoDevice::PseudoDevice() {
    fReader = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (fReader < 0 || ::grantpt(fReader) != 0 || ::unlockpt(fReader) != 0)
        return;
    const char* name = ::ptsname(fReader);
    if (!name)
        return;
    fPath = QString::fromLocal8Bit(name);
    fDevice = ::open(name, O_RDWR | O_NOCTTY);
    // Raw mode lets bytes pass unchanged.
    termios raw{};
    if (fDevice < 0 || ::tcgetattr(fDevice, &raw) != 0)
        return;
    ::cfmakeraw(&raw);
    ::tcsetattr(fDevice, TCSANOW, &raw);
    ::fcntl(fReader, F_SETFL, ::fcntl(fReader, F_GETFL) | O_NONBLOCK);
}

PseudoDevice::~PseudoDevice() {
    if (fDevice >= 0)
        ::close(fDevice);
    if (fReader >= 0)
        ::close(fReader);
}

QByteArray PseudoDevice::ReadAll() {
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        // The master is non-blocking, so the loop ends at the first empty or failed read other
        // than EINTR.
        const ssize_t got = ::read(fReader, buffer, sizeof buffer);
        if (got > 0) {
            bytes.append(buffer, got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        return bytes;
    }
}
