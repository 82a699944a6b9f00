#pragma once
// Kitaplığın hiçbir kaynağının eklemediği başlık.

inline int yalnizDeger() {
    return 2;
}
