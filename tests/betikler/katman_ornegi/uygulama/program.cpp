/*
 * Exits with 0 only when ustDeger returns 3, otherwise 1.
 */
#include "ust/ust.h"

int main() {
    return ustDeger() == 3 ? 0 : 1;
}
