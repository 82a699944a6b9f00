#pragma once
// Sakin kabuğunun ikinci sekmesi ("Hareketler"): sakinin seçili sitedeki borç ve ödemeleri,
// sayfa sayfa. Bölüm süzgeci hizmete gider; hareket süzgeci (kabuğun) yüklenmiş satırlara
// uygulanır. Site hareketleri göstermiyorsa sekme yalnız bir not gösterir.

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "altyapi/gozlenebilir.h"
#include "saat.h"
#include "sakin/sakin_hareket_suzgeci.h"
#include "sakin/sakin_kart.h"
#include "sakin/sakin_oturumu.h"
#include "sakin/sakin_verisi.h"

class QLabel;

namespace lorbek {

class SakinListe;

// Hareketler sekmesinin durumu. Başka bölüm seçilince satırlar, sayfa ve "daha var" bayrağı
// silinir; o sırada süren yüklemenin sonucu eski bölümündür ve düşer, yeni bölümün ilk sayfası
// o yükleme bitince istenir. Aynı bölümün tazelenmesi sayfa getiremezse eski satırlar kalır.
class SakinHareketlerSekmesiDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    SakinHareketlerSekmesiDurumu(QWidget* ekran, SakinOturumu* oturum, SakinFirma firma);

    const QList<SakinHareket>& hareketler() const { return hareketler_; }
    const std::optional<qint64>& seciliBolum() const { return seciliBolum_; }
    qint64 sayfa() const { return sayfa_; }
    bool dahaVar() const { return dahaVar_; }
    bool yukleniyor() const { return yukleniyor_; }
    bool cevrimdisi() const { return cevrimdisi_; }

    // `bastan` ise ilk sayfa, değilse bir sonraki sayfa. Yükleme sürüyorsa hiçbir şey.
    QCoro::Task<> yukle(bool bastan = false);
    // Hareketler kapalı sekmenin yenileme işi: hemen biter.
    QCoro::Task<> bos();
    // Bölüm süzgeci (boş: bütün bölümler); aynı seçim hiçbir şey yapmaz.
    void bolumSec(std::optional<qint64> bolum);

  private:
    void bekleyeniBaslat();

    QPointer<QWidget> ekran_;
    QPointer<SakinOturumu> oturum_;
    SakinFirma firma_;
    QList<SakinHareket> hareketler_;
    std::optional<qint64> seciliBolum_;
    qint64 sayfa_ = 0;
    bool dahaVar_ = false;
    bool yukleniyor_ = false;
    bool cevrimdisi_ = false;
    // Bölüm seçimlerinin sayacı: süren yüklemenin sonucu başka bir seçime aitse düşer.
    quint64 secim_ = 0;
    bool bastanBekliyor_ = false;
};

class SakinHareketlerSekmesi : public QWidget {
    Q_OBJECT
  public:
    struct Ayar {
        SakinOturumu* oturum = nullptr;
        SakinFirma firma;
        QList<SakinBolum> bolumler;
        SakinHareketSuzgeci suzgec;
        std::function<void()> suzgeciKaldir;
        Saat saat = gercekSaat;
    };
    explicit SakinHareketlerSekmesi(Ayar ayar, QWidget* ust = nullptr);

    SakinHareketlerSekmesiDurumu* durum() const { return durum_; }
    SakinListe* liste() const { return liste_; }
    // Süzgecin değişmesi durumu korur: satırlar yeniden süzülür.
    void setSuzgec(SakinHareketSuzgeci suzgec);
    void setBolumler(QList<SakinBolum> bolumler);

  private:
    void kur();

    Ayar ayar_;
    SakinHareketlerSekmesiDurumu* durum_;
    SakinListe* liste_;
    SakinHareketSuzgeci duyurulanSuzgec_;
};

// Bir hareketin kartı.
class HareketSatiri : public DokunulanKutu {
    Q_OBJECT
  public:
    explicit HareketSatiri(const SakinHareket& hareket, QWidget* ust = nullptr);

  private:
    QLabel* icTutar_;
    QLabel* sagTutar_;
};

}  // namespace lorbek
