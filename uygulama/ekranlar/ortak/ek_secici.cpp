/*
 * Picks one image through a platform channel and returns its bytes with a normalised extension.
 * dosyaSec only supplies the default error text to al, which awaits the channel and derives the
 * extension from the returned path.
 */
#include "ekranlar/ortak/ek_secici.h"

#include "eklenti_kaydedici.h"
#include "kanallar/dosya_secici_kanali.h"
#include "kanallar/kanal_hatalari.h"
#include "metin/turkce.h"
#include "veri/ek_deposu.h"

namespace lorbek {

QString ekDosyaAdi(const QString& yol) {
    // lastIndexOf gives -1 when a separator is absent, so a bare name is taken from index 0,
    // whole.
    const qsizetype i = std::max(yol.lastIndexOf(u'\\'), yol.lastIndexOf(u'/'));
    const QString ad = yol.mid(i + 1);
    return ad.isEmpty() ? yol : ad;
}

QString ekUzantisi(const QString& dosyaAdi) {
    const qsizetype nokta = dosyaAdi.lastIndexOf(u'.');
    // A leading dot does not count: ".png" ends up as "jpg", while "a.tar.gz" gives "gz".
    QString uzanti = nokta > 0 ? dosyaAdi.mid(nokta + 1) : QString();
    uzanti.remove(u'.');
    // Uzantı bir dosya türü adıdır, Türkçe bir sözcük değil: ASCII harfler dile bakılmadan
    // küçülür ("GIF" → "gif", "gıf" değil).
    QString kucuk;
    kucuk.reserve(uzanti.size());
    for (QChar c : std::as_const(uzanti)) {
        kucuk += (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : turkceKucukHarf(c);
    }
    return kucuk.isEmpty() ? QStringLiteral("jpg") : kucuk;
}

GercekEkSecici::GercekEkSecici(std::shared_ptr<DosyaSeciciKanali> kanal)
    : kanal_(std::move(kanal)) {}

QCoro::Task<std::optional<EkDosyasi>> GercekEkSecici::dosyaSec() {
    return al(QStringLiteral("Dosya açılamadı. Fotoğraf izinlerini denetleyin."));
}

// hataMetni is taken by value so the coroutine frame owns it across the suspension.
QCoro::Task<std::optional<EkDosyasi>> GercekEkSecici::al(QString hataMetni) {
    std::optional<SecilenDosya> secilen;
    try {
        // The lookup sits inside the try so that an EklentiYokHatasi from it also becomes
        // EkHatasi.
        const auto kanal = kanal_ ? kanal_ : EklentiKaydedici::ortak().kanal<DosyaSeciciKanali>();
        auto secim = kanal->resimSec(EkDeposu::kEnBuyukBoyut);
        secilen = co_await secim;
    } catch (const PlatformHatasi& h) {
        if (h.kod() == QLatin1String(DosyaSeciciKanali::kCokBuyuk))
            throw EkHatasi(QStringLiteral("Dosya en çok 10 MB olabilir."));
        throw EkHatasi(hataMetni);
    } catch (const EklentiYokHatasi&) {
        throw EkHatasi(hataMetni);
    }
    if (!secilen) co_return std::nullopt;
    co_return EkDosyasi{std::move(secilen->baytlar), ekUzantisi(ekDosyaAdi(secilen->yol))};
}

}  // namespace lorbek
