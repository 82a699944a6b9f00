/*
 * Declares altDeger so that ust.cpp can call it.
 */
#pragma once

int altDeger();
