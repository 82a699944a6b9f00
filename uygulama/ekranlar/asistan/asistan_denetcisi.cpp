/*
 * Takes command text, typed or recognised from the microphone, to a spoken or shown answer, a
 * question with candidates, a draft or a reply to the confirmation strip. komut clears earlier
 * choices and calls calistir, which resolves the text against a catalogue; isle then branches on
 * the type of the result, and niyet, soru and cevapVer carry it on. dinle gathers recognised text
 * and passes it to komut, while adaySec re-enters the same path with the user's choice. The
 * coroutines share the state, the shown texts, the candidates and the remembered searches, and
 * announce changes through haber. dispose may run while one of them is suspended, so the longer
 * paths test kapandi_ again after waiting.
 */
#include "ekranlar/asistan/asistan_denetcisi.h"

#include <algorithm>
#include <exception>

#include "altyapi/koruma.h"
#include "ekranlar/asistan/ses_katalog_kaynagi.h"
#include "ekranlar/asistan/ses_metinleri.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/kesinti_servisi.h"
#include "ses/asistan_kanali.h"
#include "ses/duyuru_kuyrugu.h"
#include "ses/onay_seridi_durumu.h"
#include "ses/seslendirme.h"

namespace lorbek {

namespace {

using namespace std::chrono_literals;

// Dinlemeden önce her konuşmadan sonra bırakılan sessizlik.
constexpr std::chrono::microseconds kDinlemeAraligi = 600ms;

// Tek kayıttan tamamlanabilen niyetin aday kurucusu; öteki niyetlerde boş.
std::function<NiyetPtr(const AdKaydi&)> asistanAdayKurucusu(const NiyetPtr& eksik) {
    if (std::dynamic_pointer_cast<const FiyatSorguNiyeti>(eksik))
        return [](const AdKaydi& k) { return std::make_shared<const FiyatSorguNiyeti>(k); };
    if (std::dynamic_pointer_cast<const StokSorguNiyeti>(eksik))
        return [](const AdKaydi& k) { return std::make_shared<const StokSorguNiyeti>(k); };
    if (std::dynamic_pointer_cast<const CariBakiyeNiyeti>(eksik))
        return [](const AdKaydi& k) { return std::make_shared<const CariBakiyeNiyeti>(k); };
    if (std::dynamic_pointer_cast<const SatisCikarNiyeti>(eksik))
        return [](const AdKaydi& k) { return std::make_shared<const SatisCikarNiyeti>(k); };
    // The quantity is copied into the builder, so it outlives the incomplete intent: if 3 was
    // heard, whichever record is picked gives an intent for that record with 3.
    if (auto m = std::dynamic_pointer_cast<const SatisMiktarNiyeti>(eksik)) {
        return [miktar = m->miktar()](const AdKaydi& k) {
            return std::make_shared<const SatisMiktarNiyeti>(k, miktar);
        };
    }
    // An empty function tests false in soru, which then offers no list for this intent.
    return {};
}

// Panelde liste yokken sorunun "listeden seçin" cümlesi düşer: söylenen her yönerge ekranda
// yapılabilir olmalı.
QString listesizSoru(const QString& metin) {
    QString sonuc = metin;
    for (const QString& cumle :
         {QStringLiteral(" Ürünü listeden seçin."), QStringLiteral(" Hesabı listeden seçin."),
          QStringLiteral(" Listeden seçin.")}) {
        // The comparison is case sensitive, so the bare " Listeden seçin." does not match the end
        // of " Ürünü listeden seçin."; each form needs its own entry. "Hangi ürün? Ürünü listeden
        // seçin." becomes "Hangi ürün?".
        if (sonuc.endsWith(cumle)) sonuc.chop(cumle.size());
    }
    return sonuc;
}

}  // namespace

AsistanDenetcisi::AsistanDenetcisi(Degerler d) : d_(std::move(d)) {
    // Filling the recogniser here lets dinle, durdur and dispose use it without checking for an
    // empty pointer.
    if (!d_.tanima) d_.tanima = tanimaSec();
}

std::shared_ptr<AsistanDenetcisi> AsistanDenetcisi::yeni(Degerler d) {
    return std::make_shared<AsistanDenetcisi>(std::move(d));
}

AsistanDenetcisi::~AsistanDenetcisi() = default;

void AsistanDenetcisi::haber() {
    if (!kapandi_) bildir();
}

std::shared_ptr<DuyuruKuyrugu> AsistanDenetcisi::kuyruk() const {
    return d_.kuyruk ? d_.kuyruk : DuyuruKuyrugu::of();
}

QDate AsistanDenetcisi::bugun() const {
    return yerelTarih(d_.saat());
}

bool AsistanDenetcisi::seritBekliyor() const {
    if (!d_.kanal || !d_.kanal->baglanti()) return false;
    // A true result also means that the channel, its connection and the strip state are all
    // present; seritSesleOnaylar and isle follow those pointers on the strength of it.
    const OnaySeridiDurumu* serit = d_.kanal->baglanti()->durum();
    return serit && serit->gorunur();
}

bool AsistanDenetcisi::seritSesleOnaylar() const {
    return seritBekliyor() && !d_.kanal->baglanti()->durum()->sesliOnayKapali();
}

SesBaglami AsistanDenetcisi::seritsizBaglam() const {
    if (d_.kanal && d_.kanal->sepet()) return SesBaglami::satis;
    return SesBaglami::genel;
}

SesBaglami AsistanDenetcisi::baglam() const {
    if (seritBekliyor()) return SesBaglami::onayBekliyor;
    return seritsizBaglam();
}

QCoro::Task<> AsistanDenetcisi::komut(QString metin) {
    if (kapandi_) co_return;
    // Choices belong to one command. Without this, a product picked for an earlier command would
    // silently answer the same search words in a new one.
    secilen_.clear();
    auto c = calistir(std::move(metin));
    co_await c;
}

void AsistanDenetcisi::katalogHazirla() {
    if (kapandi_ || !d_.katalogHazirla) return;
    koru("asistan kataloğu", [this] { d_.katalogHazirla(); });
}

QCoro::Task<> AsistanDenetcisi::calistir(QString metin) {
    if (kapandi_) co_return;
    // Kabuk denetçiyi komut sürerken bırakabilir: bitene dek canlı kalır.
    auto self = weak_from_this().lock();
    try {
        // The text is kept as heard because adaySec resolves it again after a choice.
        duyulan_ = metin;
        adaylar_.clear();
        aramalar_.clear();
        ornekler_ = false;
        durum_ = AsistanDurumu::cozuyor;
        haber();
        SesKatalogu katalog;
        // The awaited source wins when both are given; with neither, the command is resolved
        // against a default-constructed catalogue.
        if (d_.katalogAl) {
            auto alis = d_.katalogAl();
            SesKatalogu gelen = co_await alis;
            // The panel may have been closed while the catalogue was being fetched; nothing is
            // resolved or answered after that.
            if (kapandi_) co_return;
            katalog = std::move(gelen);
        } else if (d_.katalog) {
            katalog = d_.katalog();
        }
        // Ürün aramasının seçilmiş cevabı seçilen üründür; birden çok sonuç veren arama aday
        // listesi için hatırlanır.
        if (katalog.urunAra) {
            // The capture copies the original search before the assignment replaces it, so asil
            // calls the real search and not this wrapper.
            katalog.urunAra = [this, asil = katalog.urunAra](const QString& sozler) {
                if (const auto it = secilen_.constFind(sozler); it != secilen_.cend())
                    return QList<AdKaydi>{*it};
                QList<AdKaydi> bulunan = asil(sozler);
                // At most five results are remembered, and soru compares this list with the
                // question's candidates by length and key. A search with 8 hits is stored as 5 and
                // can match only a question that offers those same five in the same order.
                if (bulunan.size() > 1) aramalar_.insert(sozler, bulunan.mid(0, 5));
                return bulunan;
            };
        }
        const QDateTime simdi = anDateTime(d_.saat()).toLocalTime();
        const SesBaglami b = baglam();
        CozumSonucuPtr sonuc = cozumleyici_.coz(metin, katalog, simdi, b);
        // Sesle onaylanamayan taslak (seçim bekliyor, tutar sınırı, özet duyulmadı) beklerken
        // onay yanıtı olmayan metin yeni bir komuttur: taslak her komutu tutup "evet, onayla
        // deyin" demez. Onay, ret, yardım ve tekrar yine şeride gider.
        if (b == SesBaglami::onayBekliyor && !seritSesleOnaylar()) {
            const auto a = std::dynamic_pointer_cast<const Anlasilmadi>(sonuc);
            if (a && a->neden() == AnlasilmamaNedeni::onayBelirsiz)
                sonuc = cozumleyici_.coz(metin, katalog, simdi, seritsizBaglam());
        }
        // Arkada yenisi kurulduysa bu kopya eski kataloğun sonuncusu olabilir: GUI'de değil
        // bir iş parçacığında bırakılır (cevap konuşulurken yeni katalog devralınmış olur).
        katalogBirak(std::move(katalog));
        // Resolving is over before the result is handled; soru and cevapVer set their own states
        // from here on.
        durum_ = AsistanDurumu::bos;
        auto is = isle(std::move(sonuc), metin);
        co_await is;
    } catch (...) {
        // Yarım kalan komut paneli "çözüyor"da ya da "soruyor"da bırakmasın.
        if (durum_ != AsistanDurumu::bos) {
            durum_ = AsistanDurumu::bos;
            haber();
        }
        throw;
    }
}

QCoro::Task<> AsistanDenetcisi::adaySec(AsistanAdayi aday) {
    if (kapandi_) co_return;
    auto self = weak_from_this().lock();
    adaylar_.clear();
    haber();
    if (!aday.arama.isEmpty()) {
        // Aramanın cevabı seçilen ürün olur; komut öteki satırlarıyla yeniden çözülür.
        secilen_.insert(aday.arama, aday.kayit);
        // calistir is called directly because komut would clear secilen_. If two products in one
        // command are ambiguous, the first choice is stored, the second question is asked, and the
        // next run finds both answers in place.
        auto c = calistir(duyulan_.value_or(aday.kayit.ad));
        co_await c;
        co_return;
    }
    NiyetPtr tam = aday.kurucu ? aday.kurucu(aday.kayit) : nullptr;
    if (!tam) co_return;
    try {
        // The built intent is already complete, so it goes straight to isle without another
        // resolve.
        auto is = isle(tam, duyulan_.value_or(aday.kayit.ad));
        co_await is;
    } catch (...) {
        if (durum_ != AsistanDurumu::bos) {
            durum_ = AsistanDurumu::bos;
            haber();
        }
        throw;
    }
}

QCoro::Task<> AsistanDenetcisi::isle(CozumSonucuPtr sonuc, QString duyulan) {
    if (auto a = std::dynamic_pointer_cast<const Anlasilmadi>(sonuc)) {
        if (a->neden() == AnlasilmamaNedeni::onayBelirsiz && seritBekliyor()) {
            auto baglanti = d_.kanal->baglanti();
            auto yanit = baglanti->sesliYanit(OnayYaniti::belirsiz);
            co_await yanit;
            // Şerit yönergeyi kendisi söyler.
            goster(OnaySeridiDurumu::kBelirsiz);
            co_return;
        }
        // Set before cevapVer, whose first notification shows the examples together with the
        // message.
        ornekler_ = true;
        auto c = cevapVer(a->mesaj());
        co_await c;
        co_return;
    }
    if (auto s = std::dynamic_pointer_cast<const Soru>(sonuc)) {
        auto c = soru(std::move(s), std::move(duyulan));
        co_await c;
        co_return;
    }
    if (auto n = std::dynamic_pointer_cast<const Niyet>(sonuc)) {
        auto c = niyet(std::move(n), std::move(duyulan));
        co_await c;
    }
}

QCoro::Task<> AsistanDenetcisi::niyet(NiyetPtr n, QString duyulan) {
    // Tested before the other types, so an intent that is a YazmaNiyeti goes to the draft path
    // whatever else it is.
    if (auto y = std::dynamic_pointer_cast<const YazmaNiyeti>(n)) {
        auto c = yazma(std::move(y), std::move(duyulan));
        co_await c;
        co_return;
    }
    if (std::dynamic_pointer_cast<const TekrarlaNiyeti>(n)) {
        // Passing false keeps the repeat from being stored. When nothing has been answered yet,
        // kTekrarYok is spoken but sonCevap_ stays empty, so it never becomes the answer to
        // repeat.
        auto c = cevapVer(sonCevap_.value_or(SesMetinleri::kTekrarYok), false);
        co_await c;
        co_return;
    }
    if (auto s = std::dynamic_pointer_cast<const SatisEkleNiyeti>(n)) {
        auto c = satisEkle(std::move(s), std::move(duyulan));
        co_await c;
        co_return;
    }
    if (std::dynamic_pointer_cast<const SonKaydiIptalNiyeti>(n)) {
        auto c = sonKaydiIptal(std::move(duyulan));
        co_await c;
        co_return;
    }
    if (std::dynamic_pointer_cast<const OnaylaNiyeti>(n)) {
        auto c = sesliOnay(OnayYaniti::onay);
        co_await c;
        co_return;
    }
    if (std::dynamic_pointer_cast<const VazgecNiyeti>(n)) {
        auto c = sesliOnay(OnayYaniti::ret);
        co_await c;
        co_return;
    }
    // Queries are tried first and basket intents only when that gives nothing; an intent neither
    // recognises ends without an answer.
    std::optional<Cevap> cevap = sorguCevabi(*n);
    if (!cevap) cevap = sepetCevabi(*n);
    if (!cevap) co_return;
    auto c = cevapVer(cevap->metin, true, cevap->soyle);
    co_await c;
}

QCoro::Task<> AsistanDenetcisi::soru(std::shared_ptr<const Soru> s, QString duyulan) {
    // This reference points into the question object, which the coroutine's own parameter keeps
    // alive across the waits below.
    const NiyetPtr& eksik = s->eksik();
    auto yazmaNiyeti = std::dynamic_pointer_cast<const YazmaNiyeti>(eksik);
    const bool hizliCari = std::dynamic_pointer_cast<const HizliCariNiyeti>(eksik) != nullptr;
    // A write intent with a gap still becomes a draft, and the question travels with it. Only a
    // missing "tur" is asked here instead, and the quick account intent goes to its form below.
    if (yazmaNiyeti && !hizliCari && s->alan() != QStringLiteral("tur")) {
        auto c = yazma(std::move(yazmaNiyeti), std::move(duyulan), s);
        co_await c;
        co_return;
    }
    if (hizliCari) {
        auto taslak = std::make_shared<HizliCariTaslagi>();
        taslak->duyulanMetin = duyulan;
        if (d_.hizliCariAc) {
            // The form is awaited first, so the question text is spoken only after the form has
            // closed.
            auto form = d_.hizliCariAc(std::move(taslak));
            co_await form;
        }
        auto c = cevapVer(s->metin());
        co_await c;
        co_return;
    }
    durum_ = AsistanDurumu::soruyor;
    QList<AsistanAdayi> liste;
    // Ürün aramasından gelen adaylar (satış satırı da olsa) seçilince komut yeniden çözülür.
    QString arama;
    if (s->alan() == u"urun" && !s->adaylar().isEmpty()) {
        for (auto it = aramalar_.cbegin(); it != aramalar_.cend() && arama.isEmpty(); ++it) {
            if (it.value().size() != s->adaylar().size()) continue;
            bool ayni = true;
            // Keys must agree position by position; equal length alone could tie the question to a
            // different search and make the choice answer the wrong words.
            for (qsizetype i = 0; i < it.value().size() && ayni; ++i)
                ayni = it.value()[i].anahtar == s->adaylar()[i].anahtar;
            if (ayni) arama = it.key();
        }
    }
    if (!arama.isEmpty()) {
        // These candidates carry the search words and no builder, which sends adaySec down the
        // re-resolving path.
        for (const AdKaydi& k : s->adaylar()) liste.append({k, {}, {}, arama});
    } else if (auto kurucu = asistanAdayKurucusu(eksik)) {
        for (const AdKaydi& k : s->adaylar()) liste.append({k, kurucu, {}, {}});
    }
    // Labels are made once the list is complete, since telling namesakes apart needs all the
    // candidates.
    etiketle(liste);
    adaylar_ = liste;
    // "Listeden seçin" yalnız ekranda bir liste varken söylenir.
    QString metin = liste.isEmpty() ? listesizSoru(s->metin()) : s->metin();
    if (!s->adaylar().isEmpty() && !liste.isEmpty()) metin += QStringLiteral(" Listeden seçin.");
    auto c = cevapVer(metin);
    co_await c;
    // cevapVer returns early when the panel is closed and leaves the state at soruyor, so it is
    // reset here as well.
    durum_ = AsistanDurumu::bos;
    haber();
}

void AsistanDenetcisi::goster(const QString& metin) {
    cevap_ = metin;
    sonCevap_ = metin;
    haber();
}

QCoro::Task<> AsistanDenetcisi::cevapVer(QString metin, bool kaydet, bool soyle) {
    cevap_ = metin;
    if (kaydet) sonCevap_ = metin;
    haber();
    if (!soyle || kapandi_) co_return;
    durum_ = AsistanDurumu::konusuyor;
    haber();
    // The error is held until the end time, the state and the notification are done, then thrown
    // on; otherwise a failed voice would leave the panel at konusuyor.
    std::exception_ptr hata;
    try {
        std::shared_ptr<Seslendirici> ses = d_.seslendirici ? d_.seslendirici() : nullptr;
        if (ses) {
            auto kilit = kuyruk();
            auto konusma = kilit->konusurken<bool>(
                [ses, metin]() -> QCoro::Task<bool> { return ses->soyle(metin); });
            co_await konusma;
        }
    } catch (...) {
        hata = std::current_exception();
    }
    konusmaSonu_ = d_.saat();
    // Only its own state is undone: if something else changed the state during the speech, that
    // value stays.
    if (durum_ == AsistanDurumu::konusuyor) durum_ = AsistanDurumu::bos;
    haber();
    if (hata) std::rethrow_exception(hata);
}

QCoro::Task<> AsistanDenetcisi::dinle() {
    if (kapandi_) co_return;
    auto self = weak_from_this().lock();
    auto tanima = d_.tanima;
    // A second press stops the recogniser without setting durdurIstendi_, so the running turn
    // still handles the text it has received. birak sets the flag and discards it.
    if (durum_ == AsistanDurumu::dinliyor) {
        auto dur = tanima->durdur();
        co_await dur;
        co_return;
    }
    auto hazirlik = tanima->hazirla();
    const TanimaDurumu hazir = co_await hazirlik;
    if (hazir != TanimaDurumu::hazir) {
        if (d_.tanimaKapandi) d_.tanimaKapandi(hazir);
        goster(SesMetinleri::kYaziliKomut);
        co_return;
    }
    auto kilit = kuyruk();
    if (kilit->mesgul()) {
        auto sessiz = kilit->sessizlik();
        co_await sessiz;
    }
    std::chrono::microseconds bekleme{0};
    // The wait is what remains of 600 ms after the later speech. If this controller finished 200
    // ms ago and the queue last spoke 100 ms ago, the values are 400 and 500, so 500 ms is waited;
    // after 900 ms the result is -300 and there is no wait.
    if (konusmaSonu_) bekleme = kDinlemeAraligi - (d_.saat() - *konusmaSonu_);
    if (auto beri = kilit->sonKonusmadanBeri())
        bekleme = std::max(bekleme, kDinlemeAraligi - *beri);
    if (bekleme > std::chrono::microseconds{0}) {
        // Rounded up so the silence is never shorter than required: 400.2 ms becomes 401.
        auto b = d_.bekle(std::chrono::ceil<std::chrono::milliseconds>(bekleme));
        co_await b;
    }
    if (kapandi_) co_return;
    durdurIstendi_ = false;
    durum_ = AsistanDurumu::dinliyor;
    duyulan_.reset();
    haber();

    // A reply to a waiting strip gets 8 seconds, an ordinary command 15.
    const auto sure = baglam() == SesBaglami::onayBekliyor ? 8000ms : 15000ms;
    std::optional<QString> sonuc;
    try {
        auto akis = tanima->dinle(sure);
        auto it = co_await akis.begin();
        while (it != akis.end() && !kapandi_) {
            const TanimaOlayi olay = *it;
            switch (olay.tur) {
                case TanimaOlayi::Tur::ara:
                    // Interim text is only displayed; a command is run from final text alone.
                    duyulan_ = olay.metin;
                    haber();
                    break;
                case TanimaOlayi::Tur::son:
                    sonuc = olay.metin;
                    break;
                case TanimaOlayi::Tur::hata:
                    if (olay.turkceYok && d_.tanimaKapandi)
                        d_.tanimaKapandi(TanimaDurumu::cihazdaTurkceYok);
                    // An error also drops a final text received earlier in the same turn.
                    sonuc.reset();
                    break;
            }
            co_await ++it;
        }
    } catch (...) {
        // Akışın hatası dinleme turunu bitirir; sessizce yutulmaz.
        korumaRaporu("asistan dinlemesi", std::current_exception());
        sonuc.reset();
    }
    if (kapandi_) co_return;
    durum_ = AsistanDurumu::bos;
    // The flag is consumed here, so a turn ended by birak shows no "not heard" message and runs no
    // command.
    if (durdurIstendi_) {
        durdurIstendi_ = false;
        haber();
        co_return;
    }
    // No result and a result of spaces both end as empty text and get the same message.
    const QString metin = sonuc.value_or(QString()).trimmed();
    if (metin.isEmpty()) {
        goster(SesMetinleri::kDuyamadim);
        co_return;
    }
    auto k = komut(metin);
    co_await k;
}

QCoro::Task<> AsistanDenetcisi::durdur() {
    auto tanima = d_.tanima;
    auto dur = tanima->durdur();
    co_await dur;
}

QCoro::Task<> AsistanDenetcisi::birak() {
    if (durum_ != AsistanDurumu::dinliyor) co_return;
    // Set before the stop is requested, because the listening turn can finish while the stop is
    // still being awaited and must already see the flag.
    durdurIstendi_ = true;
    auto dur = durdur();
    co_await dur;
}

void AsistanDenetcisi::dispose() {
    if (kapandi_) return;
    // Marked closed before the stop begins, so the listening loop leaves at its next check and
    // haber stays silent. This function cannot await, so the stop is started and left to run.
    kapandi_ = true;
    if (durum_ == AsistanDurumu::dinliyor) korumaliBaslat("asistan dinlemesi", d_.tanima->durdur());
}

}  // namespace lorbek
