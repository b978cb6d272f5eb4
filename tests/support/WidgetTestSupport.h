#pragma once

#include "screens/MessageBox.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <functional>
#include <vector>

class QWidget;

// Processes events until the condition holds; false after the time-out. (The QTRY macros
// of QtTest report nothing to GoogleTest when they run out.)
bool WaitUntil(const std::function<bool()>& aCondition, int aTimeoutMs = 20000);

// Any message box or modal dialog a test did not ask for fails the test instead of
// waiting for a person.
void FailOnUnexpectedBoxes();

// Answers the message boxes shown in its scope and keeps what they said. Its end fails any
// later box or dialog: it outlives the runner of the dialogs that show its boxes.
class BoxRecorder {
public:
    explicit BoxRecorder(QMessageBox::StandardButton aAnswer = QMessageBox::Ok);
    // The answers in turn; the last one answers every box after.
    explicit BoxRecorder(std::vector<QMessageBox::StandardButton> aAnswers);
    ~BoxRecorder();
    std::vector<MessageBox::Request> boxes;

private:
    std::vector<QMessageBox::StandardButton> fAnswers;
    std::size_t fAsked = 0;
};

// Runs the modal dialogs shown in its scope through the given function. A dialog it was made
// for that never ran fails the test, unless it may not run (a check that nothing opens).
class ModalAnswer {
public:
    enum class Expect { Runs, MayNotRun };
    explicit ModalAnswer(MessageBox::ModalRunner aRunner, Expect aExpect = Expect::Runs);
    ~ModalAnswer();
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

private:
    MessageBox::ModalRunner fRunner;
    Expect fExpect;
    bool fRan = false;
};

// The widget painted at its own size.
QImage Render(QWidget& aWidget);

// How many pixels of the region have that colour.
int CountColor(const QImage& aImage, const QRect& aRegion, const QColor& aColor);
// The bounding box of the pixels of that colour in the region (null when none).
QRect ColorBounds(const QImage& aImage, const QRect& aRegion, const QColor& aColor);

class PaintRecorder;
// Records one paint of the widget (without the window background).
void RecordPaint(QWidget& aWidget, PaintRecorder& aRecorder);
