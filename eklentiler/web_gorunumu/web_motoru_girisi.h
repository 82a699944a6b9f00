#pragma once
// Web motoru kitaplığının (Qt WebEngine görünümü) tek dışa açık girişi: gecikmeli kanal kitaplığı
// yükleyip bu adı çözer ve gerçek kanalı ondan alır.

#include <memory>

#include "kanallar/web_gorunumu_kanali.h"

#ifdef _WIN32
#define LORBEK_WEB_MOTORU_DISARI __declspec(dllexport)
#else
#define LORBEK_WEB_MOTORU_DISARI __attribute__((visibility("default")))
#endif

namespace lorbek {

inline constexpr const char* kWebMotoruGirisi = "lorbek_web_motoru_kanali";
using WebMotoruGirisi = void (*)(std::shared_ptr<WebGorunumuKanali>* cikti);

}  // namespace lorbek
