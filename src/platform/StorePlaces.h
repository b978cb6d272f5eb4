#pragma once

#include <QString>
#include <functional>

// Where the terminal keeps its settings file and its machine store on Linux, where the
// program's folder and /var/lib are not writable for a terminal that does not run as root.
struct TStorePlaces {
    QString TavernicaHome; // $TAVERNICA_HOME: the settings folder, when set
    QString MachineStore;  // $TAVERNICA_MACHINE_STORE: the machine store file, when set
    QString ConfigHome;    // $XDG_CONFIG_HOME, else $HOME/.config
    QString ProgramFolder; // the folder of the running program
    QString SystemStore;   // the machine-wide store file

    static TStorePlaces FromSystem();
};

// Whether a file can be written: replaced when it exists, created with its missing
// folders when it does not.
using TWritableTest = std::function<bool(const QString& aFile)>;
bool CanWriteFile(const QString& aFile);

// $TAVERNICA_HOME; else the program's folder when the file can be written there (a
// portable install, as the terminal always kept it); else <config home>/tavernica.
QString ChooseSettingsFile(const TStorePlaces& aPlaces, const TWritableTest& aWritable);

// $TAVERNICA_MACHINE_STORE; else the machine-wide store when it can be written; else a
// file of the user's own under <config home>/tavernica.
QString ChooseMachineStore(const TStorePlaces& aPlaces, const TWritableTest& aWritable);
