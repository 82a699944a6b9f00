#include <gtest/gtest.h>

#include "gorev_bekle.h"
#include "sakin/bildirim_kanali.h"
#include "sakin/sakin_metinleri.h"

using namespace lorbek;

TEST(SakinMetinleri, KodHatasi) {
    const QString servisin = QStringLiteral("Servisin iletisi.");
    struct Durum {
        const char* kod;
        const char* beklenen;  // nullptr: servisin iletisi
    };
    const Durum durumlar[] = {
        {"invalid_code", "Kod hatalı ya da süresi dolmuş. Yeni kod isteyin."},
        {"login_locked", "Çok fazla yanlış deneme. Bir süre sonra yeniden deneyin."},
        {"no_access",
         "Bu e-postayla açık bir sakin erişimi bulunamadı. Site yönetiminize başvurun."},
        {"rate_limited", "Çok sık denendi. Biraz bekleyip yeniden deneyin."},
        {"restoring", "Sunucu şu anda geri yükleniyor. Biraz sonra yeniden deneyin."},
        {"validation", "Bilgileri denetleyin."},
        {"INVALID_CODE", nullptr},
        {"invalid_response", nullptr},
        {"", nullptr},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.kod);
        EXPECT_EQ(SakinMetinleri::kodHatasi(QString::fromUtf8(d.kod), servisin),
                  d.beklenen ? QString::fromUtf8(d.beklenen) : servisin);
    }
}

// Sayılı metinler ekranların kendi testlerinde görünen ve duyurulan hâlleriyle sınanır
// (hareketler sekmesinin "20 hareket daha yüklendi." duyurusu, özetin site başlığı).

TEST(BildirimKanali, BuPlatformdaAnlikBildirimGelmezIzinIstenmez) {
    // Bu platformun kanalı hiçbir şey teslim etmez; izin istense de durum "desteklenmiyor"
    // kalır, kullanıcıya bir izin sorusu gitmez.
    DesteklenmeyenBildirimKanali kanal;
    int gelen = 0;
    kanal.dinle([&gelen](const SakinBildirimi&) { ++gelen; });
    gorevBekle(kanal.baslat());
    gorevBekle(kanal.baslat());
    EXPECT_EQ(gorevBekle(kanal.izin()), BildirimIzni::desteklenmiyor);
    EXPECT_EQ(gorevBekle(kanal.izinIste()), BildirimIzni::desteklenmiyor);
    EXPECT_EQ(gelen, 0);
}
