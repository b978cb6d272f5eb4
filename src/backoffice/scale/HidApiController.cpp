/*
 * Puts the hidapi library behind the THidController interface. Enumeration goes through the
 * injected List and Free pair, and each entry is copied into a THidDeviceInfo before the list is
 * freed. Opening a path wraps the hidapi handle in a THidApiDevice, which owns the handle and
 * closes it when the returned unique_ptr is destroyed.
 */
#include "backoffice/scale/HidApiController.h"

#include "core/Errors.h"

#include <hidapi.h>

namespace {

class THidApiDevice : public THidDevice {
public:
    explicit THidApiDevice(hid_device* aDevice) : fDevice(aDevice) {}
    ~THidApiDevice() override { hid_close(fDevice); }

    int Read(std::span<uint8_t> aBuffer) override {
        // A timeout of 0 makes the read return at once: it gives 0 when no report waits, so a
        // caller can poll.
        return hid_read_timeout(fDevice, aBuffer.data(), aBuffer.size(), 0);
    }

private:
    hid_device* fDevice;
};

} // namespace

THidApiController::THidApiController()
    : THidApiController(TEnumeration{[](uint16_t aVendorID) { return hid_enumerate(aVendorID, 0); },
                                     hid_free_enumeration}) {}

THidApiController::THidApiController(TEnumeration aEnumeration)
    : fEnumeration(std::move(aEnumeration)) {
    if (hid_init() != 0)
        throw TavernicaError(QStringLiteral("HID zařízení nelze inicializovat"));
}

std::vector<THidDeviceInfo> THidApiController::Enumerate(uint16_t aVendorID) {
    std::vector<THidDeviceInfo> result;
    hid_device_info* list = fEnumeration.List(aVendorID);
    for (const hid_device_info* info = list; info; info = info->next)
        result.push_back({QString::fromLocal8Bit(info->path), info->vendor_id, info->product_id});
    // An empty enumeration gives a null list: the loop does not run, Free is skipped and the
    // result is an empty vector.
    if (list)
        fEnumeration.Free(list);
    return result;
}

std::unique_ptr<THidDevice> THidApiController::Open(const QString& aPath) {
    // The path goes back through the same local 8-bit encoding Enumerate decoded it from, so an
    // enumerated path opens unchanged.
    hid_device* device = hid_open_path(aPath.toLocal8Bit().constData());
    if (!device)
        return nullptr;
    return std::make_unique<THidApiDevice>(device);
}
