#pragma once
// Defter ekranlarının test ortamı: gerçek kurulum kökü (geçici klasörde şifreli şirket
// veritabanı, gerçek HTTP üzerinden sahte hizmet, sanal zaman) ve onu kurulum kapsamıyla taşıyan
// bir kabuk; kabuk kök gezginin ilk sayfasıdır. Ağır kurulum burada bir kez derlenir.

#include <QList>
#include <QSize>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "json.h"
#include "kesinti/yazma_sonucu.h"
#include "saat.h"
#include "veri/baglanti.h"

class QWidget;

namespace lorbek {
class Gezgin;
class KesintiKurulumu;
class KesintiServisi;
class KurulumKapsami;
class Veritabani;
}  // namespace lorbek

namespace lorbek::test {

class EsitlemeUclari;
class SahteServis;

class DefterOrtami {
  public:
    struct Ayar {
        QString paket = QStringLiteral("ticari");
        bool servisli = true;  // eşlenmiş hesap: yazma hizmeti var
        QSize pencere{1024, 700};
    };
    DefterOrtami();
    explicit DefterOrtami(Ayar ayar);
    ~DefterOrtami();

    std::shared_ptr<KesintiKurulumu> kurulum() const;
    std::shared_ptr<KesintiServisi> hizmet() const;
    Veritabani& vt() const;
    // Ekranların ve kökün saati: sanal zaman artı ileriSar ile atlanan süre.
    Saat saat() const;
    An simdi() const;
    // Zamanlayıcıları çalıştırmadan saati ileri atar (gece yarısını geçmek için).
    void ileriSar(std::chrono::minutes sure);
    EsitlemeUclari& esitleme();
    SahteServis& servis();

    Gezgin* gezgin() const;
    QWidget* kabuk() const;
    KurulumKapsami* kapsam() const;
    // Kapsamın adres açıcısı: açılan adresler ve açıp açamadığı.
    QList<QUrl> acilanlar;
    bool acilabilir = true;

    // Ekranı kabuğun içine koyar ve pencereyi gösterir.
    void goster(QWidget* ekran);
    // Bekleyen olayları işler.
    void olaylar();

    void sql(const QString& ifade, const Degerler& p = {});
    void meta(const QString& anahtar, const std::optional<QString>& deger);
    // Görüntü tabloları.
    void hesapEkle(std::int64_t id, const QString& ad, const char* tur,
                   const std::optional<QString>& bakiye = {},
                   const std::optional<QString>& bakiyeSaati = {}, const char* para = nullptr);
    void cariEkle(std::int64_t id, const QString& ad, const std::optional<QString>& bakiye = {},
                  const std::optional<QString>& bakiyeSaati = {},
                  const std::optional<QString>& telefon = {});
    void urunEkle(std::int64_t id, const QString& ad, const SiraliJson& veri = SiraliJson::object(),
                  const std::optional<QString>& stok = {});

    // Yazma hizmetiyle kayıtlar.
    YazmaSonucu satisYaz(const QString& tutar = QStringLiteral("10.00"));
    YazmaSonucu tahsilatYaz(std::int64_t cari, const QString& tutar);
    YazmaSonucu devirYaz(std::int64_t hesap, const QString& tutar);
    YazmaSonucu giderYaz(const QString& tutar);

    // Eşitleme paketi isteği 503 alır (true) ya da yeniden olağan işlenir.
    void paketHatasi(bool hata);
    void cevrimdisiOl();
    void cevrimiciOl();
    // Hizmetin başlattığı gönderimler bitsin.
    void islerBitsin();

  private:
    struct Ic;
    std::unique_ptr<Ic> ic_;
};

}  // namespace lorbek::test
