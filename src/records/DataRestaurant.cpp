/*
 * Holds the one restaurant record as a function-local static, created on first call.
 */
#include "records/DataRestaurant.h"

TDataRestaurant& GetRestaurant() {
    static TDataRestaurant restaurant;
    return restaurant;
}
