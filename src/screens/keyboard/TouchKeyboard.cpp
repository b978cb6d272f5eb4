/*
 * An on-screen keyboard widget that lays out the rows from KeyboardLayout for its current layer
 * and shift state as buttons on a grid. It makes all the buttons afresh whenever the layer or the
 * shift changes. A key's click goes to Press, which switches the layer or the shift, asks to be
 * hidden, or calls Send. Send delivers a key press and release to the target field, as a hardware
 * keyboard would. Neither the widget nor its keys take the focus, so the field keeps it while
 * typing.
 */
#include "screens/keyboard/TouchKeyboard.h"

#include "screens/Fonts.h"
#include "screens/MessageBox.h"
#include "screens/Palette.h"
#include "screens/buttons/ActionKey.h"
#include "screens/buttons/RestActionButton.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>

using namespace KeyboardLayout;

namespace {

const QColor kSpecial(0x2C, 0x3E, 0x50);
constexpr int kColumns = 24; // two cells a key, so that rows may be offset by half a key

// Example: "q" gives 'Q', whose code 81 is Qt::Key_Q; "ě" is beyond ASCII and gives Key_unknown,
// and its character still travels as the event's text.
int KeyOf(const QString& aCaption) {
    if (aCaption == kBackspace)
        return Qt::Key_Backspace;
    if (aCaption == kEnter)
        return Qt::Key_Return;
    if (aCaption == kSpace)
        return Qt::Key_Space;
    const QChar character = aCaption.front().toUpper();
    return character.unicode() < 128 ? int(character.unicode()) : int(Qt::Key_unknown);
}

} // namespace

TTouchKeyboard::TTouchKeyboard(QWidget* aParent) : QWidget(aParent) {
    setObjectName(QStringLiteral("TouchKeyboard"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Palette::kWindow);
    setPalette(palette);
    fGrid = new QGridLayout(this);
    fGrid->setSpacing(4);
    fGrid->setContentsMargins(6, 6, 6, 6);
    Rebuild();
}

void TTouchKeyboard::SetLayer(TLayer aLayer) {
    fLayer = aLayer;
    // A new layer always starts unshifted.
    fShift = false;
    Rebuild();
}

TRestActionButton* TTouchKeyboard::Key(const QString& aCaption) const {
    // Returns the first key whose caption matches.
    for (TRestActionButton* key : fKeys)
        if (key->text() == aCaption)
            return key;
    return nullptr;
}

void TTouchKeyboard::Rebuild() {
    // A key may be the one whose click asked for this: it goes once the click is over.
    for (TRestActionButton* key : fKeys) {
        fGrid->removeWidget(key);
        key->hide();
        key->deleteLater();
    }
    fKeys.clear();
    const std::vector<QStringList> rows = Rows(fLayer, fShift);
    for (int row = 0; row < int(rows.size()); ++row) {
        const QStringList& keys = rows[std::size_t(row)];
        // Space takes what the others leave of the bottom row.
        const int spaceCells = kColumns - 2 * (int(keys.size()) - 1);
        // Other rows are centred: ten keys start at column (24 - 20) / 2 = 2 and twelve at 0. A
        // row wider than twelve keys would start at a negative column, which max(0, ...) clamps.
        int column = (kColumns - 2 * int(keys.size())) / 2;
        if (keys.contains(kSpace))
            column = 0;
        for (const QString& caption : keys) {
            const int cells = caption == kSpace ? spaceCells : 2;
            TRestActionButton* key =
                NewActionKey(this, QStringLiteral("Key") + caption, caption,
                             IsSpecial(caption) ? kSpecial : Palette::kKey, DosisFont(22, true));
            key->setFocusPolicy(Qt::NoFocus);
            key->setMinimumSize(40, MessageBox::kButtonHeight);
            // The shift key shows whether shift is on.
            if (caption == kShift)
                key->SetChecked(fShift);
            connect(key, &QAbstractButton::clicked, this, [this, caption] { Press(caption); });
            fGrid->addWidget(key, row, std::max(0, column), 1, cells);
            column += cells;
            fKeys.push_back(key);
        }
    }
}

void TTouchKeyboard::Press(const QString& aCaption) {
    if (aCaption == kShift) {
        fShift = !fShift;
        Rebuild();
    } else if (aCaption == kToDigits) {
        SetLayer(TLayer::Digits);
    } else if (aCaption == kToLetters) {
        SetLayer(TLayer::Letters);
    } else if (aCaption == kHide) {
        emit HideAsked();
    } else if (aCaption == kBackspace || aCaption == kEnter) {
        // Backspace carries no text, and enter carries a carriage return.
        Send(KeyOf(aCaption), aCaption == kEnter ? QStringLiteral("\r") : QString());
    } else {
        Send(KeyOf(aCaption), aCaption == kSpace ? QStringLiteral(" ") : aCaption);
        // A shift holds for one letter, as on a phone.
        if (fShift && fLayer == TLayer::Letters) {
            fShift = false;
            Rebuild();
        }
    }
}

void TTouchKeyboard::Send(int aKey, const QString& aText) {
    QWidget* target = fTarget;
    // With no target set, or a target already destroyed (the QPointer is then null), nothing is
    // typed.
    if (!target)
        return;
    // sendEvent delivers each event synchronously, so both are handled before Send returns.
    QKeyEvent press(QEvent::KeyPress, aKey, Qt::NoModifier, aText);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, aKey, Qt::NoModifier, aText);
    QApplication::sendEvent(target, &release);
}
