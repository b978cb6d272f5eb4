#pragma once

// Products 1..aCount named "Produkt N", priced 10 to 99 Kč, saved as the catalogue.
void SaveNumberedProducts(int aCount);
