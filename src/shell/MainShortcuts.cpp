/*
 * Maps a key press and its modifiers to a TShortcut, and runs a shortcut against a TMainCommands.
 * MapShortcut tries the numeric keypad first and then the keys that work anywhere on the keyboard.
 * RunShortcut is the one place that turns each TMainAction into calls, so the filter, or any other
 * TMainCommands, can drive it. The flag RunShortcut returns tells the caller whether the key stops
 * there.
 */
#include "shell/MainShortcuts.h"

namespace {

// Most keys consume the press; Left and Right pass false so the focused widget still receives
// them.
TShortcut Key(const QString& aCaption, bool aConsumed = true) {
    return {TMainAction::ClickKey, aCaption, aConsumed};
}

TShortcut Do(TMainAction aAction) {
    return {aAction, QString(), true};
}

// Called only for keys carrying the keypad modifier. Key_0 to Key_9 are consecutive codes, so
// Key_7 minus Key_0 gives the caption "7".
std::optional<TShortcut> NumpadShortcut(int aKey) {
    if (aKey >= Qt::Key_0 && aKey <= Qt::Key_9)
        return Key(QString::number(aKey - Qt::Key_0));
    switch (aKey) {
    case Qt::Key_Comma:
    case Qt::Key_Period:
        return Key(QStringLiteral("."));
    case Qt::Key_Slash:
        return Key(QStringLiteral("1/2 porce"));
    case Qt::Key_Minus:
        return Key(QStringLiteral("Další chod"));
    case Qt::Key_Plus:
        return Key(QStringLiteral("+"));
    case Qt::Key_Asterisk:
        return Do(TMainAction::ScaleWeight);
    case Qt::Key_Enter:
        return Do(TMainAction::AddByEan);
    }
    // A keypad key with no entry here falls through to the main table, so numpad Home or the
    // numpad arrows still work.
    return std::nullopt;
}

} // namespace

std::optional<TShortcut> MapShortcut(int aKey, Qt::KeyboardModifiers aModifiers) {
    // The keypad and the main keyboard can send the same key code, for example digits or Enter;
    // the keypad modifier gives the number-entry meaning first.
    if (aModifiers.testFlag(Qt::KeypadModifier)) {
        if (auto shortcut = NumpadShortcut(aKey))
            return shortcut;
    }
    switch (aKey) {
    case Qt::Key_Escape:
        return Do(TMainAction::ClearAll);
    case Qt::Key_Insert:
        return Key(QStringLiteral("Otevřít stůl"));
    case Qt::Key_Home:
        return Key(QStringLiteral("Zavřít stůl"));
    case Qt::Key_Backspace:
        return Key(QStringLiteral("C"));
    case Qt::Key_Delete:
        return Key(QStringLiteral("Odebrat položku"));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Do(TMainAction::AddByEan);
    case Qt::Key_F12:
        return Do(TMainAction::AddByPlu);
    case Qt::Key_Print:
        return Key(QStringLiteral("Tisk náhledu"));
    case Qt::Key_End:
        return Key(QStringLiteral("Platba"));
    case Qt::Key_F5:
        return Do(TMainAction::Inventura);
    case Qt::Key_F7:
        return Do(TMainAction::ClosedOrders);
    case Qt::Key_F8:
        return Do(TMainAction::Uzaverka);
    case Qt::Key_F9:
        return Do(TMainAction::SlipTicket);
    case Qt::Key_Left:
        // Left and Right press the same keys as Delete and numpad Plus, but they leave the key
        // unconsumed.
        return Key(QStringLiteral("Odebrat položku"), false);
    case Qt::Key_Right:
        return Key(QStringLiteral("+"), false);
    case Qt::Key_Up:
        return Do(TMainAction::LinePrevious);
    case Qt::Key_Down:
        return Do(TMainAction::LineNext);
    }
    return std::nullopt;
}

bool RunShortcut(const TShortcut& aShortcut, TMainCommands& aCommands) {
    switch (aShortcut.Action) {
    case TMainAction::ClickKey:
        aCommands.ClickKey(aShortcut.Key);
        break;
    case TMainAction::ClearAll:
        aCommands.ClearKeypadAndLines();
        break;
    case TMainAction::AddByEan:
    case TMainAction::AddByPlu: {
        // The code is read before ClearKeypad, so the keypad is emptied whether or not a product
        // matched.
        const QString code = aCommands.KeypadText();
        if (aShortcut.Action == TMainAction::AddByEan)
            aCommands.AddProductByEan(code);
        else
            aCommands.AddProductByPlu(code);
        aCommands.ClearKeypad();
        break;
    }
    case TMainAction::Inventura:
        aCommands.ShowInventura();
        break;
    case TMainAction::Uzaverka:
        aCommands.ShowUzaverka();
        break;
    case TMainAction::ClosedOrders:
        aCommands.ShowClosedOrders();
        break;
    case TMainAction::SlipTicket:
        aCommands.PrintSlipTicket();
        break;
    case TMainAction::ScaleWeight:
        aCommands.WriteScaleWeight();
        break;
    case TMainAction::LinePrevious:
        // Up with nothing checked first selects the oldest line, then CheckPrev moves from it.
        if (aCommands.LineCount() > 0) {
            if (!aCommands.AnyLineChecked())
                aCommands.ClickFirstLine();
            aCommands.CheckPrev();
        }
        break;
    case TMainAction::LineNext:
        if (aCommands.LineCount() == 0)
            break;
        if (aCommands.AnyLineChecked()) {
            aCommands.CheckNext();
            break;
        }
        // Down with nothing checked only selects the first line and skips CheckNext. It returns
        // false, so the key also reaches the focused widget.
        aCommands.ClickFirstLine();
        return false;
    }
    // Every other action ends here and returns the shortcut's Consumed flag.
    return aShortcut.Consumed;
}
