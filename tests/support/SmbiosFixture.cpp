#include "SmbiosFixture.h"

namespace smbios {

QByteArray Structure(quint8 type, const QByteArray& formatted, const QList<QByteArray>& strings) {
    QByteArray bytes;
    bytes.append(static_cast<char>(type));
    bytes.append(static_cast<char>(4 + formatted.size()));
    bytes.append("\x34\x12", 2);
    bytes.append(formatted);
    for (const QByteArray& text : strings)
        bytes.append(text).append('\0');
    if (strings.isEmpty())
        bytes.append('\0');
    bytes.append('\0');
    return bytes;
}

QByteArray Processor(quint64 id) {
    QByteArray formatted(0x1A - 4, '\0'); // formatted area of a version 2.0 processor
    for (int i = 0; i < 8; ++i)
        formatted[0x08 - 4 + i] = static_cast<char>(id >> (8 * i));
    return Structure(4, formatted);
}

QByteArray BaseBoard(const QByteArray& serial) {
    QByteArray formatted(0x08 - 4, '\0');
    formatted[0x07 - 4] = 2; // string 2: the manufacturer comes first
    return Structure(2, formatted, {"Maker", serial});
}

QByteArray MemoryDevice(const QByteArray& partNumber) {
    QByteArray formatted(0x1B - 4, '\0');
    formatted[0x1A - 4] = 1;
    return Structure(17, formatted, {partNumber});
}

QByteArray EndOfTable() {
    return Structure(127, {});
}

QByteArray SampleTable(bool withMemoryPartNumbers) {
    QByteArray shortMemory(0x1A - 4, '\0'); // too short for a part number
    QByteArray table = Processor(0xBFEBFBFF000306C3ULL) + Processor(0xA) + BaseBoard("FIRST") +
                       BaseBoard("  SN-42 ");
    if (withMemoryPartNumbers)
        table += MemoryDevice(" M378A1K43CB2 ") + MemoryDevice("   ");
    table += Structure(17, shortMemory, {"IGNORED"}) + EndOfTable();
    return table;
}

} // namespace smbios
