#pragma once

// Moves the operation logs "Tavernica*.log" of earlier months in the log folder into
// zip archives of their own ("<name>.zip", one deflated entry), each log deleted only after
// its archive was written. A file that fails stays as it is for the next run.
void CopyAndSaveLogs();
