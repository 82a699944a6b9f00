/*
 * Declares ustDeger, whose result decides the exit code of main.
 */
#pragma once

int ustDeger();
