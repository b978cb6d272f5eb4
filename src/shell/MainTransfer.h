#pragma once

#include <QString>

class TFormMain;
class TFormDeskTransfer;
class QWidget;

// The transfer window bound to the main window: its hooks back into the main bill.
TFormDeskTransfer* CreateDeskTransfer(TFormMain& aForm);

// "Přesun položek" (aSendFirst) and "Přesun nových položek": the transfer window over the
// main window, the main bill's table on the left.
void ShowDeskTransfer(TFormMain& aForm, bool aSendFirst);

// "Rozdělit účet": the open table is sent, a new table named after it takes what the waiter
// moves to it in the transfer window and is then paid; the open table stays with the rest.
void SplitBill(TFormMain& aForm);

// A table dragged onto another on the map: the transfer window with those two tables.
void ShowMapTransfer(TFormMain& aForm, const QString& aFrom, const QString& aTo);
