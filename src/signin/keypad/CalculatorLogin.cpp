/*
 * Lays out the sign-in keypad: a masked input box on a coloured panel over a four-column grid of
 * digit keys, "CE", "C" and a two-row "LOGIN" key. The keys do not write to the box themselves;
 * they drive a TCalculator that is created on first use with this frame as its display. The
 * calculator's value comes back through SetValue. Typing straight into the box also works: the
 * event filter empties the box on the first key after ClearFrame, copies the text back into the
 * calculator on each release, and turns Enter into a LOGIN click. FrameResize recomputes every
 * geometry from the frame's size.
 */
#include "signin/keypad/CalculatorLogin.h"

#include "core/NumberText.h"
#include "core/ViewSettings.h"
#include "screens/Palette.h"
#include "screens/buttons/RestActionButton.h"

#include <QKeyEvent>

namespace {

constexpr int kColumns = 4;
constexpr int kFirstLeft = 2;
constexpr int kInputInset = 14; // the box is 28 narrower than its panel
constexpr int kInputDrop = 2;

int RoundHalfEven(Extended aValue) {
    return static_cast<int>(RoundToEven(aValue));
}

// Where a key sits in the design grid: row 0 is the input panel.
struct TKeyPlace {
    int Row;
    int Column;
};

// Indexed by digit: entry n is where key n sits, with rows counting down from 1 under the input
// panel. So 7 8 9 are on row 1, and 0 is on row 4 beside "CE" and "C".
constexpr std::array<TKeyPlace, 10> kDigitPlaces = {{
    {4, 0}, // 0
    {3, 0},
    {3, 1},
    {3, 2}, // 1 2 3
    {2, 0},
    {2, 1},
    {2, 2}, // 4 5 6
    {1, 0},
    {1, 1},
    {1, 2}, // 7 8 9
}};
constexpr TKeyPlace kCEPlace{4, 1};
constexpr TKeyPlace kCPlace{4, 2};
// LOGIN sits in the fourth column at row 3 and is placed two rows tall, reaching down through row
// 4.
constexpr TKeyPlace kLoginPlace{3, 3};

// Indexed by digit like kDigitPlaces, so the lambda for key n presses the calculator's button for
// n.
constexpr std::array<TypeCalculatorButton, 10> kDigitKeys = {
    TypeCalculatorButton::Num0, TypeCalculatorButton::Num1, TypeCalculatorButton::Num2,
    TypeCalculatorButton::Num3, TypeCalculatorButton::Num4, TypeCalculatorButton::Num5,
    TypeCalculatorButton::Num6, TypeCalculatorButton::Num7, TypeCalculatorButton::Num8,
    TypeCalculatorButton::Num9};

} // namespace

TFrameCalculatorLogin::TFrameCalculatorLogin(QWidget* aParent) : QFrame(aParent) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Palette::kWindow);
    setPalette(palette);

    PanelInput = new QFrame(this);
    PanelInput->setAutoFillBackground(true);
    palette.setColor(QPalette::Window, Palette::kField);
    PanelInput->setPalette(palette);

    EditInput = new QLineEdit(PanelInput);
    EditInput->setEchoMode(QLineEdit::Password);
    EditInput->setProperty("ownKeypad", true); // the keys beside it type here
    EditInput->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EditInput->setFrame(false);
    EditInput->setStyleSheet(Palette::Css(QStringLiteral(
        "QLineEdit { background: {field}; border: none; lineedit-password-character: 8226; }")));
    // The filter watches keys typed straight into the box; see eventFilter.
    EditInput->installEventFilter(this);

    for (int digit = 0; digit < 10; ++digit) {
        Buttons[digit] = CreateKey(QString::number(digit), Palette::kKey);
        connect(Buttons[digit], &QAbstractButton::clicked, this,
                [this, digit] { GetCalculator().Press(kDigitKeys[digit]); });
    }
    ButtonC = CreateKey(QStringLiteral("C"), Palette::kKey);
    connect(ButtonC, &QAbstractButton::clicked, this, [this] { GetCalculator().BackSpace(); });
    ButtonCE = CreateKey(QStringLiteral("CE"), Palette::kAltKey);
    connect(ButtonCE, &QAbstractButton::clicked, this, [this] { GetCalculator().Clear(); });
    ButtonLogin = CreateKey(QStringLiteral("LOGIN"), Palette::kConfirm);
    // Emits the box's text as it stands; the frame does not check the code itself.
    connect(ButtonLogin, &QAbstractButton::clicked, this,
            [this] { emit LoginRequested(EditInput->text()); });
}

TFrameCalculatorLogin::~TFrameCalculatorLogin() = default;

// Adds 8 before dividing by 10, so a keypad 400 high gives 40.8, rounded to 41, and one 392 high
// gives exactly 40.
int TFrameCalculatorLogin::ButtonHeightFor(int aKeypadHeight) {
    return RoundHalfEven((aKeypadHeight + 8) / 10.0L);
}

// Clears the calculator and marks the box, so that the next value or keystroke first empties it.
void TFrameCalculatorLogin::ClearFrame() {
    GetCalculator().Clear();
    InputCleared = true;
}

// The box is first set to aValue and then at once to the calculator's current Value() through
// RefreshValue, so it ends holding the model's value.
void TFrameCalculatorLogin::SetValue(const QString& aValue) {
    if (InputCleared) {
        InputCleared = false;
        EditInput->clear();
    }
    EditInput->setText(aValue);
    RefreshValue();
}

void TFrameCalculatorLogin::RefreshValue() {
    EditInput->setText(GetCalculator().Value());
}

// Created on first use with this frame as its display and cleared at once, so every path that
// reaches the calculator finds one ready: the keys, the filter or ClearFrame.
TCalculator& TFrameCalculatorLogin::GetCalculator() {
    if (!fCalculator) {
        fCalculator = std::make_unique<TCalculator>(this);
        fCalculator->Clear();
    }
    return *fCalculator;
}

// The panel's content top-left in global screen coordinates, not relative to this frame.
QPoint TFrameCalculatorLogin::GetPanelInputPosition() const {
    return PanelInput->mapToGlobal(PanelInput->contentsRect().topLeft());
}

// Order matters here. Every TRestActionButton child first gets the general font, then the digit
// keys, "C" and "CE" are overwritten with the key font, which leaves "LOGIN" in the general size.
// The box's size comes from the view settings, not from these arguments, and its height depends on
// DisplayLarge, so the box is centred again afterwards.
void TFrameCalculatorLogin::SetFont(const QString& aFontName, int aKeyFontSize, int aFontSize) {
    const QFont general(aFontName, aFontSize);
    QFrame::setFont(general);
    for (TRestActionButton* key : findChildren<TRestActionButton*>())
        key->setFont(general);
    const QFont keyFont(aFontName, aKeyFontSize);
    for (TRestActionButton* key : Buttons)
        key->setFont(keyFont);
    ButtonC->setFont(keyFont);
    ButtonCE->setFont(keyFont);

    const bool large = ViewSettings().DisplayLarge;
    EditInput->setFont(
        QFont(aFontName, large ? ViewSettings().FontSizeLargest : ViewSettings().FontSizeLarge));
    EditInput->setFixedHeight(large ? 38 : 20);
    CentreInput();
}

void TFrameCalculatorLogin::resizeEvent(QResizeEvent* aEvent) {
    QFrame::resizeEvent(aEvent);
    FrameResize();
}

bool TFrameCalculatorLogin::eventFilter(QObject* aWatched, QEvent* aEvent) {
    // Events of any other watched object pass straight to the base filter.
    if (aWatched != EditInput)
        return QFrame::eventFilter(aWatched, aEvent);
    if (aEvent->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(aEvent);
        // Enter and Return act as a LOGIN click and are swallowed, so the box never sees them.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            ButtonLogin->click();
            return true;
        }
        // On the first key after ClearFrame or after start, the old text is dropped before the box
        // handles this press, because the filter runs first.
        if (InputCleared) {
            EditInput->clear();
            InputCleared = false;
        }
    } else if (aEvent->type() == QEvent::KeyRelease) {
        // If the user erased everything, the box is refilled from the calculator before its text
        // is copied back into the calculator.
        if (EditInput->text().isEmpty())
            RefreshValue();
        GetCalculator().SetValueQuietly(EditInput->text());
    }
    return QFrame::eventFilter(aWatched, aEvent);
}

TRestActionButton* TFrameCalculatorLogin::CreateKey(const QString& aCaption, const QColor& aColor) {
    auto* key = new TRestActionButton(this);
    key->setText(aCaption);
    key->SetBackColor(aColor);
    key->SetFontColor(Qt::white);
    key->setCursor(Qt::PointingHandCursor);
    key->setFocusPolicy(Qt::NoFocus); // the box keeps the focus for typing
    return key;
}

// Horizontally the box spans the panel less kInputInset on each side; vertically it is centred and
// then lowered by kInputDrop. Example: a 300×60 panel and a box 20 high give x 14, width 272, and
// y = round(40 / 2) + 2 = 22.
void TFrameCalculatorLogin::CentreInput() {
    EditInput->setGeometry(kInputInset,
                           RoundHalfEven((PanelInput->height() - EditInput->height()) / 2.0L) +
                               kInputDrop,
                           PanelInput->width() - 2 * kInputInset, EditInput->height());
}

// A column is a quarter of the width and a row comes from ButtonHeightFor; each control gets its
// cell less SpaceBetweenButtons, shifted by kFirstLeft. Example: a 400×400 frame with space 4
// gives column 100 and row 41. Digit 5 at row 2, column 1 then gets x 102, y 82, 96×37, and LOGIN
// at row 3, column 3 gets x 302, y 123, 96×78.
void TFrameCalculatorLogin::FrameResize() {
    const int column = RoundHalfEven(width() / static_cast<Extended>(kColumns));
    const int row = ButtonHeightFor(height());
    const int space = ViewSettings().SpaceBetweenButtons;
    const auto place = [&](QWidget* aControl, TKeyPlace aPlace, int aRows) {
        aControl->setGeometry(kFirstLeft + column * aPlace.Column, row * aPlace.Row, column - space,
                              aRows * row - space);
    };
    // The panel spans all four columns on row 0. It is sized before CentreInput, which reads its
    // width and height.
    PanelInput->setGeometry(kFirstLeft, 0, kColumns * column - space, row - space);
    CentreInput();
    for (int digit = 0; digit < 10; ++digit)
        place(Buttons[digit], kDigitPlaces[digit], 1);
    place(ButtonCE, kCEPlace, 1);
    place(ButtonC, kCPlace, 1);
    place(ButtonLogin, kLoginPlace, 2);
}
