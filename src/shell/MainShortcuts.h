#pragma once

#include <QString>
#include <Qt>
#include <optional>

// What the main window's keyboard shortcuts do.
enum class TMainAction {
    ClearAll,     // Esc
    ClickKey,     // a keypad key, named by its caption
    AddByEan,     // Enter
    AddByPlu,     // F12
    Inventura,    // F5
    ClosedOrders, // F7
    Uzaverka,     // F8
    SlipTicket,   // F9
    ScaleWeight,  // Numpad *
    LinePrevious, // Up
    LineNext,     // Down
};

struct TShortcut {
    TMainAction Action;
    QString Key;          // the keypad key's caption for ClickKey
    bool Consumed = true; // the key goes no further
};

// The shortcut of a key press, if it has one.
std::optional<TShortcut> MapShortcut(int aKey, Qt::KeyboardModifiers aModifiers);

// What the shortcuts act on; the main window provides it.
class TMainCommands {
public:
    virtual ~TMainCommands() = default;
    virtual void ClickKey(const QString& aCaption) = 0;
    virtual void ClearKeypadAndLines() = 0;
    virtual QString KeypadText() const = 0;
    virtual void ClearKeypad() = 0;
    // Adds one piece of the product with this code; false when no product has it.
    virtual bool AddProductByEan(const QString& aCode) = 0;
    virtual bool AddProductByPlu(const QString& aCode) = 0;
    virtual void ShowInventura() = 0;
    virtual void ShowUzaverka() = 0;
    // The paid orders of the day (a manager's).
    virtual void ShowClosedOrders() = 0;
    virtual void PrintSlipTicket() = 0;
    virtual void WriteScaleWeight() = 0;
    virtual int LineCount() const = 0;
    virtual bool AnyLineChecked() const = 0;
    virtual void ClickFirstLine() = 0;
    virtual void CheckPrev() = 0;
    virtual void CheckNext() = 0;
};

// Runs the shortcut; returns whether the key is consumed.
bool RunShortcut(const TShortcut& aShortcut, TMainCommands& aCommands);
