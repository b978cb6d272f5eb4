#pragma once

#include <QString>
#include <cstdint>

// The version baked into the build.
void GetBuildInfo(uint16_t& major, uint16_t& minor, uint16_t& release, uint16_t& build);
// As the packages carry it, which the server announces unless told otherwise.
QString GetVersion();

// major.minor.release of the given program file; empty when it carries no version.
// Only the running program carries one here.
QString FileVersionSimple(const QString& fileName);
QString FileVersionSimple(); // of the running program

bool CompareVersion(const QString& installed, const QString& available);
