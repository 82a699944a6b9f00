#pragma once
// Kurulum kökünün öbür şirket kuyruklarını boşaltması (300 sn'lik tur, şirket değişiminden sonra,
// liste büyüyünce): açık olmayan her şirketin (ve yeni cihaz veritabanının) gönderilmemiş olay ve
// ekleri geçici bir gönderici ve yükleyiciyle gider. Tek uçuştur: süren boşaltma varken gelen
// çağıran onu bekler.
//
// Açık olmayan dosyaların bekleyen sayıları burada, dosya yoluna göre tutulur. Kapalı bir şirkete
// olay yazılmaz: sayı yalnız o şirket açıkken (kapanırken saklanır) ve boşaltmasında (ardından
// saklanır) değişir. Bu yüzden tur, sayısı 0 olan dosyayı açmaz; bilinmeyen sayı dosya yalnız
// okunarak bir iş parçacığında bir kez sayılır. Bekleyen toplamı (cihazı çıkarma, paylaşımlıya
// geçiş, iptal kararı) her zaman dosyaları sayar ve bunları tazeler.

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>

#include "altyapi/tamamlayici.h"
#include "altyapi/tek_ucus.h"

namespace lorbek {

class KesintiKurulumu;
class KurulumKoku;
class Veritabani;

class FirmaBosaltma {
  public:
    enum class Asama {
        bos,         // boşaltma yok
        sayiyor,     // bir şirketin bekleyeni sayılıyor (bilinmiyorsa)
        aciliyor,    // bekleyeni olan şirketin veritabanı açılıyor
        gonderiyor,  // geçici gönderici ve yükleyici çalışıyor
    };

    FirmaBosaltma(KesintiKurulumu& kok, KurulumKoku& koku) : kok_(kok), koku_(koku) {}
    FirmaBosaltma(const FirmaBosaltma&) = delete;
    FirmaBosaltma& operator=(const FirmaBosaltma&) = delete;

    // Tek uçuş; şirket değişimi sürerken hiçbir şey yapmaz.
    QCoro::Task<> bosalt();
    // Süren boşaltmanın bitişi; yoksa boş.
    std::optional<Tamamlayici<>> suren() const { return suren_.suren(); }
    // Süren boşaltmayı en çok 5 sn bekler; boşaltmanın hatası onu başlatana gider.
    QCoro::Task<> bitmesiniBekle();
    Asama asama() const { return asama_; }

    // Açık olmayan dosyanın bekleyen sayısı: bilinen, yoksa yalnız okunarak sayılan.
    QCoro::Task<qint64> bekleyen(QString yol);
    void sakla(const QString& yol, qint64 sayi) { sayilar_.insert(yol, sayi); }
    void unut(const QString& yol) { sayilar_.remove(yol); }
    void hepsiniUnut() { sayilar_.clear(); }

  private:
    QCoro::Task<> govde();
    // Bir şirketin kuyruğunu geçici gönderici ve yükleyiciyle boşaltır; hesap silindiyse true.
    QCoro::Task<bool> firmayiBosalt(QString adres, std::shared_ptr<Veritabani> vt);

    KesintiKurulumu& kok_;
    KurulumKoku& koku_;
    TekUcus<> suren_;
    QHash<QString, qint64> sayilar_;
    Asama asama_ = Asama::bos;
};

}  // namespace lorbek
