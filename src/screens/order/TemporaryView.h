#pragma once

// Stand-in for the view settings until they are merged.
inline int ButtonHeight = 76;
inline int SpaceBetweenButtons = 4;
inline bool DisplayLarge = true;
inline int FontSizeLarge = 16;
inline int FontSizeLargest = 22;
