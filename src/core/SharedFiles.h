#pragma once

#include <QString>

// Files shipped beside the program: report templates and fonts. A build folder or a folder
// the scripts set up keeps them in the working folder; an installed terminal finds them in
// <prefix>/share/tavernica, next to the <prefix>/bin it runs from.

// <program folder>/../share/tavernica, without a trailing separator.
QString InstalledShareFolder();

// aName in the working folder when it is there, else in aSubfolder of aShareFolder when it is
// there, else the working folder's path, so that an error names the file looked for.
QString SharedFile(const QString& aSubfolder, const QString& aName, const QString& aShareFolder);
QString SharedFile(const QString& aSubfolder, const QString& aName);

// A report template (.fr3) by its file name.
QString ReportTemplateFile(const QString& aName);
