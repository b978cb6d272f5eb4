#pragma once

#include <QList>
#include <QScrollArea>

class TBaseRestButton;

// A touch panel that scrolls vertically and lays its buttons out in a grid
// (SetButtonsCount and ResizeButtons).
class TButtonsFrame : public QScrollArea {
    Q_OBJECT

public:
    explicit TButtonsFrame(QWidget* aParent = nullptr);

    int WorkWidth() const { return fWorkWidth; }
    int ColsInRow() const { return fColsInRow; }
    // Stores both and lays the buttons out again when either changed.
    void SetWorkWidth(int aWorkWidth, int aColsInRow);
    void RefreshFrame();
    // The frame's and every button's font.
    void SetFont(const QString& aFontName, int aFontSize);

    // The buttons in the order they were made.
    QList<TBaseRestButton*> Buttons() const;
    // Columns when the width alone decides and the panel is neither narrow nor wide.
    virtual int NarrowColumns() const = 0;

    // A new button on the panel, in the panel's font.
    template <class Button> Button* MakeButton() {
        auto* button = new Button(widget());
        button->setFont(font());
        button->show();
        return button;
    }

protected:
    // Frees every button, also from inside a button's own click.
    void FreeButtons();

    void resizeEvent(QResizeEvent* aEvent) override;
    void wheelEvent(QWheelEvent* aEvent) override;

private:
    int fWorkWidth = 0;
    int fColsInRow = 0;
};
