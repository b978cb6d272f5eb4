/*
 * Walks a raw SMBIOS structure table one structure at a time. Each structure is a formatted area,
 * with its length in byte 1, followed by a string set that ends in two NULs. nextStructure checks
 * each structure against the table's bounds, hands out its two slices and advances the offset.
 * Structure reads fields and resolves string indexes within those slices. ParseSmbiosTable keeps
 * processor IDs, the base board serial and a memory part number, and stops at the end-of-table
 * type or at the first structure that does not fit.
 */
#include "platform/Smbios.h"

#include "platform/Cp1250.h"

#include <QFile>
#include <QStringList>

namespace {

constexpr quint8 kBaseBoard = 2;
constexpr quint8 kProcessor = 4;
constexpr quint8 kMemoryDevice = 17;
constexpr quint8 kEndOfTable = 127;
// A table read is cut at 16 MiB. A structure cut off there fails nextStructure and ends the walk.
constexpr qint64 kMaxTableSize = 16 * 1024 * 1024;

// One structure: its formatted area and the string set that follows it.
struct Structure {
    QByteArrayView formatted;
    QByteArrayView strings;

    quint8 type() const { return static_cast<quint8>(formatted[0]); }

    // qword does no bounds check of its own, so its callers check has(offset, 8) first.
    bool has(qsizetype offset, qsizetype size) const { return offset + size <= formatted.size(); }

    // String fields are 1-based indexes into the string set; 0 means none.
    QString string(qsizetype offset) const {
        if (!has(offset, 1))
            return {};
        int index = static_cast<quint8>(formatted[offset]);
        // For the string set "ABC\0XYZ\0" and index 2, the first pass finds end 3 and lowers the
        // index to 1. The next pass starts at 4, finds end 7, reaches 0 and returns "XYZ".
        if (index == 0)
            return {};
        qsizetype start = 0;
        while (start < strings.size()) {
            qsizetype end = strings.indexOf('\0', start);
            if (end < 0)
                end = strings.size();
            if (end == start) // the empty string that ends the set
                return {};
            if (--index == 0)
                return cp1250::decode(strings.sliced(start, end - start));
            start = end + 1;
        }
        return {};
    }

    quint64 qword(qsizetype offset) const {
        quint64 value = 0;
        for (int i = 7; i >= 0; --i)
            value = (value << 8) | static_cast<quint8>(formatted[offset + i]);
        return value;
    }
};

// The structure at `offset` and the offset of the next one; false when it does not fit.
bool nextStructure(QByteArrayView table, qsizetype& offset, Structure& structure) {
    if (offset + 4 > table.size())
        return false;
    const qsizetype length = static_cast<quint8>(table[offset + 1]);
    // Fewer than 4 bytes cannot hold the header (type, length and a two-byte handle). A length
    // that runs past the table ends the walk.
    if (length < 4 || offset + length > table.size())
        return false;
    const qsizetype stringsStart = offset + length;
    qsizetype terminator = stringsStart;
    // The scan looks for the two NULs that end the string set. A structure without strings has
    // them right after its formatted area.
    while (terminator + 1 < table.size() &&
           !(table[terminator] == '\0' && table[terminator + 1] == '\0'))
        ++terminator;
    if (terminator + 1 >= table.size())
        return false;
    structure.formatted = table.sliced(offset, length);
    structure.strings = table.sliced(stringsStart, terminator + 1 - stringsStart);
    offset = terminator + 2;
    return true;
}

} // namespace

SmbiosIds ParseSmbiosTable(QByteArrayView aTable) {
    SmbiosIds ids;
    QStringList processors;
    qsizetype offset = 0;
    Structure structure;
    while (nextStructure(aTable, offset, structure) && structure.type() != kEndOfTable) {
        switch (structure.type()) {
        case kProcessor:
            if (structure.has(0x08, 8))
                processors.append(QString::number(structure.qword(0x08), 16).toUpper());
            break;
        case kBaseBoard:
            // A later base board overwrites an earlier one, even with an empty serial.
            ids.baseBoard = structure.string(0x07);
            break;
        case kMemoryDevice:
            // Only a non-empty part number replaces the earlier one, so an empty slot does not
            // erase a found part.
            if (const QString part = structure.string(0x1A).trimmed(); !part.isEmpty())
                ids.memory = part;
            break;
        }
    }
    ids.processor = processors.join(u'+');
    return ids;
}

SmbiosIds ReadSmbiosIds() {
    QString path = qEnvironmentVariable("TAVERNICA_SMBIOS_TABLE");
    if (path.isEmpty())
        path = QStringLiteral("/sys/firmware/dmi/tables/DMI");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ParseSmbiosTable(file.read(kMaxTableSize));
}
