#pragma once

#include "prints/report/ReportDesign.h"

#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <variant>
#include <vector>

// The laid-out document: pages of positioned text, lines and fills, in report
// units from the paper's top-left corner. Rendering only paints it.

struct TPreparedTextLine {
    QString Text;
    QPointF Origin; // top-left corner of the line
    qreal Width = 0;

    friend bool operator==(const TPreparedTextLine&, const TPreparedTextLine&) = default;
};

struct TPreparedText {
    QString Name; // the memo it came from
    QRectF Rect;  // the memo's box; text outside it is clipped
    TReportFont Font;
    std::vector<TPreparedTextLine> Lines;

    QString Text() const; // the lines joined by line feeds

    friend bool operator==(const TPreparedText&, const TPreparedText&) = default;
};

struct TPreparedLine {
    QPointF From;
    QPointF To;
    QColor Color;
    qreal Width = 1;

    friend bool operator==(const TPreparedLine&, const TPreparedLine&) = default;
};

struct TPreparedFill {
    QRectF Rect;
    QColor Color;

    friend bool operator==(const TPreparedFill&, const TPreparedFill&) = default;
};

using TPreparedItem = std::variant<TPreparedFill, TPreparedLine, TPreparedText>;

struct TPreparedPage {
    qreal WidthMm = 0;
    qreal HeightMm = 0;
    std::vector<TPreparedItem> Items;

    friend bool operator==(const TPreparedPage&, const TPreparedPage&) = default;
};

struct TPreparedDocument {
    QString Name;
    std::vector<TPreparedPage> Pages;

    bool IsEmpty() const { return Pages.empty(); }
    // Every text item, page by page in the order they were laid out.
    std::vector<const TPreparedText*> Texts() const;
    // The first text item laid out from the memo of that name, or nullptr.
    const TPreparedText* FindText(const QString& memoName) const;
    std::vector<const TPreparedText*> FindTexts(const QString& memoName) const;
    // The printed rows from top to bottom: the text lines that share a row,
    // left to right, joined by tabs.
    QStringList Rows() const;
    std::vector<const TPreparedLine*> Lines() const;

    friend bool operator==(const TPreparedDocument&, const TPreparedDocument&) = default;
};
