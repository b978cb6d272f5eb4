#pragma once

#include <QDialog>
#include <functional>
#include <vector>

class QFrame;
class QLineEdit;
class QScrollArea;
class QSlider;
class QStackedWidget;
class QVBoxLayout;
class TFrameOrdersList;
class TRestActionButton;
class TSettingPanel;

// What the manager asks of the main window when a setting changes its look.
struct TUsersManagerHooks {
    std::function<void()> Relayout;       // the main window lays itself out again
    std::function<void()> RefreshPanels;  // the category and product panels refresh
    std::function<void()> ShowPrintQueue; // the documents waiting for their printers
};

// The manager's window: print settings, the unclosed orders and further settings. Every
// change is written to the local settings at once.
class TFormUsersManager : public QDialog {
    Q_OBJECT
public:
    explicit TFormUsersManager(TUsersManagerHooks aHooks, QWidget* aParent = nullptr);
    ~TFormUsersManager() override;

    void ClearForm() { RefreshForm(); }
    void RefreshForm();
    // Sets every control from the settings and opens the print settings.
    void FormActivate();
    void SelectPanel(TRestActionButton* aTab);
    // The typed receipt printers, stored when every one of them is usable.
    void SaveEscPosPrinters();
    // A printer key: the chooser, and on confirmation the printer's index and name.
    void ChoosePrinter(const QString& aIndexKey, const QString& aNameKey);

    TRestActionButton* ButtonClose;
    TRestActionButton* TabPrint;
    TRestActionButton* TabOrders;
    TRestActionButton* TabOther;
    TFrameOrdersList* FrameOrdersList;

    TRestActionButton* ButtonBillsPrinter;
    TRestActionButton* ButtonBonsPrinter;
    TRestActionButton* CheckGroupProducts;
    TRestActionButton* ButtonOtherPrinter;
    TRestActionButton* ButtonPrintQueue;
    TRestActionButton* CheckCashDrawer;
    QLineEdit* EditEscPosPrinters;
    TRestActionButton* CheckOtherProducts;
    QSlider* TrackBarTicketWidth;
    QSlider* TrackBarTicketMargin;
    QSlider* TrackBarFontSize;
    TSettingPanel* PanelTicketWidth;
    TSettingPanel* PanelTicketMargin;
    TSettingPanel* PanelFontSize;

    TRestActionButton* ButtonMoveOpenedOrder;
    TRestActionButton* ButtonKitchenProduction;
    TRestActionButton* CheckForceBonPrint;
    TRestActionButton* ButtonBonCounter;
    TRestActionButton* ButtonSpeedPayment;
    TRestActionButton* ButtonLogoutAfterDeadline;
    TRestActionButton* ButtonDeadlineManagersOnly;
    TRestActionButton* ButtonTouchKeyboard;
    TRestActionButton* ButtonWindowMode;
    TRestActionButton* ButtonPrintWithSlip;
    TRestActionButton* ButtonEnableMap;
    QSlider* TrackBarDisplayZoom;
    QSlider* TrackBarLayoutZoom;

protected:
    void showEvent(QShowEvent* aEvent) override;
    void mousePressEvent(QMouseEvent* aEvent) override;
    void mouseMoveEvent(QMouseEvent* aEvent) override;

private:
    // A check key bound to a Boolean setting; aAfter runs with the new state.
    struct TToggle {
        TRestActionButton* Button;
        QString Key;
        bool Default;
    };
    TRestActionButton* Toggle(const QString& aName, const QString& aCaption, const QString& aKey,
                              bool aDefault, std::function<void(bool)> aAfter = {},
                              std::function<bool()> aAllowed = {});
    QSlider* Slider(const QString& aName, const QString& aKey, int aMin, int aMax, int aDefault,
                    std::function<void()> aAfter = {});
    TSettingPanel* Row(QVBoxLayout* aPage, const QString& aHeading, const QString& aDescription,
                       bool aBelow = false);
    TRestActionButton* Key(const QString& aName, const QString& aCaption);
    TRestActionButton* Povolit(const QString& aName, const QString& aKey, bool aDefault,
                               std::function<void(bool)> aAfter = {});
    void BuildPrintPage(QVBoxLayout* aPage);
    void BuildOtherPage(QVBoxLayout* aPage);

    TUsersManagerHooks fHooks;
    std::vector<TToggle> fToggles;
    struct TSlider {
        QSlider* Slider;
        QString Key;
        int Default;
    };
    std::vector<TSlider> fSliders;
    QFrame* PanelTitle;
    QStackedWidget* fPages;
    QScrollArea* PanelPrint;
    QScrollArea* PanelOther;
    QPoint fDragStart;
};
