#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The slice of a HID stack the scale reader needs; tests put a simulated one in its place.

struct THidDeviceInfo {
    QString Path;
    uint16_t VendorID = 0;
    uint16_t ProductID = 0;
};

class THidDevice {
public:
    virtual ~THidDevice() = default;
    // One waiting input report, report ID first; 0 when none waits, -1 when the device
    // can no longer be read.
    virtual int Read(std::span<uint8_t> aBuffer) = 0;
};

class THidController {
public:
    virtual ~THidController() = default;
    virtual std::vector<THidDeviceInfo> Enumerate(uint16_t aVendorID) = 0;
    // Null when the device cannot be opened (gone, or no permission).
    virtual std::unique_ptr<THidDevice> Open(const QString& aPath) = 0;
};
