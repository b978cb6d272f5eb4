#pragma once

// Lets the catalogue caches download themselves through the catalogue requests.
void InstallCatalogueFetchers();
