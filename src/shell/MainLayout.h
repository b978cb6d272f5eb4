#pragma once

#include <QRect>

// What the main window's layout depends on besides its size.
struct TMainLayoutInput {
    int Width = 0;  // client width
    int Height = 0; // client height (the working height)
    int SpaceBetweenSections = 5;
    int SpaceBetweenButtons = 4;
    bool DisplayIconUser = true;
    bool MapMode = false; // map enabled and no table open
    int SummaryHeight = 0;
    int NoteHeight = 0;
    bool NoteVisible = false;
    QRect Logout{0, 8, 105, 54}; // as designed; only its size and top are read
    int ImageCategoryWidth = 54;
    QRect PayKey; // the keypad's "Platba" key, relative to the keypad
};

// Where the main window's sections go.
struct TMainLayout {
    QRect Keypad;
    QRect Bill;
    QRect Summary;
    QRect Note;
    QRect Categories;
    QRect Products;
    QRect Map;
    QRect Title;
    QRect Logout;
    QRect ImageCategory;
    int LabelCategoryLeft = 0;
    int LabelLogedUserLeft = 0;
    QRect Uzaverka;
    QRect Inventura;
    QRect Bar;
};

// The window's sections for one size and mode.
TMainLayout ComputeMainLayout(const TMainLayoutInput& aInput);

// Height of one keypad row.
int KeypadRowHeight(int aKeypadHeight);
