/*
 * Parses an .fr3 report design held as XML into a TReportDesign. ReadReportDesignFile opens the
 * file and checks its size, ReadReportDesign rejects empty or non-markup content, and Fr3Reader
 * walks the element tree with one QXmlStreamReader. The walk goes from TfrxReport down to its
 * pages, bands and memo or line objects, and skips any other element whole. Each element's
 * attributes are wrapped in an Attributes object, which parses values and throws ReportError
 * naming the line, element and attribute when a value is bad. Fonts flow downward: a page's font
 * seeds its bands, a band's font seeds its objects, and a memo also takes a named style from the
 * styles read so far.
 */
#include "prints/report/ReportReader.h"

#include "prints/report/Fr3Values.h"
#include "prints/report/ReportError.h"

#include <QFile>
#include <QXmlStreamReader>
#include <optional>

namespace {

// Files larger than 32 MiB are refused before their content is loaded.
constexpr qint64 kLargestDesignFile = 32 * 1024 * 1024;
constexpr qsizetype kQuotedValueLength = 60;

// A value quoted in a reason: the reason is one line however the file wrote the value (a
// character reference can put a line break into an attribute), and a long value is cut.
QString OneLine(QString aValue) {
    // Example: a 100-character value becomes its first 60 characters followed by one ellipsis
    // character, 61 in all.
    if (aValue.size() > kQuotedValueLength)
        aValue = aValue.left(kQuotedValueLength) + QChar(0x2026);
    // Every control character, DEL, and the Unicode line and paragraph separators turn into a
    // space, so a value holding a tab or a newline still gives a one-line reason.
    for (QChar& c : aValue)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    return aValue;
}

// The attributes of the element the reader stands on, read with context for
// the reason when a value is wrong.
class Attributes {
public:
    // The element name, line and Name attribute are captured here, so a reason thrown later still
    // points at this element after the reader has moved on.
    explicit Attributes(const QXmlStreamReader& xml)
        : fAttributes(xml.attributes()), fElement(xml.name().toString()), fLine(xml.lineNumber()) {
        fName = text(QLatin1StringView("Name")).value_or(QString());
    }

    // Matches the qualified name exactly. The result is nullopt when the attribute is absent, and
    // callers treat that differently from an empty value.
    std::optional<QString> text(QLatin1StringView name) const {
        for (const QXmlStreamAttribute& attribute : fAttributes)
            if (attribute.qualifiedName() == name)
                return attribute.value().toString();
        return std::nullopt;
    }

    // An absent attribute leaves the target untouched, so defaults or inherited values set before
    // the call survive.
    void readText(QLatin1StringView name, QString& target) const {
        if (const auto value = text(name))
            target = *value;
    }

    // An absent attribute leaves the target as it is, while a present one that does not parse
    // throws instead of falling back to the default.
    template <typename T, typename Parse>
    void read(QLatin1StringView name, T& target, Parse parse) const {
        const auto value = text(name);
        if (!value)
            return;
        const auto parsed = parse(*value);
        if (!parsed)
            throw ReportError(QStringLiteral("Řádek %1: %2 \"%3\" má neplatnou hodnotu %4=\"%5\"")
                                  .arg(fLine)
                                  .arg(fElement, OneLine(fName), name, OneLine(*value)));
        target = *parsed;
    }

    // An absent attribute leaves the optional empty. A present one is parsed through read into a
    // default-constructed value, so a bad value throws and a good one always sets the optional.
    template <typename T, typename Parse>
    void readOptional(QLatin1StringView name, std::optional<T>& target, Parse parse) const {
        if (!text(name))
            return;
        T value{};
        read(name, value, parse);
        target = value;
    }

    const QString& name() const { return fName; }

private:
    QXmlStreamAttributes fAttributes;
    QString fElement;
    QString fName;
    qint64 fLine;
};

// Each font attribute overrides only when present, so a band or memo keeps whatever name, height,
// style or colour it inherited.
void ReadFont(const Attributes& a, TReportFont& font) {
    a.readText(QLatin1StringView("Font.Name"), font.Name);
    a.read(QLatin1StringView("Font.Height"), font.Height, fr3::Integer);
    a.read(QLatin1StringView("Font.Style"), font.Style, fr3::Integer);
    QColor color; // "none" keeps the inherited colour
    a.read(QLatin1StringView("Font.Color"), color, fr3::Color);
    if (color.isValid())
        font.Color = color;
}

void ReadView(const Attributes& a, TReportView& view) {
    view.Name = a.name();
    a.read(QLatin1StringView("Left"), view.Left, fr3::Number);
    a.read(QLatin1StringView("Top"), view.Top, fr3::Number);
    a.read(QLatin1StringView("Width"), view.Width, fr3::Number);
    a.read(QLatin1StringView("Height"), view.Height, fr3::Number);
    a.read(QLatin1StringView("Align"), view.Align, fr3::Align);
    a.read(QLatin1StringView("Visible"), view.Visible, fr3::Boolean);
}

void ReadFrame(const Attributes& a, TReportFrame& frame) {
    a.read(QLatin1StringView("Frame.Typ"), frame.Typ, fr3::Integer);
    a.read(QLatin1StringView("Frame.Color"), frame.Color, fr3::Color);
    a.read(QLatin1StringView("Frame.Width"), frame.Width, fr3::Number);
}

// A memo takes its parent's font, then its style, then its own attributes.
TReportMemo ReadMemo(const Attributes& a, const TReportFont& parentFont,
                     const TReportDesign& design) {
    TReportMemo memo;
    ReadView(a, memo);
    memo.Font = parentFont;
    a.readText(QLatin1StringView("Style"), memo.Style);
    // The style is looked up among the styles read so far, so a Styles element that comes after
    // the page leaves the memo unstyled; an unknown name is ignored as well.
    if (const TReportStyle* style = memo.Style.isEmpty() ? nullptr : design.FindStyle(memo.Style))
        style->ApplyTo(memo);
    // The memo's own font and frame attributes are read after the style so that they override it.
    ReadFont(a, memo.Font);
    ReadFrame(a, memo.Frame);
    // Both attributes write Fill; when an element has both, Fill.BackColor is read last and wins.
    a.read(QLatin1StringView("Color"), memo.Fill, fr3::Color);
    a.read(QLatin1StringView("Fill.BackColor"), memo.Fill, fr3::Color);
    a.readText(QLatin1StringView("Text"), memo.Text);
    a.read(QLatin1StringView("HAlign"), memo.HAlign, fr3::HAlign);
    a.read(QLatin1StringView("VAlign"), memo.VAlign, fr3::VAlign);
    a.read(QLatin1StringView("WordWrap"), memo.WordWrap, fr3::Boolean);
    a.read(QLatin1StringView("StretchMode"), memo.StretchMode, fr3::StretchMode);
    a.read(QLatin1StringView("CanGrow"), memo.CanGrow, fr3::Boolean);
    a.read(QLatin1StringView("CanShrink"), memo.CanShrink, fr3::Boolean);
    a.read(QLatin1StringView("LineSpacing"), memo.LineSpacing, fr3::Number);
    a.read(QLatin1StringView("GapX"), memo.GapX, fr3::Number);
    a.read(QLatin1StringView("GapY"), memo.GapY, fr3::Number);
    a.read(QLatin1StringView("AllowHTMLTags"), memo.AllowHTMLTags, fr3::Boolean);
    return memo;
}

TReportLine ReadLine(const Attributes& a) {
    TReportLine line;
    ReadView(a, line);
    // Color is read before the frame attributes, so Frame.Color overrides it when both are
    // present.
    a.read(QLatin1StringView("Color"), line.Frame.Color, fr3::Color);
    ReadFrame(a, line.Frame);
    return line;
}

// Owns the stream reader and the design being built. Read moves the design out and the reader
// cannot be rewound, so each instance reads once.
class Fr3Reader {
public:
    explicit Fr3Reader(const QByteArray& content) : fXml(content) {}

    TReportDesign Read() {
        // The first start element must be TfrxReport; only the report name is kept from its
        // attributes.
        if (!NextChild() || fXml.name() != QLatin1StringView("TfrxReport"))
            Fail(QStringLiteral("kořenový prvek není TfrxReport"));
        fDesign.Name =
            Attributes(fXml).text(QLatin1StringView("ReportOptions.Name")).value_or(QString());
        // Each direct child of the root is dispatched by name; NextChild returns false at the
        // root's end tag.
        while (NextChild())
            ReadReportChild();
        // Runs before the page check, so a malformed tail is reported even when pages were read.
        Finish();
        // A design without any TfrxReportPage is refused, so a returned design always has at least
        // one page.
        if (fDesign.Pages.empty())
            throw ReportError(QStringLiteral("Sestava nemá žádnou stránku (TfrxReportPage)"));
        return std::move(fDesign);
    }

private:
    // Moves to the next child element of the current one; false at its end.
    bool NextChild() {
        // readNextStartElement returns false both at the parent's end and on an error; checking
        // the error makes a malformed file throw instead of ending quietly.
        const bool found = fXml.readNextStartElement();
        if (fXml.hasError())
            Fail(fXml.errorString());
        return found;
    }

    // Consumes all descendants and leaves the reader at the current element's end tag.
    void Skip() {
        fXml.skipCurrentElement();
        if (fXml.hasError())
            Fail(fXml.errorString());
    }

    // Reads to the end so that a broken tail is found too.
    void Finish() {
        while (!fXml.atEnd())
            fXml.readNext();
        if (fXml.hasError())
            Fail(fXml.errorString());
    }

    // Line and column are where the reader stands when it fails, which need not be where the
    // offending element started.
    [[noreturn]] void Fail(const QString& reason) const {
        throw ReportError(QStringLiteral("Řádek %1, sloupec %2: %3")
                              .arg(fXml.lineNumber())
                              .arg(fXml.columnNumber())
                              .arg(reason.simplified())); // Qt's own may span lines
    }

    void ReadReportChild() {
        // Any top-level element other than the four handled here is skipped whole with its
        // contents.
        const QStringView name = fXml.name();
        if (name == QLatin1StringView("TfrxReportPage"))
            ReadPage();
        else if (name == QLatin1StringView("Datasets"))
            ReadItems([this](const Attributes& a) {
                // DataSetName wins, and DataSet is used only when DataSetName is missing or empty;
                // an item with neither still adds an empty name.
                QString dataSet = a.text(QLatin1StringView("DataSetName")).value_or(QString());
                if (dataSet.isEmpty())
                    dataSet = a.text(QLatin1StringView("DataSet")).value_or(QString());
                fDesign.DataSets.push_back(dataSet);
            });
        else if (name == QLatin1StringView("Variables"))
            ReadItems([this](const Attributes& a) {
                fDesign.Variables.push_back(
                    {a.name(), a.text(QLatin1StringView("Value")).value_or(QString())});
            });
        else if (name == QLatin1StringView("Styles"))
            ReadItems([this](const Attributes& a) { fDesign.Styles.push_back(ReadStyle(a)); });
        else
            Skip();
    }

    // Every child is skipped after the visit, item or not, so each loop ends at that child's end
    // tag and the next NextChild moves to its sibling; anything nested inside an item is not read.
    template <typename Visit> void ReadItems(Visit visit) {
        while (NextChild()) {
            if (fXml.name() == QLatin1StringView("item"))
                visit(Attributes(fXml));
            Skip();
        }
    }

    // Every font, frame and fill part is optional here, so a part the style does not set stays
    // empty. Fill.BackColor is read after Color and wins when both are present.
    static TReportStyle ReadStyle(const Attributes& a) {
        TReportStyle style;
        style.Name = a.name();
        if (const auto value = a.text(QLatin1StringView("Font.Name")))
            style.FontName = *value;
        a.readOptional(QLatin1StringView("Font.Height"), style.FontHeight, fr3::Integer);
        a.readOptional(QLatin1StringView("Font.Style"), style.FontStyle, fr3::Integer);
        a.readOptional(QLatin1StringView("Font.Color"), style.FontColor, fr3::Color);
        a.readOptional(QLatin1StringView("Frame.Typ"), style.FrameTyp, fr3::Integer);
        a.readOptional(QLatin1StringView("Frame.Color"), style.FrameColor, fr3::Color);
        a.readOptional(QLatin1StringView("Frame.Width"), style.FrameWidth, fr3::Number);
        a.readOptional(QLatin1StringView("Color"), style.Fill, fr3::Color);
        a.readOptional(QLatin1StringView("Fill.BackColor"), style.Fill, fr3::Color);
        return style;
    }

    void ReadPage() {
        // Page attributes are captured before the loop because Attributes copies them from the
        // start element, and NextChild moves the reader away from it.
        const Attributes a(fXml);
        TReportPage page;
        page.Name = a.name();
        a.read(QLatin1StringView("PaperWidth"), page.PaperWidth, fr3::Number);
        a.read(QLatin1StringView("PaperHeight"), page.PaperHeight, fr3::Number);
        a.read(QLatin1StringView("PaperSize"), page.PaperSize, fr3::Integer);
        a.read(QLatin1StringView("LeftMargin"), page.LeftMargin, fr3::Number);
        a.read(QLatin1StringView("RightMargin"), page.RightMargin, fr3::Number);
        a.read(QLatin1StringView("TopMargin"), page.TopMargin, fr3::Number);
        a.read(QLatin1StringView("BottomMargin"), page.BottomMargin, fr3::Number);
        a.read(QLatin1StringView("EndlessHeight"), page.EndlessHeight, fr3::Boolean);
        a.read(QLatin1StringView("Visible"), page.Visible, fr3::Boolean);
        ReadFont(a, page.Font);
        // A child named as a band type becomes a band. Otherwise a memo or line goes directly into
        // the page objects, and anything else is skipped.
        while (NextChild()) {
            if (const auto bandType = fr3::BandType(fXml.name()))
                page.Bands.push_back(ReadBand(*bandType, page.Font));
            else if (!ReadObject(page.Objects, page.Font))
                Skip();
        }
        fDesign.Pages.push_back(std::move(page));
    }

    TReportBand ReadBand(TReportBandType type, const TReportFont& pageFont) {
        const Attributes a(fXml);
        TReportBand band;
        band.Type = type;
        band.Name = a.name();
        // The band starts from the page font and applies its own font attributes on top; its
        // objects inherit the result.
        band.Font = pageFont;
        ReadFont(a, band.Font);
        a.read(QLatin1StringView("Top"), band.Top, fr3::Number);
        a.read(QLatin1StringView("Height"), band.Height, fr3::Number);
        a.read(QLatin1StringView("Stretched"), band.Stretched, fr3::Boolean);
        a.read(QLatin1StringView("CanShrink"), band.CanShrink, fr3::Boolean);
        a.read(QLatin1StringView("Visible"), band.Visible, fr3::Boolean);
        a.read(QLatin1StringView("RowCount"), band.RowCount, fr3::Integer);
        a.readText(QLatin1StringView("DataSet"), band.DataSetName);
        // DataSetName is read after DataSet, so it wins when both are present.
        a.readText(QLatin1StringView("DataSetName"), band.DataSetName);
        a.readText(QLatin1StringView("Child"), band.Child);
        // Inside a band only memos and lines are kept; nested bands and other elements are
        // skipped.
        while (NextChild())
            if (!ReadObject(band.Objects, band.Font))
                Skip();
        return band;
    }

    // Reads a memo or line into the list; false for any other element.
    bool ReadObject(std::vector<TReportObject>& objects, const TReportFont& parentFont) {
        const QStringView name = fXml.name();
        if (name == QLatin1StringView("TfrxMemoView"))
            objects.emplace_back(ReadMemo(Attributes(fXml), parentFont, fDesign));
        else if (name == QLatin1StringView("TfrxLineView"))
            objects.emplace_back(ReadLine(Attributes(fXml)));
        else
            return false;
        // Consumes the object's own children, which are not read, and leaves the reader at its end
        // tag for the caller's next NextChild.
        Skip();
        return true;
    }

    QXmlStreamReader fXml;
    TReportDesign fDesign;
};

// Compressed or encrypted designs start with binary data, not with markup.
bool LooksLikeXml(const QByteArray& content) {
    // A UTF-8 byte order mark and surrounding whitespace are ignored, so only the first
    // significant byte must be '<'.
    QByteArrayView view(content);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    view = view.trimmed();
    return view.startsWith('<');
}

} // namespace

TReportDesign ReadReportDesign(const QByteArray& content) {
    // Whitespace-only content counts as empty and gets its own reason before the markup check.
    if (content.trimmed().isEmpty())
        throw ReportError(QStringLiteral("Soubor sestavy je prázdný"));
    if (!LooksLikeXml(content))
        throw ReportError(QStringLiteral("Soubor sestavy není XML (komprimovaný nebo šifrovaný?)"));
    return Fr3Reader(content).Read();
}

TReportDesign ReadReportDesignFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Soubor sestavy %1 nelze otevřít: %2")
                              .arg(fileName, file.errorString()));
    // The size comes from the open file before readAll, so an oversized file is refused without
    // loading it.
    if (file.size() > kLargestDesignFile)
        throw ReportError(QStringLiteral("Soubor sestavy %1 je příliš velký").arg(fileName));
    const QByteArray content = file.readAll();
    // A read failure is detected from the device's error state after readAll.
    if (file.error() != QFileDevice::NoError)
        throw ReportError(QStringLiteral("Soubor sestavy %1 nelze přečíst: %2")
                              .arg(fileName, file.errorString()));
    // Reasons from parsing are rethrown with the file name in front, so one message names both the
    // file and the line.
    try {
        return ReadReportDesign(content);
    } catch (const ReportError& error) {
        throw ReportError(fileName + QStringLiteral(": ") + error.message());
    }
}
