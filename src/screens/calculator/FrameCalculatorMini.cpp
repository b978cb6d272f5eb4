/*
 * Builds a small numeric keypad: an input panel with a line edit on top and four rows of keys
 * below, each key wired to a TCalculator press, backspace or clear. The calculator reports its
 * value through SetValue, which shows it only if it fits the amount pattern. Typing on a hardware
 * keyboard works the other way: the TTypedInput helper copies the edit's text quietly into the
 * calculator. While the calculator's value is empty, the field shows the default value. Each
 * control is stored in fRows with its design row, so FrameResize can stretch the rows to the
 * frame's height and keep widths and left positions.
 */
#include "screens/calculator/FrameCalculatorMini.h"

#include "core/Regional.h"
#include "screens/Palette.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/calculator/TypedInput.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

// The design: three columns of 75 × 83 keys under the input panel.
constexpr int KeyWidth = 75;
constexpr int KeyHeight = 83;
// Each column starts 79 apart, which is the key width of 75 plus a 4-pixel gap.
constexpr int Column[] = {0, 79, 158};
// One row for the input panel and four rows of keys.
constexpr int RowCount = 5;

// Sets both Window and Base so that frames and the line edit take the colour. Without
// autoFillBackground the palette colour would not be painted.
void SetFill(QWidget& aWidget, const QColor& aColor) {
    QPalette palette = aWidget.palette();
    palette.setColor(QPalette::Window, aColor);
    palette.setColor(QPalette::Base, aColor);
    aWidget.setPalette(palette);
    aWidget.setAutoFillBackground(true);
}

} // namespace

// With 7 whole digits this gives "^\d{0,7}([sep]\d{0,2})?$". So "1234,5" matches, "12,345" fails
// on its third decimal, and "" matches because both parts are optional. Escaping keeps a separator
// such as "." literal inside the brackets.
QRegularExpression TFrameCalculatorMini::AmountPattern() {
    // The keypad's own key writes a comma; the regional separator is typed as well.
    const QString separators =
        QRegularExpression::escape(QStringLiteral(",") + Regional().decimalSeparator);
    return QRegularExpression(
        QStringLiteral("^\\d{0,%1}([%2]\\d{0,2})?$").arg(kMaxWholeDigits).arg(separators));
}

TFrameCalculatorMini::TFrameCalculatorMini(QWidget* aParent) : QFrame(aParent), fCalculator(this) {
    SetFill(*this, Palette::kWindow);
    QFont font(QStringLiteral("Dosis-Medium"));
    font.setPixelSize(24);
    QFrame::setFont(font);

    PanelInput = new QFrame(this);
    PanelInput->setObjectName(u"PanelInput"_s);
    SetFill(*PanelInput, Palette::kField);
    // The panel spans all three columns: 158 + 75 = 233 pixels.
    PanelInput->setGeometry(Column[0], 0, Column[2] + KeyWidth, KeyHeight);
    fRows.push_back({PanelInput, 0});
    EditInput = new QLineEdit(PanelInput);
    EditInput->setObjectName(u"EditInput"_s);
    EditInput->setProperty("ownKeypad", true); // the keys beside it type here
    EditInput->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EditInput->setFrame(false);
    SetFill(*EditInput, Palette::kField);
    QFont editFont = font;
    editFont.setPixelSize(29);
    EditInput->setFont(editFont);
    EditInput->setFixedHeight(QFontMetrics(editFont).height() + 4);
    EditInput->setText(u"1"_s);
    // A hardware keyboard types an amount only, short enough for the field.
    EditInput->setValidator(new QRegularExpressionValidator(AmountPattern(), EditInput));
    // If the typed text leaves the field empty, RefreshValue puts the default value back.
    fTypedInput = new TTypedInput(*EditInput, fCalculator, [this] {
        if (EditInput->text().isEmpty())
            RefreshValue();
    });
    // Both key presses and hardware typing change the text, so either one emits ValueChanged.
    connect(EditInput, &QLineEdit::textChanged, this, &TFrameCalculatorMini::ValueChanged);

    Button7 = MakeKey(u"Button7"_s, u"7"_s, Palette::kKey, 1, 0);
    Button8 = MakeKey(u"Button8"_s, u"8"_s, Palette::kKey, 1, 1);
    Button9 = MakeKey(u"Button9"_s, u"9"_s, Palette::kKey, 1, 2);
    Button4 = MakeKey(u"Button4"_s, u"4"_s, Palette::kKey, 2, 0);
    Button5 = MakeKey(u"Button5"_s, u"5"_s, Palette::kKey, 2, 1);
    Button6 = MakeKey(u"Button6"_s, u"6"_s, Palette::kKey, 2, 2);
    Button1 = MakeKey(u"Button1"_s, u"1"_s, Palette::kKey, 3, 0);
    Button2 = MakeKey(u"Button2"_s, u"2"_s, Palette::kKey, 3, 1);
    Button3 = MakeKey(u"Button3"_s, u"3"_s, Palette::kKey, 3, 2);
    Button0 = MakeKey(u"Button0"_s, u"0"_s, Palette::kKey, 4, 0);
    // ButtonPoint and ButtonCEc share row 4, column 1, and only one of them is shown at a time.
    ButtonPoint = MakeKey(u"ButtonPoint"_s, u"."_s, Palette::kKey, 4, 1);
    ButtonCEc = MakeKey(u"ButtonCEc"_s, u"CE"_s, Palette::kAltKey, 4, 1);
    ButtonC = MakeKey(u"ButtonC"_s, u"C"_s, Palette::kKey, 4, 2);

    const std::map<TRestActionButton*, TypeCalculatorButton> presses = {
        {Button1, TypeCalculatorButton::Num1},        {Button2, TypeCalculatorButton::Num2},
        {Button3, TypeCalculatorButton::Num3},        {Button4, TypeCalculatorButton::Num4},
        {Button5, TypeCalculatorButton::Num5},        {Button6, TypeCalculatorButton::Num6},
        {Button7, TypeCalculatorButton::Num7},        {Button8, TypeCalculatorButton::Num8},
        {Button9, TypeCalculatorButton::Num9},        {Button0, TypeCalculatorButton::Num0},
        {ButtonPoint, TypeCalculatorButton::NumPoint}};
    // The init-capture copies each press into its lambda, so no handler refers to the local map
    // after the constructor returns.
    for (const auto& [key, press] : presses)
        connect(key, &QAbstractButton::clicked, this,
                [this, press = press] { fCalculator.Press(press); });
    connect(ButtonC, &QAbstractButton::clicked, this, [this] { fCalculator.BackSpace(); });
    connect(ButtonCEc, &QAbstractButton::clicked, this, [this] { fCalculator.Clear(); });

    ButtonCEc->hide();
    // The design size. FrameResize is called directly so the rows are laid out now, without
    // waiting for a resize event.
    resize(234, 423);
    FrameResize();
}

TFrameCalculatorMini::~TFrameCalculatorMini() = default;

TRestActionButton* TFrameCalculatorMini::MakeKey(const QString& aName, const QString& aCaption,
                                                 const QColor& aColor, int aRow, int aColumn) {
    auto* key = new TRestActionButton(this);
    key->setObjectName(aName);
    key->setText(aCaption);
    key->SetBackColor(aColor);
    key->SetFontColor(Qt::white);
    key->setFont(font());
    // The key's top is its row times 85, so row 3 starts at 255. FrameResize replaces this top
    // later.
    key->setGeometry(Column[aColumn], aRow * (KeyHeight + 2), KeyWidth, KeyHeight);
    fRows.push_back({key, aRow});
    return key;
}

void TFrameCalculatorMini::SetValue(const QString& aValue) {
    // With "1234567" shown, pressing 8 gives "12345678". That has eight whole digits, so it is
    // refused and the calculator is set back to "1234567".
    if (!AmountPattern().match(aValue).hasMatch()) {
        // A key past the field's length or a second comma: the value stays as shown (a refused
        // value is never empty, so the field shows the value itself, not the default).
        fCalculator.SetValueQuietly(EditInput->text());
        return;
    }
    // A line marked cleared is emptied first. RefreshValue then shows the calculator's value, or
    // the default if that value is empty.
    fTypedInput->SetText(aValue);
    RefreshValue();
}

void TFrameCalculatorMini::RefreshValue() {
    const QString& value = fCalculator.Value();
    if (!value.isEmpty())
        EditInput->setText(value);
    else
        EditInput->setText(fDefaultValue == 0 ? QString() : FloatToStr(fDefaultValue));
}

Extended TFrameCalculatorMini::GetCount() const {
    const QString text = EditInput->text();
    Extended count = 0;
    // Non-numeric or empty text gives 0, and so does a failed conversion.
    return GetStrIsFloat(text) && TryStrToFloat(text, count) ? count : 0;
}

void TFrameCalculatorMini::ClearFrame() {
    fCalculator.Clear();
    // Runs after Clear, so its RefreshValue finds the calculator empty and shows "1".
    SetDefaultValue(1);
    // The next hardware key replaces the "1" instead of adding to it.
    fTypedInput->MarkCleared();
    ButtonCEc->hide();
    ButtonPoint->show();
}

void TFrameCalculatorMini::SetDefaultValue(Extended aValue) {
    fDefaultValue = aValue;
    RefreshValue();
}

void TFrameCalculatorMini::SetTemplateToPayment() {
    ButtonCEc->show();
    ButtonPoint->hide();
}

// Rows are the distinct tops of the design; widths and left positions stay.
void TFrameCalculatorMini::FrameResize() {
    // Integer division: a height of 423 gives rows of 84. Row 3 then starts at 252 and is 80 high,
    // keeping a 4-pixel gap.
    const int rowHeight = height() / RowCount;
    for (const auto& [control, row] : fRows)
        control->setGeometry(control->x(), rowHeight * row, control->width(), rowHeight - 4);
    const int editTop =
        static_cast<int>(RoundToEven((PanelInput->height() - EditInput->height()) / 2.0L)) + 1;
    EditInput->move(8, editTop);
    // Leaves an 8-pixel margin on each side.
    EditInput->setFixedWidth(PanelInput->width() - 16);
}

void TFrameCalculatorMini::resizeEvent(QResizeEvent* aEvent) {
    QFrame::resizeEvent(aEvent);
    FrameResize();
}
