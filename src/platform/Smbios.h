#pragma once

#include <QByteArray>
#include <QString>

// The hardware identifiers of the device identity, from the raw SMBIOS structure table.
struct SmbiosIds {
    QString processor; // Processor IDs of all type 4 structures, hexadecimal, joined with "+"
    QString baseBoard; // serial number of the last type 2 structure
    QString memory;    // last non-empty trimmed part number of the type 17 structures
};

// Never reads outside the table: a truncated or corrupt structure ends the walk.
SmbiosIds ParseSmbiosTable(QByteArrayView aTable);

// The table of this computer ($TAVERNICA_SMBIOS_TABLE, else the firmware's table in sysfs);
// empty identifiers when it cannot be read.
SmbiosIds ReadSmbiosIds();
