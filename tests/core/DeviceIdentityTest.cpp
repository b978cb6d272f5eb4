/*
 * Tests the device identity, a 43-character text of capitals, digits, '+' and '/'. It is built
 * from the SMBIOS table and an ApplicationKey of 32 hex digits kept in the machine-wide store. The
 * fixture points both the store and the table file into a scratch directory, so writeTable and
 * SaveRegistry control every input. The identity stays the same while the key and hardware do. A
 * missing key is created and saved, and when it cannot be saved each call makes a new one.
 * CryptMD5 and GetRandomChars are checked here too.
 */
#include "core/DeviceIdentity.h"

#include "SmbiosFixture.h"
#include "TestSupport.h"
#include "core/Clock.h"
#include "core/Registry.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A fixed key of the stored form, so the expected identities below are repeatable.
const QString kKey = u"0123456789ABCDEF0123456789ABCDEF"_s;

class DeviceIdentity : public ::testing::Test {
protected:
    ScopedWorkDir fDir;
    // These come after fDir because its path must exist when the initialisers run.
    ScopedEnv fStore{"TAVERNICA_MACHINE_STORE", fDir.file(u"machine.ini"_s)};
    ScopedEnv fTable{"TAVERNICA_SMBIOS_TABLE", fDir.file(u"DMI"_s)};

    void writeTable(const QByteArray& table) const {
        QFile file(fDir.file(u"DMI"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(table);
    }
};

// Checks only the form: exactly 43 characters, with no lowercase letters and no padding.
bool isIdentity(const QString& id) {
    static const QRegularExpression form(u"^[A-Z0-9+/]{43}$"_s);
    return form.match(id).hasMatch();
}

} // namespace

// Per the test's name and notes, only as many bytes of the UTF-16 data are hashed as the text has
// characters, so "abcd" hashes 61 00 62 00. An empty text gives the MD5 of zero bytes.
TEST(CryptMD5, HashesTheFirstNBytesOfUtf16) {
    EXPECT_EQ(CryptMD5(u"abcd"_s), u"AA3A791E273BCE9CF4A2A7CAA9028B36"_s); // bytes 61 00 62 00
    EXPECT_EQ(CryptMD5(u"žluť"_s), u"DBF7CD5C4667D1A789F9D4C3A6F4E645"_s); // 7E 01 6C 00
    EXPECT_EQ(CryptMD5(QString()), u"D41D8CD98F00B204E9800998ECF8427E"_s);
}

TEST(GetRandomChars, DrawsLettersAndDigits) {
    // Zero and negative lengths both give an empty text.
    EXPECT_EQ(GetRandomChars(0), QString());
    EXPECT_EQ(GetRandomChars(-3), QString());
    const QString text = GetRandomChars(2000);
    ASSERT_EQ(text.size(), 2000);
    QSet<QChar> seen;
    for (const QChar c : text) {
        EXPECT_TRUE((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                    (c >= u'0' && c <= u'9'))
            << static_cast<int>(c.unicode());
        seen.insert(c);
    }
    EXPECT_EQ(seen.size(), 62); // all 62 drawn: missing one has odds far below 1e-10
}

// The same key and table give a stored, repeatable identity, and the same one on every call.
TEST_F(DeviceIdentity, FixedKeyAndHardwareGiveAFixedIdentity) {
    writeTable(smbios::SampleTable());
    SaveRegistry(u"ApplicationKey"_s, kKey);
    const QString id = LoadDeviceID();
    EXPECT_EQ(id, u"NDA0NKMYNEFDREUXREI2MTJERDQZQJMZQ0E1NKUYRTQ"_s);
    EXPECT_EQ(LoadDeviceID(), id);
    EXPECT_TRUE(isIdentity(id));
}

TEST_F(DeviceIdentity, MissingHardwarePartsStillGiveAnIdentity) {
    SaveRegistry(u"ApplicationKey"_s, kKey);
    writeTable(smbios::SampleTable(false)); // no memory part number: "...+  SN-42 ++key"
    EXPECT_EQ(LoadDeviceID(), u"QUJCOTZBMDHBODEWMDG5QTG1RUEYRJCWQJAYOTFFNTQ"_s);
    // The identity still forms from the key alone, and it differs from the one above, so the
    // hardware parts do feed into it.
    QFile::remove(fDir.file(u"DMI"_s)); // unreadable tables: all three parts empty
    EXPECT_EQ(LoadDeviceID(), u"QZY2RDIZMDE1NTFGQ0IZODEYRDNDRTM0MKE0Q0RBNJQ"_s);
}

TEST_F(DeviceIdentity, DeletedKeyIsCreatedAnewAndKept) {
    writeTable(smbios::SampleTable());
    SaveRegistry(u"ApplicationKey"_s, kKey);
    const QString before = LoadDeviceID();
    // Saving an empty key counts as deleting it. The next call makes and stores a new key of 32
    // uppercase hex digits and then keeps using it.
    SaveRegistry(u"ApplicationKey"_s, QString());

    const QString after = LoadDeviceID();
    EXPECT_NE(after, before);
    EXPECT_TRUE(isIdentity(after));
    const QString key = LoadRegistry(u"ApplicationKey"_s);
    EXPECT_TRUE(QRegularExpression(u"^[0-9A-F]{32}$"_s).match(key).hasMatch()) << key.toStdString();
    EXPECT_EQ(LoadDeviceID(), after);
}

TEST_F(DeviceIdentity, UnwritableStoreGivesANewIdentityEachTime) {
    // The store path lies inside the DMI file, which cannot hold a folder, so the store is
    // unwritable. Each call then makes a key that is never kept.
    ScopedEnv blocked("TAVERNICA_MACHINE_STORE", fDir.file(u"DMI/machine.ini"_s));
    writeTable(smbios::SampleTable());
    const QString first = LoadDeviceID();
    const QString second = LoadDeviceID();
    EXPECT_TRUE(isIdentity(first));
    EXPECT_NE(first, second);
}

// Terminals installed at the very same moment on the same hardware still get keys, and so
// identities, of their own.
TEST_F(DeviceIdentity, NewKeysAreRandomWhateverTheMoment) {
    writeTable(smbios::SampleTable());
    // Freezing the clock removes time as a source of difference, so 64 distinct keys and
    // identities can come only from randomness.
    Clock::SetFixed(EncodeDate(2025, 3, 7) + EncodeTime(9, 5, 1));
    QSet<QString> keys;
    QSet<QString> identities;
    for (int i = 0; i < 64; ++i) {
        SaveRegistry(u"ApplicationKey"_s, QString());
        identities.insert(LoadDeviceID());
        const QString key = LoadRegistry(u"ApplicationKey"_s);
        EXPECT_TRUE(QRegularExpression(u"^[0-9A-F]{32}$"_s).match(key).hasMatch())
            << key.toStdString();
        keys.insert(key);
    }
    Clock::Reset();
    EXPECT_EQ(keys.size(), 64);
    EXPECT_EQ(identities.size(), 64);
}
