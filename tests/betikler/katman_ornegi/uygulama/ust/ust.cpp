/*
 * Adds altDeger and yalnizDeger, 1 + 2, to return 3.
 */
#include "ust/ust.h"

#include "alt/alt.h"
#include "alt/yalniz.h"

int ustDeger() {
    return altDeger() + yalnizDeger();
}
