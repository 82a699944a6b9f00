#pragma once
// Kabuğun gezinme kapsamı: bir ekran kabuğu başka bir hedefe götürebilir, kabuğun hedeflerini
// ve web paneli bağlantılarını okuyabilir. GezinmeIstegi açılan ekrana bir alt hedef taşır.

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

#include "altyapi/gozlenebilir.h"
#include "ekranlar/kabuk/kabuk_hedefi.h"

namespace lorbek {

// Kabuğun bekleyen gezinme isteği: hedef ve alt hedef. Kabuk, durumu kurulurken bir tane kurar
// ve kendisiyle birlikte bırakır. koy bildirir.
class GezinmeIstegi : public Gozlenebilir {
    Q_OBJECT
  public:
    using Gozlenebilir::Gozlenebilir;

    const std::optional<QString>& hedef() const { return hedef_; }
    const std::optional<QString>& alt() const { return alt_; }

    // İkisini de saklar ve bildirir.
    void koy(std::optional<QString> hedef, std::optional<QString> alt);
    // Bekleyen hedef "kayitlar" ise alt hedefi verir ve ikisini de siler (bir kez alınır);
    // değilse boş verir ve isteğe dokunmaz.
    std::optional<QString> al();

  private:
    std::optional<QString> hedef_;
    std::optional<QString> alt_;
};

class KabukGezinmesi : public QObject {
    Q_OBJECT
  public:
    // Kabuğu hedef kimliğine götürür; alt verilirse isteğe yazılır.
    using Git = std::function<void(const QString& hedef, std::optional<QString> alt)>;
    using BaglantiAc = std::function<void(const WebBaglantisi&)>;

    struct Degerler {
        QSet<QString> hedefKimlikleri;
        Git git;
        QPointer<GezinmeIstegi> istek;
        QList<KabukHedefi> hedefler;       // kabuk sırasıyla
        QList<WebBaglantisi> baglantilar;  // firmanın bütün bağlantıları, süzülmemiş
        BaglantiAc baglantiAc;             // bağlantıyı kabuğun açtığı gibi açar
        int cubuktakiSayi = 4;             // gezinmede doğrudan gösterilen hedef sayısı
    };

    explicit KabukGezinmesi(Degerler d, QObject* ust = nullptr);

    // Bağlamın (kendisi dahil) üstündeki en yakın kapsam; yoksa nullptr.
    static KabukGezinmesi* maybeOf(const QObject* baglam);

    const QSet<QString>& hedefKimlikleri() const { return d_.hedefKimlikleri; }
    GezinmeIstegi* istek() const { return d_.istek.data(); }
    const QList<KabukHedefi>& hedefler() const { return d_.hedefler; }
    const QList<WebBaglantisi>& baglantilar() const { return d_.baglantilar; }
    int cubuktakiSayi() const { return d_.cubuktakiSayi; }
    const Degerler& degerler() const { return d_; }

    void git(const QString& hedef, std::optional<QString> alt = std::nullopt) const;
    void baglantiAc(const WebBaglantisi& b) const;

    // Yeni değerler. Kimlik kümesi (küme olarak), istek nesnesi, çubuktaki sayı, hedef
    // kimlikleri (sırasıyla) ya da bağlantılar (tek tek) değiştiyse bildirir; iki işlev
    // karşılaştırılmaz.
    void setDegerler(Degerler d);

  signals:
    void degisti();

  private:
    Degerler d_;
};

}  // namespace lorbek
