#pragma once

// Where a bill is shown: the plain bill, or one of the two sides of the transfer dialog
// with move keys beside every line.
enum class TFrameOrderMode { fmNone, fmTransferToRight, fmTransferToLeft };
