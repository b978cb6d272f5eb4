/*
 * Finds the scale among the HID devices and keeps its latest weight. CheckDevices runs at start
 * and every 1.5 s. It releases the held scale when its path is no longer listed and, when none is
 * held, opens the first device that matches the vendor and the product range. While a scale is
 * held, ReadReports runs every 100 ms and drains the queued reports into scaleValue. A read error
 * releases the scale, which stops reading and sets the value to 0.
 */
#include "backoffice/scale/DymoScale.h"

#include "backoffice/scale/HidApiController.h"
#include "backoffice/scale/ScaleReport.h"
#include "core/Log.h"

#include <algorithm>
#include <array>

namespace {

// Reports a scale can queue between two reads, with room to spare.
constexpr int kMaxReportsPerRead = 64;

bool IsScale(const THidDeviceInfo& aDevice) {
    return aDevice.VendorID == TDymoScale::kVendorID &&
           aDevice.ProductID >= TDymoScale::kFirstProductID;
}

} // namespace

TDymoScale::TDymoScale(QObject* aOwner)
    : TDymoScale(aOwner, std::make_unique<THidApiController>()) {}

TDymoScale::TDymoScale(QObject* aOwner, std::unique_ptr<THidController> aController)
    : QObject(aOwner), HCtl(std::move(aController)) {
    connect(&fDeviceCheckTimer, &QTimer::timeout, this, &TDymoScale::CheckDevices);
    connect(&fReadTimer, &QTimer::timeout, this, &TDymoScale::ReadReports);
    fDeviceCheckTimer.start(kDeviceCheckIntervalMs);
    // The first check runs at once, so a scale attached at start is taken without waiting 1.5 s.
    CheckDevices();
}

TDymoScale::~TDymoScale() = default;

void TDymoScale::CheckDevices() {
    const std::vector<THidDeviceInfo> devices = HCtl->Enumerate(kVendorID);
    if (HDev && !IsPresent(devices))
        ReleaseScale();
    if (!HDev)
        TakeScale(devices);
}

void TDymoScale::ReadReports() {
    std::array<uint8_t, 64> report{};
    // At most 64 reports are read per tick; the loop stops early when a read releases the scale or
    // finds nothing queued.
    for (int i = 0; HDev && i < kMaxReportsPerRead; ++i) {
        const int size = HDev->Read(report);
        if (size < 0) {
            ReleaseScale();
            return;
        }
        if (size == 0)
            return;
        // Only the bytes received are parsed; a report that yields no reading keeps the previous
        // value.
        const auto received = std::span(report).first(size);
        if (const auto reading = ReadScaleReport(received))
            scaleValue = *reading;
        // Once per device: a scale left in such a unit would fill the log every 100 ms.
        if (const auto unit = UnknownScaleUnit(received); unit && !fUnknownUnitLogged) {
            fUnknownUnitLogged = true;
            Log(QStringLiteral("Váha hlásí jednotku %1, kterou neumím převést; váha čte 0")
                    .arg(*unit));
        }
    }
}

bool TDymoScale::IsPresent(const std::vector<THidDeviceInfo>& aDevices) const {
    return std::any_of(aDevices.begin(), aDevices.end(), [this](const THidDeviceInfo& aDevice) {
        return aDevice.Path == fScalePath;
    });
}

void TDymoScale::TakeScale(const std::vector<THidDeviceInfo>& aDevices) {
    for (const THidDeviceInfo& device : aDevices) {
        if (!IsScale(device))
            continue;
        // A scale that cannot be opened yet (still settling, no permission) is tried again
        // at the next check.
        if (auto opened = HCtl->Open(device.Path)) {
            HDev = std::move(opened);
            fScalePath = device.Path;
            // A newly taken scale may log its unknown unit once again.
            fUnknownUnitLogged = false;
            fReadTimer.start(kReadIntervalMs);
            Log(QStringLiteral("Připojena váha ") + device.Path);
            return;
        }
    }
}

void TDymoScale::ReleaseScale() {
    fReadTimer.stop();
    HDev.reset();
    Log(QStringLiteral("Odpojena váha ") + fScalePath);
    fScalePath.clear();
    // A released scale reads 0 rather than its last weight.
    scaleValue = 0;
}
