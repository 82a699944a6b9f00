/*
 * Decides what a receipt shows and in which order, as a flat list of FisOgesi that fisEscPos()
 * walks. fisDuzeni() feeds a DuzenKurucu: company header and title first, then either the
 * key-value body or the sale body, chosen by anahtarDegerli, and last the closing note and footer.
 * Optional fields that are unset, and a zero discount, rounding or change, add no element. Amounts
 * pass through gosterimTutari(), so they must be readable as Dec.
 */
#include "yazdirma/fis_duzeni.h"

#include "metin/tutar_metni.h"

namespace lorbek {

namespace {

// PDF'te başlığın altındaki ve alt bilginin önündeki boşluk (nokta).
constexpr double kBaslikAltiBoslugu = 4;
constexpr double kAltBilgiOncesiBoslugu = 6;

class DuzenKurucu {
  public:
    void ortali(const QString& metin, bool kalin = false) {
        ekle(FisOgesi::Tur::ortali, metin).kalin = kalin;
    }
    void tekSatirOrtali(const QString& metin) {
        ekle(FisOgesi::Tur::ortali, metin).kirilmaz = true;
    }
    void duz(const QString& metin) { ekle(FisOgesi::Tur::duz, metin); }
    void etiketli(const QString& etiket, const QString& deger) {
        ekle(FisOgesi::Tur::etiketli, etiket, deger);
    }
    void satir(const QString& etiket, const QString& deger, bool kalin = false) {
        ekle(FisOgesi::Tur::satir, etiket, deger).kalin = kalin;
    }
    void ayirici() { ekle(FisOgesi::Tur::ayirici); }
    void bosluk(double nokta, bool bosSatir) {
        FisOgesi& o = ekle(FisOgesi::Tur::bosluk);
        o.nokta = nokta;
        o.bosSatir = bosSatir;
    }

    // Moves the list out, so the builder must not be used afterwards.
    std::vector<FisOgesi> bitir() { return std::move(ogeler_); }

  private:
    // The methods above all add their element here. The returned reference lets them set extra
    // fields, but it holds only until the next ekle(), because growing the vector can move the
    // elements.
    FisOgesi& ekle(FisOgesi::Tur tur, const QString& sol = {}, const QString& sag = {}) {
        FisOgesi& o = ogeler_.emplace_back();
        o.tur = tur;
        o.sol = sol;
        o.sag = sag;
        return o;
    }

    std::vector<FisOgesi> ogeler_;
};

QString gosterimTutari(const QString& para) {
    return tutarGoster(Dec(para));
}

}  // namespace

std::vector<FisOgesi> fisDuzeni(const FisBelgesi& b) {
    DuzenKurucu d;
    d.ortali(b.firmaAdi, true);
    // A title equal to the company name is left out, so the same text is not printed twice.
    if (b.unvan && *b.unvan != b.firmaAdi) d.ortali(*b.unvan);
    if (b.adres) d.ortali(*b.adres);
    if (const auto vergi = b.vergiMetni()) d.ortali(*vergi);
    if (b.telefon) d.tekSatirOrtali(QStringLiteral("Tel ") + *b.telefon);
    d.ayirici();
    d.ortali(b.baslik, true);
    // The thermal printer shows nothing here, since bosSatir is false; only the PDF gets this gap.
    d.bosluk(kBaslikAltiBoslugu, false);

    if (b.anahtarDegerli) {
        d.ayirici();
        d.satir(QStringLiteral("Geçici no"), b.geciciNo);
        if (b.kesinNo) d.satir(QStringLiteral("Makbuz no"), *b.kesinNo);
        d.satir(QStringLiteral("Tarih"), b.tarihMetni());
        for (const auto& [etiket, deger] : b.anahtarDegerSatirlari) d.etiketli(etiket, deger);
        d.ayirici();
        d.satir(QStringLiteral("TUTAR"), gosterimTutari(b.toplam), true);
        if (b.tutarYazisi) d.duz(QStringLiteral("Yazıyla: ") + *b.tutarYazisi);
        d.ayirici();
    } else {
        d.duz(b.ibare);
        d.ayirici();
        d.satir(QStringLiteral("Geçici no"), b.geciciNo);
        if (b.kesinNo) d.satir(QStringLiteral("Belge no"), *b.kesinNo);
        d.satir(QStringLiteral("Tarih"), b.tarihMetni());
        if (b.cariAdi) d.etiketli(QStringLiteral("Cari"), *b.cariAdi);
        d.ayirici();
        for (const FisSatiri& s : b.satirlar) {
            d.duz(s.ad);
            d.satir(FisBelgesi::miktarMetni(s), gosterimTutari(s.net));
        }
        d.ayirici();
        // The minus sign is added to the text here, so a discount of 5.00 shows as -5,00. Rounding
        // below gets no added sign and shows the one it carries.
        if (!FisBelgesi::sifirMi(b.belgeIskontosu))
            d.satir(QStringLiteral("Genel iskonto"), u'-' + gosterimTutari(b.belgeIskontosu));
        if (!FisBelgesi::sifirMi(b.yuvarlama))
            d.satir(QStringLiteral("Yuvarlama"), gosterimTutari(b.yuvarlama));
        d.satir(QStringLiteral("TOPLAM"), gosterimTutari(b.toplam), true);
        // The two leading spaces in the label matter: solSag32() turns them into an indent under
        // the total.
        for (const FisKdv& k : b.kdvSatirlari)
            d.satir(QStringLiteral("  KDV ") + k.oranEtiketi, gosterimTutari(k.tutar));
        for (const FisOdemesi& o : b.odemeler) d.satir(o.yontem, gosterimTutari(o.tutar));
        if (!FisBelgesi::sifirMi(b.paraUstu))
            d.satir(QStringLiteral("Para üstü"), gosterimTutari(b.paraUstu));
        d.ayirici();
    }
    // Satış biçiminde ibare iki kez basılır: başlığın altında ve burada.
    d.duz(b.ibare);

    if (b.altBilgi) {
        d.bosluk(kAltBilgiOncesiBoslugu, true);
        d.ortali(*b.altBilgi);
    }
    return d.bitir();
}

}  // namespace lorbek
