/*
 * Tests the scale report parser and the TDymoScale reader against a simulated HID stack.
 * SimulatedHid holds the devices, the queued reports per path, the paths whose reads fail or whose
 * opens are refused, and a count of opens. SimulatedController and SimulatedDevice read and change
 * that shared state, so each test sets it, creates the reader, and calls CheckDevices to rescan
 * and ReadReports to read the queued reports. One test runs THidApiController over a hand-built
 * library device list instead.
 */
#include "TestSupport.h"
#include "backoffice/scale/DymoScale.h"
#include "backoffice/scale/HidApiController.h"
#include "backoffice/scale/ScaleReport.h"

#include <deque>
#include <gtest/gtest.h>
#include <hidapi.h>
#include <map>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

using Report = std::vector<uint8_t>;

struct ReportCase {
    const char* name;
    Report report;
    std::optional<Extended> kilograms;
};

TEST(ScaleReportTest, ReadsTheWeightOfEachUnit) {
    // Byte 2 picks the unit (2 grams, 11 ounces) and bytes 4 and 5 hold the raw value, low byte
    // first: E8 03 is 1000 g, so 1.0 kg, and 01 01 is 257 g.
    const std::vector<ReportCase> cases = {
        {"grams", {3, 4, 2, 0, 0xE8, 0x03}, 1.0L},
        {"grams, high byte", {3, 4, 2, 0, 0x01, 0x01}, 0.257L},
        {"ounces raw 100 is 10.0 oz", {3, 4, 11, 0xFF, 100, 0}, 0.283L},
        {"ounces raw 300", {3, 4, 11, 0xFF, 0x2C, 0x01}, 0.850L},
        // Only grams and ounces are read; any other unit leaves the reading at 0.
        {"kilograms", {3, 4, 3, 0xFD, 0xDC, 0x05}, 0.0L},
        {"pounds", {3, 4, 12, 0xFF, 10, 0}, 0.0L},
        {"zero in any unit", {3, 2, 11, 0xFF, 0, 0}, 0.0L},
        {"unknown unit", {3, 4, 7, 0, 10, 0}, 0.0L},
        {"longer report", {3, 4, 2, 0, 20, 0, 9, 9}, 0.02L},
        {"too short", {3, 4, 2, 0, 20}, std::nullopt},
        {"empty", {}, std::nullopt},
    };
    for (const ReportCase& c : cases) {
        // A report under six bytes gives no reading at all, unlike an unknown unit, which reads 0.
        const auto reading = ReadScaleReport(c.report);
        ASSERT_EQ(reading.has_value(), c.kilograms.has_value()) << c.name;
        if (reading) {
            EXPECT_NEAR(static_cast<double>(*reading), static_cast<double>(*c.kilograms), 1e-9)
                << c.name;
        }
    }
}

// A HID stack whose devices and reports the test sets.
struct SimulatedHid {
    // The full device list, which the controller's Enumerate filters by vendor.
    std::vector<THidDeviceInfo> devices;
    // Reports handed out per device path, oldest first; an empty queue reads as nothing new.
    std::map<QString, std::deque<Report>> reports;
    std::map<QString, bool> broken; // reading fails
    std::vector<QString> refused;   // opening fails
    // Counts successful opens, so tests can tell whether the reader opened a device again.
    int opened = 0;
};

class SimulatedDevice : public THidDevice {
public:
    SimulatedDevice(SimulatedHid& aHid, QString aPath) : fHid(aHid), fPath(std::move(aPath)) {}
    // Gives -1 for a broken path and 0 when no report waits; otherwise it copies the next report
    // into the buffer and gives its length, so the buffer must hold the whole report.
    int Read(std::span<uint8_t> aBuffer) override {
        if (fHid.broken[fPath])
            return -1;
        auto& queue = fHid.reports[fPath];
        if (queue.empty())
            return 0;
        const Report report = queue.front();
        queue.pop_front();
        std::copy(report.begin(), report.end(), aBuffer.begin());
        return static_cast<int>(report.size());
    }

private:
    SimulatedHid& fHid;
    QString fPath;
};

class SimulatedController : public THidController {
public:
    explicit SimulatedController(SimulatedHid& aHid) : fHid(aHid) {}
    // Filters the simulated list by vendor only; choosing the product is left to the reader.
    std::vector<THidDeviceInfo> Enumerate(uint16_t aVendorID) override {
        std::vector<THidDeviceInfo> result;
        for (const auto& device : fHid.devices) {
            if (device.VendorID == aVendorID)
                result.push_back(device);
        }
        return result;
    }
    // A refused path gives nullptr without counting an open.
    std::unique_ptr<THidDevice> Open(const QString& aPath) override {
        if (std::find(fHid.refused.begin(), fHid.refused.end(), aPath) != fHid.refused.end())
            return nullptr;
        ++fHid.opened;
        return std::make_unique<SimulatedDevice>(fHid, aPath);
    }

private:
    SimulatedHid& fHid;
};

// Of the products these tests list, only 0x8003 is opened as a scale.
const THidDeviceInfo kScale{u"/dev/hidraw3"_s, 0x0922, 0x8003};
const Report kOneKilogram{3, 4, 2, 0, 0xE8, 0x03};
// 01F4 is 500 g, so 0.5 kg.
const Report kHalfKilogram{3, 4, 2, 0, 0xF4, 0x01};

class DymoScaleTest : public ::testing::Test {
protected:
    std::unique_ptr<TDymoScale> Create() {
        // The reader owns the controller, which only refers to the fixture's hid; hid outlives
        // each test's reader.
        return std::make_unique<TDymoScale>(nullptr, std::make_unique<SimulatedController>(hid));
    }
    ScopedWorkDir workDir; // the reader logs arrivals and removals
    SimulatedHid hid;
};

// The library's own controller over a device list of the test's: what is plugged into the
// machine that runs the tests changes nothing.
TEST(HidApiControllerTest, ReadsTheLibrarysListAndLeavesAScaleItCannotOpen) {
    ScopedWorkDir workDir;
    // Paths that do not exist, so the library cannot open the scale the list names.
    char mousePath[] = "/nonexistent/hidraw-mouse";
    char otherPath[] = "/nonexistent/hidraw-other";
    char scalePath[] = "/nonexistent/hidraw-scale";
    hid_device_info scale{};
    scale.path = scalePath;
    scale.vendor_id = TDymoScale::kVendorID;
    scale.product_id = 0x8003;
    hid_device_info other{};
    other.path = otherPath;
    other.vendor_id = TDymoScale::kVendorID;
    other.product_id = 0x7FFF;
    hid_device_info mouse{};
    mouse.path = mousePath;
    mouse.vendor_id = 0x046D;
    mouse.product_id = 0xC077;
    // The list always runs mouse then other; the enumerate callback links the scale after other
    // only while scaleAttached is set.
    mouse.next = &other;

    bool scaleAttached = false;
    std::vector<uint16_t> asked;
    int freed = 0;
    // Records each vendor asked for and returns the list head; the free callback checks that it
    // gets that same head back.
    THidApiController::TEnumeration list{[&](uint16_t aVendorID) {
                                             asked.push_back(aVendorID);
                                             other.next = scaleAttached ? &scale : nullptr;
                                             return &mouse;
                                         },
                                         [&](hid_device_info* aList) {
                                             EXPECT_EQ(aList, &mouse);
                                             ++freed;
                                         }};
    THidApiController controller(list);
    // Two entries, the mouse included: the controller returns the library's list in order and
    // leaves the vendor choice to the library's call.
    const std::vector<THidDeviceInfo> devices = controller.Enumerate(TDymoScale::kVendorID);
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[1].Path, u"/nonexistent/hidraw-other"_s);
    EXPECT_EQ(devices[1].VendorID, TDymoScale::kVendorID);
    EXPECT_EQ(devices[1].ProductID, 0x7FFF);

    // Creating the reader enumerates a second time; with the scale detached, it finds nothing to
    // take.
    TDymoScale reader(nullptr, std::make_unique<THidApiController>(list));
    EXPECT_FALSE(reader.HasScale());
    EXPECT_EQ(reader.GetValue(), 0);
    // A scale whose device cannot be opened is left for the next check, without a reading.
    scaleAttached = true;
    // The third enumeration lists the scale, but opening its path fails, so no scale is held and
    // the reading stays 0.
    reader.CheckDevices();
    EXPECT_FALSE(reader.HasScale());
    EXPECT_EQ(reader.GetValue(), 0);
    // Each of the three enumerations asked for the scale's vendor and freed its list.
    EXPECT_EQ(asked, std::vector<uint16_t>(3, TDymoScale::kVendorID));
    EXPECT_EQ(freed, 3);
}

TEST_F(DymoScaleTest, AReportInAnotherUnitReadsZeroAndIsLoggedOncePerDevice) {
    const Report kilograms{3, 4, 3, 0xFD, 0xDC, 0x05};
    const auto logged = [] {
        return ReadLogLines().filter(u"Váha hlásí jednotku 3, kterou neumím převést"_s).size();
    };
    hid.devices = {kScale};
    // One kilogram, then three reports in another unit: ReadReports reads them all, the last
    // reading is 0, and the unit is logged once.
    hid.reports[kScale.Path] = {kOneKilogram, kilograms, kilograms, kilograms};
    auto scale = Create();
    scale->ReadReports();
    EXPECT_EQ(scale->GetValue(), 0);
    EXPECT_EQ(logged(), 1);

    // The scale taken again is a device anew: its first such report is logged again.
    hid.devices.clear();
    // Dropping the device and adding it back across two checks makes it a new device.
    scale->CheckDevices();
    hid.devices = {kScale};
    hid.reports[kScale.Path] = {kilograms};
    scale->CheckDevices();
    scale->ReadReports();
    EXPECT_EQ(logged(), 2);
}

TEST_F(DymoScaleTest, WithoutAScaleItIsCreatedAndReadsZero) {
    // The right vendor with another product, and another vendor: neither is opened.
    hid.devices = {{u"/dev/hidraw0"_s, 0x0922, 0x7FFF}, {u"/dev/hidraw1"_s, 0x046D, 0x8001}};
    auto scale = Create();
    scale->ReadReports();
    EXPECT_FALSE(scale->HasScale());
    EXPECT_EQ(scale->GetValue(), 0);
    EXPECT_EQ(hid.opened, 0);
}

TEST_F(DymoScaleTest, TakesAnAttachedScaleAndKeepsTheLastReport) {
    hid.devices = {kScale};
    // ReadReports reads both queued reports, so the later one, 1 kg, is the reading.
    hid.reports[kScale.Path] = {kHalfKilogram, kOneKilogram};
    auto scale = Create();
    ASSERT_TRUE(scale->HasScale());
    scale->ReadReports();
    EXPECT_EQ(scale->GetValue(), 1);
    scale->ReadReports(); // nothing new keeps the reading
    EXPECT_EQ(scale->GetValue(), 1);
}

TEST_F(DymoScaleTest, RemovalDropsTheReadingAndArrivalTakesTheScaleAgain) {
    hid.devices = {kScale};
    hid.reports[kScale.Path] = {kOneKilogram};
    auto scale = Create();
    scale->ReadReports();

    hid.devices.clear();
    // The device gone from the list releases the scale and zeroes the reading.
    scale->CheckDevices();
    EXPECT_FALSE(scale->HasScale());
    EXPECT_EQ(scale->GetValue(), 0);

    hid.devices = {kScale};
    hid.reports[kScale.Path] = {kHalfKilogram};
    scale->CheckDevices();
    ASSERT_TRUE(scale->HasScale());
    scale->ReadReports();
    EXPECT_EQ(scale->GetValue(), 0.5L);
    // Opened once at creation and once on return.
    EXPECT_EQ(hid.opened, 2);
}

TEST_F(DymoScaleTest, AnotherDeviceArrivingKeepsTheScale) {
    hid.devices = {kScale};
    auto scale = Create();
    // A second product of the same vendor arriving neither replaces the held scale nor causes
    // another open.
    hid.devices.push_back({u"/dev/hidraw7"_s, 0x0922, 0x8009});
    scale->CheckDevices();
    EXPECT_TRUE(scale->HasScale());
    EXPECT_EQ(hid.opened, 1);
}

TEST_F(DymoScaleTest, AFailedReadReleasesTheScale) {
    hid.devices = {kScale};
    hid.reports[kScale.Path] = {kOneKilogram};
    auto scale = Create();
    scale->ReadReports();
    hid.broken[kScale.Path] = true;
    // The read gives -1, which releases the scale and zeroes the reading.
    scale->ReadReports();
    EXPECT_FALSE(scale->HasScale());
    EXPECT_EQ(scale->GetValue(), 0);
}

TEST_F(DymoScaleTest, AScaleThatCannotBeOpenedIsTriedAgainLater) {
    hid.devices = {kScale};
    // The first open is refused; a later check opens it once it is no longer refused.
    hid.refused = {kScale.Path};
    auto scale = Create();
    EXPECT_FALSE(scale->HasScale());
    hid.refused.clear();
    scale->CheckDevices();
    EXPECT_TRUE(scale->HasScale());
}

TEST_F(DymoScaleTest, ShortReportsAreIgnored) {
    hid.devices = {kScale};
    // The two-byte report is too short and leaves the 1 kg reading.
    hid.reports[kScale.Path] = {kOneKilogram, {3, 4}};
    auto scale = Create();
    scale->ReadReports();
    EXPECT_EQ(scale->GetValue(), 1);
}

} // namespace
