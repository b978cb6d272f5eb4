#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

// The report design: the subset of the .fr3 format the terminal's templates use
// (see Fr3Subset.md). Geometry is in report units (pixels at 96 dpi), paper
// sizes and margins in millimetres.

enum class TReportHAlign { Left, Right, Center, Block };
enum class TReportVAlign { Top, Center, Bottom };
// Anchoring of an object inside its band (the designer's "Align").
enum class TReportAlign { None, Left, Right, Center, Width, Bottom, Client };
enum class TReportStretchMode { DontStretch, ActualHeight, MaxHeight };

enum TReportFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
enum TReportFrameSide { ftLeft = 1, ftRight = 2, ftTop = 4, ftBottom = 8 };

struct TReportFont {
    QString Name = QStringLiteral("Arial");
    int Height = -13; // negative: character height in pixels
    int Style = 0;    // TReportFontStyle bits
    QColor Color = Qt::black;

    // Points as the designer shows them (rounded like the designer does).
    int Size() const;
    void SetSize(int points);

    friend bool operator==(const TReportFont&, const TReportFont&) = default;
};

struct TReportFrame {
    int Typ = 0; // TReportFrameSide bits
    QColor Color = Qt::black;
    qreal Width = 1;
};

struct TReportView {
    QString Name;
    qreal Left = 0;
    qreal Top = 0;
    qreal Width = 0;
    qreal Height = 0;
    TReportAlign Align = TReportAlign::None;
    bool Visible = true;
};

struct TReportMemo : TReportView {
    QString Text;
    TReportFont Font;
    TReportFrame Frame;
    QColor Fill; // invalid: transparent
    TReportHAlign HAlign = TReportHAlign::Left;
    TReportVAlign VAlign = TReportVAlign::Top;
    bool WordWrap = true;
    TReportStretchMode StretchMode = TReportStretchMode::DontStretch;
    bool CanGrow = false;
    bool CanShrink = false;
    qreal LineSpacing = 2;
    qreal GapX = 2;
    qreal GapY = 1;
    bool AllowHTMLTags = false;
    QString Style;
};

struct TReportLine : TReportView {
    TReportFrame Frame; // colour and width of the stroke
};

using TReportObject = std::variant<TReportMemo, TReportLine>;

enum class TReportBandType {
    ReportTitle,
    PageHeader,
    Header,
    MasterData,
    Footer,
    ReportSummary,
    PageFooter,
    Child,
};

struct TReportBand {
    TReportBandType Type = TReportBandType::MasterData;
    QString Name;
    qreal Top = 0; // design position: orders headers, data and footers
    qreal Height = 0;
    bool Stretched = false;
    bool CanShrink = false;
    bool Visible = true;
    QString DataSetName; // master data: the user dataset it walks
    int RowCount = 0;    // master data without a dataset: prints this many times
    QString Child;       // name of the child band printed right after this one
    TReportFont Font;
    std::vector<TReportObject> Objects;
};

struct TReportPage {
    QString Name;
    qreal PaperWidth = 210; // millimetres
    qreal PaperHeight = 297;
    int PaperSize = 9;
    qreal LeftMargin = 10;
    qreal RightMargin = 10;
    qreal TopMargin = 10;
    qreal BottomMargin = 10;
    bool EndlessHeight = false;
    bool Visible = true;
    TReportFont Font;
    std::vector<TReportBand> Bands;
    std::vector<TReportObject> Objects; // placed on the page itself, outside bands

    qreal PrintableWidth() const; // report units
};

// A named set of memo properties; a memo that names it takes what it sets.
struct TReportStyle {
    QString Name;
    std::optional<QString> FontName;
    std::optional<int> FontHeight;
    std::optional<int> FontStyle;
    std::optional<QColor> FontColor;
    std::optional<int> FrameTyp;
    std::optional<QColor> FrameColor;
    std::optional<qreal> FrameWidth;
    std::optional<QColor> Fill;

    void ApplyTo(TReportMemo& memo) const;
};

struct TReportVariable {
    QString Name;
    QString Value; // the design's expression text
};

struct TReportDesign {
    QString Name;
    std::vector<TReportPage> Pages;
    std::vector<TReportStyle> Styles;
    std::vector<TReportVariable> Variables;
    std::vector<QString> DataSets;

    bool IsEmpty() const { return Pages.empty(); }
    const TReportStyle* FindStyle(const QString& name) const;
    TReportMemo* FindMemo(const QString& name);
    const TReportMemo* FindMemo(const QString& name) const;
    TReportPage* FindPage(const QString& name);
    void ForEachMemo(const std::function<void(TReportMemo&)>& visit);
};

constexpr qreal kReportUnitsPerMm = 3.77953;
