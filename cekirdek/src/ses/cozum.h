#pragma once
// İç başlık: komut çözümleyicinin tek komutluk işçisi. Yalnız çözümleyicinin kaynakları içerir.

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <initializer_list>
#include <optional>
#include <vector>

#include "hesap/dec.h"
#include "ses/ad_eslestirme.h"
#include "ses/cozum_sonucu.h"
#include "ses/komut_cozumleyici.h"
#include "ses/ses_katalogu.h"

namespace lorbek::cozum {

using Kume = QSet<QString>;
using Onekler = std::initializer_list<QStringView>;

Kume kume(std::initializer_list<const char16_t*> sozler);

// Ailelerin paylaştığı sözcük kümeleri.
namespace sozler {
const Kume& soru();
const Kume& dolgu();
const Kume& nakit();
const Kume& nakitOdeme();
const Kume& kart();
const Kume& banka();
const Kume& herkes();
const Kume& tahsilatFiilleri();
const Kume& odemeFiilleri();
const Kume& satisFiilleri();
const Kume& cikarmaFiilleri();
const Kume& ayarFiilleri();
// Söylenen birim → satır birim kodu.
const QHash<QString, QString>& birimler();
}  // namespace sozler

// Bir miktarın taşınabilir olup olmadığı: sıfırdan büyük, en çok enCokMiktar ve sesli okunuşu
// kurulabilecek kadar kısa ondalıklı.
enum class MiktarDurumu { gecerli, sifir, gecersiz };
MiktarDurumu miktarDurumu(const Dec& miktar);

// Bir komutun işçisi: sözcükleri bir kez hazırlar, sonra aileleri sırayla dener. Konum kümeleri
// yalnız büyür; önce çalışan ailenin işaretlediğini sonraki görür.
class Cozum {
  public:
    Cozum(const QString& komut, const SesKatalogu& katalog, const QDate& bugun, SesBaglami baglam);

    CozumSonucuPtr coz();

    // --- Sözcük sınamaları (katlanmış sözcükler üzerinde)
    bool var(const Kume& k) const;
    // Yalnız son konumundan önceki sözcüklerde.
    bool varOnce(const Kume& k, qsizetype son) const;
    bool onek(Onekler onekler) const;
    static bool onekli(QStringView sozcuk, Onekler onekler);
    // İfade ardışık bütün sözcükler olarak geçiyor mu.
    bool ifade(QStringView ifade) const;
    bool soru() const;
    bool durak(qsizetype p) const;

    // --- Ad arama
    struct Arama {
        qsizetype konum = -1;  // AdYok için -1
        AdEslesmesi sonuc;
    };
    // [bas, son) aralığında; son verilmezse komutun sonuna kadar.
    Arama adAra(const AdListesi& liste, qsizetype bas = 0, qsizetype son = -1) const;
    // Katalogda eşi olmayan sözcük dizisi için kataloğun ürün araması: tek sonuç TekAd, birkaç
    // sonuç CokluAd (en çok beş), hiç sonuç ya da arama yoksa AdYok.
    AdEslesmesi urunAramasi(qsizetype bas, qsizetype n) const;
    void isaretle(const Arama& a);
    bool kesinDegil(const Arama& a) const;
    bool adIcinde(qsizetype p) const;
    QString artan() const;
    QString cariBulunamadi(const QString& varsayilan) const;
    static QString adlar(const QList<AdKaydi>& kayitlar);
    // Birden çok aday kaldığında sorulan sorular.
    static QString cariSorusu(const QList<AdKaydi>& adaylar);
    static QString urunSorusu(const QList<AdKaydi>& adaylar);
    std::optional<AdKaydi> tekNakit() const;

    struct HesapCozumu {
        QList<AdKaydi> adaylar;
        std::optional<AdKaydi> hesap;
        std::optional<QString> soru;
    };
    // son: hesap adı ve ödeme sözcükleri yalnız bu konumdan önce aranır.
    HesapCozumu hesap(qsizetype son = -1);
    std::optional<QString> aciklama();

    // --- Tarih ve tutar kapıları
    bool tarihBugunDegil() const;
    bool tanimsizTarih() const;
    bool tarihEngeli() const { return tarihBugunDegil() || tanimsizTarih(); }
    bool tutarGecersiz() const;
    void tutarKullan();
    std::optional<QString> niyetTutari() const;
    static CozumSonucuPtr anl(AnlasilmamaNedeni neden);

    // --- Hazırlık ve yönlendirme
    void tarihleriBul();
    void adlariKoru();
    void tutarBul();
    CozumSonucuPtr onayBaglami();
    CozumSonucuPtr yazma();

    // --- Gezinme ve denetim
    CozumSonucuPtr gezinme();
    bool yardimMi() const;
    bool tekrarMi() const;
    std::optional<EkranHedefi> hedef() const;

    // --- Satış
    CozumSonucuPtr satis();
    std::optional<OdemeBicimi> odemeBicimi() const;
    bool odemeSozu(qsizetype p) const;
    bool liraVar() const;
    CozumSonucuPtr satirlar(bool satisFiili);
    AdEslesmesi veresiyeCari();

    // --- Hızlı cari, gider, tahsilat ve ödeme
    CozumSonucuPtr hizliCari();
    CozumSonucuPtr gider();
    CozumSonucuPtr cariHareketi();

    // --- Sorgular
    CozumSonucuPtr sorgu();

  private:
    // Ad eşlemesinin komutun bir konumundan sonuna dek sonucu; tarih, korunan ad ve "adın içinde"
    // sınamaları aynı konumları sorduğu için bir kez hesaplanır.
    enum Liste { cariListesi, hesapListesi, kategoriListesi, urunListesi, listeSayisi };
    const AdListesi& liste(Liste l) const;
    const AdEslesmesi& tumdenEsle(Liste hangi, qsizetype bas) const;
    bool kesinAdOlabilir(Liste hangi, qsizetype bas, qsizetype enAzSozcuk) const;
    bool sayiGibi(qsizetype p) const;
    bool tarihAdIcinde(qsizetype bas, qsizetype sayi) const;
    qsizetype boy() const { return d_.size(); }

    const QString komut_;
    const SesKatalogu& katalog_;
    const QDate bugun_;
    const SesBaglami baglam_;

    QStringList s_;  // kesmeli sözcükler
    QStringList d_;  // kesmesiz sözcükler; her sözcük sınaması bunu okur
    QString j_;      // " " + d birleşik + " "

    std::vector<char> kullanilan_;
    std::vector<char> tarihKonumu_;
    std::vector<char> korunan_;
    qsizetype aciklamaBas_ = 0;

    bool tarihVar_ = false;
    QDate tarihGun_;
    std::optional<QDate> tarihBitis_;

    struct Tutar {
        bool sinirAsildi = false;
        qsizetype bas = 0;
        int sayi = 0;
        std::optional<QString> metin;
    };
    std::optional<Tutar> tutar_;
    bool cokTutar_ = false;

    mutable std::array<std::vector<std::optional<AdEslesmesi>>, listeSayisi> eslesmeler_;
};

}  // namespace lorbek::cozum
