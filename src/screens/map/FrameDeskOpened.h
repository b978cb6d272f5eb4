#pragma once

#include "data/Data.h"
#include "orders/DataDesk.h"

#include <QScrollArea>
#include <functional>

class TRestDeskButton;

// The drop-down list of the open tables under a title or a chooser panel: a button per
// table with its sum; a click on one hands its id on. A click anywhere else hides it.
class TFrameDeskOpened : public QScrollArea {
    Q_OBJECT

public:
    explicit TFrameDeskOpened(QWidget* aParent = nullptr);
    ~TFrameDeskOpened() override;

    // Where a fetched list goes next (the map keeps it).
    void SetListTaken(std::function<void(TOwningList<TDataDesk>)> aTaken) {
        fListTaken = std::move(aTaken);
    }

    // Shows the list under aParent without the table of id aWithout, or hides it when shown.
    void Display(int aWithout, QWidget* aParent, std::function<void(int aDeskID)> aAction,
                 int aMaxHeight);
    QList<TRestDeskButton*> Buttons() const;

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
    void wheelEvent(QWheelEvent* aEvent) override;
    void hideEvent(QHideEvent* aEvent) override;

private:
    void FreeButtons();

    QWidget* fAnchor = nullptr;
    std::function<void(TOwningList<TDataDesk>)> fListTaken;
};
