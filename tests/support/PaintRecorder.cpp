#include "PaintRecorder.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QTextItem>
#include <QTransform>

namespace {

class RecordingEngine : public QPaintEngine {
public:
    explicit RecordingEngine(PaintRecorder& aRecorder)
        : QPaintEngine(QPaintEngine::AllFeatures), fRecorder(aRecorder) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& aState) override {
        if (aState.state() & DirtyPen)
            fPen = aState.pen();
        if (aState.state() & DirtyBrush)
            fBrush = aState.brush();
        if (aState.state() & DirtyTransform)
            fTransform = aState.transform();
        if (aState.state() & DirtyFont)
            fFont = aState.font();
    }

    void drawRects(const QRectF* aRects, int aCount) override {
        for (int i = 0; i < aCount; ++i)
            fRecorder.fills.push_back({fTransform.mapRect(aRects[i]), fBrush.color()});
    }

    void drawRects(const QRect* aRects, int aCount) override {
        for (int i = 0; i < aCount; ++i)
            fRecorder.fills.push_back({fTransform.mapRect(QRectF(aRects[i])), fBrush.color()});
    }

    void drawTextItem(const QPointF& aBaseline, const QTextItem& aItem) override {
        const QFont font = aItem.font();
        // Whole-pixel metrics, as the paints place their lines with them.
        const QFontMetrics metrics(font);
        const QPointF baseline = fTransform.map(aBaseline);
        const QRectF box(baseline.x(), baseline.y() - metrics.ascent(),
                         metrics.horizontalAdvance(aItem.text()), metrics.height());
        fRecorder.texts.push_back({aItem.text(), box, fPen.color(), font});
    }

    void drawImage(const QRectF& aTarget, const QImage& aImage, const QRectF&,
                   Qt::ImageConversionFlags) override {
        fRecorder.images.push_back({fTransform.map(aTarget.topLeft()), aImage});
    }

    void drawPixmap(const QRectF& aTarget, const QPixmap& aPixmap, const QRectF&) override {
        fRecorder.images.push_back({fTransform.map(aTarget.topLeft()), aPixmap.toImage()});
    }

    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}

private:
    PaintRecorder& fRecorder;
    QPen fPen;
    QBrush fBrush;
    QFont fFont;
    QTransform fTransform;
};

} // namespace

PaintRecorder::PaintRecorder(QSize aSize)
    : fSize(aSize), fEngine(std::make_unique<RecordingEngine>(*this)) {}

PaintRecorder::~PaintRecorder() = default;

QPaintEngine* PaintRecorder::paintEngine() const {
    return fEngine.get();
}

const RecordedText* PaintRecorder::Find(const QString& aText) const {
    for (const RecordedText& text : texts)
        if (text.text == aText)
            return &text;
    return nullptr;
}

int PaintRecorder::metric(PaintDeviceMetric aMetric) const {
    switch (aMetric) {
    case PdmWidth:
        return fSize.width();
    case PdmHeight:
        return fSize.height();
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmWidthMM:
        return fSize.width() * 254 / 960;
    case PdmHeightMM:
        return fSize.height() * 254 / 960;
    case PdmDepth:
        return 32;
    case PdmNumColors:
        return 0;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(aMetric);
    }
}
