/*
 * Converts numbers to and from text, in the regional formats and in a fixed save format. Decimal
 * parsing goes through parseDecimal, which checks the syntax itself and copies the number into an
 * ASCII buffer with "." as separator. It then takes an exact quotient for short plain numbers and
 * std::from_chars for the rest. Integer parsing accepts decimal, or hexadecimal within 32 bits.
 * Output uses the separators and currency of Regional(), so each result depends on the settings
 * active at the call.
 */
#include "core/NumberText.h"

#include "core/Errors.h"
#include "core/Regional.h"

#include <QByteArrayView>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

// nearbyintl follows the current rounding mode, which is to nearest with ties to even unless
// changed: 2.5 gives 2 and 3.5 gives 4.
Extended RoundToEven(Extended value) {
    return std::nearbyintl(value);
}

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The value of plain "digits[.digits]" as an integer over a power of ten, both exact
// in a long double, so that one division rounds it as from_chars would, only sooner.
// False for texts that do not fit that form.
bool exactQuotient(QByteArrayView ascii, long double& value) {
    // Below 2^64 and so is 10^19 = 2^19 * 5^19: both fit the 64-bit mantissa.
    constexpr int kMaxDigits = 19;
    uint64_t digits = 0;
    int count = 0;
    int fraction = -1;
    for (const char c : ascii) {
        if (c == '.') {
            fraction = 0;
            continue;
        }
        // An exponent character or a twentieth digit sends the text to from_chars instead.
        if (c < '0' || c > '9' || ++count > kMaxDigits)
            return false;
        digits = digits * 10 + static_cast<uint64_t>(c - '0');
        if (fraction >= 0)
            ++fraction;
    }
    // For "12.345" the digits are 12345, fraction is 3 and scale is 1000, giving 12.345; without a
    // dot, fraction stays -1 and scale stays 1.
    long double scale = 1;
    for (int k = 0; k < fraction; ++k)
        scale *= 10;
    value = static_cast<long double>(digits) / scale;
    return true;
}

// Reads [sign] digits [sep digits] [e [sign] digits], all of the text. The separator is
// either one character or, with acceptEither, both "," and ".".
bool parseDecimal(QStringView text, QChar separator, Extended& result, bool acceptEither = false) {
    // Numbers are short: an ASCII copy, on the stack as a rule, for from_chars.
    QVarLengthArray<char, 64> buffer(text.size() + 1);
    char* ascii = buffer.data();
    int n = 0;
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // Integer and fraction digits are counted together: "5." and ".5" pass, but a lone separator
    // does not.
    int digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i, ++digits)
        ascii[n++] = static_cast<char>(text[i].unicode());
    const bool atSeparator =
        i < text.size() &&
        (text[i] == separator || (acceptEither && (text[i] == u',' || text[i] == u'.')));
    if (atSeparator) {
        ascii[n++] = '.';
        for (++i; i < text.size() && isDigit(text[i]); ++i, ++digits)
            ascii[n++] = static_cast<char>(text[i].unicode());
    }
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ascii[n++] = 'e';
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            ascii[n++] = static_cast<char>(text[i++].unicode());
        int expDigits = 0;
        for (; i < text.size() && isDigit(text[i]); ++i, ++expDigits)
            ascii[n++] = static_cast<char>(text[i].unicode());
        // An exponent marker without digits, as in "1e", fails the whole text.
        if (expDigits == 0)
            return false;
    }
    // Trailing characters of any kind, spaces included, make the text invalid.
    if (i != text.size())
        return false;
    long double value = 0;
    if (!exactQuotient(QByteArrayView(ascii, n), value)) {
        // from_chars also fails on values outside the long double range.
        const auto [end, ec] = std::from_chars(ascii, ascii + n, value);
        if (ec != std::errc() || end != ascii + n)
            return false;
    }
    result = negative ? -value : value;
    return true;
}

int digitValue(QChar c, int base) {
    if (isDigit(c))
        return c.unicode() - u'0';
    const QChar lower = c.toLower();
    // Letters count only in base 16; in a decimal number they fail the parse.
    if (base == 16 && lower >= u'a' && lower <= u'f')
        return lower.unicode() - u'a' + 10;
    return -1;
}

QString groupThousands(const QString& digits, QChar separator) {
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes before each digit that has a multiple of three digits after it: with a
        // space, "1234567" becomes "1 234 567".
        if (i > 0 && (n - i) % 3 == 0)
            out.append(separator);
        out.append(digits[i]);
    }
    return out;
}

} // namespace

bool TryStrToInt(QStringView text, int& result) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    int base = 10;
    if (text.mid(i).startsWith(u'$')) {
        base = 16;
        i += 1;
    } else if (text.mid(i).startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        i += 2;
    }
    // Nothing after the sign or prefix, as in "", "-" or "0x", is no number.
    if (i == text.size())
        return false;
    qint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text[i], base);
        if (digit < 0)
            return false;
        magnitude = magnitude * base + digit;
        // The cap keeps the 64-bit product from overflowing and limits either base to 32 bits.
        if (magnitude > 0xFFFFFFFFLL)
            return false;
    }
    // Hexadecimal fills the 32 bits as they are; decimal must fit the signed range.
    if (base == 16 && !negative) {
        // "$FFFFFFFF" gives -1. A negative hexadecimal such as "-$1" takes the signed path below,
        // where its value must fit the int range.
        result = static_cast<int>(static_cast<quint32>(magnitude));
        return true;
    }
    const qint64 value = negative ? -magnitude : magnitude;
    // Decimal "2147483648" fails here, while "-2147483648" passes.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    result = static_cast<int>(value);
    return true;
}

int StrToInt(QStringView text) {
    int value = 0;
    if (!TryStrToInt(text, value))
        throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

bool GetStrIsInt(QStringView text) {
    // Only the form is checked: an optional minus, then digits, at most twelve characters in all.
    // A plus sign is refused, and the int range is not tested.
    if (text.isEmpty() || text == u"-" || text.size() > 12)
        return false;
    if (!(text[0] == u'-' || isDigit(text[0])))
        return false;
    for (qsizetype i = 1; i < text.size(); ++i)
        if (!isDigit(text[i]))
            return false;
    return true;
}

bool GetStrIsFloat(QStringView text) {
    // Every "," counts as ".", so at most one of either may stand in the number.
    Extended ignored = 0;
    return parseDecimal(text, u'.', ignored, true);
}

bool TryStrToFloat(QStringView text, Extended& result) {
    // Spaces around the number are trimmed, and only the regional separator is taken: with a comma
    // separator, "1.5" fails.
    return parseDecimal(text.trimmed(), Regional().decimalSeparator, result);
}

Extended StrToFloat(QStringView text) {
    Extended value = 0;
    if (!TryStrToFloat(text, value))
        throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

QString FloatToStr(Extended value) {
    return FormatGeneral(value, Regional().decimalSeparator);
}

Extended MyStrToFloat(QStringView text) {
    // Either separator is accepted: both become the regional one.
    const QChar separator = Regional().decimalSeparator;
    QString regional = text.toString();
    // Every dot and comma becomes the separator, so "1.234,5" ends up with two separators and
    // fails. A failure gives -1, the same result as the text "-1".
    regional.replace(u'.', separator).replace(u',', separator);
    Extended value = 0;
    return TryStrToFloat(regional, value) ? value : -1;
}

QString FloatToSaveStr(Extended value) {
    // Infinity and NaN are saved as empty text; finite values always use "." whatever the region.
    if (!std::isfinite(value))
        return {};
    return FormatGeneral(value, u'.');
}

QString BooleanToStrInt(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString FormatGeneral(Extended value, QChar decimalSeparator) {
    // Catches negative zero too, which would otherwise print as "-0".
    if (value == 0)
        return QStringLiteral("0");
    char buffer[64];
    // At most 15 significant digits, with trailing zeros dropped: 0.1 prints as "0.1".
    std::snprintf(buffer, sizeof buffer, "%.15Lg", value);
    QString text = QString::fromLatin1(buffer);
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0) {
        // "1e-05" is written "1E-5", as the general format does.
        const int exponent = text.mid(e + 1).toInt();
        text = text.left(e) + u'E' + QString::number(exponent);
    }
    text.replace(u'.', decimalSeparator);
    return text;
}

QString DisplayPrice(Extended price) {
    const RegionalSettings& regional = Regional();
    const bool whole = price == std::truncl(price);
    char buffer[64];
    // Rounding happens in snprintf on the magnitude. With the Czech settings, 1234.5 gives
    // "1234.50", which is grouped to "1 234" and then gets ",50" and " Kč": "1 234,50 Kč".
    std::snprintf(buffer, sizeof buffer, whole ? "%.0Lf" : "%.2Lf", std::fabs(price));
    const QString plain = QString::fromLatin1(buffer);
    const qsizetype dot = plain.indexOf(u'.');
    QString amount = groupThousands(dot < 0 ? plain : plain.left(dot), regional.thousandSeparator);
    if (dot >= 0)
        amount += regional.decimalSeparator + plain.mid(dot + 1);
    const QString space = regional.currencySpace ? QStringLiteral(" ") : QString();
    const QString text = regional.currencyBefore ? regional.currencyString + space + amount
                                                 : amount + space + regional.currencyString;
    // A negative price that rounds to all zeros, such as -0.001, is shown without a minus.
    // Otherwise the sign also goes in front of the currency: "-$1,234.50".
    const bool nonZero =
        std::any_of(plain.begin(), plain.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    return price < 0 && nonZero ? u'-' + text : text;
}

QString DisplayCounts(Extended count) {
    // The count uses the regional general format: with the Czech settings, 2.5 shows as "2,5 ks".
    return FloatToStr(count) + QStringLiteral(" ks");
}
