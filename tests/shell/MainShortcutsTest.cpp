/*
 * Checks the main window's keyboard shortcuts. It drives MapShortcut and RunShortcut against
 * RecordingCommands, an implementation of TMainCommands that logs each action as a short string
 * and answers queries from its public fields. MapShortcut turns a Qt key and its modifiers into an
 * optional shortcut. RunShortcut carries that shortcut out and returns whether the key is
 * consumed. Each test compares the recorded list and the returned flag with what the key should
 * cause, covering plain keys, keypad keys, unmapped keys, code entry and the arrow walk over the
 * bill lines.
 */
#include "shell/MainShortcuts.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Writes down what the shortcuts ask for.
class RecordingCommands : public TMainCommands {
public:
    // Every action the shortcuts call is appended here in order, as a caption or a fixed word, so
    // one list comparison checks both which actions ran and in what order.
    QStringList calls;
    // What KeypadText returns; the tests expect Enter to pass it to AddProductByEan and F12 to
    // AddProductByPlu, and a test may overwrite it before running a key.
    QString keypad = QStringLiteral("8594000000012");
    // Bill line count and whether a line is checked, both read by the arrow keys; zero and false
    // describe an empty bill with nothing selected.
    int lines = 0;
    bool checked = false;

    void ClickKey(const QString& aCaption) override { calls << u"key " + aCaption; }
    void ClearKeypadAndLines() override { calls << QStringLiteral("clear all"); }
    QString KeypadText() const override { return keypad; }
    void ClearKeypad() override { calls << QStringLiteral("clear keypad"); }
    // Returns false, so the code entry test shows the keypad is cleared even when the EAN lookup
    // finds nothing.
    bool AddProductByEan(const QString& aCode) override {
        calls << u"ean " + aCode;
        return false;
    }
    // Returns true, the opposite of the EAN lookup, so clearing after a PLU entry is checked on
    // the success path.
    bool AddProductByPlu(const QString& aCode) override {
        calls << u"plu " + aCode;
        return true;
    }
    void ShowInventura() override { calls << QStringLiteral("inventura"); }
    void ShowUzaverka() override { calls << QStringLiteral("uzaverka"); }
    void ShowClosedOrders() override { calls << QStringLiteral("closed-orders"); }
    void PrintSlipTicket() override { calls << QStringLiteral("slip"); }
    void WriteScaleWeight() override { calls << QStringLiteral("weight"); }
    int LineCount() const override { return lines; }
    bool AnyLineChecked() const override { return checked; }
    void ClickFirstLine() override { calls << QStringLiteral("first"); }
    void CheckPrev() override { calls << QStringLiteral("prev"); }
    void CheckNext() override { calls << QStringLiteral("next"); }
};

// One row of the table test: the key and modifiers pressed, the single action expected in calls,
// and whether RunShortcut should report the key consumed.
struct KeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString call;
    bool consumed;
};

} // namespace

TEST(MainShortcuts, EachKeyRunsItsAction) {
    // Digits and operators count as shortcuts only with this modifier; the same digit without it
    // maps to nothing, as the next test checks.
    const Qt::KeyboardModifiers pad = Qt::KeypadModifier;
    // Left and Right run the same actions as Delete and keypad plus, but they are expected to
    // report the key as not consumed.
    const std::vector<KeyCase> cases = {
        {Qt::Key_Escape, {}, QStringLiteral("clear all"), true},
        {Qt::Key_Insert, {}, QStringLiteral("key Otevřít stůl"), true},
        {Qt::Key_Home, {}, QStringLiteral("key Zavřít stůl"), true},
        {Qt::Key_Backspace, {}, QStringLiteral("key C"), true},
        {Qt::Key_Delete, {}, QStringLiteral("key Odebrat položku"), true},
        {Qt::Key_Print, {}, QStringLiteral("key Tisk náhledu"), true},
        {Qt::Key_End, {}, QStringLiteral("key Platba"), true},
        {Qt::Key_F5, {}, QStringLiteral("inventura"), true},
        {Qt::Key_F8, {}, QStringLiteral("uzaverka"), true},
        {Qt::Key_F7, {}, QStringLiteral("closed-orders"), true},
        {Qt::Key_F9, {}, QStringLiteral("slip"), true},
        {Qt::Key_7, pad, QStringLiteral("key 7"), true},
        {Qt::Key_0, pad, QStringLiteral("key 0"), true},
        {Qt::Key_Comma, pad, QStringLiteral("key ."), true},
        {Qt::Key_Slash, pad, QStringLiteral("key 1/2 porce"), true},
        {Qt::Key_Minus, pad, QStringLiteral("key Další chod"), true},
        {Qt::Key_Plus, pad, QStringLiteral("key +"), true},
        {Qt::Key_Asterisk, pad, QStringLiteral("weight"), true},
        {Qt::Key_Left, {}, QStringLiteral("key Odebrat položku"), false},
        {Qt::Key_Right, {}, QStringLiteral("key +"), false},
    };
    // A fresh recorder for each case keeps the calls of one key out of the next.
    for (const KeyCase& c : cases) {
        RecordingCommands commands;
        const auto shortcut = MapShortcut(c.key, c.modifiers);
        // ASSERT stops the loop at the first unmapped key, because dereferencing an empty optional
        // below would be undefined; the expected call names the failing case.
        ASSERT_TRUE(shortcut.has_value()) << c.call.toStdString();
        EXPECT_EQ(c.consumed, RunShortcut(*shortcut, commands)) << c.call.toStdString();
        // Exactly one action per key: a second recorded call would fail the comparison.
        EXPECT_EQ(QStringList{c.call}, commands.calls);
    }
}

TEST(MainShortcuts, KeysWithoutAShortcutAndDigitsOffTheKeypadGoOn) {
    // Without KeypadModifier a top-row digit maps to nothing, and so do a letter and F1.
    EXPECT_FALSE(MapShortcut(Qt::Key_7, {}).has_value());
    EXPECT_FALSE(MapShortcut(Qt::Key_A, {}).has_value());
    EXPECT_FALSE(MapShortcut(Qt::Key_F1, {}).has_value());
}

TEST(MainShortcuts, CodeEntryLooksUpTheKeyedCodeAndAlwaysClearsTheKeypad) {
    RecordingCommands commands;
    // Return and Enter take the same path; calls is cleared between them because one recorder
    // serves both keys.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        commands.calls.clear();
        EXPECT_TRUE(RunShortcut(*MapShortcut(key, {}), commands));
        // The lookup comes first and the keypad is cleared after it, even though AddProductByEan
        // returned false.
        EXPECT_EQ(
            (QStringList{QStringLiteral("ean 8594000000012"), QStringLiteral("clear keypad")}),
            commands.calls);
    }
    commands.calls.clear();
    // With the short code "12" in the keypad, F12 looks it up as a PLU, and the keypad is still
    // cleared afterwards.
    commands.keypad = QStringLiteral("12");
    EXPECT_TRUE(RunShortcut(*MapShortcut(Qt::Key_F12, {}), commands));
    EXPECT_EQ((QStringList{QStringLiteral("plu 12"), QStringLiteral("clear keypad")}),
              commands.calls);
}

TEST(MainShortcuts, ArrowsWalkTheBillLines) {
    struct Case {
        int key;
        int lines;
        bool checked;
        QStringList calls;
        bool consumed;
    };
    // With zero lines, both arrows do nothing but still consume the key. Up over three unchecked
    // lines clicks the first line and then steps back. Down in that same state only clicks the
    // first line and returns false.
    const std::vector<Case> cases = {
        {Qt::Key_Up, 0, false, {}, true},
        {Qt::Key_Up, 3, false, {QStringLiteral("first"), QStringLiteral("prev")}, true},
        {Qt::Key_Up, 3, true, {QStringLiteral("prev")}, true},
        {Qt::Key_Down, 0, false, {}, true},
        {Qt::Key_Down, 3, true, {QStringLiteral("next")}, true},
        {Qt::Key_Down, 3, false, {QStringLiteral("first")}, false},
    };
    for (const Case& c : cases) {
        RecordingCommands commands;
        commands.lines = c.lines;
        commands.checked = c.checked;
        EXPECT_EQ(c.consumed, RunShortcut(*MapShortcut(c.key, {}), commands));
        EXPECT_EQ(c.calls, commands.calls);
    }
}
