#pragma once

#include "BillCatalogue.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "core/ViewSettings.h"
#include "orders/bill/Bill.h"
#include "screens/buttons/RestOrderItemButton.h"
#include "screens/order/FrameOrder.h"

#include <QFrame>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// The catalogue of TBillCatalogue, a signed-in manager, and table 8's empty bill shown on a
// select-one frame of the designed size, in a folder of its own (settings file included).
class BillTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitView(1280); // a large display: buttons 76 high, 4 apart
        TDataDesk desk;
        desk.ID = 8;
        desk.Name = u"Stůl 8"_s;
        desk.Exists = true;
        fBill.SetDesk(&desk);
        fBill.Load(fServer);
        fFrame.SetBill(&fBill);
        fFrame.resize(425, 529);
        fFrame.SetSelectOne(true);
        fFrame.show();
    }

    // The lines in the order they were added.
    std::vector<const TBillLine*> Lines() const {
        std::vector<const TBillLine*> lines;
        for (auto line = fBill.Lines().rbegin(); line != fBill.Lines().rend(); ++line)
            lines.push_back(line->get());
        return lines;
    }
    const TBillLine& Line(int aIndex) const { return *Lines().at(aIndex); }
    TRestOrderItemButton& Button(int aIndex) const {
        return *fFrame.GetItemButton(Line(aIndex).Key);
    }
    int TopOf(int aIndex) const { return Button(aIndex).y(); }
    void Tap(int aIndex) { QTest::mouseClick(&Button(aIndex), Qt::LeftButton); }

    // The server sends the table again, now with a sent line too.
    void AddSentLine(int aID, int aProductID, Extended aCount) {
        ::AddSentLine(fServer, aID, aProductID, aCount);
        fServer.Revision = static_cast<int>(fServer.Items.size());
        fBill.Load(fServer);
    }

    std::vector<QFrame*> Dividers() {
        std::vector<QFrame*> dividers;
        for (QFrame* frame : fFrame.widget()->findChildren<QFrame*>())
            if (frame->isVisible() && frame->height() == 1)
                dividers.push_back(frame);
        return dividers;
    }

    ScopedWorkDir fDir;
    ScopedEnv fHome{"TAVERNICA_HOME", fDir.path()};
    TBillCatalogue fCatalogue;
    TDeskSnapshot fServer;
    TBill fBill;
    TFrameOrder fFrame;
};
