/*
 * Supplies the constant 1 that ustDeger adds into its sum.
 */
#include "alt/alt.h"

int altDeger() {
    return 1;
}
