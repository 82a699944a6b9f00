/*
 * Pins down the exact texts that users read or hear, together with their rules for missing values,
 * rounding and local time. Each test is a table of inputs or finished results with the expected
 * text, run through one loop, so a new case is one more row. The functions are called directly,
 * without any window. Only the clock text depends on outside state, the time zone of the process,
 * which its test sets itself.
 */
#include "ekranlar/metinler.h"

#include <gtest/gtest.h>

using namespace lorbek;
using namespace std::chrono_literals;

TEST(Metinler, UyelerinMetinleri) {
    // A typed empty value, used in the rows where an optional part is left out.
    const std::optional<QString> yok;
    // The rows also hold the rules for odd input. A missing or empty role leaves no trailing
    // comma: "Ayşe" stays "Ayşe". An unknown role is shown as it came ("kasiyer"), whereas an
    // unknown package becomes "Lorbek". Package keys are case-sensitive, so "Ticari" counts as
    // unknown while "ticari" gives "Ticari". A null and an empty string lead to the same text for
    // both. Record counts are written without a thousands separator: "12345 kayıt".
    const std::vector<std::pair<QString, QString>> durumlar = {
        {Metinler::alanAdi("Kuru Yemiş", yok), "Kuru Yemiş"},
        {Metinler::alanAdi("Kuru Yemiş", QStringLiteral("İşletme")), "Kuru Yemiş, İşletme"},
        {Metinler::firmaDegistirEtiketi("Ada", QStringLiteral("Site")),
         "Firma değiştir, açık firma: Ada, Site"},
        {Metinler::firmaEkleEtiketi("Ada", yok), "Ekle: Ada, uygulamaya eklenebilecek firma"},
        {Metinler::hesabaGecEtiketi("Ev", QStringLiteral("ornek.com")),
         "Hesaba geç: Ev, ornek.com"},
        {Metinler::hesabaGecEtiketi("Ev", yok), "Hesaba geç: Ev"},
        {Metinler::etkinAlanSatiri("Ada"), "Ada, etkin alan"},
        {Metinler::rolAdi(QStringLiteral("musavir")), "Mali müşavir"},
        {Metinler::rolAdi(QStringLiteral("kasiyer")), "kasiyer"},
        {Metinler::rolAdi(QString()), ""},
        {Metinler::rolAdi(yok), ""},
        {Metinler::kullaniciSatiri("Ayşe", QString()), "Ayşe"},
        {Metinler::oturumSatiri("Ayşe", QStringLiteral("yonetici")),
         "Oturumdaki kullanıcı: Ayşe, Yönetici"},
        {Metinler::baskaFirmaYok(true),
         "Uygulamada yalnız bu firma açık. Hesabınızdaki öbür firmaları aşağıdan uygulamaya "
         "ekleyebilirsiniz. Başka bir hesaba da geçebilirsiniz."},
        {Metinler::paketAdi(yok), "Lorbek"},
        {Metinler::paketAdi(QStringLiteral("kisisel")), "Kişisel"},
        {Metinler::paketAdi(QStringLiteral("Ticari")), "Lorbek"},
        {Metinler::siraliDurum("Tutar", true), "Tutar sütununa göre artan sıralı"},
        {Metinler::siraliDurum("Tutar", false), "Tutar sütununa göre azalan sıralı"},
        {Metinler::fiyatlarGuncellendi(yok, "yüz lira"),
         "Fiyatlar kart fiyatlarına göre güncellendi. Toplam yüz lira."},
        {Metinler::fiyatlarGuncellendi(QStringLiteral("Toptan"), "yüz lira"),
         "Fiyatlar Toptan listesine göre güncellendi. Toplam yüz lira."},
        {Metinler::butceUyaranlar({"Market", "Fatura"}), "%80'i geçti: Market, Fatura"},
        {Metinler::butceSatiri("Market", "800,00 ₺", "1.000,00 ₺"),
         "Bu ay Market: 800,00 ₺ / 1.000,00 ₺ (tahmini)"},
        {Metinler::esikDuyurusu("Market", 80),
         "Market bütçesinin yüzde 80'ine ulaşıldı (tahmini)."},
        {Metinler::kayitSayisi(12345), "12345 kayıt"},
        {Metinler::baskaFirmaYok(false),
         "Uygulamada başka firma yok. Hesabınızda başka firma varsa internet varken burada "
         "\"Uygulamaya eklenebilecek firmalar\" altında görünür ve eklenebilir; yeni alanı web "
         "panelinden açabilirsiniz. Başka bir hesaba da geçebilirsiniz."},
        {Metinler::acikHesap("Ev"), "Hesap: Ev"},
        {Metinler::hesapAcildi("Ev"), "Ev hesabı açıldı."},
        {Metinler::firmaEkle("Ada"), "Ekle: Ada"},
        {Metinler::pinGirisBaslik("Ayşe"), "Ayşe için PIN"},
        {Metinler::kullaniciCikarSoru("Ayşe"), "Ayşe cihazdan çıkarılsın mı?"},
        {Metinler::kullaniciCikarildi("Ayşe"), "Ayşe cihazdan çıkarıldı."},
        {Metinler::kullaniciEklendi("Ayşe"), "Ayşe cihaza eklendi."},
        {Metinler::firmaEklendi("Ada"),
         "Ada uygulamaya eklendi. Firma değiştir listesinden geçebilirsiniz."},
        {Metinler::alanaGecildi("Ada"), "Ada alanına geçildi."},
        {Metinler::webdeAcEtiketi("Raporlar"), "Raporlar, web panelinde açılır"},
        {Metinler::itibariyla("09:05"), "09:05 itibarıyla"},
        {Metinler::bolumSayisi(3), "3 bölüm"},
        {Metinler::adetMetni(2, "paket"), "2 paket"},
        {Metinler::fazlaTutar("50,00 ₺"),
         "50,00 ₺ fazla: açık borcu aşan tutar kişinin alacağı olarak kalır, yeni borçlara "
         "otomatik mahsup edilir."},
        {Metinler::fisYuklenemedi("bağlantı yok"), "Fotoğraf yüklenemedi: bağlantı yok"},
        {Metinler::devirFarki("10,00 ₺"), "Fark 10,00 ₺"},
        {Metinler::devirYazdirmaHatasi("Yazıcı kapalı."),
         "Yazıcı kapalı. Devir kaydedildi; fişi Kayıtlar ekranından yazdırabilirsiniz."},
        {Metinler::butceAsanlar({"Kira"}), "Aşıldı: Kira"},
        {Metinler::butceAsildiSayisi(2), "2 kategori limiti aştı"},
        {Metinler::firmaDegistirEtiketi("Ada", yok), "Firma değiştir, açık firma: Ada"},
        {Metinler::firmaEkleEtiketi("Ada", QStringLiteral("Kişisel")),
         "Ekle: Ada, Kişisel, uygulamaya eklenebilecek firma"},
        {Metinler::hesabaGec("Ev"), "Hesaba geç: Ev"},
        {Metinler::rolAdi(QStringLiteral("yonetici")), "Yönetici"},
        {Metinler::rolAdi(QStringLiteral("muhasebe")), "Muhasebe"},
        {Metinler::rolAdi(QStringLiteral("personel")), "Personel"},
        {Metinler::kullaniciSatiri("Ayşe", QStringLiteral("musavir")), "Ayşe, Mali müşavir"},
        {Metinler::kullaniciSatiri("Ayşe", yok), "Ayşe"},
        {Metinler::paketAdi(QStringLiteral("ticari")), "Ticari"},
        {Metinler::paketAdi(QStringLiteral("esnaf")), "Esnaf"},
        {Metinler::paketAdi(QStringLiteral("seyyar")), "Seyyar"},
        {Metinler::paketAdi(QStringLiteral("apartman")), "Apartman"},
        {Metinler::paketAdi(QString()), "Lorbek"},
    };
    // A failing row prints both texts, which is enough to find it in the table without a trace.
    for (const auto& [gercek, beklenen] : durumlar) EXPECT_EQ(gercek, beklenen);
}

TEST(Metinler, PinBeklemesiSaniyeVeDakika) {
    // Below two minutes the wait is given in whole seconds, cut down but never under one: 59.9
    // seconds reads 59, while 0, 400 ms and a negative wait read 1. From 120 seconds on it is
    // given in minutes, rounded up: 121 seconds reads 3 minutes, so nobody is told to come back
    // too early.
    const std::vector<std::pair<std::chrono::microseconds, QString>> durumlar = {
        {0ms, "1 saniye"},  {400ms, "1 saniye"}, {59900ms, "59 saniye"}, {119s, "119 saniye"},
        {120s, "2 dakika"}, {121s, "3 dakika"},  {600s, "10 dakika"},    {-5s, "1 saniye"},
    };
    for (const auto& [sure, bekleme] : durumlar) {
        EXPECT_EQ(Metinler::pinBekle(sure),
                  "Çok fazla yanlış deneme. " + bekleme + " sonra yeniden deneyin.");
    }
}

TEST(Metinler, FisEklendiBoyutuVeUzanti) {
    // Below 1,048,576 bytes the size is in KB and rounded up: 1 byte reads 1 KB, and 1,048,575
    // bytes read 1024 KB, not yet 1,0 MB. From there it is in MB with one decimal and a comma:
    // 1,572,864 / 1,048,576 = 1.5. The last row is 10 MB plus a tenth of a megabyte, taken up to
    // the next whole byte, hence 10,1. Zero stays 0 KB.
    const std::vector<std::tuple<QString, qint64, QString>> durumlar = {
        {"jpg", 1, "Fiş eklendi: JPG, 1 KB"},
        {"jpg", 0, "Fiş eklendi: JPG, 0 KB"},
        {"jpg", 1048575, "Fiş eklendi: JPG, 1024 KB"},
        {"png", 1048576, "Fiş eklendi: PNG, 1,0 MB"},
        {"jpeg", 1572864, "Fiş eklendi: JPEG, 1,5 MB"},
        {"gif", 10 * 1048576 + 104858, "Fiş eklendi: GIF, 10,1 MB"},  // uzantı Türkçe büyütülmez
    };
    for (const auto& [uzanti, bayt, beklenen] : durumlar)
        EXPECT_EQ(Metinler::fisEklendi(uzanti, bayt), beklenen);
}

TEST(Metinler, SaatMetni) {
    // The expected texts are in local time, so the zone is fixed and does not depend on the
    // machine. tzset() makes the C library take over the new value. The setting stays in force for
    // the rest of the process.
    qputenv("TZ", "Europe/Istanbul");
    tzset();
    const An simdi = *isoOku(u"2024-11-03T12:00:00Z");  // yerel 15:00
    // The date is added only when the moment falls on another local day than "now". 21:00Z on 2
    // November is already 00:00 on the 3rd in Istanbul and shows the time alone, while 20:59Z is
    // 23:59 on the 2nd and gets its date. A different year also counts as another day, though the
    // year itself is not written. A missing, empty or unreadable moment gives no text at all, and
    // an explicit +03:00 offset is honoured.
    const std::vector<std::pair<std::optional<QString>, std::optional<QString>>> durumlar = {
        {std::nullopt, std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("dün"), std::nullopt},
        {QStringLiteral("2024-11-03T06:05:00Z"), QStringLiteral("09:05")},
        {QStringLiteral("2024-11-03T21:30:00.123456Z"),
         QStringLiteral("04.11 00:30")},  // yerel ertesi gün
        {QStringLiteral("2023-11-03T06:05:00Z"), QStringLiteral("03.11 09:05")},  // başka yıl
        {QStringLiteral("2024-11-02T20:59:00Z"), QStringLiteral("02.11 23:59")},
        {QStringLiteral("2024-11-02T21:00:00Z"), QStringLiteral("00:00")},  // yerel aynı gün
        {QStringLiteral("2024-11-03T15:00:00+03:00"), QStringLiteral("15:00")},
    };
    // "Now" is passed in as a fixed moment, so the day comparison gives the same result whenever
    // the test runs.
    for (const auto& [an, beklenen] : durumlar) EXPECT_EQ(saatMetni(an, simdi), beklenen);
}
