/*
 * Parses the attribute strings of an .fr3 design into design values, giving nullopt for anything
 * unreadable. Enumerations and booleans go through Lookup, a case-insensitive linear search of a
 * static name table. Numbers take either decimal separator and a bounded magnitude. Colours take
 * the reserved names, the named palette or an integer, which is sorted into "none", a system
 * colour or a 0x00BBGGRR value. Every parser trims its input except BandType, which compares the
 * element name as given.
 */
#include "prints/report/Fr3Values.h"

#include <QString>
#include <cmath>
#include <utility>

namespace fr3 {

namespace {

// Bound on the absolute value a number may have: "1e8" is rejected, "-1e7" accepted.
constexpr qreal kLargestNumber = 1e7;
constexpr long long kClNone = 0x1FFFFFFF;
constexpr long long kClDefault = 0x20000000;

// The first matching entry wins, compared ignoring case, so "TRUE", "true" and "True" are alike.
template <typename T, std::size_t N>
std::optional<T> Lookup(QStringView text, const std::pair<const char16_t*, T> (&table)[N]) {
    for (const auto& [name, value] : table)
        if (text.compare(QStringView(name), Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

// The low byte is red and the third byte blue, so numeric 0x0000FF is pure red. The named table
// uses QRgb 0xRRGGBB instead, where clRed is 0xFF0000.
QColor FromTColor(long long value) {
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

// The Windows system colours a design may name, by their index.
QColor SystemColor(long long value) {
    // Only the low byte of the negative value is used; any index not listed gives an invalid
    // colour, meaning none.
    switch (value & 0xFF) {
    case 5:  // window
    case 14: // highlighted text
        return Qt::white;
    case 8:  // window text
    case 18: // button text
        return Qt::black;
    case 13: // highlight
        return QColor(0x00, 0x78, 0xD7);
    case 15: // button face
        return QColor(0xF0, 0xF0, 0xF0);
    case 16: // button shadow
        return QColor(0xA0, 0xA0, 0xA0);
    case 17: // grey text
        return QColor(0x6D, 0x6D, 0x6D);
    default:
        return QColor();
    }
}

} // namespace

std::optional<qreal> Number(QStringView text) {
    QString normalized = text.trimmed().toString();
    normalized.replace(u',', u'.');
    bool ok = false;
    const qreal value = normalized.toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > kLargestNumber)
        return std::nullopt;
    return value;
}

// No separator handling here: "3,5", fractions and values outside int give nullopt.
std::optional<int> Integer(QStringView text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<bool> Boolean(QStringView text) {
    // Only these four spellings are accepted; "2" or "yes" give nullopt.
    static constexpr std::pair<const char16_t*, bool> table[] = {
        {u"True", true}, {u"False", false}, {u"1", true}, {u"0", false}};
    return Lookup(text.trimmed(), table);
}

std::optional<QColor> Color(QStringView text) {
    static constexpr std::pair<const char16_t*, QRgb> names[] = {
        {u"clBlack", 0x000000}, {u"clMaroon", 0x800000},  {u"clGreen", 0x008000},
        {u"clOlive", 0x808000}, {u"clNavy", 0x000080},    {u"clPurple", 0x800080},
        {u"clTeal", 0x008080},  {u"clGray", 0x808080},    {u"clSilver", 0xC0C0C0},
        {u"clRed", 0xFF0000},   {u"clLime", 0x00FF00},    {u"clYellow", 0xFFFF00},
        {u"clBlue", 0x0000FF},  {u"clFuchsia", 0xFF00FF}, {u"clAqua", 0x00FFFF},
        {u"clWhite", 0xFFFFFF}};
    const QStringView trimmed = text.trimmed();
    // The reserved names are tested before the palette; clNone and clDefault give the invalid
    // colour that stands for none.
    if (trimmed.compare(u"clNone", Qt::CaseInsensitive) == 0 ||
        trimmed.compare(u"clDefault", Qt::CaseInsensitive) == 0)
        return QColor();
    if (trimmed.compare(u"clWindowText", Qt::CaseInsensitive) == 0)
        return QColor(Qt::black);
    if (trimmed.compare(u"clWindow", Qt::CaseInsensitive) == 0)
        return QColor(Qt::white);
    if (const auto rgb = Lookup(trimmed, names))
        return QColor::fromRgb(*rgb);
    bool ok = false;
    // Both the signed and the unsigned 32-bit spellings are in range, and anything else is
    // nullopt.
    const long long value = trimmed.toLongLong(&ok);
    if (!ok || value < -0x80000000LL || value > 0xFFFFFFFFLL)
        return std::nullopt;
    // The order matters: the two reserved values first, then negatives as system colours. A
    // positive value above 0xFFFFFF, such as the unsigned spelling 2147483653, gives none rather
    // than a system colour.
    if (value == kClNone || value == kClDefault)
        return QColor();
    if (value < 0)
        return SystemColor(value);
    if (value > 0xFFFFFF)
        return QColor();
    return FromTColor(value);
}

std::optional<TReportHAlign> HAlign(QStringView text) {
    static constexpr std::pair<const char16_t*, TReportHAlign> table[] = {
        {u"haLeft", TReportHAlign::Left},
        {u"haRight", TReportHAlign::Right},
        {u"haCenter", TReportHAlign::Center},
        {u"haBlock", TReportHAlign::Block}};
    return Lookup(text.trimmed(), table);
}

std::optional<TReportVAlign> VAlign(QStringView text) {
    static constexpr std::pair<const char16_t*, TReportVAlign> table[] = {
        {u"vaTop", TReportVAlign::Top},
        {u"vaCenter", TReportVAlign::Center},
        {u"vaBottom", TReportVAlign::Bottom}};
    return Lookup(text.trimmed(), table);
}

std::optional<TReportAlign> Align(QStringView text) {
    static constexpr std::pair<const char16_t*, TReportAlign> table[] = {
        {u"baNone", TReportAlign::None},    {u"baLeft", TReportAlign::Left},
        {u"baRight", TReportAlign::Right},  {u"baCenter", TReportAlign::Center},
        {u"baWidth", TReportAlign::Width},  {u"baBottom", TReportAlign::Bottom},
        {u"baClient", TReportAlign::Client}};
    return Lookup(text.trimmed(), table);
}

std::optional<TReportStretchMode> StretchMode(QStringView text) {
    static constexpr std::pair<const char16_t*, TReportStretchMode> table[] = {
        {u"smDontStretch", TReportStretchMode::DontStretch},
        {u"smActualHeight", TReportStretchMode::ActualHeight},
        {u"smMaxHeight", TReportStretchMode::MaxHeight}};
    return Lookup(text.trimmed(), table);
}

// The element name is not trimmed; names outside the table give nullopt.
std::optional<TReportBandType> BandType(QStringView elementName) {
    static constexpr std::pair<const char16_t*, TReportBandType> table[] = {
        {u"TfrxReportTitle", TReportBandType::ReportTitle},
        {u"TfrxPageHeader", TReportBandType::PageHeader},
        {u"TfrxHeader", TReportBandType::Header},
        {u"TfrxMasterData", TReportBandType::MasterData},
        {u"TfrxFooter", TReportBandType::Footer},
        {u"TfrxReportSummary", TReportBandType::ReportSummary},
        {u"TfrxPageFooter", TReportBandType::PageFooter},
        {u"TfrxChild", TReportBandType::Child}};
    return Lookup(elementName, table);
}

} // namespace fr3
