#pragma once

// Motorun yüklediği uygulama kitaplığının tek C girişi. Bu başlık yalnız bildirim taşır:
// uygulama motor kitaplığına bağlanmadan yalnız bunu içerir.

#ifdef __cplusplus
class QWidget;
namespace lorbek {
class EklentiKaydedici;
}
using LorbekKokPencere = QWidget;
using LorbekKaydedici = lorbek::EklentiKaydedici;
#else
typedef struct LorbekKokPencere LorbekKokPencere;
typedef struct LorbekKaydedici LorbekKaydedici;
#endif

#ifdef _WIN32
#define LORBEK_GIRIS_DISARI __declspec(dllexport)
#else
#define LORBEK_GIRIS_DISARI __attribute__((visibility("default")))
#endif

// Girişin varsayılan adı ve bağlamın sürümü; bağlam değişirse sürüm artar.
#define LORBEK_GIRIS_ADI "lorbek_uygulama_giris"
#define LORBEK_GIRIS_SURUMU 1

#ifdef __cplusplus
extern "C" {
#endif

// Giriş çağrısı süresince geçerli bağlam. Uygulama argümanları gerekiyorsa kopyalar.
typedef struct LorbekGirisBaglami {
    int surum;
    int argumanSayisi;
    const char* const* argumanlar;  // UTF-8, sıfırla biten metinler
    // Platform kanallarının kaydedicisi; motor yaşadıkça geçerli.
    LorbekKaydedici* kaydedici;
    void* motor;
    // Kök pencereyi kurar; motorun görünümü onu sahiplenir. Giriş döndükten sonra da (uygulama
    // hazırlığını bitirince) çağrılabilir; yenisi eskisinin yerini alır.
    void (*kokKur)(void* motor, LorbekKokPencere* kok);
} LorbekGirisBaglami;

// 0: uygulama başladı; başka bir değer: başlayamadı.
typedef int (*LorbekGirisIslevi)(const LorbekGirisBaglami* baglam);

#ifdef __cplusplus
}
#endif
