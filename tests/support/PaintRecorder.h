#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

// A text a paint drew: where its line box lies on the device, in which font and colour.
struct RecordedText {
    QString text;
    QRectF box; // from the line's top to its bottom, as wide as the text
    QColor color;
    QFont font;
};

struct RecordedFill {
    QRectF rect;
    QColor color;
};

struct RecordedImage {
    QPointF topLeft;
    QImage image;
};

// A paint device that keeps what was painted on it instead of pixels, so a test can
// read the texts, fills and pictures of a paint.
class PaintRecorder : public QPaintDevice {
public:
    explicit PaintRecorder(QSize aSize);
    ~PaintRecorder() override;

    QPaintEngine* paintEngine() const override;

    // The recorded text with exactly that content, or nullptr.
    const RecordedText* Find(const QString& aText) const;

    std::vector<RecordedText> texts;
    std::vector<RecordedFill> fills;
    std::vector<RecordedImage> images;

protected:
    int metric(PaintDeviceMetric aMetric) const override;

private:
    QSize fSize;
    std::unique_ptr<QPaintEngine> fEngine;
};
