#pragma once
// Kilit kapısı: bütün uygulamayı sarar; kullanıcı bir süre boşta kalınca, uygulama bir dakikadan
// uzun arka planda kalınca ve paylaşımlı cihazda kimse giriş yapmamışken uygulamayı gizleyip
// PIN katmanını gösterir. Çalışırken altındakilere kilit durumunu (KilitDurumu) yayımlar:
// duyurular kilitliyken susar, web görünümündeki etkinlik kapıya onun üzerinden bildirilir.
//
// Kilitliyken uygulama kurulu kalır (ekranları durumlarını korur) ama gizlidir: ne klavye odağı
// alır ne erişilebilirlik ağacında görünür; açılınca odak kilitlenmeden önceki denetime döner.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "altyapi/zamanlayici.h"
#include "arayuz/kilit_durumu.h"
#include "arayuz/odak.h"
#include "arayuz/yasam_dongusu.h"
#include "saat.h"

namespace lorbek {

class BiyometriDogrulayici;
class Gezgin;
class OturumYoneticisi;
class PinDeposu;

struct KilitKapisiAyari {
    std::shared_ptr<PinDeposu> pinDeposu;
    std::shared_ptr<BiyometriDogrulayici> biyometri;  // boşsa hiç doğrulamayan
    Saat saat = gercekSaat;
    std::chrono::milliseconds bosSure{900000};
    std::chrono::milliseconds arkaPlanSuresi{60000};
    std::function<void()> pinUnutuldu;
    // Tek kullanıcılı cihaz: kapı kilitli mi başlar.
    bool acilistaKilitli = true;
    bool etkin = true;
    std::shared_ptr<OturumYoneticisi> oturum;
    std::optional<QString> hesapAdi;
    // Boşta kalma ve PIN beklemesi zamanlayıcıları (testlerde sanal zaman).
    ZamanlayiciKur zamanlayici = gercekZamanlayici;
};

// Kilitliyken gösterilen katman: kendi gezgini olan, odağı içinde tutan bir kutu. Tek sayfası
// tek kullanıcılı cihazda PIN ekranı, paylaşımlı cihazda kullanıcı seçimidir.
class PinKatmani : public OdakKutusu {
    Q_OBJECT
  public:
    struct Ayar {
        std::shared_ptr<PinDeposu> pinDeposu;
        std::shared_ptr<BiyometriDogrulayici> biyometri;
        // Yalnız paylaşımlı cihazda verilir.
        std::shared_ptr<OturumYoneticisi> oturum;
        std::function<void()> acildi;
        std::function<void()> pinUnutuldu;
        std::optional<QString> hesapAdi;
        ZamanlayiciKur zamanlayici = gercekZamanlayici;
    };
    explicit PinKatmani(Ayar ayar, QWidget* ust = nullptr);

    Gezgin* gezgin() const { return gezgin_; }

  private:
    Gezgin* gezgin_;
};

class KilitKapisi;

class KilitKapisiDurumu : public QObject {
    Q_OBJECT
  public:
    KilitKapisiDurumu(KilitKapisi* kapi, KilitKapisiAyari ayar);
    ~KilitKapisiDurumu() override;

    const KilitKapisiAyari& ayar() const { return ayar_; }
    bool kilitli() const { return kilitli_; }
    An sonEtkinlik() const { return sonEtkinlik_; }
    bool zamanlayiciCalisiyor() const { return zamanlayici_ && zamanlayiciCalisiyor_; }
    bool paylasimli() const;

    // Kullanıcı etkinliği (kilitliyken ya da kapı kapalıyken yok sayılır).
    void etkinlik();
    void kilitle();
    // Katmanın açma isteği; paylaşımlı cihazda kimse giriş yapmamışsa kilitli kalır.
    void ac();
    // Yeni ayar (kök kapıyı yeniden kurdu).
    void ayarla(KilitKapisiAyari yeni);

  signals:
    void kilitDegisti(bool kilitli);

  private:
    bool gosteriliyor() const;
    bool girisVar() const;
    void zamanla();
    void iptal();
    void kilitKoy(bool kilitli);
    void oturumDegisti();
    void yasamDegisti(YasamDurumu durum);
    void oturumuDinle();

    KilitKapisi* kapi_;
    KilitKapisiAyari ayar_;
    bool kilitli_ = false;
    An sonEtkinlik_;
    std::optional<An> arkaPlanAni_;
    std::unique_ptr<Zamanlayici> zamanlayici_;
    bool zamanlayiciCalisiyor_ = false;
    QMetaObject::Connection oturumBaglantisi_;
    int dinleyici_ = 0;
};

class KilitKapisi : public QWidget {
    Q_OBJECT
  public:
    // `icerik` sarılan uygulamadır (kapı sahiplenir).
    KilitKapisi(QWidget* icerik, KilitKapisiAyari ayar, QWidget* ust = nullptr);
    ~KilitKapisi() override;

    KilitKapisiDurumu* durum() const { return durum_; }
    QWidget* icerik() const { return icerik_; }
    // Kilitliyken katman; değilse nullptr.
    PinKatmani* katman() const { return katman_.data(); }
    // Kapı etkinken yayımlanan kilit durumu; kapalıyken nullptr.
    KilitDurumu* kilitDurumu() const { return kilitDurumu_.data(); }
    // Kök kapıyı yeni ayarla yeniden kurdu.
    void ayarla(KilitKapisiAyari ayar);

  private:
    friend class KilitKapisiDurumu;
    void goster();

    QWidget* icerik_;
    KilitKapisiDurumu* durum_ = nullptr;
    QPointer<PinKatmani> katman_;
    QPointer<KilitDurumu> kilitDurumu_;
    QPointer<QWidget> sonOdak_;
};

}  // namespace lorbek
