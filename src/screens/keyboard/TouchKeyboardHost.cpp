/*
 * Shows a single on-screen keyboard whenever the focus moves to an editable text field, and hides
 * it when the focus goes to anything else. The keyboard is made on first need. It is reparented
 * into the focused field's window as a frameless tool window that neither takes the focus nor
 * activates. It is pointed at the field and placed at the bottom of the screen, or at the top when
 * it would cover the field's typing area. Pressing "Skrýt" remembers the field, so the keyboard
 * stays hidden while the focus stays there.
 */
#include "screens/keyboard/TouchKeyboardHost.h"

#include "core/LocalSettings.h"
#include "screens/keyboard/TouchKeyboard.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>

namespace {

constexpr int kMaxWidth = 1100;
// Five rows, the letter layer's count, of 62 pixels each, plus the keyboard's 6-pixel margins
// above and below.
constexpr int kHeight = 5 * 62 + 12;

} // namespace

bool WantsTouchKeyboard(const QWidget* aWidget) {
    // Only editable line, plain-text and rich-text edits qualify, and a widget with the property
    // ownKeypad set never does.
    if (!aWidget || aWidget->property("ownKeypad").toBool())
        return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(aWidget))
        return !line->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(aWidget))
        return !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(aWidget))
        return !rich->isReadOnly();
    return false;
}

TTouchKeyboardHost::TTouchKeyboardHost(QObject* aParent) : QObject(aParent) {
    connect(qApp, &QApplication::focusChanged, this, &TTouchKeyboardHost::FocusChanged);
}

TTouchKeyboardHost::~TTouchKeyboardHost() {
    // The keyboard lives under a field's window rather than under this object, so it is deleted
    // here. If that window already deleted it, the QPointer is null.
    delete fKeyboard;
}

TTouchKeyboard* TTouchKeyboardHost::Keyboard() const {
    return fKeyboard && fKeyboard->isVisible() ? fKeyboard.data() : nullptr;
}

void TTouchKeyboardHost::FocusChanged(QWidget*, QWidget* aNow) {
    // Focus lost entirely, or moved onto the keyboard itself, changes nothing.
    if (!aNow || (fKeyboard && fKeyboard->isAncestorOf(aNow)))
        return;
    // A dismissal holds only until the focus goes to some other widget.
    if (aNow != fDismissedFor)
        fDismissedFor = nullptr;
    if (WantsTouchKeyboard(aNow) && GetLocalSetingBool(QStringLiteral("TouchKeyboard")) &&
        !fDismissedFor)
        ShowFor(aNow);
    else
        Hide();
}

// A window of its own, a child of the field's window: a modal dialog leaves it usable.
void TTouchKeyboardHost::ShowFor(QWidget* aField) {
    if (!fKeyboard) {
        // Made on first need with no parent; HideAsked records the field it was typing into.
        fKeyboard = new TTouchKeyboard;
        connect(fKeyboard, &TTouchKeyboard::HideAsked, this, [this] {
            fDismissedFor = fField;
            Hide();
        });
    }
    fField = aField;
    QWidget* window = aField->window();
    // Reparenting happens only when the window differs; changing the parent hides a widget, which
    // show() below undoes.
    if (fKeyboard->parentWidget() != window) {
        fKeyboard->setParent(window, Qt::Tool | Qt::FramelessWindowHint |
                                         Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint);
        fKeyboard->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    fKeyboard->SetTarget(aField);
    // The layer is chosen afresh for each field, which also clears the shift.
    fKeyboard->SetLayer(aField->property("numericKeyboard").toBool()
                            ? KeyboardLayout::TLayer::Digits
                            : KeyboardLayout::TLayer::Letters);
    const QRect screen =
        (window->screen() ? window->screen() : QApplication::primaryScreen())->availableGeometry();
    const int width = std::min(screen.width(), kMaxWidth);
    // Example: an available screen of 1920 by 1080 at the origin gives a width of 1100, x = 410
    // and top = 1080 - 322 = 758.
    QRect place(screen.x() + (screen.width() - width) / 2, screen.bottom() + 1 - kHeight, width,
                kHeight);
    // What is typed shows at the field's top: a tall field (a note) keeps its first lines
    // in sight and the rest may be covered.
    const int typingHeight = std::min(aField->height(), 2 * aField->fontMetrics().height() + 8);
    const QRect typing(aField->mapToGlobal(QPoint(0, 0)), QSize(aField->width(), typingHeight));
    // When that rectangle overlaps the field's typing area, the keyboard moves to the top of the
    // screen.
    if (place.intersects(typing))
        place.moveTop(screen.top());
    fKeyboard->setGeometry(place);
    const bool shown = fKeyboard->isVisible();
    fKeyboard->show();
    fKeyboard->raise();
    // A window system that gave the keyboard the focus anyway gives it back to the field.
    if (!shown && !window->isActiveWindow()) {
        window->activateWindow();
        aField->setFocus();
    }
}

void TTouchKeyboardHost::Hide() {
    if (fKeyboard)
        fKeyboard->hide();
}
