#include "WidgetTestSupport.h"

#include "PaintRecorder.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

bool WaitUntil(const std::function<bool()>& aCondition, int aTimeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!aCondition()) {
        if (clock.elapsed() > aTimeoutMs)
            return false;
        QTest::qWait(10);
    }
    return true;
}

void FailOnUnexpectedBoxes() {
    MessageBox::SetAnswerer([](const MessageBox::Request& aRequest) {
        ADD_FAILURE() << "unexpected message box: " << aRequest.text.toStdString();
        return QMessageBox::Cancel;
    });
    MessageBox::SetModalRunner([](QDialog& aDialog) {
        ADD_FAILURE() << "unexpected modal dialog: " << aDialog.windowTitle().toStdString();
        return int(QDialog::Rejected);
    });
}

BoxRecorder::BoxRecorder(QMessageBox::StandardButton aAnswer) : BoxRecorder(std::vector{aAnswer}) {}

BoxRecorder::BoxRecorder(std::vector<QMessageBox::StandardButton> aAnswers)
    : fAnswers(std::move(aAnswers)) {
    MessageBox::SetAnswerer([this](const MessageBox::Request& aRequest) {
        boxes.push_back(aRequest);
        return fAnswers[std::min(++fAsked, fAnswers.size()) - 1];
    });
}

BoxRecorder::~BoxRecorder() {
    FailOnUnexpectedBoxes();
}

ModalAnswer::ModalAnswer(MessageBox::ModalRunner aRunner, Expect aExpect)
    : fRunner(std::move(aRunner)), fExpect(aExpect) {
    MessageBox::SetModalRunner([this](QDialog& aDialog) {
        fRan = true;
        return fRunner(aDialog);
    });
}

ModalAnswer::~ModalAnswer() {
    FailOnUnexpectedBoxes();
    if (!fRan && fExpect == Expect::Runs)
        ADD_FAILURE() << "the dialog this test answers never opened";
}

QImage Render(QWidget& aWidget) {
    QImage image(aWidget.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    aWidget.render(&image);
    return image;
}

int CountColor(const QImage& aImage, const QRect& aRegion, const QColor& aColor) {
    int count = 0;
    const QRect region = aRegion & aImage.rect();
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (aImage.pixelColor(x, y).rgb() == aColor.rgb())
                ++count;
    return count;
}

QRect ColorBounds(const QImage& aImage, const QRect& aRegion, const QColor& aColor) {
    QRect bounds;
    const QRect region = aRegion & aImage.rect();
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (aImage.pixelColor(x, y).rgb() == aColor.rgb())
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

void RecordPaint(QWidget& aWidget, PaintRecorder& aRecorder) {
    aWidget.render(&aRecorder, QPoint(), QRegion(), QWidget::RenderFlags());
}
