#pragma once

#include <QString>

// The per-user data folder: the setting AppDir, by default $HOME/Tavernica. Earlier
// installations kept their data machine-wide in $PROGRAMDATA/Tavernica (PROGRAMDATA defaults
// to /var/lib/tavernica); the first time only that folder exists its content is copied over
// and the old folder becomes $PROGRAMDATA/Tavernica.Backup.

// Carries out the migration and returns the data folder without a trailing separator.
// Folder operations that fail throw TavernicaError; the steps not done wait for the next start.
QString GetDataFolder();

// GetDataFolder and then creates the folder with its parents when it is missing.
QString CreateDataFolder();

// The start-up step: CreateDataFolder, with a failure logged and shown in the error box
// (Chyba, which the UI binds to its message box). False when the folder is not ready.
bool PrepareDataFolder();
