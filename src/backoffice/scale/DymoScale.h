#pragma once

#include "backoffice/scale/HidController.h"
#include "core/NumberText.h"

#include <QObject>
#include <QTimer>
#include <memory>

// Reader of the USB scale. The scale is the first HID device of the scale maker with a
// product ID of 0x8000 or more; the devices are re-examined every 1.5 s, so a scale that
// switches itself off and on again is released and taken again. Everything runs on the
// thread that owns the reader.
class TDymoScale : public QObject {
    Q_OBJECT
public:
    static constexpr uint16_t kVendorID = 0x0922;
    static constexpr uint16_t kFirstProductID = 0x8000;
    static constexpr int kDeviceCheckIntervalMs = 1500;
    static constexpr int kReadIntervalMs = 100;

    // Throws TavernicaError when the system's HID devices cannot be used. Without a scale
    // attached the reader is created all the same and reads 0.
    explicit TDymoScale(QObject* aOwner);
    TDymoScale(QObject* aOwner, std::unique_ptr<THidController> aController);
    ~TDymoScale() override;

    // The last reading in kilograms; 0 with no scale or nothing on it.
    Extended GetValue() const { return scaleValue; }
    bool HasScale() const { return HDev != nullptr; }

    // Releases a scale that is gone and takes one that has arrived.
    void CheckDevices();
    // Applies every report the scale has sent since the last call.
    void ReadReports();

private:
    bool IsPresent(const std::vector<THidDeviceInfo>& aDevices) const;
    void TakeScale(const std::vector<THidDeviceInfo>& aDevices);
    void ReleaseScale();

    std::unique_ptr<THidController> HCtl;
    std::unique_ptr<THidDevice> HDev;
    QString fScalePath;
    Extended scaleValue = 0;
    bool fUnknownUnitLogged = false; // for the scale taken now
    QTimer fDeviceCheckTimer;
    QTimer fReadTimer;
};
