#pragma once

#include "prints/report/PreparedDocument.h"
#include "prints/report/ReportDesign.h"
#include "prints/report/ReportText.h"

#include <QStringList>

class QFontMetricsF;

// One band laid out at the origin: its final height and its items.
struct TBandOutput {
    qreal Height = 0;
    std::vector<TPreparedItem> Items;
};

// Lays out a band's objects for the values the resolver gives now: memos
// stretch (in stretched bands), objects below a resized memo move with it, and a
// stretched band grows (and with CanShrink shrinks) to its objects.
TBandOutput LayoutBand(const TReportBand& band, qreal bandWidth,
                       const TReportValueResolver& resolve);

// Objects placed on the page itself: no stretching, no anchoring to a band.
TBandOutput LayoutPageObjects(const std::vector<TReportObject>& objects, qreal width,
                              const TReportValueResolver& resolve);

void OffsetItems(std::vector<TPreparedItem>& items, QPointF offset);

// The paragraphs of a text broken into lines no wider than the width; a word
// longer than a line is broken between characters.
QStringList WrapText(const QString& text, const QFontMetricsF& metrics, qreal width);
