// Asistanın bir şey değiştiren işleri: yazma niyetlerinden taslaklar, satış satırları, son kaydın
// iptali, sepet komutları ve şeride iletilen sesli onay. Asistan hiçbir olayı kendisi yazmaz.
#include <QStringList>

#include "ekranlar/asistan/asistan_denetcisi.h"
#include "ekranlar/asistan/ses_metinleri.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/okuma_degerleri.h"
#include "kesinti/sepet_durumu.h"
#include "ses/asistan_kanali.h"
#include "ses/okunus.h"
#include "ses/onay_seridi_durumu.h"

namespace lorbek {

// Finds the account behind a recognised name by its key. A missing match, a key with no record and
// a DegerTuruHatasi all end as nullopt, so callers can pass an intent's optional account straight
// in, and the draft then simply carries no account.
std::optional<CariSecimi> AsistanDenetcisi::cari(const std::optional<AdKaydi>& kayit) const {
    if (!kayit) return std::nullopt;
    try {
        const auto c = d_.okuma->cari(kayit->anahtar);
        if (!c) return std::nullopt;
        return CariSecimi::ozet(*c);
    } catch (const DegerTuruHatasi&) {
        return std::nullopt;
    }
}

// List form of the lookup above. Candidates keep their order, but those not found or unreadable
// are dropped, so the result can be shorter than the input and positions must not be matched
// between the two.
std::vector<CariOzeti> AsistanDenetcisi::cariler(const QList<AdKaydi>& kayitlar) const {
    std::vector<CariOzeti> sonuc;
    for (const AdKaydi& k : kayitlar) {
        try {
            if (auto c = d_.okuma->cari(k.anahtar)) sonuc.push_back(std::move(*c));
        } catch (const DegerTuruHatasi&) {
        }
    }
    return sonuc;
}

// Collects the ids from the "h:" keys, then filters the full account list by them. The result
// therefore follows the order of d_.okuma->hesaplar(), not that of the candidates, and a repeated
// candidate adds nothing. With no usable id the accounts are not read at all.
std::vector<HesapOzeti> AsistanDenetcisi::hesaplar(const QList<AdKaydi>& kayitlar) const {
    QSet<std::int64_t> kimlikler;
    for (const AdKaydi& k : kayitlar) {
        if (auto i = id(k.anahtar, u"h:")) kimlikler.insert(*i);
    }
    std::vector<HesapOzeti> sonuc;
    if (kimlikler.isEmpty()) return sonuc;
    for (HesapOzeti& h : d_.okuma->hesaplar()) {
        if (kimlikler.contains(h.id)) sonuc.push_back(std::move(h));
    }
    return sonuc;
}

// With no channel, no basket or no summary yet, the sentence still comes out whole, with "sıfır
// lira" as the amount.
QString AsistanDenetcisi::toplam() const {
    const SepetDurumu* sepet = d_.kanal ? d_.kanal->sepet() : nullptr;
    QString tutar = QStringLiteral("sıfır lira");
    if (sepet && sepet->ozet()) tutar = tutarOkunus(Dec(sepet->ozet()->sepet.total));
    return QStringLiteral("Sepet toplamı ") + tutar + QStringLiteral(".");
}

// Built from the intent's lines rather than the draft's, so a product that satisEkle leaves out of
// the draft is still named here.
QString AsistanDenetcisi::satirlarMetni(const SatisEkleNiyeti& niyet) {
    QStringList satirlar;
    for (const SatisSatiri& s : niyet.satirlar())
        satirlar << satirOkunusu(Dec(s.miktar), s.urun.ad, s.birim);
    // Cevap ürün adıyla başlasa da cümle büyük harfle başlar ("İki ayran ...").
    return buyukBas(satirlar.join(QStringLiteral(", ")) + QStringLiteral(" sepete ekleniyor."));
}

// Index of the first basket line holding the matched product, or -1 when there is no basket, no
// match, no id under "u:" or no such line. If the lines hold products 7, none and 12, looking for
// 12 gives 2. The index is good only until the basket changes, so use it at once.
qsizetype AsistanDenetcisi::kalemSirasi(const std::optional<AdKaydi>& urunKaydi) const {
    const SepetDurumu* sepet = d_.kanal ? d_.kanal->sepet() : nullptr;
    if (!sepet || !urunKaydi) return -1;
    const auto urunId = id(urunKaydi->anahtar, u"u:");
    if (!urunId) return -1;
    const std::vector<SepetKalemi> kalemler = sepet->kalemler();
    for (qsizetype i = 0; i < static_cast<qsizetype>(kalemler.size()); ++i) {
        const auto& u = kalemler[static_cast<std::size_t>(i)].urun;
        // A line may have no product; it is passed over but still counts towards the index.
        if (u && u->id == *urunId) return i;
    }
    return -1;
}

bool AsistanDenetcisi::taslakHedefiVar(const QString& hedef) const {
    // When no alanTuru function is set, the area counts as isletme, where no target is refused.
    const AlanTuru tur = d_.alanTuru ? d_.alanTuru() : AlanTuru::isletme;
    switch (tur) {
        case AlanTuru::isletme:
            return true;
        case AlanTuru::apartman:
            // Apartmanın "tahsilat"ı aidat tahsilatıdır, satış ekranı yoktur.
            return hedef == QStringLiteral("gider") || hedef == QStringLiteral("kayitlar");
        case AlanTuru::kisisel:
            return hedef == QStringLiteral("kayitlar");
    }
    return false;
}

// Returns true only if the area accepts the target and the shell reports that it went there. The
// draft is put on the channel before navigation starts, so it is already waiting when the screen
// opens. A refused target leaves the channel untouched.
bool AsistanDenetcisi::taslakGonder(const SesTaslagiPtr& taslak, const QString& hedef) {
    if (!d_.kanal || !taslakHedefiVar(hedef)) return false;
    d_.kanal->gonder(taslak);
    if (d_.git && d_.git(hedef)) return true;
    // Kabuk ekrana gidemedi: taslak kanalda bekleyip sonra başka bir yerde açılmasın.
    if (d_.kanal->bekleyen() == taslak) d_.kanal->al<SesTaslagi>();
    return false;
}

// Turns a writing intent into the matching draft and target screen, then sends it through
// taslakGonder. The parameters are taken by value so that the coroutine frame keeps them alive
// across each co_await. When a question is open, alan names the field its candidates belong to:
// "hesap" fills hesapAdaylari and leaves cariAdaylari empty.
QCoro::Task<> AsistanDenetcisi::yazma(std::shared_ptr<const YazmaNiyeti> niyet, QString duyulan,
                                      std::shared_ptr<const Soru> soru) {
    const QList<AdKaydi> adaylar = soru ? soru->adaylar() : QList<AdKaydi>();
    const QString alan = soru ? soru->alan() : QString();
    SesTaslagiPtr taslak;
    QString hedef;
    if (auto h = std::dynamic_pointer_cast<const CariHareketNiyeti>(niyet)) {
        auto t = std::make_shared<TahsilatTaslagi>();
        // The base type covers both directions of an account movement; anything other than a
        // TahsilatNiyeti leaves the flag false.
        t->tahsilat = std::dynamic_pointer_cast<const TahsilatNiyeti>(niyet) != nullptr;
        t->cari = cari(h->cari());
        if (alan == QStringLiteral("cari")) t->cariAdaylari = cariler(adaylar);
        t->tutar = h->tutar();
        if (h->hesap()) t->hesapId = id(h->hesap()->anahtar, u"h:");
        if (alan == QStringLiteral("hesap")) t->hesapAdaylari = hesaplar(adaylar);
        t->aciklama = h->aciklama();
        // Either reason is enough to close voice approval: an uncertain name, or a question that
        // is still open. The expense and sale branches follow the same rule.
        t->sesliOnayKapali = h->adBelirsiz() || soru;
        taslak = t;
        hedef = QStringLiteral("tahsilat");
    } else if (auto g = std::dynamic_pointer_cast<const GiderNiyeti>(niyet)) {
        auto t = std::make_shared<GiderTaslagi>();
        if (g->kategori()) t->kategoriId = id(g->kategori()->anahtar, u"k:");
        t->tutar = g->tutar();
        if (g->hesap()) t->hesapId = id(g->hesap()->anahtar, u"h:");
        if (alan == QStringLiteral("hesap")) t->hesapAdaylari = hesaplar(adaylar);
        t->cari = cari(g->cari());
        t->sesliOnayKapali = g->adBelirsiz() || soru;
        taslak = t;
        hedef = QStringLiteral("gider");
    } else if (auto s = std::dynamic_pointer_cast<const SatisTamamlaNiyeti>(niyet)) {
        auto t = std::make_shared<SatisTaslagi>();
        t->odeme = s->odeme();
        t->cari = cari(s->cari());
        if (alan == QStringLiteral("cari")) t->cariAdaylari = cariler(adaylar);
        // This intent finishes the sale, whereas satisEkle builds the same draft type with bitir
        // false.
        t->bitir = true;
        t->sesliOnayKapali = s->adBelirsiz() || soru;
        taslak = t;
        hedef = QStringLiteral("satis");
    } else if (auto c = std::dynamic_pointer_cast<const HizliCariNiyeti>(niyet)) {
        auto t = std::make_shared<HizliCariTaslagi>();
        t->ad = c->ad();
        t->duyulanMetin = duyulan;
        // The quick account form bypasses the channel and taslakGonder: the draft is handed to the
        // form directly, and the message appears only after the awaited form has ended.
        if (d_.hizliCariAc) {
            auto form = d_.hizliCariAc(std::move(t));
            co_await form;
        }
        goster(SesMetinleri::kTaslakEkranda);
        co_return;
    }
    if (!taslak) co_return;
    // SesTaslagiPtr points to const, yet each draft above was created as a non-const object, so
    // writing through the cast is well defined. It must happen before taslakGonder hands the draft
    // to the channel.
    const_cast<SesTaslagi&>(*taslak).duyulanMetin = duyulan;
    if (!taslakGonder(taslak, hedef)) {
        auto c = cevapVer(SesMetinleri::kBuAlandaYok);
        co_await c;
        co_return;
    }
    // Ekranın şeridi kendisi okur.
    goster(soru ? soru->metin() : SesMetinleri::kTaslakEkranda);
}

QCoro::Task<> AsistanDenetcisi::satisEkle(std::shared_ptr<const SatisEkleNiyeti> niyet,
                                          QString duyulan) {
    auto t = std::make_shared<SatisTaslagi>();
    for (const SatisSatiri& s : niyet->satirlar()) {
        std::optional<UrunOzeti> u;
        // A product that cannot be read is treated like one that is not found, so one bad record
        // does not stop the other lines.
        try {
            u = urun(s.urun);
        } catch (const DegerTuruHatasi&) {
        }
        if (!u) continue;  // yerelde olmayan ürün taslağa girmez, okunuşta kalır
        t->satirlar.push_back({s.birim, s.miktar, std::move(*u)});
    }
    t->odeme = niyet->odeme();
    t->cari = cari(niyet->cari());
    t->bitir = false;
    t->duyulanMetin = duyulan;
    t->sesliOnayKapali = false;
    if (!taslakGonder(t, QStringLiteral("satis"))) {
        auto c = cevapVer(SesMetinleri::kBuAlandaYok);
        co_await c;
        co_return;
    }
    // Satış ekranı gerçekten eklediği satırları kendisi duyurur.
    goster(!niyet->odeme() && !niyet->cari() ? satirlarMetni(*niyet)
                                             : SesMetinleri::kTaslakEkranda);
}

// Searches pending and accepted records together for the newest one that can be cancelled. With a
// pending record from 10:05 and an accepted one from 10:20, the accepted one is chosen. At equal
// times the pending one stays, because it is scanned first and the comparison is strict.
QCoro::Task<> AsistanDenetcisi::sonKaydiIptal(QString duyulan) {
    std::optional<KayitOzeti> son;
    for (KayitDurumu durum : {KayitDurumu::bekliyor, KayitDurumu::kabul}) {
        for (KayitOzeti& k : d_.okuma->kayitlar(durum)) {
            if (!k.iptalEdilebilir) continue;
            if (!son || k.zaman > son->zaman) son = std::move(k);
        }
    }
    if (!son) {
        auto c = cevapVer(SesMetinleri::kIptalYok);
        co_await c;
        co_return;
    }
    auto t = std::make_shared<IptalTaslagi>();
    // The draft identifies the record only by its clientUuid; nothing is cancelled here.
    t->clientUuid = son->clientUuid;
    t->duyulanMetin = duyulan;
    t->sesliOnayKapali = false;
    if (!taslakGonder(t, QStringLiteral("kayitlar"))) {
        auto c = cevapVer(SesMetinleri::kBuAlandaYok);
        co_await c;
        co_return;
    }
    goster(SesMetinleri::kIptalAcildi);
}

QCoro::Task<> AsistanDenetcisi::sesliOnay(OnayYaniti yanit) {
    // This check has to come first, since the connection is used below without a null test.
    if (!seritBekliyor()) {
        auto c = cevapVer(SesMetinleri::kOnayBekleyenYok);
        co_await c;
        co_return;
    }
    auto baglanti = d_.kanal->baglanti();
    // The strip can be destroyed while the answer is awaited; QPointer then turns null, and the
    // checks below skip it.
    QPointer<OnaySeridiDurumu> serit = baglanti->durum();
    auto is = baglanti->sesliYanit(yanit);
    const bool onaylandi = co_await is;
    // Şerit onaylar, özeti yeniden okur ya da düğmenin neden gerektiğini söyler. Panel de şeridin
    // söylediğini gösterir: önceki cevap ("evet, onayla deyin") kalıp yanıltmasın.
    if (yanit == OnayYaniti::ret) {
        goster(SesMetinleri::kTaslakBirakildi);
    } else if (onaylandi) {
        goster(SesMetinleri::kOnaylandi);
    } else if (serit && serit->uyari()) {
        goster(*serit->uyari());
    } else if (serit && serit->okunuyor()) {
        goster(SesMetinleri::kOzetOkunuyor);
    } else {
        haber();
    }
}

// Returns nullopt only when the intent does not concern the basket; otherwise there is always an
// answer, even if it just says that the basket or product is missing.
std::optional<AsistanDenetcisi::Cevap> AsistanDenetcisi::sepetCevabi(const Niyet& n) {
    const bool sepetNiyeti =
        dynamic_cast<const SepetTemizleNiyeti*>(&n) || dynamic_cast<const SepetToplamNiyeti*>(&n) ||
        dynamic_cast<const SatisCikarNiyeti*>(&n) || dynamic_cast<const SatisMiktarNiyeti*>(&n);
    if (!sepetNiyeti) return std::nullopt;
    SepetDurumu* sepet = d_.kanal ? d_.kanal->sepet() : nullptr;
    if (!sepet) return Cevap{SesMetinleri::kSepetYok};
    if (dynamic_cast<const SepetTemizleNiyeti*>(&n)) {
        sepet->temizle();
        return Cevap{QStringLiteral("Sepet boşaltıldı.")};
    }
    if (dynamic_cast<const SepetToplamNiyeti*>(&n)) return Cevap{toplam()};
    if (auto c = dynamic_cast<const SatisCikarNiyeti*>(&n)) {
        const qsizetype i = kalemSirasi(c->urun());
        if (i < 0) return Cevap{SesMetinleri::kUrunSepetteYok};
        // The name is copied before the deletion, because afterwards the same index would point to
        // another line or past the end. toplam() is likewise called only after the removal.
        const QString ad = sepet->kalemler()[static_cast<std::size_t>(i)].ad;
        sepet->satirSil(i);
        return Cevap{ad + QStringLiteral(" sepetten çıkarıldı. ") + toplam()};
    }
    // The cast is unchecked: it holds because the test at the top admits four types and the other
    // three have returned by now. A type added to that test needs its own branch above this line.
    const auto& m = static_cast<const SatisMiktarNiyeti&>(n);
    const qsizetype i = kalemSirasi(m.urun());
    // An intent without a quantity gets the same answer as a product that is not in the basket.
    if (i < 0 || !m.miktar()) return Cevap{SesMetinleri::kUrunSepetteYok};
    const QString ad = sepet->kalemler()[static_cast<std::size_t>(i)].ad;
    sepet->miktarDegistir(i, *m.miktar());
    // If the basket reports an error after the change, its text replaces the usual name, quantity
    // and total.
    if (sepet->hata()) return Cevap{*sepet->hata()};
    return Cevap{ad + QStringLiteral(" ") + miktarOkunus(Dec(*m.miktar())) + QStringLiteral(". ") +
                 toplam()};
}

}  // namespace lorbek
