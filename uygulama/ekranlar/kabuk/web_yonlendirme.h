#pragma once
// Çevrimdışı ekranı olmayan paketin firması için kabuğun yerel ekranlar yerine gösterdiği
// yönlendirme: paketin web panelinden kullanıldığını söyler ve paneli açar.

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "ag/api_istemcisi.h"
#include "altyapi/gozlenebilir.h"
#include "kurulum/web_acma_sonucu.h"
#include "saat.h"

namespace lorbek {

class CanliEtiket;
class EtiketliDugme;

struct WebYonlendirmeAyari {
    std::optional<QString> paket;        // firmanın paket kodu
    std::optional<QString> aboneAdresi;  // "abone_adresi"
    UrlAcici urlAc;                      // kabuğun açıcısı
    std::optional<ApiIstemcisi> istemci;
    std::optional<qint64> firmaId;
    std::optional<QString> slug;
    bool cevrimici = false;  // kabuk ekranı kurarkenki bağlantı durumu
    Bekle bekle = gercekBekle;
};

// Ekranın durumu: açmanın iletisi ve hata bayrağı.
class WebYonlendirmeDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    WebYonlendirmeDurumu(QWidget* ekran, WebYonlendirmeAyari ayar);

    const std::optional<QString>& mesaj() const { return mesaj_; }
    bool hata() const { return hata_; }

    // Paneli açar (boş yolla); ekran hâlâ takılıysa sonuca göre iletiyi koyar. Süren bir açma
    // varken de yenisini başlatır.
    QCoro::Task<> ac();
    void sonucuGoster(WebAcmaSonucu sonuc);

  private:
    QPointer<QWidget> ekran_;
    WebYonlendirmeAyari ayar_;
    std::optional<QString> mesaj_;
    bool hata_ = false;
};

class WebYonlendirme : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kEnGenis = 520;

    explicit WebYonlendirme(WebYonlendirmeAyari ayar, QWidget* ust = nullptr);
    WebYonlendirmeDurumu* durum() const { return durum_; }
    EtiketliDugme* acDugmesi() const { return dugme_; }

  private:
    void guncelle();

    WebYonlendirmeDurumu* durum_;
    EtiketliDugme* dugme_;
    CanliEtiket* mesaj_;
};

}  // namespace lorbek
