#include "screens/keyboard/TouchKeyboard.h"

#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "core/LocalSettings.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/calculator/FrameCalculator.h"
#include "screens/keyboard/TouchKeyboardHost.h"
#include "screens/summary/FormOrderNote.h"
#include "signin/device/DeviceView.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace KeyboardLayout;

namespace {

class TouchKeyboardTest : public ::testing::Test {
protected:
    // Taps the keys that type aText, as a finger would: the shift before a capital, the digits'
    // layer for a digit or a sign and back.
    void Tap(const QString& aText) {
        for (const QChar character : aText) {
            const QString text(character);
            TTouchKeyboard* keyboard = host.Keyboard();
            ASSERT_NE(nullptr, keyboard) << "no keyboard for " << text.toStdString();
            if (keyboard->Key(text) == nullptr) {
                if (keyboard->Key(kShift) && !keyboard->Shifted())
                    TapKey(kShift);
                if (host.Keyboard()->Key(text) == nullptr) {
                    if (host.Keyboard()->Shifted())
                        TapKey(kShift);
                    TapKey(kToDigits);
                }
            }
            TapKey(character == u' ' ? kSpace : text);
            if (host.Keyboard()->Layer() == TLayer::Digits)
                TapKey(kToLetters);
        }
    }
    void TapKey(const QString& aCaption) {
        TRestActionButton* key = host.Keyboard()->Key(aCaption);
        ASSERT_NE(nullptr, key) << aCaption.toStdString();
        QTest::mouseClick(key, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ScopedWorkDir dir;
    ScopedEnv home{"TAVERNICA_HOME", dir.path()};
    TTouchKeyboardHost host;
};

} // namespace

// A table note in Czech, typed by taps alone into the note dialog.
TEST_F(TouchKeyboardTest, ANoteInCzechIsTypedByTaps) {
    TFormOrderNote note;
    note.show();
    note.activateWindow();
    note.MemoText()->setFocus();
    ASSERT_TRUE(WaitUntil([this] { return host.Keyboard() != nullptr; }, 2000));
    EXPECT_EQ(host.Keyboard()->Layer(), TLayer::Letters);
    EXPECT_GE(host.Keyboard()->Key(u"ř"_s)->height(), 54) << "a key for a finger";
    const QString text = u"Bez cibule, čistá ř: 2× ne!"_s.replace(u"×"_s, u"x"_s);
    Tap(text);
    EXPECT_EQ(note.MemoText()->toPlainText(), text);
    // The note's first line, where the text shows, stays in sight.
    const QPlainTextEdit& memo = *note.MemoText();
    const QRect firstLine(memo.mapToGlobal(QPoint(0, 0)),
                          QSize(memo.width(), memo.fontMetrics().height() + 8));
    EXPECT_FALSE(host.Keyboard()->geometry().intersects(firstLine));
    TapKey(kBackspace);
    EXPECT_EQ(note.MemoText()->toPlainText(), text.chopped(1));
    const QWidget* focus = QApplication::focusWidget();
    EXPECT_FALSE(focus && host.Keyboard()->isAncestorOf(focus)) << "the keys never take the focus";
}

// The device window's 48-character API key, typed by taps alone.
TEST_F(TouchKeyboardTest, TheApiKeyIsTypedByTaps) {
    TFormDeviceView device;
    device.show();
    device.activateWindow();
    device.EditAppKey->setFocus();
    ASSERT_TRUE(WaitUntil([this] { return host.Keyboard() != nullptr; }, 2000));
    const QString key = u"k3Y9qZ0mWx7TbR2vLp5NcQ8hJs1DgF4eUa6oIy0tPn3MzXw2"_s;
    ASSERT_EQ(key.size(), 48);
    Tap(key);
    EXPECT_EQ(device.EditAppKey->text(), key);
}

// Fields with keys of their own get no keyboard, fields for numbers start with the digits, a
// till with a keyboard of its own gets none, and "Skrýt" puts it away.
TEST_F(TouchKeyboardTest, TheKeyboardComesOnlyWhereItIsWanted) {
    QWidget window;
    auto* own = new QLineEdit(&window);
    own->setProperty("ownKeypad", true);
    auto* number = new QLineEdit(&window);
    number->setProperty("numericKeyboard", true);
    auto* text = new QLineEdit(&window);
    window.show();
    window.activateWindow();

    own->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(nullptr, host.Keyboard());
    number->setFocus();
    ASSERT_TRUE(WaitUntil([this] { return host.Keyboard() != nullptr; }, 2000));
    EXPECT_EQ(host.Keyboard()->Layer(), TLayer::Digits);
    TapKey(u"7"_s);
    TapKey(u","_s);
    TapKey(u"5"_s);
    EXPECT_EQ(number->text(), u"7,5"_s);

    text->setFocus();
    QCoreApplication::processEvents();
    ASSERT_NE(nullptr, host.Keyboard());
    EXPECT_EQ(host.Keyboard()->Layer(), TLayer::Letters);
    TapKey(kHide);
    EXPECT_EQ(nullptr, host.Keyboard());

    SetLocalSeting(u"TouchKeyboard"_s, false);
    number->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(nullptr, host.Keyboard());
}
