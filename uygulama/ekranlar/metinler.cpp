/*
 * Builds the app's Turkish sentences, labels and count texts by joining fixed literals with values
 * the caller passes in. Most values go in exactly as given, so amounts and names must arrive
 * already formatted. Because the pieces are concatenated rather than filled into placeholders, a
 * percent sign inside a company or user name stays plain text. Longer labels reuse the shorter
 * ones: the company labels share alanAdi, and the session line goes through kullaniciSatiri to
 * rolAdi. Real computation happens only where a wait, a file size or a point in time has to be
 * turned into words.
 */
#include "ekranlar/metinler.h"

#include "hesap/dec.h"
#include "kesinti/sepet_durumu.h"  // fiyatlarGuncellendiMetni

namespace lorbek {

namespace {

// Dosya uzantısı gibi teknik Latin belirteçleri: yalnız ASCII harfler büyütülür (gif → GIF).
QString asciiBuyuk(const QString& s) {
    // Works on a copy and shifts each letter by the distance between the two ASCII ranges: g is
    // 103, and 103 - 97 + 65 = 71, which is G. Digits and letters such as ş or ı fall outside the
    // range test and stay as they are.
    QString r = s;
    for (QChar& c : r) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    }
    return r;
}

}  // namespace

// Only an absent label drops the comma. A present but empty one still counts as present, so
// callers pass nullopt when there is no label.
QString Metinler::alanAdi(const QString& firma, const std::optional<QString>& turEtiketi) {
    return turEtiketi ? firma + QStringLiteral(", ") + *turEtiketi : firma;
}

QString Metinler::firmaDegistirEtiketi(const QString& firma,
                                       const std::optional<QString>& turEtiketi) {
    return QStringLiteral("Firma değiştir") + QStringLiteral(", açık firma: ") +
           alanAdi(firma, turEtiketi);
}

QString Metinler::acikHesap(const QString& hesap) {
    return QStringLiteral("Hesap: ") + hesap;
}

QString Metinler::hesapAcildi(const QString& hesap) {
    return hesap + QStringLiteral(" hesabı açıldı.");
}

// The first sentence depends on whether the account has companies that can still be added; the
// hint about switching accounts closes both variants.
QString Metinler::baskaFirmaYok(bool eklenebilirVar) {
    const QString bas =
        eklenebilirVar
            ? QStringLiteral(
                  "Uygulamada yalnız bu firma açık. Hesabınızdaki öbür firmaları "
                  "aşağıdan uygulamaya ekleyebilirsiniz.")
            : QStringLiteral(
                  "Uygulamada başka firma yok. Hesabınızda başka firma varsa internet varken "
                  "burada \"Uygulamaya eklenebilecek firmalar\" altında görünür ve eklenebilir; "
                  "yeni alanı web panelinden açabilirsiniz.");
    return bas + QStringLiteral(" Başka bir hesaba da geçebilirsiniz.");
}

QString Metinler::firmaEkle(const QString& firma) {
    return QStringLiteral("Ekle: ") + firma;
}

// Starts with the same words as firmaEkle, so the longer label begins like the short one; change
// the prefix in both together.
QString Metinler::firmaEkleEtiketi(const QString& firma, const std::optional<QString>& turEtiketi) {
    return QStringLiteral("Ekle: ") + alanAdi(firma, turEtiketi) +
           QStringLiteral(", uygulamaya eklenebilecek firma");
}

QString Metinler::hesabaGec(const QString& hesap) {
    return QStringLiteral("Hesaba geç: ") + hesap;
}

QString Metinler::hesabaGecEtiketi(const QString& hesap, const std::optional<QString>& kisaAdres) {
    return kisaAdres ? hesabaGec(hesap) + QStringLiteral(", ") + *kisaAdres : hesabaGec(hesap);
}

QString Metinler::etkinAlanSatiri(const QString& firma) {
    return firma + QStringLiteral(", ") + QStringLiteral("etkin alan");
}

// An absent or empty role gives an empty string, which kullaniciSatiri uses to leave out the
// comma. An unknown role code comes back unchanged, so it is still displayed.
QString Metinler::rolAdi(const std::optional<QString>& rol) {
    if (!rol || rol->isEmpty()) return QString();
    if (*rol == QLatin1String("yonetici")) return QStringLiteral("Yönetici");
    if (*rol == QLatin1String("muhasebe")) return QStringLiteral("Muhasebe");
    if (*rol == QLatin1String("personel")) return QStringLiteral("Personel");
    if (*rol == QLatin1String("musavir")) return QStringLiteral("Mali müşavir");
    return *rol;
}

QString Metinler::kullaniciSatiri(const QString& ad, const std::optional<QString>& rol) {
    const QString etiket = rolAdi(rol);
    return etiket.isEmpty() ? ad : ad + QStringLiteral(", ") + etiket;
}

QString Metinler::oturumSatiri(const QString& ad, const std::optional<QString>& rol) {
    return QStringLiteral("Oturumdaki kullanıcı") + QStringLiteral(": ") + kullaniciSatiri(ad, rol);
}

QString Metinler::pinGirisBaslik(const QString& ad) {
    return ad + QStringLiteral(" için PIN");
}

QString Metinler::pinBekle(std::chrono::microseconds kalan) {
    // Whole-number division drops the fraction of a second, and the lower bound of 1 keeps a zero,
    // negative or sub-second wait from reading as 0.
    const qint64 s = std::max<qint64>(kalan.count() / 1000000, 1);
    // Below 120 the wait is given in seconds, from there on in minutes rounded up: 119 stays "119
    // saniye", 120 gives 179 / 60 = 2 and 121 gives 180 / 60 = 3 minutes.
    const QString bekleme = s < 120 ? QString::number(s) + QStringLiteral(" saniye")
                                    : QString::number((s + 59) / 60) + QStringLiteral(" dakika");
    return QStringLiteral("Çok fazla yanlış deneme. ") + bekleme +
           QStringLiteral(" sonra yeniden deneyin.");
}

QString Metinler::kullaniciCikarSoru(const QString& ad) {
    return ad + QStringLiteral(" cihazdan çıkarılsın mı?");
}

QString Metinler::kullaniciCikarildi(const QString& ad) {
    return ad + QStringLiteral(" cihazdan çıkarıldı.");
}

QString Metinler::kullaniciEklendi(const QString& ad) {
    return ad + QStringLiteral(" cihaza eklendi.");
}

QString Metinler::firmaEklendi(const QString& firma) {
    return firma +
           QStringLiteral(" uygulamaya eklendi. Firma değiştir listesinden geçebilirsiniz.");
}

QString Metinler::alanaGecildi(const QString& firma) {
    return firma + QStringLiteral(" alanına geçildi.");
}

QString Metinler::paketAdi(const std::optional<QString>& paket) {
    if (paket) {
        if (*paket == QLatin1String("ticari")) return QStringLiteral("Ticari");
        if (*paket == QLatin1String("esnaf")) return QStringLiteral("Esnaf");
        if (*paket == QLatin1String("seyyar")) return QStringLiteral("Seyyar");
        if (*paket == QLatin1String("apartman")) return QStringLiteral("Apartman");
        if (*paket == QLatin1String("kisisel")) return QStringLiteral("Kişisel");
    }
    // Reached for an absent package as well as an unknown code; unlike rolAdi, the raw code is not
    // displayed.
    return QStringLiteral("Lorbek");
}

QString Metinler::webdeAcEtiketi(const QString& etiket) {
    return etiket + QStringLiteral(", web panelinde açılır");
}

QString Metinler::itibariyla(const QString& zaman) {
    return zaman + QStringLiteral(" itibarıyla");
}

QString Metinler::siraliDurum(const QString& sutun, bool artan) {
    return sutun + QStringLiteral(" sütununa göre ") +
           (artan ? QStringLiteral("artan") : QStringLiteral("azalan")) + QStringLiteral(" sıralı");
}

QString Metinler::kayitSayisi(qint64 sayi) {
    return QString::number(sayi) + QStringLiteral(" kayıt");
}

QString Metinler::bolumSayisi(qint64 sayi) {
    return QString::number(sayi) + QStringLiteral(" bölüm");
}

// The unit follows the number unchanged, since Turkish nouns stay singular after a numeral.
QString Metinler::adetMetni(qint64 sayi, const QString& birim) {
    return QString::number(sayi) + QStringLiteral(" ") + birim;
}

QString Metinler::fiyatlarGuncellendi(const std::optional<QString>& liste, const QString& toplam) {
    // Cümle sepetle birlikte kesinti katmanındadır (sepet onu kendisi verir).
    return fiyatlarGuncellendiMetni(liste, toplam);
}

QString Metinler::fazlaTutar(const QString& tutar) {
    return tutar + QStringLiteral(
                       " fazla: açık borcu aşan tutar kişinin alacağı olarak kalır, yeni borçlara "
                       "otomatik mahsup edilir.");
}

QString Metinler::fisYuklenemedi(const QString& neden) {
    return QStringLiteral("Fotoğraf yüklenemedi: ") + neden;
}

QString Metinler::fisEklendi(const QString& uzanti, qint64 bayt) {
    // A negative size is treated as 0, which then reads "0 KB".
    const qint64 b = std::max<qint64>(bayt, 0);
    QString boyut;
    if (b < 1048576) {
        // Rounds up to whole KB, so a single byte shows as 1 KB and 1536 bytes as 2559 / 1024 = 2
        // KB.
        boyut = QString::number((b + 1023) / 1024) + QStringLiteral(" KB");
    } else {
        // Decimal division to one place, rounding halves up: 1572864 bytes give 1.5, and the dot
        // becomes the Turkish decimal comma, "1,5 MB".
        const Dec mb = Dec(static_cast<long long>(b)).dividedBy(Dec(1048576), 1, Yuvarlama::halfUp);
        boyut = mb.toString().replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" MB");
    }
    return QStringLiteral("Fiş eklendi: ") + asciiBuyuk(uzanti) + QStringLiteral(", ") + boyut;
}

QString Metinler::devirFarki(const QString& tutar) {
    return QStringLiteral("Fark ") + tutar;
}

// The error comes first and should be a complete sentence. The text states that the handover was
// saved, so use it only once the save has succeeded.
QString Metinler::devirYazdirmaHatasi(const QString& hata) {
    return hata + QStringLiteral(" Devir kaydedildi; fişi Kayıtlar ekranından yazdırabilirsiniz.");
}

// An empty list would leave just the prefix, so callers check for entries first.
QString Metinler::butceUyaranlar(const QStringList& kategoriler) {
    return QStringLiteral("%80'i geçti: ") + kategoriler.join(QStringLiteral(", "));
}

QString Metinler::butceAsanlar(const QStringList& kategoriler) {
    return QStringLiteral("Aşıldı: ") + kategoriler.join(QStringLiteral(", "));
}

QString Metinler::butceAsildiSayisi(qint64 sayi) {
    return QString::number(sayi) + QStringLiteral(" kategori limiti aştı");
}

QString Metinler::butceSatiri(const QString& kategori, const QString& harcanan,
                              const QString& limit) {
    return QStringLiteral("Bu ay ") + kategori + QStringLiteral(": ") + harcanan +
           QStringLiteral(" / ") + limit + QStringLiteral(" (tahmini)");
}

QString Metinler::esikDuyurusu(const QString& kategori, qint64 yuzde) {
    return kategori + QStringLiteral(" bütçesinin yüzde ") + QString::number(yuzde) +
           QStringLiteral("'ine ulaşıldı (tahmini).");
}

std::optional<QString> saatMetni(const std::optional<QString>& an, An simdi) {
    const auto okunan = isoOku(an.value_or(QString()));
    if (!okunan) return std::nullopt;
    // Both instants are converted to local time before their dates are compared, so the day
    // changes at local midnight. At UTC+3, 22:30 UTC on 4 May is 01:30 on 5 May: it reads "01:30"
    // during 5 May and "05.05 01:30" on 6 May.
    const QDateTime yerel = anDateTime(*okunan).toLocalTime();
    const QDateTime suan = anDateTime(simdi).toLocalTime();
    const QString saat = yerel.toString(QStringLiteral("HH:mm"));
    // The comparison includes the year, so the same day of another year still gets the day and
    // month prefix.
    if (yerel.date() == suan.date()) return saat;
    return yerel.toString(QStringLiteral("dd.MM")) + QStringLiteral(" ") + saat;
}

}  // namespace lorbek
