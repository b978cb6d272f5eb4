#include "platform/Cp1250.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace cp1250 {
namespace {

// Unicode code points of the bytes 0x80-0xFF; 0 marks an unassigned byte.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021, 0x0000, 0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// A byte for every UTF-16 unit, so that a long text costs one look-up per character.
const std::array<char, 0x10000>& encodeTable() {
    static const std::array<char, 0x10000> table = [] {
        std::array<char, 0x10000> t;
        t.fill('?');
        for (char16_t c = 0; c < 0x80; ++c)
            t[c] = static_cast<char>(c);
        for (int i = 0; i < 128; ++i)
            if (kHighHalf[i] != 0)
                t[kHighHalf[i]] = static_cast<char>(0x80 + i);
        return t;
    }();
    return table;
}

constexpr std::array<char16_t, 256> kDecodeTable = [] {
    std::array<char16_t, 256> t{};
    for (int i = 0; i < 0x80; ++i)
        t[i] = static_cast<char16_t>(i);
    for (int i = 0; i < 128; ++i)
        t[0x80 + i] = kHighHalf[i] == 0 ? u'?' : kHighHalf[i];
    return t;
}();

bool isHighSurrogate(char16_t c) {
    return (c & 0xFC00) == 0xD800;
}

bool isLowSurrogate(char16_t c) {
    return (c & 0xFC00) == 0xDC00;
}

} // namespace

void appendEncoded(QByteArray& out, QStringView text) {
    const qsizetype start = out.size();
    out.resize(start + text.size());
    const auto& table = encodeTable();
    const char16_t* src = text.utf16();
    const qsizetype size = text.size();
    char* dst = out.data() + start;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = src[i];
        if (c < 0x80) { // most text, kept out of the table
            *dst++ = static_cast<char>(c);
            continue;
        }
        // A surrogate pair is one character outside the code page: one "?".
        if (isHighSurrogate(c) && i + 1 < size && isLowSurrogate(src[i + 1]))
            ++i;
        *dst++ = table[c];
    }
    out.truncate(dst - out.constData());
}

qsizetype findUnmappable(QStringView text) {
    const auto& table = encodeTable();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // '?' is the table's mark for "not in the code page"; the question mark itself is ASCII.
        if (c >= 0x80 && table[c] == '?')
            return i;
    }
    return -1;
}

QByteArray encode(QStringView text) {
    QByteArray out;
    appendEncoded(out, text);
    return out;
}

QString decode(QByteArrayView bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    for (const char b : bytes)
        *dst++ = kDecodeTable[static_cast<unsigned char>(b)];
    return out;
}

void appendUtf8(QByteArray& out, QByteArrayView bytes) {
    const qsizetype start = out.size();
    out.resize(start + 3 * bytes.size()); // a character of the code page takes at most 3
    char* dst = out.data() + start;
    const char* src = bytes.data();
    const char* const end = src + bytes.size();
    while (src != end) {
        // Most of an answer is ASCII: eight bytes at a time while none has the high bit.
        std::uint64_t word;
        if (end - src >= 8 && (std::memcpy(&word, src, 8), (word & 0x8080808080808080ULL) == 0)) {
            std::memcpy(dst, src, 8);
            src += 8;
            dst += 8;
            continue;
        }
        const char b = *src++;
        const auto byte = static_cast<unsigned char>(b);
        if (byte < 0x80) {
            *dst++ = b;
            continue;
        }
        const char16_t c = kDecodeTable[byte];
        if (c < 0x80) { // a byte the code page leaves unassigned reads as "?"
            *dst++ = static_cast<char>(c);
            continue;
        }
        if (c < 0x800) {
            *dst++ = static_cast<char>(0xC0 | (c >> 6));
        } else {
            *dst++ = static_cast<char>(0xE0 | (c >> 12));
            *dst++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        *dst++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    out.truncate(dst - out.constData());
}

QString limit(QStringView text) {
    return decode(encode(text));
}

} // namespace cp1250
