#pragma once

#include <QByteArray>
#include <QString>

// A character device for tests: the far end of a pseudo-terminal in raw mode, whose bytes
// the test reads back.
class PseudoDevice {
public:
    PseudoDevice();
    ~PseudoDevice();
    PseudoDevice(const PseudoDevice&) = delete;
    PseudoDevice& operator=(const PseudoDevice&) = delete;

    bool IsOpen() const { return fDevice >= 0; }
    QString Path() const { return fPath; } // the device to write to
    QByteArray ReadAll();                  // what was written since the last read

private:
    int fReader = -1;
    int fDevice = -1; // kept open so that the device stays in raw mode
    QString fPath;
};
