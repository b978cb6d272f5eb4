/*
 * Turns the application's key presses into the main window's shortcuts. The filter is installed on
 * the whole application; MapShortcut picks a TShortcut, and RunShortcut carries it out through
 * this object's TMainCommands methods. Each of those methods works on the main window's keypad,
 * bill or dialogs, so a shortcut does what the matching tap or button does. The filter is a child
 * of the main window and takes itself off the application when it is destroyed.
 */
#include "shell/MainShortcutFilter.h"

#include "backoffice/scale/DymoScale.h"
#include "core/NumberText.h"
#include "records/DataProduct.h"
#include "records/DataUser.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/buttons/RestOrderItemButton.h"
#include "screens/calculator/FrameCalculator.h"
#include "screens/order/FrameOrder.h"
#include "shell/FormMain.h"
#include "shell/MainOrderDialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

// Installed on qApp rather than on the window, so it sees key presses aimed at any widget,
// including the main window's focused child; eventFilter then narrows them down.
TMainShortcutFilter::TMainShortcutFilter(TFormMain& aForm) : QObject(&aForm), fForm(aForm) {
    qApp->installEventFilter(this);
}

TMainShortcutFilter::~TMainShortcutFilter() {
    qApp->removeEventFilter(this);
}

bool TMainShortcutFilter::eventFilter(QObject* aWatched, QEvent* aEvent) {
    // Only a key press becomes a shortcut, and only while a user is signed in (ID not 0), the main
    // window is active and no modal widget is open. Any other event passes on unchanged.
    if (aEvent->type() != QEvent::KeyPress || GetUser().ID == 0 ||
        QApplication::activeWindow() != &fForm || QApplication::activeModalWidget())
        return QObject::eventFilter(aWatched, aEvent);
    // A key press passes the filter at every receiver on its way up: act at the first
    // widget only (the focused one, or the window when nothing has the focus).
    QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : &fForm;
    if (aWatched != first)
        return QObject::eventFilter(aWatched, aEvent);
    const auto* key = static_cast<QKeyEvent*>(aEvent);
    const auto shortcut = MapShortcut(key->key(), key->modifiers());
    if (!shortcut)
        return QObject::eventFilter(aWatched, aEvent);
    // A consumed shortcut returns true and stops the key. Left, Right and a Down that only selects
    // the first line return false, so the focused widget still gets the key.
    return RunShortcut(*shortcut, *this);
}

// Works through the keypad's own button, so the shortcut does whatever a click does. Only the
// first visible, enabled button with this caption is clicked; if none has it, the key does
// nothing.
void TMainShortcutFilter::ClickKey(const QString& aCaption) {
    for (TRestActionButton* key : fForm.Keypad().findChildren<TRestActionButton*>()) {
        if (key->text() == aCaption && key->isVisible() && key->isEnabled()) {
            key->click();
            return;
        }
    }
}

// Esc clears the calculator's value, clicks "CE" and then unchecks every bill line.
void TMainShortcutFilter::ClearKeypadAndLines() {
    TFrameCalculator& keypad = fForm.Keypad();
    keypad.GetCalculator().Clear();
    ClickKey(QStringLiteral("CE"));
    keypad.RefreshValue();
    fForm.Bill().CheckAll(false);
}

QString TMainShortcutFilter::KeypadText() const {
    return fForm.Keypad().EditInput->text();
}

void TMainShortcutFilter::ClearKeypad() {
    fForm.Keypad().GetCalculator().Clear();
    fForm.Keypad().RefreshValue();
}

// False when the cache lookup found no product; otherwise it returns the bill's Add result for one
// piece.
bool TMainShortcutFilter::AddOne(const TDataProduct& aProduct) {
    if (!aProduct.Exists)
        return false;
    return fForm.Bill().Add(aProduct.ID, 1, false);
}

// A keypad text that matches no EAN leaves product.Exists false, so nothing is added.
bool TMainShortcutFilter::AddProductByEan(const QString& aCode) {
    TDataProduct product;
    product.GetDataFromCacheEAN(aCode);
    return AddOne(product);
}

// As with EAN: a code that matches no PLU adds nothing and returns false.
bool TMainShortcutFilter::AddProductByPlu(const QString& aCode) {
    TDataProduct product;
    product.GetDataFromCachePLU(aCode);
    return AddOne(product);
}

void TMainShortcutFilter::ShowInventura() {
    fForm.ButtonInventuraClick();
}
void TMainShortcutFilter::ShowUzaverka() {
    fForm.ButtonUzaverkaClick();
}
void TMainShortcutFilter::ShowClosedOrders() {
    ::ShowClosedOrders(fForm);
}
void TMainShortcutFilter::PrintSlipTicket() {
    fForm.PrintSlipTicket();
}

// Without a scale reader the key does nothing.
void TMainShortcutFilter::WriteScaleWeight() {
    // qobject_cast gives null both when the window has no scale reader and when the reader is of
    // another type.
    if (const auto* scale = qobject_cast<const TDymoScale*>(fForm.GetDymoScale()))
        fForm.Keypad().EditInput->setText(FloatToStr(scale->GetValue()));
}

// Counts the main bill's lines, while AnyLineChecked looks at the bill frame's buttons.
int TMainShortcutFilter::LineCount() const {
    return static_cast<int>(fForm.MainBill().Lines().size());
}

bool TMainShortcutFilter::AnyLineChecked() const {
    const auto& buttons = fForm.Bill().Buttons();
    return std::any_of(buttons.begin(), buttons.end(),
                       [](const auto& aLine) { return aLine.Item->Checked(); });
}

void TMainShortcutFilter::ClickFirstLine() {
    const auto& lines = fForm.MainBill().Lines();
    if (lines.empty())
        return;
    // The bill holds the newest line first: the first-made line is the last.
    if (TRestOrderItemButton* button = fForm.Bill().GetItemButton(lines.back()->Key))
        button->click();
}

// Moves the check within the bill frame; RunShortcut calls these only when the bill has lines.
void TMainShortcutFilter::CheckPrev() {
    fForm.Bill().CheckPrev();
}
void TMainShortcutFilter::CheckNext() {
    fForm.Bill().CheckNext();
}
