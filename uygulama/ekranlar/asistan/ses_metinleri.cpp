/*
 * Holds the assistant's ready Turkish sentences and builds the ones that need a name, a price or
 * an amount filled in. The constants are complete replies, while the functions join a fixed
 * pattern to the text they receive. ekranEtiketi() supplies a screen name that fits the label
 * parameter of ekranAcildi() and ekranYok(), so a target becomes a full sentence in two steps.
 * Nothing here keeps state between calls.
 */
#include "ekranlar/asistan/ses_metinleri.h"

namespace lorbek {

const QString SesMetinleri::kBilgiYok = QStringLiteral("Bu bilgi bu cihazda yok.");
const QString SesMetinleri::kVadeYok = QStringLiteral("Vade bilgisi bu cihazda yok.");
const QString SesMetinleri::kTekrarYok = QStringLiteral("Tekrarlanacak cevap yok.");
const QString SesMetinleri::kOrnekler = QStringLiteral("Örnek komutlar ekranda.");
const QString SesMetinleri::kEsitlemeBasladi = QStringLiteral("Eşitleme başlatıldı.");
const QString SesMetinleri::kEsitlemeBaslamadi = QStringLiteral("Eşitleme şu anda başlatılamıyor.");
const QString SesMetinleri::kBuAlandaYok = QStringLiteral("Bu işlem bu alanda sesle yapılamıyor.");
const QString SesMetinleri::kTaslakEkranda =
    QStringLiteral("Taslak ekranda. Özeti dinleyip onaylayın.");
const QString SesMetinleri::kSepetYok = QStringLiteral("Satış ekranında sepet yok.");
const QString SesMetinleri::kUrunSepetteYok = QStringLiteral("Bu ürün sepette yok.");
const QString SesMetinleri::kOnayBekleyenYok = QStringLiteral("Onay bekleyen taslak yok.");
const QString SesMetinleri::kTaslakBirakildi = QStringLiteral("Taslak bırakıldı.");
const QString SesMetinleri::kOnaylandi = QStringLiteral("Taslak onaylandı.");
const QString SesMetinleri::kOzetOkunuyor =
    QStringLiteral("Özet okunuyor; bitince yeniden onaylayın ya da Onayla düğmesine basın.");
const QString SesMetinleri::kIptalYok = QStringLiteral("İptal edilebilecek kayıt yok.");
const QString SesMetinleri::kIptalAcildi =
    QStringLiteral("Son kaydın iptal penceresi açıldı; gerekçeyi yazıp onaylayın.");
const QString SesMetinleri::kYaziliKomut = QStringLiteral("Bu cihazda komutlar yazılarak verilir.");
const QString SesMetinleri::kDuyamadim = QStringLiteral("Duyamadım; tekrar söyleyin ya da yazın.");

QString SesMetinleri::ekranAcildi(const QString& etiket) {
    return etiket + QStringLiteral(" ekranı açıldı.");
}

QString SesMetinleri::ekranYok(const QString& etiket) {
    return etiket + QStringLiteral(" ekranı bu alanda yok.");
}

// The price arrives already put into words and is inserted unchanged. "Ekmek" with "on lira" gives
// "Ekmek fiyatı on lira.", and "Ekmek" with nullopt gives "Ekmek fiyatı bulunamadı."
QString SesMetinleri::fiyat(const QString& urun, const std::optional<QString>& fiyat) {
    if (!fiyat) return urun + QStringLiteral(" fiyatı bulunamadı.");
    return urun + QStringLiteral(" fiyatı ") + *fiyat + QStringLiteral(".");
}

// Same choice as in fiyat(), but a missing amount is worded as unknown on this device, not as zero
// stock.
QString SesMetinleri::stok(const QString& urun, const std::optional<QString>& miktar) {
    if (!miktar) return urun + QStringLiteral(" stoğu bu cihazda yok.");
    return urun + QStringLiteral(" stoğu: ") + *miktar + QStringLiteral(".");
}

QString SesMetinleri::ekranEtiketi(EkranHedefi hedef) {
    switch (hedef) {
        case EkranHedefi::satis:
            return QStringLiteral("Satış");
        case EkranHedefi::tahsilat:
            return QStringLiteral("Tahsilat");
        case EkranHedefi::gider:
            return QStringLiteral("Gider");
        case EkranHedefi::listeler:
            return QStringLiteral("Listeler");
        case EkranHedefi::kasa:
            return QStringLiteral("Kasa");
        case EkranHedefi::kayitlar:
            return QStringLiteral("Kayıtlar");
        case EkranHedefi::ayarlar:
            return QStringLiteral("Ayarlar");
    }
    // The switch has no default, so a compiler with that warning enabled can point out a newly
    // added target. A value outside the listed ones ends here with an empty label.
    return {};
}

}  // namespace lorbek
