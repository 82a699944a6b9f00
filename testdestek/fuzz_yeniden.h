#pragma once
// Fuzz hedeflerini sıradaki test yapısında yeniden oynatan sürücünün hedef tablosu.
#include <cstddef>
#include <cstdint>

struct FuzzHedefi {
    const char* ad;
    int (*girdi)(const std::uint8_t* veri, std::size_t boy);
    int (*baslat)(int* argc, char*** argv);  // hedef tanımlamadıysa boş
};

extern const FuzzHedefi kFuzzHedefleri[];
extern const std::size_t kFuzzHedefSayisi;
