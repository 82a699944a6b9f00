// Satış dışındaki yazmalar: tahsilat ve ödeme, gider, gelir, aidat tahsilatı (numaralı);
// hızlı cari, kayıt iptali ve kasa devri (numarasız).
#include <QRegularExpression>

#include "hesap/dec.h"
#include "kesinti/iptal_kurali.h"
#include "kesinti/kesinti_servisi.h"
#include "kullanicilar/meta_anahtari.h"
#include "metin/kod_noktasi.h"
#include "metin/tutar_metni.h"
#include "veri/veritabani.h"

namespace lorbek {

// --- kapıdan geçen işlemler ---------------------------------------------------------------

QCoro::Task<YazmaSonucu> KesintiServisi::tahsilatKaydet(OdemeGirdisi girdi) {
    // The lambda captures self, so the service stays alive for as long as yaz holds the callback,
    // and it captures girdi by value because the caller's argument may be gone by then. It is a
    // plain function that returns a task, and tahsilatIslemi takes its argument by value, so the
    // work does not lean on the lambda's storage once it has started.
    auto self = shared_from_this();
    return yaz(OlayTuru::paymentCreate, [self, girdi] { return self->tahsilatIslemi(girdi); });
}

QCoro::Task<YazmaSonucu> KesintiServisi::giderKaydet(GiderGirdisi girdi) {
    auto self = shared_from_this();
    // The OlayTuru given to yaz is the same one giderIslemi passes to olayYaz, and the other
    // wrappers pair up the same way; change both ends together.
    return yaz(OlayTuru::expenseCreate, [self, girdi] { return self->giderIslemi(girdi); });
}

QCoro::Task<YazmaSonucu> KesintiServisi::gelirKaydet(GelirGirdisi girdi) {
    auto self = shared_from_this();
    return yaz(OlayTuru::incomeCreate, [self, girdi] { return self->gelirIslemi(girdi); });
}

QCoro::Task<YazmaSonucu> KesintiServisi::aidatTahsilatKaydet(AidatTahsilatGirdisi girdi) {
    auto self = shared_from_this();
    return yaz(OlayTuru::aidatCollect, [self, girdi] { return self->aidatIslemi(girdi); });
}

QCoro::Task<YazmaSonucu> KesintiServisi::hizliCariEkle(HizliCariGirdisi girdi) {
    auto self = shared_from_this();
    return yaz(OlayTuru::contactCreate, [self, girdi] { return self->hizliCariIslemi(girdi); });
}

QCoro::Task<YazmaSonucu> KesintiServisi::kaydiIptalEt(QString hedefClientUuid, QString gerekce) {
    auto self = shared_from_this();
    return yaz(OlayTuru::recordCancel, [self, hedefClientUuid, gerekce] {
        return self->iptalIslemi(hedefClientUuid, gerekce);
    });
}

QCoro::Task<YazmaSonucu> KesintiServisi::kasaDevriKaydet(KasaDevriGirdisi girdi) {
    auto self = shared_from_this();
    return yaz(OlayTuru::shiftHandover, [self, girdi] { return self->kasaDevriIslemi(girdi); });
}

// --- para hareketleri ----------------------------------------------------------------------

QCoro::Task<YazmaSonucu> KesintiServisi::tahsilatIslemi(OdemeGirdisi g) {
    // The coroutine reaches the service through this, which does not own it. Holding self in the
    // frame keeps the object alive across the co_await.
    auto self = shared_from_this();
    // The contact may come as an id, as a client UUID or as both. The id goes into the payload as
    // contact_id and the UUID into refs; with both set, both are sent.
    if (!g.cariId && !g.cariClientUuid)
        co_return YazmaSonucu::red(QStringLiteral("Cari seçilmeli."), RetAlani::cari);
    // tutarDenetle and aciklamaDenetle return an error text, or nothing when the value passes. The
    // first failure ends the call before a payload exists, and RetAlani ties the message to the
    // field concerned.
    if (auto h = tutarDenetle(g.tutar)) co_return YazmaSonucu::red(*h, RetAlani::tutar);
    if (auto h = aciklamaDenetle(g.aciklama)) co_return YazmaSonucu::red(*h, RetAlani::aciklama);
    SiraliJson yuk = SiraliJson::object();
    yuk["type"] = g.tahsilat ? "collection" : "payment";
    yuk["amount"] = utf8(g.tutar);
    yuk["account_id"] = g.hesapId;
    if (g.cariId) yuk["contact_id"] = *g.cariId;
    if (const auto a = dolu(g.aciklama)) yuk["description"] = utf8(*a);
    Basvurular refs;
    if (g.cariClientUuid)
        refs.emplace_back(QStringLiteral("contact_client_uuid"), *g.cariClientUuid);
    // The nullopt sits where satisIslemi passes its receipt data, and true makes this a numbered
    // record. yuk and refs are moved from here, so they must not be read afterwards.
    auto gorev = olayYaz(OlayTuru::paymentCreate, std::move(yuk), std::nullopt, true,
                         std::move(refs), g.sesKaydi);
    co_return co_await gorev;
}

QCoro::Task<YazmaSonucu> KesintiServisi::giderIslemi(GiderGirdisi g) {
    auto self = shared_from_this();
    if (auto h = tutarDenetle(g.tutar)) co_return YazmaSonucu::red(*h, RetAlani::tutar);
    if (auto h = aciklamaDenetle(g.aciklama)) co_return YazmaSonucu::red(*h, RetAlani::aciklama);
    SiraliJson yuk = SiraliJson::object();
    yuk["amount"] = utf8(g.tutar);
    yuk["account_id"] = g.hesapId;
    yuk["category_id"] = g.kategoriId;
    if (g.cariId) yuk["contact_id"] = *g.cariId;
    if (const auto a = dolu(g.aciklama)) yuk["description"] = utf8(*a);
    // The hash is sent when the attachment UUID is present too. A hash alone is dropped, while a
    // UUID without a hash still goes out as a reference.
    if (g.ekClientUuid && g.ekSha256) yuk["attachment_sha256"] = utf8(*g.ekSha256);
    Basvurular refs;
    if (g.ekClientUuid)
        refs.emplace_back(QStringLiteral("attachment_client_uuid"), *g.ekClientUuid);
    auto gorev = olayYaz(OlayTuru::expenseCreate, std::move(yuk), std::nullopt, true,
                         std::move(refs), g.sesKaydi);
    co_return co_await gorev;
}

QCoro::Task<YazmaSonucu> KesintiServisi::gelirIslemi(GelirGirdisi g) {
    auto self = shared_from_this();
    if (auto h = tutarDenetle(g.tutar)) co_return YazmaSonucu::red(*h, RetAlani::tutar);
    if (auto h = aciklamaDenetle(g.aciklama)) co_return YazmaSonucu::red(*h, RetAlani::aciklama);
    // The category must exist in the local gelir_kategori table: with ids 1 and 2 stored, a
    // kategoriId of 5 finds no row and the income is refused before any payload is built.
    const bool kategoriVar =
        vt_->okuyucu()
            .ilkSatir(QStringLiteral("SELECT 1 FROM gelir_kategori WHERE id = ?"), {g.kategoriId})
            .has_value();
    if (!kategoriVar)
        co_return YazmaSonucu::red(QStringLiteral("Gelir kategorisi seçilmeli."),
                                   RetAlani::kategori);
    SiraliJson yuk = SiraliJson::object();
    yuk["amount"] = utf8(g.tutar);
    yuk["account_id"] = g.hesapId;
    yuk["category_id"] = g.kategoriId;
    if (const auto a = dolu(g.aciklama)) yuk["description"] = utf8(*a);
    auto gorev = olayYaz(OlayTuru::incomeCreate, std::move(yuk), std::nullopt, true);
    co_return co_await gorev;
}

QCoro::Task<YazmaSonucu> KesintiServisi::aidatIslemi(AidatTahsilatGirdisi g) {
    auto self = shared_from_this();
    if (auto h = tutarDenetle(g.tutar)) co_return YazmaSonucu::red(*h, RetAlani::tutar);
    if (auto h = aciklamaDenetle(g.aciklama)) co_return YazmaSonucu::red(*h, RetAlani::aciklama);
    // The account has to pass a rule of its own here. It is checked last, so when several inputs
    // are wrong the amount or description error is the one reported.
    if (auto h = aidatHesapDenetle(g.hesapId)) co_return YazmaSonucu::red(*h, RetAlani::hesap);
    SiraliJson yuk = SiraliJson::object();
    yuk["amount"] = utf8(g.tutar);
    yuk["account_id"] = g.hesapId;
    yuk["contact_id"] = g.cariId;
    if (g.bolumId) yuk["unit_id"] = *g.bolumId;
    // The expected open balance is left out when unknown instead of being sent as zero. It goes
    // through Dec::money, whereas amount is sent as the text tutarDenetle accepted.
    if (g.beklenenAcik) yuk["expected_open"] = utf8(Dec::money(Dec(*g.beklenenAcik)));
    if (const auto a = dolu(g.aciklama)) yuk["description"] = utf8(*a);
    auto gorev = olayYaz(OlayTuru::aidatCollect, std::move(yuk), std::nullopt, true);
    co_return co_await gorev;
}

// --- cari, iptal, kasa devri ------------------------------------------------------------------

QCoro::Task<YazmaSonucu> KesintiServisi::hizliCariIslemi(HizliCariGirdisi g) {
    auto self = shared_from_this();
    // Trimming comes before measuring: " A " has three characters as typed but one after trimming,
    // so it is refused. The trimmed text is also what goes into the payload.
    const QString ad = g.ad.trimmed();
    if (kodNoktasiSayisi(ad) < 2)
        co_return YazmaSonucu::red(QStringLiteral("Cari adı en az 2 karakter olmalı."),
                                   RetAlani::ad);
    if (!enCokKarakter(ad, 255))
        co_return YazmaSonucu::red(QStringLiteral("Cari adı en çok 255 karakter olabilir."),
                                   RetAlani::ad);
    // Tax number and phone are optional: empty values pass these length checks and are later left
    // out of the payload. Whether the number is good enough for an invoice is decided in
    // satisIslemi, when one is requested.
    const QString vergiNo = g.vergiNo.trimmed();
    if (!enCokKarakter(vergiNo, 11))
        co_return YazmaSonucu::red(QStringLiteral("VKN/TCKN en çok 11 karakter olabilir."),
                                   RetAlani::vkn);
    const QString telefon = g.telefon.trimmed();
    if (!enCokKarakter(telefon, 30))
        co_return YazmaSonucu::red(QStringLiteral("Telefon en çok 30 karakter olabilir."),
                                   RetAlani::telefon);
    SiraliJson yuk = SiraliJson::object();
    yuk["name"] = utf8(ad);
    if (!telefon.isEmpty()) yuk["phone"] = utf8(telefon);
    // hizliCariVkn reads this key back from the payload stored in giden. If the name changed here
    // alone, a quick contact would appear to have no tax number when an invoice is requested.
    if (!vergiNo.isEmpty()) yuk["tax_number"] = utf8(vergiNo);
    auto gorev =
        olayYaz(OlayTuru::contactCreate, std::move(yuk), std::nullopt, false, {}, g.sesKaydi);
    co_return co_await gorev;
}

QCoro::Task<YazmaSonucu> KesintiServisi::iptalIslemi(QString hedef, QString gerekce) {
    auto self = shared_from_this();
    // The payload carries the value dolu returns, not the raw text, so the check and the stored
    // reason rest on the same string.
    const auto neden = dolu(gerekce);
    if (!neden)
        co_return YazmaSonucu::red(QStringLiteral("İptal gerekçesi zorunludur."),
                                   RetAlani::gerekce);
    // Cihazın bildiği bir kayıt, kayıtlar listesi izin verdiğinde iptal edilir (başkasının
    // kaydı, dünkü kabul, zaten iptali bekleyen kayıt...). Bilinmeyen hedefi hizmet karara bağlar.
    const bool biliniyor =
        vt_->okuyucu()
            .ilkSatir(QStringLiteral("SELECT 1 FROM giden WHERE client_uuid = ?"), {hedef})
            .has_value();
    if (biliniyor && !iptalKurali_->iptalEdilebilir(hedef))
        co_return YazmaSonucu::red(QStringLiteral("Bu kayıt iptal edilemez."));
    SiraliJson yuk = SiraliJson::object();
    yuk["reason"] = utf8(*neden);
    // The record to cancel travels as a reference next to the payload, which holds just the
    // reason.
    Basvurular refs{{QStringLiteral("target_client_uuid"), hedef}};
    auto gorev =
        olayYaz(OlayTuru::recordCancel, std::move(yuk), std::nullopt, false, std::move(refs));
    co_return co_await gorev;
}

// Validates one account's handover and prepares its event without writing anything; the result is
// either a rejection or a draft. The time comes from the caller, so several drafts can share one
// moment.
std::variant<YazmaSonucu, KesintiServisi::OlayTaslagi> KesintiServisi::kasaDevriTaslagi(
    const KasaDevriGirdisi& g, An simdi) {
    // The expected amount may be negative, the counted one may not. Both take ASCII digits with a
    // dot and one or two decimals: "-12.50" passes as expected but not as counted, and "12,50" or
    // "12.345" fails in both.
    static const QRegularExpression beklenenBicimi = QRegularExpression(
        QRegularExpression::anchoredPattern(QStringLiteral("-?[0-9]+(\\.[0-9]{1,2})?")));
    static const QRegularExpression sayilanBicimi = QRegularExpression(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+(\\.[0-9]{1,2})?")));
    // This test must stay ahead of the Dec conversions below, which then receive text of a known
    // shape.
    if (!beklenenBicimi.match(g.beklenen).hasMatch() || !sayilanBicimi.match(g.sayilan).hasMatch())
        return YazmaSonucu::red(QStringLiteral("Geçerli bir tutar girin."), RetAlani::tutar);
    // Sayılan tutar devir belgesinde yazıyla basılır.
    if (!okunabilirTutar(Dec(g.sayilan))) return YazmaSonucu::red(kTutarCokBuyuk, RetAlani::tutar);
    if (auto h = aciklamaDenetle(g.not_)) return YazmaSonucu::red(*h, RetAlani::aciklama);

    // A missing account row, or a veri column that yields no JSON, leaves nakit false, so an
    // unknown account is refused like a non-cash one.
    const auto satir =
        vt_->okuyucu().ilkSatir(QStringLiteral("SELECT veri FROM hesap WHERE id = ?"), {g.hesapId});
    const auto veri = satir ? jsonMetin(satir->metin(u"veri")) : std::nullopt;
    bool nakit = false;
    if (veri) {
        const auto tur = veri->find("type");
        // A missing or null currency counts as TRY. {"type":"cash"} is accepted, while the same
        // account with "currency_code":"USD" is refused.
        const auto para = veri->find("currency_code");
        nakit = tur != veri->end() && *tur == "cash" &&
                (para == veri->end() || para->is_null() || *para == "TRY");
    }
    if (!nakit) {
        return YazmaSonucu::red(
            QStringLiteral("Kasa devri yalnız kasa (nakit) hesabı için yapılır."), RetAlani::hesap);
    }

    SiraliJson yuk = SiraliJson::object();
    yuk["account_id"] = g.hesapId;
    yuk["started_at"] = utf8(isoMetni(g.vardiyaBasi));
    yuk["ended_at"] = utf8(isoMetni(g.vardiyaSonu));
    yuk["expected"] = utf8(Dec::money(Dec(g.beklenen)));
    yuk["counted"] = utf8(Dec::money(Dec(g.sayilan)));
    if (const auto n = dolu(g.not_)) yuk["note"] = utf8(*n);
    return olayTaslagi(OlayTuru::shiftHandover, std::move(yuk), std::nullopt, false, {},
                       std::nullopt, simdi);
}

QCoro::Task<YazmaSonucu> KesintiServisi::kasaDevriIslemi(KasaDevriGirdisi g) {
    auto self = shared_from_this();
    // The gate has already been handled by yaz on this path, so what remains is to draft one event
    // and write it.
    auto taslak = kasaDevriTaslagi(g, zamanlama_.saat());
    if (auto* ret = std::get_if<YazmaSonucu>(&taslak)) co_return *ret;
    std::vector<OlayTaslagi> taslaklar{std::get<OlayTaslagi>(std::move(taslak))};
    auto yazim = olaylariYaz(std::move(taslaklar));
    const std::vector<YazmaSonucu> sonuc = co_await yazim;
    // One draft went in, so the first result is its result; this relies on olaylariYaz returning
    // an entry for it.
    co_return sonuc.front();
}

// Writes the handover of several accounts as one batch. All drafts are built before the write, so
// one refused account stops the whole batch. A refusal comes back as a single element: with three
// accounts and the second refused, the vector has size one, so results must not be matched to
// accounts by index before checking ok.
QCoro::Task<std::vector<YazmaSonucu>> KesintiServisi::kasaDevriniKaydet(
    std::vector<KasaDevriGirdisi> hesaplar, std::optional<qint64> kullaniciId) {
    auto self = shared_from_this();
    // İş hizmetin görev grubundadır: sayfası gitse de sonuna dek gider, kapanışta beklenir.
    auto is = [](std::shared_ptr<KesintiServisi> s, std::vector<KasaDevriGirdisi> hesaplar,
                 std::optional<qint64> kullaniciId) -> QCoro::Task<std::vector<YazmaSonucu>> {
        // This path does not go through yaz, so it asks the gate itself. A value from kapi is a
        // refusal and ends the job before any draft is made.
        auto kapiGecisi = s->kapi(OlayTuru::shiftHandover);
        if (auto ret = co_await kapiGecisi) co_return std::vector{*ret};
        std::vector<OlayTaslagi> taslaklar;
        // The try block covers drafting alone: format and argument errors become rejections with
        // their own message, while an exception from the write below is not caught here.
        try {
            // Bir devrin bütün olayları aynı anla.
            const An simdi = s->zamanlama_.saat();
            for (const KasaDevriGirdisi& g : hesaplar) {
                auto taslak = s->kasaDevriTaslagi(g, simdi);
                if (auto* ret = std::get_if<YazmaSonucu>(&taslak)) co_return std::vector{*ret};
                taslaklar.push_back(std::get<OlayTaslagi>(std::move(taslak)));
            }
        } catch (const ArgumanHatasi& h) {
            co_return std::vector{YazmaSonucu::red(h.mesaj())};
        } catch (const BicimHatasi& h) {
            co_return std::vector{YazmaSonucu::red(h.mesaj())};
        }
        // Without a user id the callback stays empty and no shift mark is touched. The key is
        // computed now and captured by value, so the callback needs nothing from this frame.
        AyniIslemde vardiyaSonu;
        if (kullaniciId) {
            vardiyaSonu = [anahtar = MetaAnahtari::devirBasi(*kullaniciId)](Veritabani& vt) {
                vt.metaYaz(anahtar, std::nullopt);
            };
        }
        // The mark reset is handed over together with the drafts. As a separate write afterwards,
        // it could be lost if the program stopped in between, leaving the old shift start beside a
        // finished handover.
        auto yazim = s->olaylariYaz(std::move(taslaklar), std::move(vardiyaSonu));
        std::vector<YazmaSonucu> sonuc = co_await yazim;
        // The emptiness check protects front(), which is undefined on an empty vector; an empty
        // account list produces no drafts.
        if (!sonuc.empty() && sonuc.front().ok) s->yazildi();
        co_return sonuc;
    };
    // The lambda captures nothing and takes its state as by-value parameters, which live in the
    // coroutine's own frame. With captures, the job would depend on the local object named is,
    // which dies with this function.
    auto izlenen = gorevler_.izle(is(self, std::move(hesaplar), kullaniciId));
    co_return co_await izlenen;
}

}  // namespace lorbek
