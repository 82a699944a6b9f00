/*
 * Defines the class tree for what a spoken command can turn into, with CozumSonucu as the root.
 * Intents derive from Niyet and supply a type name and their fields; the base classes build JSON
 * and equality from these, so a concrete intent overrides neither. Empty optional fields stand for
 * parts that were not heard or not settled, and a Soru carries such a partial intent together with
 * the field to be filled and the candidates. The objects have no setters and are shared as
 * pointers to const, so completing an intent means building a new one.
 */
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "json.h"
#include "ses/ad_kaydi.h"

// Bir komutun çözüm sonucu: niyet, eksik parçayı soran soru ya da anlaşılmama nedeni.
// Hepsi değişmez değerlerdir; ne yapılacağına asistan denetçisi karar verir.
namespace lorbek {

// The order is tied to kOdemeAdlari in cozum_sonucu.cpp, which degerAdi() reads by enum value:
// veresiye is 2 and gives the third name.
enum class OdemeBicimi { nakit, kart, veresiye };

// Değer adları kabuğun hedef kimlikleridir.
enum class EkranHedefi { satis, tahsilat, gider, listeler, kasa, kayitlar, ayarlar };

// Sıra sabittir: ileti sıraya göre seçilir.
enum class AnlasilmamaNedeni {
    // The values start at 0 here and also index the name table in cozum_sonucu.cpp. A new reason
    // needs a name there and a case in mesajMetni().
    bos,
    cokUzun,
    kalipYok,
    tarihBugunDegil,
    tutarGecersiz,
    onayBelirsiz
};

// Değer adı ("kart", "kasa", "cokUzun"): JSON ve gezinme metni.
QString degerAdi(OdemeBicimi d);
QString degerAdi(EkranHedefi d);
QString degerAdi(AnlasilmamaNedeni d);
// Tanı metni: sayım adı, "." ve değer adı ("OdemeBicimi.kart").
QString tanimMetni(OdemeBicimi d);
QString tanimMetni(EkranHedefi d);
QString tanimMetni(AnlasilmamaNedeni d);

// Callers hold a CozumSonucuPtr and find the concrete type with a cast, as satis() does with
// dynamic_cast for SatisEkleNiyeti.
class CozumSonucu {
  public:
    virtual ~CozumSonucu() = default;
    // Tanı JSON'u; niyet, satır ve soru nesnelerinde anahtarlar kod birimi sırasıyla.
    virtual SiraliJson toJson() const = 0;
    QString jsonMetni() const;

  protected:
    // Both friends need the protected esitlikJsonu(): the operator for its two operands, Soru for
    // the intent it holds.
    friend bool operator==(const CozumSonucu& a, const CozumSonucu& b);
    friend class Soru;
    // Eşitlik için bütün alanlar (kayıtlar tam, belirsiz ad işareti dahil).
    virtual SiraliJson esitlikJsonu() const { return toJson(); }
};

// The friend declaration inside the class is visible just to argument-dependent lookup; this one
// makes the operator known to ordinary lookup as well.
bool operator==(const CozumSonucu& a, const CozumSonucu& b);

using CozumSonucuPtr = std::shared_ptr<const CozumSonucu>;

// A concrete intent supplies tur() and, if it has data, alanlarJsonu(). Leaving a new field out of
// alanlarJsonu() would make two intents that differ in it compare equal.
class Niyet : public CozumSonucu {
  public:
    virtual QString tur() const = 0;
    // Niyetin kendi alanları; alanı olmayan niyette boş nesne. Kayıtlar anahtarıyla yazılır.
    SiraliJson alanlar() const { return alanlarJsonu(false); }
    SiraliJson toJson() const override;

  protected:
    // tam = true writes whole records for equality, false writes just their keys. The default
    // gives an empty object.
    virtual SiraliJson alanlarJsonu(bool tam) const;
    SiraliJson esitlikJsonu() const override;
    // Classes with an adBelirsiz_ member must override this; otherwise the flag would not count in
    // equality.
    virtual bool adBelirsizMi() const { return false; }
};

using NiyetPtr = std::shared_ptr<const Niyet>;

// Giriş ekranında taslağa dönüşen niyet.
class YazmaNiyeti : public Niyet {
  public:
    // Ekran sesli ya da yazılı "evet"i reddedip onay düğmesini istemeli mi.
    virtual bool sesliOnayKapali() const = 0;
    SiraliJson toJson() const override;
};

// Finishes a sale. satis() sets cari just for a veresiye sale; a missing odeme means that
// finishing was asked for without a method, as after "satışı bitir".
class SatisTamamlaNiyeti final : public YazmaNiyeti {
  public:
    explicit SatisTamamlaNiyeti(std::optional<OdemeBicimi> odeme = std::nullopt,
                                std::optional<AdKaydi> cari = std::nullopt,
                                bool adBelirsiz = false);
    QString tur() const override { return QStringLiteral("satis_tamamla"); }
    // No amount is known here, so unlike in the money intents the 10000.00 limit plays no part and
    // just an uncertain name closes voice approval.
    bool sesliOnayKapali() const override { return adBelirsiz_; }
    const std::optional<OdemeBicimi>& odeme() const { return odeme_; }
    const std::optional<AdKaydi>& cari() const { return cari_; }
    bool adBelirsiz() const { return adBelirsiz_; }

  protected:
    SiraliJson alanlarJsonu(bool tam) const override;
    bool adBelirsizMi() const override { return adBelirsiz_; }

  private:
    std::optional<OdemeBicimi> odeme_;
    std::optional<AdKaydi> cari_;
    bool adBelirsiz_;
};

// Bir cariyle para hareketi: tahsilat ya da ödeme.
class CariHareketNiyeti : public YazmaNiyeti {
  public:
    // The parameters have no defaults; the derived classes give them, so that an empty
    // TahsilatNiyeti() is possible.
    CariHareketNiyeti(std::optional<AdKaydi> cari, std::optional<QString> tutar,
                      std::optional<AdKaydi> hesap, std::optional<QString> aciklama,
                      bool adBelirsiz);
    // Belirsiz ad ya da 10000.00'ı aşan tutar (tam 10000.00 sesli onaylanır).
    bool sesliOnayKapali() const override;
    const std::optional<AdKaydi>& cari() const { return cari_; }
    const std::optional<QString>& tutar() const { return tutar_; }  // para metni ("500.00")
    const std::optional<AdKaydi>& hesap() const { return hesap_; }
    const std::optional<QString>& aciklama() const { return aciklama_; }
    bool adBelirsiz() const { return adBelirsiz_; }

  protected:
    SiraliJson alanlarJsonu(bool tam) const override;
    bool adBelirsizMi() const override { return adBelirsiz_; }

  private:
    std::optional<AdKaydi> cari_;
    std::optional<QString> tutar_;
    std::optional<AdKaydi> hesap_;
    std::optional<QString> aciklama_;
    bool adBelirsiz_;
};

// Has the same data as OdemeNiyeti and differs in tur() and in type, so the two do not compare
// equal even with the same cari and amount.
class TahsilatNiyeti final : public CariHareketNiyeti {
  public:
    explicit TahsilatNiyeti(std::optional<AdKaydi> cari = std::nullopt,
                            std::optional<QString> tutar = std::nullopt,
                            std::optional<AdKaydi> hesap = std::nullopt,
                            std::optional<QString> aciklama = std::nullopt, bool adBelirsiz = false)
        : CariHareketNiyeti(std::move(cari), std::move(tutar), std::move(hesap),
                            std::move(aciklama), adBelirsiz) {}
    QString tur() const override { return QStringLiteral("tahsilat"); }
};

class OdemeNiyeti final : public CariHareketNiyeti {
  public:
    explicit OdemeNiyeti(std::optional<AdKaydi> cari = std::nullopt,
                         std::optional<QString> tutar = std::nullopt,
                         std::optional<AdKaydi> hesap = std::nullopt,
                         std::optional<QString> aciklama = std::nullopt, bool adBelirsiz = false)
        : CariHareketNiyeti(std::move(cari), std::move(tutar), std::move(hesap),
                            std::move(aciklama), adBelirsiz) {}
    QString tur() const override { return QStringLiteral("odeme"); }
};

// Here cari is an extra: the JSON shows its key just when it is set, while kategori, tutar and
// hesap appear as null when missing.
class GiderNiyeti final : public YazmaNiyeti {
  public:
    explicit GiderNiyeti(std::optional<AdKaydi> kategori = std::nullopt,
                         std::optional<QString> tutar = std::nullopt,
                         std::optional<AdKaydi> hesap = std::nullopt,
                         std::optional<AdKaydi> cari = std::nullopt, bool adBelirsiz = false);
    QString tur() const override { return QStringLiteral("gider"); }
    bool sesliOnayKapali() const override;
    const std::optional<AdKaydi>& kategori() const { return kategori_; }
    const std::optional<QString>& tutar() const { return tutar_; }
    const std::optional<AdKaydi>& hesap() const { return hesap_; }
    const std::optional<AdKaydi>& cari() const { return cari_; }
    bool adBelirsiz() const { return adBelirsiz_; }

  protected:
    SiraliJson alanlarJsonu(bool tam) const override;
    bool adBelirsizMi() const override { return adBelirsiz_; }

  private:
    std::optional<AdKaydi> kategori_;
    std::optional<QString> tutar_;
    std::optional<AdKaydi> hesap_;
    std::optional<AdKaydi> cari_;
    bool adBelirsiz_;
};

class HizliCariNiyeti final : public YazmaNiyeti {
  public:
    explicit HizliCariNiyeti(std::optional<QString> ad = std::nullopt) : ad_(std::move(ad)) {}
    QString tur() const override { return QStringLiteral("hizli_cari"); }
    // The intent carries just a text, with neither an amount to hold against the limit nor a doubt
    // flag, so voice approval stays open.
    bool sesliOnayKapali() const override { return false; }
    const std::optional<QString>& ad() const { return ad_; }

  protected:
    SiraliJson alanlarJsonu(bool tam) const override;

  private:
    std::optional<QString> ad_;
};

// Satış komutunun bir satırı. birim: "kg", "g", "lt", "adet", "paket", "koli", "m" ya da yok.
struct SatisSatiri {
    // The whole record is kept, though toJson() writes just its key; SatisEkleNiyeti puts the full
    // record back for equality.
    AdKaydi urun;
    QString miktar;  // kısa miktar metni ("2", "2.5")
    std::optional<QString> birim;
    // Compares member by member, and miktar as text: "2" and "2.0" would differ. The text should
    // therefore come from one source, as satirlar() does with SayiOkuma::miktarMetni().
    bool operator==(const SatisSatiri&) const = default;
    // "birim" (varsa), "miktar", "urun" anahtarlarıyla.
    SiraliJson toJson() const;
};

// Derives from Niyet, not YazmaNiyeti, so it has no voice approval check. satirlar may be empty
// when the intent sits in a Soru about the first line.
class SatisEkleNiyeti final : public Niyet {
  public:
    explicit SatisEkleNiyeti(QList<SatisSatiri> satirlar,
                             std::optional<OdemeBicimi> odeme = std::nullopt,
                             std::optional<AdKaydi> cari = std::nullopt);
    QString tur() const override { return QStringLiteral("satis_ekle"); }
    const QList<SatisSatiri>& satirlar() const { return satirlar_; }
    const std::optional<OdemeBicimi>& odeme() const { return odeme_; }
    const std::optional<AdKaydi>& cari() const { return cari_; }

  protected:
    SiraliJson alanlarJsonu(bool tam) const override;

  private:
    QList<SatisSatiri> satirlar_;
    std::optional<OdemeBicimi> odeme_;
    std::optional<AdKaydi> cari_;
};

// Either part can be missing: satis() leaves miktar empty to ask for the number, and urun empty
// when the product has to be chosen, keeping a quantity already heard.
class SatisMiktarNiyeti final : public Niyet {
  public:
    explicit SatisMiktarNiyeti(std::optional<AdKaydi> urun = std::nullopt,
                               std::optional<QString> miktar = std::nullopt);
    QString tur() const override { return QStringLiteral("satis_miktar"); }
    const std::optional<AdKaydi>& urun() const { return urun_; }
    const std::optional<QString>& miktar() const { return miktar_; }

  protected:
    SiraliJson alanlarJsonu(bool tam) const override;

  private:
    std::optional<AdKaydi> urun_;
    std::optional<QString> miktar_;
};

// Tek kayıt alanlı niyetlerin ortak biçimi; seçilen adaydan tamamlanır.
class TekKayitliNiyet : public Niyet {
  public:
    explicit TekKayitliNiyet(std::optional<AdKaydi> kayit) : kayit_(std::move(kayit)) {}

  protected:
    // Protected, so that the derived classes offer the record under their own name, such as urun()
    // or cari().
    const std::optional<AdKaydi>& kayit() const { return kayit_; }
    // The returned pointer must stay valid; the derived classes return string literals, which live
    // as long as the program.
    virtual const char* alanAdi() const = 0;
    SiraliJson alanlarJsonu(bool tam) const override;

  private:
    std::optional<AdKaydi> kayit_;
};

// satis() creates it without a product when the name is ambiguous, and the Soru around it then
// lists the candidates.
class SatisCikarNiyeti final : public TekKayitliNiyet {
  public:
    explicit SatisCikarNiyeti(std::optional<AdKaydi> urun = std::nullopt)
        : TekKayitliNiyet(std::move(urun)) {}
    QString tur() const override { return QStringLiteral("satis_cikar"); }
    const std::optional<AdKaydi>& urun() const { return kayit(); }

  protected:
    const char* alanAdi() const override { return "urun"; }
};

class CariBakiyeNiyeti final : public TekKayitliNiyet {
  public:
    explicit CariBakiyeNiyeti(std::optional<AdKaydi> cari = std::nullopt)
        : TekKayitliNiyet(std::move(cari)) {}
    QString tur() const override { return QStringLiteral("cari_bakiye"); }
    const std::optional<AdKaydi>& cari() const { return kayit(); }

  protected:
    const char* alanAdi() const override { return "cari"; }
};

class StokSorguNiyeti final : public TekKayitliNiyet {
  public:
    explicit StokSorguNiyeti(std::optional<AdKaydi> urun = std::nullopt)
        : TekKayitliNiyet(std::move(urun)) {}
    QString tur() const override { return QStringLiteral("stok_sorgu"); }
    const std::optional<AdKaydi>& urun() const { return kayit(); }

  protected:
    const char* alanAdi() const override { return "urun"; }
};

class FiyatSorguNiyeti final : public TekKayitliNiyet {
  public:
    explicit FiyatSorguNiyeti(std::optional<AdKaydi> urun = std::nullopt)
        : TekKayitliNiyet(std::move(urun)) {}
    QString tur() const override { return QStringLiteral("fiyat_sorgu"); }
    const std::optional<AdKaydi>& urun() const { return kayit(); }

  protected:
    const char* alanAdi() const override { return "urun"; }
};

class GunlukOzetNiyeti final : public Niyet {
  public:
    explicit GunlukOzetNiyeti(QDate gun) : gun_(gun) {}
    QString tur() const override { return QStringLiteral("gunluk_ozet"); }
    QDate gun() const { return gun_; }

  protected:
    SiraliJson alanlarJsonu(bool tam) const override;

  private:
    QDate gun_;
};

// hesap may be empty and is then written as null; gun has to be passed, as there is no default.
class KasaDurumuNiyeti final : public Niyet {
  public:
    KasaDurumuNiyeti(std::optional<AdKaydi> hesap, QDate gun)
        : hesap_(std::move(hesap)), gun_(gun) {}
    QString tur() const override { return QStringLiteral("kasa_durumu"); }
    const std::optional<AdKaydi>& hesap() const { return hesap_; }
    QDate gun() const { return gun_; }

  protected:
    SiraliJson alanlarJsonu(bool tam) const override;

  private:
    std::optional<AdKaydi> hesap_;
    QDate gun_;
};

// Both ends of the period are stored as given; the constructor does not compare them.
class VadesiGelenlerNiyeti final : public Niyet {
  public:
    VadesiGelenlerNiyeti(QDate gun, QDate bitis) : gun_(gun), bitis_(bitis) {}
    QString tur() const override { return QStringLiteral("vadesi_gelenler"); }
    QDate gun() const { return gun_; }
    QDate bitis() const { return bitis_; }

  protected:
    SiraliJson alanlarJsonu(bool tam) const override;

  private:
    QDate gun_;
    QDate bitis_;
};

// gezinme() fills the target from Cozum::hedef(), and its value name goes into the JSON, for
// instance "kasa".
class EkranAcNiyeti final : public Niyet {
  public:
    explicit EkranAcNiyeti(EkranHedefi hedef) : hedef_(hedef) {}
    QString tur() const override { return QStringLiteral("ekran_ac"); }
    EkranHedefi hedef() const { return hedef_; }

  protected:
    SiraliJson alanlarJsonu(bool tam) const override;

  private:
    EkranHedefi hedef_;
};

// Alanı olmayan niyetler: her birinin tek paylaşılan örneği yeter, iki örnek hep eşittir.
template <class T>
class SabitNiyet : public Niyet {
  public:
    // T is the derived class itself, so each type gets its own static object, built on the first
    // call with thread-safe initialisation. Callers share the pointer, and no new object is
    // created per command.
    static const std::shared_ptr<const T>& sabit() {
        static const std::shared_ptr<const T> o = std::make_shared<const T>();
        return o;
    }
};

// Like the classes after it that derive from SabitNiyet, it adds just tur(); alanlarJsonu() stays
// at the empty default of Niyet.
class SepetToplamNiyeti final : public SabitNiyet<SepetToplamNiyeti> {
  public:
    QString tur() const override { return QStringLiteral("sepet_toplam"); }
};
class SepetTemizleNiyeti final : public SabitNiyet<SepetTemizleNiyeti> {
  public:
    QString tur() const override { return QStringLiteral("sepet_temizle"); }
};
class BekleyenKayitlarNiyeti final : public SabitNiyet<BekleyenKayitlarNiyeti> {
  public:
    QString tur() const override { return QStringLiteral("bekleyen_kayitlar"); }
};
class ReddedilenKayitlarNiyeti final : public SabitNiyet<ReddedilenKayitlarNiyeti> {
  public:
    QString tur() const override { return QStringLiteral("reddedilen_kayitlar"); }
};
class SonKaydiIptalNiyeti final : public SabitNiyet<SonKaydiIptalNiyeti> {
  public:
    QString tur() const override { return QStringLiteral("son_kaydi_iptal"); }
};
class VazgecNiyeti final : public SabitNiyet<VazgecNiyeti> {
  public:
    QString tur() const override { return QStringLiteral("vazgec"); }
};
class OnaylaNiyeti final : public SabitNiyet<OnaylaNiyeti> {
  public:
    QString tur() const override { return QStringLiteral("onayla"); }
};
class EsitleNiyeti final : public SabitNiyet<EsitleNiyeti> {
  public:
    QString tur() const override { return QStringLiteral("esitle"); }
};
// Tested first in gezinme(), so a help phrase wins over the basket and screen rules.
class YardimNiyeti final : public SabitNiyet<YardimNiyeti> {
  public:
    QString tur() const override { return QStringLiteral("yardim"); }
};
class TekrarlaNiyeti final : public SabitNiyet<TekrarlaNiyeti> {
  public:
    QString tur() const override { return QStringLiteral("tekrarla"); }
};

// Kullanıcıya geri sorulan soru. alan: "cari", "hesap", "kategori", "tutar", "urun", "miktar",
// "tur" ya da "ad"; adaylar boşsa yanıt söylenir ya da yazılır; eksik: doldurulabildiği kadarıyla
// niyet (boş olamaz).
class Soru final : public CozumSonucu {
  public:
    // eksik must not be null. The candidates keep the order given, and that order counts in
    // equality.
    Soru(QString alan, QString metin, QList<AdKaydi> adaylar, NiyetPtr eksik);
    const QString& alan() const { return alan_; }
    const QString& metin() const { return metin_; }
    const QList<AdKaydi>& adaylar() const { return adaylar_; }
    const NiyetPtr& eksik() const { return eksik_; }
    SiraliJson toJson() const override;

  protected:
    SiraliJson esitlikJsonu() const override;

  private:
    QString alan_;
    QString metin_;
    QList<AdKaydi> adaylar_;
    // Its type tells what the answer completes, and its filled fields, such as lines already read,
    // survive the question.
    NiyetPtr eksik_;
};

// Anlaşılmayan komut; ileti nedenin sabit metnidir.
class Anlasilmadi final : public CozumSonucu {
  public:
    explicit Anlasilmadi(AnlasilmamaNedeni neden);
    const QString& mesaj() const { return mesaj_; }
    AnlasilmamaNedeni neden() const { return neden_; }
    SiraliJson toJson() const override;

    // Static, so the text for a reason can be had without building a result.
    static QString mesajMetni(AnlasilmamaNedeni neden);

  private:
    QString mesaj_;
    AnlasilmamaNedeni neden_;
};

}  // namespace lorbek
