#pragma once
// Kabuğun gezinme hedefleri, web paneli bağlantıları ve özet kısayolları: firmanın paketinden
// ve izinlerinden hesaplanan, durumsuz veriler.

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "ekranlar/kabuk/alan_turu.h"
#include "ekranlar/kabuk/kabuk_simgeleri.h"

namespace lorbek {

// Hedefin ekranını `ust`in altında kurar ve döndürür (ust sahiplenir). Ekran, kurulurken
// üstündeki kapsamları (KurulumKapsami, KabukGezinmesi, ...) `ust` üzerinden bulabilir.
using EkranKurucu = std::function<QWidget*(QWidget* ust)>;

// Hedef ekranlarının kurucuları. Ekranlar kabuk katmanının üstündeki klasörlerdedir; bunları
// işletme kabuğu bağlar. Boş kurucunun hedefinde ekran kurulmaz (kabuk boş bir yer koyar).
struct HedefEkranlari {
    EkranKurucu ozet;           // OzetEkrani
    EkranKurucu satis;          // SatisEkrani
    EkranKurucu tahsilat;       // TahsilatEkrani (tahsilat ve ödeme)
    EkranKurucu gider;          // GiderEkrani
    EkranKurucu listeler;       // ListelerEkrani
    EkranKurucu kayitlar;       // KayitlarEkrani
    EkranKurucu ayarlar;        // AyarlarEkrani
    EkranKurucu aidatTahsilat;  // AidatTahsilatEkrani
    EkranKurucu bolumler;       // BolumlerEkrani
    EkranKurucu gelirGider;     // GelirGiderEkrani
    EkranKurucu butce;          // ButceEkrani
    // GunlukKasaEkrani, başlığıyla ("Günlük kasa" ya da "Hesaplarım").
    std::function<QWidget*(QWidget* ust, const QString& baslik)> gunlukKasa;
};

// Yan menünün bölümleri, bu sırayla.
enum class HedefGrubu { ozet, islemler, listeler, kayitlar, ayarlar };

inline constexpr HedefGrubu kHedefGruplari[] = {HedefGrubu::ozet, HedefGrubu::islemler,
                                                HedefGrubu::listeler, HedefGrubu::kayitlar,
                                                HedefGrubu::ayarlar};

// "Özet", "İşlemler", "Listeler", "Kayıtlar", "Ayarlar".
QString hedefGrubuEtiketi(HedefGrubu g);
// Değerin adı: "ozet", "islemler", ... (kimlik anahtarlarında).
QString hedefGrubuAdi(HedefGrubu g);
// Metin biçimi: "HedefGrubu." + ad.
QString hedefGrubuMetni(HedefGrubu g);

// Gezinme hedefi. Kabuk hedefleri kimliklerine göre karşılaştırır, nesneye göre değil.
struct KabukHedefi {
    QString id;
    QString etiket;
    KabukSimgesi ikon = KabukSimgesi::gosterge;
    HedefGrubu grup = HedefGrubu::ozet;
    std::optional<Qt::Key> kisayol;  // F2, F3, F4
    EkranKurucu ekran;               // boş olabilir
};

// Web paneline bağlantı.
struct WebBaglantisi {
    QString id;
    QString etiket;
    QString yol;  // firmanın panel adresinden sonra açılan yol
    KabukSimgesi ikon = KabukSimgesi::cubukGrafik;

    bool operator==(const WebBaglantisi&) const = default;
};

// Özet ekranının kısayol kutusu: bir hedef (kimliği) ya da bir bağlantı ("web-" + kimliği).
struct OzetKisayolu {
    QString id;
    QString etiket;
    KabukSimgesi ikon = KabukSimgesi::gosterge;
    std::optional<WebBaglantisi> baglanti;  // hedefte boş

    bool operator==(const OzetKisayolu&) const = default;
};

// Hedeflerin kimlikleri, sırasıyla.
QStringList hedefKimlikleri(const QList<KabukHedefi>& hedefler);

// İzinler: "permissions" meta değerinin bir modül listesi ("aidat", "web"); boş: liste yok.
using Izinler = std::optional<QSet<QString>>;

// Varsayılan hedefler: ozet, satis (F2), tahsilat (F3), gider (F4), listeler, kasa ("Günlük
// kasa"), kayitlar, ayarlar. Her çağrı yeni nesneler verir.
QList<KabukHedefi> varsayilanHedefler(const HedefEkranlari& ekranlar = {});
// Yalnız "ozet" hedefi.
KabukHedefi ozetHedefi(const HedefEkranlari& ekranlar = {});
// Paketin hedefleri: "apartman" (aidat izinlerine göre; izin listesi yoksa her izin geçer),
// "kisisel", başka her paket ve paketsiz varsayılan hedefler.
QList<KabukHedefi> paketHedefleri(const std::optional<QString>& paket, const Izinler& aidatIzinleri,
                                  const HedefEkranlari& ekranlar = {});

// Altı bağlantının sabit tablosu, sırasıyla: borclandirma, raporlar, ebelge, stok, uretim,
// personel.
QList<WebBaglantisi> butunWebBaglantilari();
// Firmanın bağlantıları: web izinleri varsa tablodan onların kimlikleri (tablo sırasıyla);
// yoksa pakete göre.
QList<WebBaglantisi> webBaglantilari(const std::optional<QString>& paket,
                                     const Izinler& aidatIzinleri, const Izinler& webIzinleri);
// Özet ekranının kısayolları: "ozet" hedefi yoksa hiç; gezinmede gösterilmeyen (ilk `n`
// hedeften olmayan) tercihli hedefler ve bağlantılar, en çok altı kutu.
QList<OzetKisayolu> ozetKisayollari(AlanTuru tur, const QList<KabukHedefi>& hedefler,
                                    const QList<WebBaglantisi>& baglantilar, int n);

}  // namespace lorbek
