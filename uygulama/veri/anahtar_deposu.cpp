/*
 * Stores one account's secrets and records in a shared key-value channel, with each name prefixed
 * so that several accounts can live side by side. Reads and writes build the full key with a() and
 * then wait on the channel; the coroutines here copy the channel pointer first, because the store
 * object may be gone when they resume. hesabinAnahtarlari decides which keys belong to the
 * account, and both hepsiniSil and geriYukle act on that same set. A copy for geriYukle therefore
 * has to be taken with hesabinAnahtarlari before the deletion starts.
 */
#include "veri/anahtar_deposu.h"

#include "json_alanlari.h"
#include "kripto.h"

namespace lorbek {

namespace {

// Çalışan eşyordamlar bu nesneye değil, kopyaladıkları depo ve anahtara dayanır: depo nesnesi
// beklerken yok olabilir.
QCoro::Task<QString> ilkKullanimSirri(std::shared_ptr<GuvenliDepoKanali> depo, QString anahtar) {
    // An existing value is returned as it is, even an empty one; a new secret is made only when
    // the key is absent.
    if (auto var = co_await depo->oku(anahtar)) co_return *var;
    QByteArray baytlar = rastgeleBaytlar(32);
    const QString sir = base64Url(baytlar, true);
    sifirla(baytlar);
    // The write finishes before the secret is handed out, so a failed write throws and no caller
    // works with a secret that was not stored.
    co_await depo->yaz(anahtar, sir);
    co_return sir;
}

const QStringList& korunanKokAnahtarlar() {
    static const QStringList a = {QStringLiteral("hesaplar"), QStringLiteral("etkin_hesap"),
                                  QStringLiteral("guncelleme_son_denetim")};
    return a;
}

// These keys carry no account prefix, so all accounts share them.
const QStringList& pinAnahtarlari() {
    static const QStringList a = {QStringLiteral("pin"), QStringLiteral("pin_sayac"),
                                  QStringLiteral("pin_biyometri")};
    return a;
}

// "hesaplar" kaydına göre bu hesaptan başka bir hesap var mı.
bool baskaHesapVar(const std::optional<QString>& hesaplar, std::int64_t hesapNo) {
    // Without a record only account 0 counts as alone: 0 gives false, 3 gives true.
    if (!hesaplar) return hesapNo != 0;
    const Json liste = jsonOku<Json>(utf8(*hesaplar));
    // An unreadable list counts as "another account exists", which keeps the shared PIN keys from
    // being deleted on doubt.
    if (liste.is_discarded() || !liste.is_array()) return true;
    for (const Json& h : liste) {
        if (!h.is_object()) return true;
        const auto id = h.find("id");
        if (id == h.end() || !id->is_number()) return true;
        // Ondalıklı kimlik tamsayı kısmıyla karşılaştırılır; 64 bite sığmayan değer başka hesap
        // sayılır.
        if (kesikTamsayiOku(*id) != hesapNo) return true;
    }
    return false;
}

}  // namespace

bool AnahtarDeposu::hesapOnEkiMi(QStringView metin) {
    // "^h\d+:" baştan.
    if (metin.size() < 3 || metin[0] != u'h') return false;
    qsizetype i = 1;
    while (i < metin.size() && metin[i] >= u'0' && metin[i] <= u'9') ++i;
    // At least one digit is required: "h12:" stops at i = 3 on the colon and passes, "h:x" leaves
    // i at 1 and fails.
    return i > 1 && i < metin.size() && metin[i] == u':';
}

AnahtarDeposu::AnahtarDeposu(std::shared_ptr<GuvenliDepoKanali> depo, QString onEk)
    : depo_(std::move(depo)), onEk_(std::move(onEk)) {
    if (onEk_.isEmpty()) return;
    bool tamam = hesapOnEkiMi(onEk_);
    // For "h12:" the colon is at 3, so mid(1, 2) gives "12" and the number 12. Digits too large
    // for 64 bits clear tamam and are rejected below.
    if (tamam) hesapNo_ = onEk_.mid(1, onEk_.indexOf(u':') - 1).toLongLong(&tamam);
    if (!tamam) {
        throw ArgumanHatasi(QStringLiteral("onEk"), onEk_, QStringLiteral("Biçim h{n}: olmalı."));
    }
}

AnahtarDeposu AnahtarDeposu::altDepo(QString onEk) const {
    return AnahtarDeposu(depo_, std::move(onEk));
}

QCoro::Task<std::optional<QString>> AnahtarDeposu::oku(QString ad) const {
    auto depo = depo_;
    co_return co_await depo->oku(a(ad));
}

QCoro::Task<> AnahtarDeposu::yaz(QString ad, QString deger) const {
    auto depo = depo_;
    co_await depo->yaz(a(ad), std::move(deger));
}

QCoro::Task<> AnahtarDeposu::kaldir(QString ad) const {
    auto depo = depo_;
    co_await depo->sil(a(ad));
}

QCoro::Task<QMap<QString, QString>> AnahtarDeposu::hesabinAnahtarlari() const {
    auto depo = depo_;
    // Prefix and number are copied before the wait, since members must not be touched after it.
    const QString onEk = onEk_;
    const std::int64_t hesapNo = hesapNo_;
    const QMap<QString, QString> hepsi = co_await depo->hepsiniOku();
    std::optional<QString> hesaplar;
    if (const auto it = hepsi.find(QStringLiteral("hesaplar")); it != hepsi.end()) hesaplar = *it;
    const bool baska = baskaHesapVar(hesaplar, hesapNo);
    QMap<QString, QString> sonuc;
    for (auto it = hepsi.cbegin(); it != hepsi.cend(); ++it) {
        const QString& anahtar = it.key();
        bool hesabin;
        if (pinAnahtarlari().contains(anahtar)) {
            hesabin = !baska;
        } else if (!onEk.isEmpty()) {
            // The colon is part of the prefix, so "h1:" does not match "h12:belirtec".
            hesabin = anahtar.startsWith(onEk);
        } else {
            hesabin = !hesapOnEkiMi(anahtar) && !korunanKokAnahtarlar().contains(anahtar);
        }
        if (hesabin) sonuc.insert(anahtar, it.value());
    }
    co_return sonuc;
}

QCoro::Task<> AnahtarDeposu::hepsiniSil() const {
    auto depo = depo_;
    auto okuma = hesabinAnahtarlari();  // g++ 12: co_await'te geçici olmasın
    const QMap<QString, QString> silinecek = co_await okuma;
    // Deletion goes key by key over a snapshot; if one call throws, the remaining keys stay in the
    // store.
    for (auto it = silinecek.keyBegin(); it != silinecek.keyEnd(); ++it) co_await depo->sil(*it);
}

QCoro::Task<> AnahtarDeposu::geriYukle(QMap<QString, QString> kopya) const {
    auto depo = depo_;
    auto okuma = hesabinAnahtarlari();
    const QMap<QString, QString> simdi = co_await okuma;
    for (auto it = simdi.cbegin(); it != simdi.cend(); ++it) {
        if (!kopya.contains(it.key())) co_await depo->sil(it.key());
    }
    for (auto it = kopya.cbegin(); it != kopya.cend(); ++it) {
        const auto var = simdi.constFind(it.key());
        // Unchanged values are not rewritten. With {a:1, b:2} stored and {b:2, c:4} in the copy, a
        // is deleted, b is skipped and c is written.
        if (var == simdi.cend() || *var != it.value()) co_await depo->yaz(it.key(), it.value());
    }
}

QCoro::Task<QString> AnahtarDeposu::veritabaniAnahtari() const {
    // The key is built before the call and passed by value, so the returned task does not need
    // this object.
    return ilkKullanimSirri(depo_, a(QStringLiteral("vt_anahtari")));
}

QCoro::Task<QString> AnahtarDeposu::cihazSirri() const {
    return ilkKullanimSirri(depo_, a(QStringLiteral("cihaz_sirri")));
}

QCoro::Task<std::optional<QString>> AnahtarDeposu::belirtec() const {
    return oku(QStringLiteral("belirtec"));
}

QCoro::Task<> AnahtarDeposu::belirteciYaz(QString belirtec) const {
    return yaz(QStringLiteral("belirtec"), std::move(belirtec));
}

QCoro::Task<SiraliJson> AnahtarDeposu::cihaz() const {
    auto depo = depo_;
    const auto metin = co_await depo->oku(a(QStringLiteral("cihaz")));
    if (!metin) co_return SiraliJson::object();
    SiraliJson kayit = jsonOku<SiraliJson>(utf8(*metin));
    if (kayit.is_discarded() || !kayit.is_object()) co_return SiraliJson::object();
    co_return kayit;
}

QCoro::Task<> AnahtarDeposu::cihazYaz(SiraliJson kayit) const {
    // This is a coroutine, so the exception reaches the caller when the task is awaited; nothing
    // has been written by then.
    if (!kayit.is_object()) {
        throw ArgumanHatasi(QStringLiteral("kayit"), jsonMetni(kayit),
                            QStringLiteral("Cihaz kaydı nesne olmalı."));
    }
    auto depo = depo_;
    co_await depo->yaz(a(QStringLiteral("cihaz")), jsonMetni(kayit));
}

}  // namespace lorbek
