#pragma once

#include "backoffice/scale/HidController.h"

// The system's HID devices through hidapi (hidraw).
class THidApiController : public THidController {
public:
    // Throws TavernicaError when the HID library cannot be initialised. The library stays
    // initialised for the rest of the run: readers replace each other while both are alive.
    THidApiController();

    std::vector<THidDeviceInfo> Enumerate(uint16_t aVendorID) override;
    std::unique_ptr<THidDevice> Open(const QString& aPath) override;
};
