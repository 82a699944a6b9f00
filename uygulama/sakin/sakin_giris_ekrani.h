#pragma once
// Sakin girişi: e-posta adresi ve hizmetin o adrese gönderdiği 6 haneli kodla. Adımlar e-posta,
// kod ve (adres birden çok site yönetiminde kayıtlıysa) hesap seçimi. Ekran yalnız giriş
// istemcisiyle konuşur; başarılı girişin sonucunu tamamlama işine verir, gerisini (oturumu
// saklamak, ekranı değiştirmek) uygulama kökü yapar.

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "ag/eslesme.h"
#include "altyapi/gozlenebilir.h"
#include "sakin/sakin_api.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace lorbek {

class AlanIletisi;
class CanliEtiket;
class HesapListesi;
class IlerlemeCemberi;

// Bir hatanın giriş ekranında gösterilen metni.
QString sakinGirisHatasi(std::exception_ptr hata);

enum class Adim { eposta, kod, hesapSec };

// Giriş ekranının durumu: alanların metni, adım, sunulan hesaplar, ileti ve meşgul bayrağı.
// Ekran gidince (takılı değilse) gelen yanıtlar düşer.
class SakinGirisEkraniDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    // Başarılı girişi alan iş; sonuç saklanınca tamamlanır.
    using Tamamlama = std::function<QCoro::Task<>(SakinGirisSonucu)>;

    SakinGirisEkraniDurumu(QWidget* ekran, std::shared_ptr<SakinGirisIstemcisi> istemci,
                           Tamamlama tamamlama);

    const QString& eposta() const { return eposta_; }
    void setEposta(const QString& metin) { eposta_ = metin; }
    const QString& kod() const { return kod_; }
    void setKod(const QString& metin) { kod_ = metin; }

    Adim adim() const { return adim_; }
    const QList<HesapSecenegi>& hesaplar() const { return hesaplar_; }
    const std::optional<QString>& hata() const { return hata_; }
    const std::optional<QString>& bilgi() const { return bilgi_; }
    bool mesgul() const { return mesgul_; }

    // Kod isteği (e-posta adımından ve koddan yeniden).
    QCoro::Task<> kodIste();
    // Giriş; abone yalnız hesap seçiminden gelir.
    QCoro::Task<> giris(std::optional<QString> abone = std::nullopt);
    // Adım değişir, hata silinir (bilgi kalır); ardından yeni adımın ilk denetimi odak alır.
    void gec(Adim adim);
    // İki iletiyi de koyar; hata varsa onu, yoksa bilgiyi duyurur.
    void mesaj(std::optional<QString> hata, std::optional<QString> bilgi);

  signals:
    // Yeni adımın ilk denetimi odak almalı.
    void ilkAlanOdaklansin();

  private:
    QPointer<QWidget> ekran_;
    std::shared_ptr<SakinGirisIstemcisi> istemci_;
    Tamamlama tamamlama_;
    QString eposta_;
    QString kod_;
    Adim adim_ = Adim::eposta;
    QList<HesapSecenegi> hesaplar_;
    std::optional<QString> hata_;
    std::optional<QString> bilgi_;
    bool mesgul_ = false;
};

class SakinGirisEkrani : public QWidget {
    Q_OBJECT
  public:
    // `geri` yalnız giriş seçiminden gelindiyse verilir; yoksa üst çubuk yoktur.
    SakinGirisEkrani(std::shared_ptr<SakinGirisIstemcisi> istemci,
                     SakinGirisEkraniDurumu::Tamamlama tamamlama, std::function<void()> geri = {},
                     QString cihazAdi = sakinCihazAdi(), QWidget* ust = nullptr);

    SakinGirisEkraniDurumu* durum() const { return durum_; }
    const QString& cihazAdi() const { return cihazAdi_; }

  private:
    void guncelle();
    QWidget* ilkDenetim() const;

    SakinGirisEkraniDurumu* durum_;
    QString cihazAdi_;
    QWidget* geri_ = nullptr;
    QWidget* epostaAdimi_;
    QWidget* kodAdimi_;
    QWidget* hesapAdimi_;
    QLineEdit* epostaAlani_;
    QLineEdit* kodAlani_;
    QLabel* kodAciklamasi_;
    HesapListesi* hesapListesi_;
    QList<QPushButton*> dugmeler_;
    AlanIletisi* mesaj_;
    IlerlemeCemberi* mesgulGostergesi_;
};

}  // namespace lorbek
