#pragma once
// Tek kullanıcılı cihazın PIN ekranı: PIN'i bir kez kurar (kur) ya da kilitli uygulamayı açar
// (ac). Açarken, kurulumda açıldıysa biyometrik doğrulamayla da açar ve unutulan PIN için
// yeniden eşlemeye götürür. PIN ve biyometri bayrağı PIN deposundadır; ekran hiçbir şey tutmaz.

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "altyapi/gozlenebilir.h"
#include "altyapi/zamanlayici.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace lorbek {

class BiyometriDogrulayici;
class CanliEtiket;
class EtiketliDugme;
class PinDeposu;

enum class PinModu { kur, ac };

struct PinEkraniAyari {
    PinModu mod = PinModu::ac;
    std::shared_ptr<PinDeposu> pinDeposu;
    // PIN kaydedildi ya da uygulama PIN'le veya biyometriyle açıldı.
    std::function<void()> tamam;
    // Boşsa "PIN'imi unuttum" görünmez.
    std::function<void()> pinUnutuldu;
    std::shared_ptr<BiyometriDogrulayici> biyometri;  // boşsa hiç doğrulamayan
    std::optional<QString> hesapAdi;
    // Kilit beklemesinin zamanlayıcısı (testlerde sanal zaman).
    ZamanlayiciKur zamanlayici = gercekZamanlayici;
};

class PinEkraniDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    static inline const QString kDepoHatasi =
        QStringLiteral("PIN deposuna ulaşılamadı. Yeniden deneyin.");

    PinEkraniDurumu(QWidget* ekran, PinEkraniAyari ayar);
    ~PinEkraniDurumu() override;

    const PinEkraniAyari& ayar() const { return ayar_; }
    // Alanların metni (ekranın alanları her düzenlemede yazar; durum temizleyince ekran da).
    QString pin, tekrar;
    bool biyometriSecili = false;

    const std::optional<QString>& mesaj() const { return mesaj_; }
    bool mesgul() const { return mesgul_; }
    bool biyometriVar() const { return biyometriVar_; }
    bool bekliyor() const { return bekliyor_; }
    // Ana düğme basılabilir mi.
    bool gonderilebilir() const { return !mesgul_ && !bekliyor(); }

    // İlk gösterilişte: biyometri, açarken biyometrik açma ve süren kilit.
    QCoro::Task<> basla();
    QCoro::Task<> gonder();
    void beklemeBasla(std::chrono::microseconds sure);
    QCoro::Task<> biyometriDene();
    QCoro::Task<> unuttum();

  signals:
    void pinOdaklansin();

  private:
    void mesajKoy(std::optional<QString> mesaj);
    void beklemeBitir();

    QPointer<QWidget> ekran_;
    PinEkraniAyari ayar_;
    std::optional<QString> mesaj_;
    bool mesgul_ = false;
    bool biyometriVar_ = false;
    std::unique_ptr<Zamanlayici> bekleme_;
    bool bekliyor_ = false;
};

class PinEkrani : public QWidget {
    Q_OBJECT
  public:
    explicit PinEkrani(PinEkraniAyari ayar, QWidget* ust = nullptr);

    PinEkraniDurumu* durum() const { return durum_; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void guncelle();

    PinEkraniDurumu* durum_;
    QLineEdit* pinAlani_;
    QLineEdit* tekrarAlani_ = nullptr;
    QCheckBox* biyometriSecimi_ = nullptr;
    QWidget* biyometriSatiri_ = nullptr;
    CanliEtiket* mesaj_;
    EtiketliDugme* anaDugme_;
    EtiketliDugme* biyometriDugmesi_ = nullptr;
    bool basladi_ = false;
};

}  // namespace lorbek
