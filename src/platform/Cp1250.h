#pragma once

#include <QByteArray>
#include <QString>

// The system code page of the terminal: Windows-1250 with a table of our own,
// so that unmappable characters become "?" on every platform.
namespace cp1250 {

QByteArray encode(QStringView text);
// Encodes the text onto the end of out.
void appendEncoded(QByteArray& out, QStringView text);
QString decode(QByteArrayView bytes);
// The bytes as UTF-8 onto the end of out, in one pass (logs of whole answers).
void appendUtf8(QByteArray& out, QByteArrayView bytes);

// The text as the code page can hold it (encode, then decode).
QString limit(QStringView text);

// Where the first character the code page cannot hold starts; -1 when it holds them all.
qsizetype findUnmappable(QStringView text);

} // namespace cp1250
