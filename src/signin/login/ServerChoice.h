#pragma once

#include "signin/login/FoundServer.h"

#include <QDialog>
#include <vector>

class TRestActionButton;

// The servers the search found, one key each with its restaurant's name and address: a tap
// picks one. "Zrušit" picks none.
class TFormServerChoice : public QDialog {
    Q_OBJECT
public:
    explicit TFormServerChoice(const std::vector<TFoundServer>& aServers,
                               QWidget* aParent = nullptr);

    int Chosen() const { return fChosen; }
    const std::vector<TRestActionButton*>& ServerButtons() const { return fButtons; }
    TRestActionButton* ButtonCancel;

private:
    std::vector<TRestActionButton*> fButtons;
    int fChosen = -1;
};
