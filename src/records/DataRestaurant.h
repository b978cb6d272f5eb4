#pragma once

#include "records/BaseDataRestaurant.h"

// The restaurant record the program uses.
class TDataRestaurant : public TBaseDataRestaurant {};

// The one restaurant record, blank (every number 0) until the first registration.
TDataRestaurant& GetRestaurant();
