#pragma once

#include <QColor>
#include <QString>

// The colours several windows share, named by what they mark, so that a window keeps in step
// with the others.
namespace Palette {

// The windows' and dialogs' dark background.
inline constexpr QColor kWindow{0x13, 0x13, 0x13};
// Keys that close a window or cancel what it asks.
inline constexpr QColor kClose{0x7C, 0x05, 0x23};
// The dialogs' orange header and edge strips, and the orange keys on them.
inline constexpr QColor kHeader{0xE8, 0x8B, 0x06};
// The manager windows' header and edges, and the keys that open those windows.
inline constexpr QColor kManager{0xA4, 0x00, 0xAA};
// Keys that close the manager windows.
inline constexpr QColor kManagerClose{0x5B, 0x00, 0x5E};
// The blue keys and tabs, free tables, and the blue bars and edges.
inline constexpr QColor kKey{0x35, 0x98, 0xDB};
// The orange keys set beside the blue ones: CE, +, the bar.
inline constexpr QColor kAltKey{0xE8, 0x8A, 0x06};
// The order screen's action keys and its summary bar.
inline constexpr QColor kAction{0xCD, 0x4B, 0x27};
// Keys that pay, save or close a table, and the tables with an open order.
inline constexpr QColor kCommit{0x7B, 0x04, 0x24};
// Keys that confirm or go ahead, and the mark of what is chosen.
inline constexpr QColor kConfirm{0x00, 0x96, 0x00};
// The logout key and the users manager's keys.
inline constexpr QColor kAccount{0x5B, 0x3A, 0xB6};
// Grey input fields; also the plain grey keys and hint texts.
inline constexpr QColor kField{0x99, 0x99, 0x99};
// The silver summary and note panels.
inline constexpr QColor kSummary{0xC0, 0xC0, 0xC0};
// Keys whose category gives no colour, and slider grooves.
inline constexpr QColor kDim{0x55, 0x55, 0x55};

// A style sheet with each {name} set to that colour, e.g. "QDialog{background:{window}}".
inline QString Css(QString aSheet) {
    struct Named {
        const char* name;
        QColor colour;
    };
    static constexpr Named kNames[] = {
        {"{window}", kWindow}, {"{header}", kHeader}, {"{manager}", kManager},
        {"{key}", kKey},       {"{field}", kField},   {"{dim}", kDim},
    };
    for (const Named& named : kNames)
        aSheet.replace(QLatin1StringView(named.name), named.colour.name());
    return aSheet;
}

} // namespace Palette
