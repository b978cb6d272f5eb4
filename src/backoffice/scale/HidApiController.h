#pragma once

#include "backoffice/scale/HidController.h"

#include <functional>

struct hid_device_info;

// The system's HID devices through hidapi (hidraw).
class THidApiController : public THidController {
public:
    // Where the device list comes from: the library's enumeration by default. Tests hand in
    // a list of their own, so that no result depends on what is plugged into the machine.
    struct TEnumeration {
        std::function<hid_device_info*(uint16_t aVendorID)> List;
        std::function<void(hid_device_info*)> Free;
    };

    // Throws TavernicaError when the HID library cannot be initialised. The library stays
    // initialised for the rest of the run: readers replace each other while both are alive.
    THidApiController();
    explicit THidApiController(TEnumeration aEnumeration);

    std::vector<THidDeviceInfo> Enumerate(uint16_t aVendorID) override;
    std::unique_ptr<THidDevice> Open(const QString& aPath) override;

private:
    TEnumeration fEnumeration;
};
