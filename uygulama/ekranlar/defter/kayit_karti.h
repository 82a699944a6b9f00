#pragma once
// Kayıtlar ekranının bir kaydı gösteren parçaları: kart, tablo satırının konuşulan etiketi,
// ret metni ve tarih-saat metni.

#include <QDateTime>
#include <QFrame>
#include <QString>
#include <functional>
#include <optional>

#include "kesinti/kayit_ozeti.h"

namespace lorbek {

namespace kayitlar_ekrani {
// Yerel tarih ve saat: gün.ay.yıl saat:dakika (gün, ay, saat, dakika iki haneli). Değer
// dönüştürülmez; çağıran yerel saat verir. Kasa devri çıktısıyla aynı biçim, tek tanım.
QString tarih(const QDateTime& yerel);
// Kaydın anının yerel tarih-saat metni.
QString tarih(An an);
// Tablo satırının konuşulan etiketi.
QString kayitEtiketi(const KayitOzeti& ozet, KayitDurumu durum);
// Kesin numara, yoksa geçici numara, yoksa boş.
std::optional<QString> numara(const KayitOzeti& ozet);
}  // namespace kayitlar_ekrani

// Reddedilen kaydın metni: dolu ret iletisi olduğu gibi; yoksa koda göre sabit metin.
QString redMetni(const KayitOzeti& ozet);

// Bir kaydın kartı. Eylemleri kayıtlar ekranı doldurur; yeniden yazdırma verilmezse düğmesi
// yoktur.
class KayitKarti : public QFrame {
    Q_OBJECT
  public:
    using Eylem = std::function<void()>;
    KayitKarti(KayitOzeti ozet, KayitDurumu durum, Eylem iptalEt, Eylem webdeAc,
               Eylem yenidenYazdir, QWidget* ust = nullptr);

    const KayitOzeti& ozet() const { return ozet_; }
    KayitDurumu durum() const { return durum_; }
    QString redMetni() const { return lorbek::redMetni(ozet_); }
    bool yenidenYazdirVar() const { return static_cast<bool>(yenidenYazdir_); }

  private:
    KayitOzeti ozet_;
    KayitDurumu durum_;
    Eylem iptalEt_, webdeAc_, yenidenYazdir_;
};

}  // namespace lorbek
