#pragma once
// Testlerde UTF-8 yazılmış Türkçe metinleri QString'e çevirmek için kısa ad.

#include <QString>

inline QString u8(const char* s) {
    return QString::fromUtf8(s);
}
