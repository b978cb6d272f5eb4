/*
 * Parses a raw SMBIOS table into three identifier strings for the processor, the base board and
 * memory. Tables are assembled from the fixture's structure builders. The tests check that short,
 * corrupt or truncated tables end the walk without losing what was read before. ReadSmbiosIds is
 * also checked against a table file named by an environment variable.
 */
#include "platform/Smbios.h"

#include "SmbiosFixture.h"
#include "TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(Smbios, ReadsTheThreeIdentifiers) {
    const SmbiosIds ids = ParseSmbiosTable(smbios::SampleTable());
    EXPECT_EQ(ids.processor, u"BFEBFBFF000306C3+A"_s);
    // The board serial keeps its leading and trailing spaces, so the parser does not trim.
    EXPECT_EQ(ids.baseBoard, u"  SN-42 "_s);
    EXPECT_EQ(ids.memory, u"M378A1K43CB2"_s);

    const SmbiosIds noMemory = ParseSmbiosTable(smbios::SampleTable(false));
    EXPECT_EQ(noMemory.memory, QString());
    EXPECT_EQ(noMemory.processor, ids.processor);
}

TEST(Smbios, ShortStructuresAndMissingStringsGiveNothing) {
    // Sized as the formatted length 0x08 less the four SMBIOS header bytes, with the serial's
    // index byte among the zeros.
    QByteArray noSerial(0x08 - 4, '\0'); // string index 0: none
    // The 0x0F-long processor structure full of 0x11 yields no id, so only the later Processor(0)
    // sets one.
    const QByteArray table = smbios::BaseBoard("SN-1") + smbios::Structure(2, noSerial) +
                             smbios::Structure(4, QByteArray(0x0F - 4, '\x11')) +
                             smbios::Processor(0) + smbios::EndOfTable();
    const SmbiosIds ids = ParseSmbiosTable(table);
    EXPECT_EQ(ids.baseBoard, QString()); // the last board wins even without a serial
    EXPECT_EQ(ids.processor, u"0"_s);
}

TEST(Smbios, CorruptTablesEndTheWalk) {
    const QByteArray good = smbios::BaseBoard("SN-1");
    QByteArray badIndex(0x08 - 4, '\0');
    badIndex[0x07 - 4] = 7; // beyond the string set
    QByteArray tooLong = smbios::Processor(0xB);
    // Byte 1 is the header's length byte, so this processor claims 255 formatted bytes that the
    // table does not hold.
    tooLong[1] = char(0xFF);

    const std::pair<const char*, QByteArray> cases[] = {
        {"length below the header",
         good + QByteArray("\x04\x02\x00\x00\x00\x00", 6) + smbios::Processor(1)},
        {"formatted area past the end", good + tooLong},
        {"string set without its end", good + smbios::Processor(1).chopped(2)},
        {"string index beyond the set",
         smbios::Structure(2, badIndex, {"a"}) + smbios::Processor(1).left(3)},
        {"structures after the end of table", good + smbios::EndOfTable() + smbios::Processor(1)},
    };
    for (const auto& [what, table] : cases) {
        const SmbiosIds ids = ParseSmbiosTable(table);
        EXPECT_EQ(ids.processor, QString()) << what;
        // Only the bad-index case does not start with the good board; in every other case the
        // board read before the fault survives.
        EXPECT_EQ(ids.baseBoard, table.startsWith(good) ? u"SN-1"_s : QString()) << what;
    }
}

TEST(Smbios, EveryTruncationIsSafe) {
    const QByteArray table = smbios::SampleTable();
    for (qsizetype size = 0; size <= table.size(); ++size) {
        // An exact-size copy, so that a read past the end lands outside the allocation.
        const QByteArray prefix(table.constData(), size);
        const SmbiosIds ids = ParseSmbiosTable(prefix);
        // Any cut yields either no processor or a leading part of the full value, never other
        // text.
        EXPECT_TRUE(u"BFEBFBFF000306C3+A"_s.startsWith(ids.processor)) << size;
    }
}

TEST(Smbios, ReadsTheTableFileNamedByTheEnvironment) {
    ScopedWorkDir dir;
    QFile file(dir.file(u"DMI"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(smbios::SampleTable());
    file.close();
    {
        ScopedEnv table("TAVERNICA_SMBIOS_TABLE", file.fileName());
        EXPECT_EQ(ReadSmbiosIds().baseBoard, u"  SN-42 "_s);
    }
    // The inner scope ends the first ScopedEnv before this one is made, so this read sees a path
    // that does not exist and yields nothing.
    ScopedEnv missing("TAVERNICA_SMBIOS_TABLE", dir.file(u"none"_s));
    EXPECT_EQ(ReadSmbiosIds().processor, QString());
}
