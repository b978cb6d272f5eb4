/*
 * Builds the bill summary as a vertical stack of five fixed-height panels: two coloured bars, the
 * two discount rows and the total row. RefreshFrame writes the texts, hides each discount row
 * whose amount is not above zero, and resizes the frame to the visible panels' combined height at
 * the bill's width. When that resize changes the size, resizeEvent sets the value column's right
 * inset and emits Resized so the host lays its summaries out again. ClearFrame resets the
 * background, the discount title fonts and the three values.
 */
#include "screens/summary/FrameOrderSummary.h"

#include "screens/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Left inset of every row's title.
constexpr int kTitleMargin = 8;
// The value column's right inset is 24 pixels after each refresh and 16 after each resize event,
// so the inset in effect depends on which of the two ran last.
constexpr int kValueMarginOnRefresh = 24;
constexpr int kValueMarginOnResize = 16;

// A plain QWidget paints its palette's Window colour only with auto-fill on, so the colour is set
// in the palette and auto-fill enabled together.
QWidget* ColoredPanel(QWidget* aParent, int aHeight, const QColor& aColor) {
    auto* panel = new QWidget(aParent);
    panel->setFixedHeight(aHeight);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, aColor);
    panel->setPalette(palette);
    return panel;
}

// Text is always centred vertically; only the horizontal alignment comes from the caller.
QLabel* Label(QWidget* aParent, const QString& aText, int aPixelSize, Qt::Alignment aAlign) {
    auto* label = new QLabel(aText, aParent);
    QFont font(QStringLiteral("Dosis-Medium"));
    font.setPixelSize(aPixelSize);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(aAlign | Qt::AlignVCenter);
    return label;
}

// A row panel: the title at the left, the value at the right.
QWidget* Row(QWidget* aParent, int aHeight, QLabel*& aTitle, const QString& aTitleText,
             int aTitleSize, QLabel*& aValue, int aValueSize) {
    // The value label starts empty and takes the refresh inset until PlaceValues changes it.
    QWidget* panel = ColoredPanel(aParent, aHeight, Palette::kSummary);
    aTitle = Label(panel, aTitleText, aTitleSize, Qt::AlignLeft);
    aValue = Label(panel, QString(), aValueSize, Qt::AlignRight);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(kTitleMargin, 0, kValueMarginOnRefresh, 0);
    layout->addWidget(aTitle);
    layout->addStretch();
    layout->addWidget(aValue);
    return panel;
}

} // namespace

TFrameOrderSummary::TFrameOrderSummary(QWidget* aParent) : QFrame(aParent) {
    setAutoFillBackground(true);
    // The panel heights add up to 17 + 10 + 32 + 32 + 41 = 132 pixels with both discount rows
    // shown; RefreshFrame sums the same heights.
    fPanel1 = ColoredPanel(this, 17, Palette::kAction);
    fPanel2 = ColoredPanel(this, 10, Palette::kSummary);
    fPanelSlevaProdukty = Row(this, 32, fTitleSlevyProdukty, QStringLiteral("Slevy na produkty"),
                              16, fLabelSlevyProdukty, 16);
    fPanelSlevaCelyStul =
        Row(this, 32, fTitleSlevyStul, QStringLiteral("Slevy na stůl"), 16, fLabelSlevyStul, 16);
    fPanelCelkem = Row(this, 41, fLabelCelkemTitle, QStringLiteral("Celkem"), 20, fLabelCelkem, 23);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget* panel :
         {fPanel1, fPanel2, fPanelSlevaProdukty, fPanelSlevaCelyStul, fPanelCelkem})
        layout->addWidget(panel);
    // Extra height goes to the stretch below the panels, so each panel keeps its fixed height at
    // the top.
    layout->addStretch();
    resize(464, 133);
    ClearFrame();
}

// Setting a point size replaces the 16-pixel size that Label gave the discount titles, so they
// become 12 points.
void TFrameOrderSummary::ClearFrame() {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Palette::kSummary);
    setPalette(palette);
    for (QLabel* title : {fTitleSlevyProdukty, fTitleSlevyStul}) {
        QFont font = title->font();
        font.setPointSize(12);
        title->setFont(font);
    }
    for (QLabel* value : {fLabelSlevyProdukty, fLabelSlevyStul, fLabelCelkem})
        value->clear();
}

// Sets only the frame's own font; each label keeps the family, size and weight set on it directly.
void TFrameOrderSummary::SetFont(const QString& aFontName, int aFontSize) {
    QFont font(aFontName);
    font.setPointSize(aFontSize);
    setFont(font);
}

void TFrameOrderSummary::RefreshFrame(const TOrderSummaryValues& aValues) {
    const Extended products = aValues.DiscountOnProducts;
    const Extended desk = aValues.DiscountOnDesk;
    // The text is written even while the row is hidden, so the label always holds the latest
    // figure.
    fPanelSlevaProdukty->setVisible(products > 0);
    fLabelSlevyProdukty->setText(QStringLiteral("- ") + DisplayPrice(products));
    fPanelSlevaCelyStul->setVisible(desk > 0);
    fLabelSlevyStul->setText(QStringLiteral("- ") + DisplayPrice(desk));
    // A negative price is shown as 0; for example, FullPrice -5 displays DisplayPrice(0).
    const Extended total = aValues.FullPrice < 0 ? 0 : RoundToEven(aValues.FullPrice);
    fLabelCelkem->setText(DisplayPrice(total));
    PlaceValues(kValueMarginOnRefresh);

    // isHidden reports only explicit hiding, so the sum is right even before the frame itself is
    // shown; with products 0 and desk 15 the height is 17 + 10 + 32 + 41 = 100.
    int height = 0;
    for (QWidget* panel :
         {fPanel1, fPanel2, fPanelSlevaProdukty, fPanelSlevaCelyStul, fPanelCelkem})
        if (!panel->isHidden())
            height += panel->height();
    resize(aValues.Width, height);
}

void TFrameOrderSummary::resizeEvent(QResizeEvent* aEvent) {
    QFrame::resizeEvent(aEvent);
    // Margins are set before Resized is emitted, so the host lays out a summary that is already
    // settled.
    PlaceValues(kValueMarginOnResize);
    emit Resized();
}

// Each row panel has the QHBoxLayout created in Row; only the right inset varies.
void TFrameOrderSummary::PlaceValues(int aRightMargin) {
    for (QWidget* panel : {fPanelSlevaProdukty, fPanelSlevaCelyStul, fPanelCelkem})
        panel->layout()->setContentsMargins(kTitleMargin, 0, aRightMargin, 0);
}
