/*
 * Keeps the installation's accounts as one JSON list in the unprefixed root store, with the number
 * of the active account under a separate key. An account's key prefix and folder are both derived
 * from its number, so the number must stay unique in the list. Changing methods read the list
 * afresh, alter their copy and write it back whole. Account 0 has no prefix and uses the support
 * folder itself, which also holds the folders of the other accounts, so removal treats its files
 * differently.
 */
#include "kurulum/hesap_yoneticisi.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <limits>

#include "hatalar.h"
#include "json.h"
#include "json_alanlari.h"
#include "kurulum/kesinti_kurulumu.h"
#include "veri/dosya.h"
#include "zaman.h"

namespace lorbek {

namespace {

// One account numbered 0. It stands in for a list that is missing, broken or empty, so readers can
// rely on at least one entry.
QList<Hesap> varsayilanListe() {
    return {Hesap{}};
}

QList<Hesap> listeOku(const std::optional<QString>& metin) {
    if (!metin) return varsayilanListe();
    const SiraliJson j = jsonOku<SiraliJson>(utf8(*metin));
    if (j.is_discarded() || !j.is_array()) return varsayilanListe();
    QList<Hesap> l;
    for (const auto& e : j) {
        // One bad entry is skipped without losing the rest.
        if (auto h = Hesap::json(e)) l.append(std::move(*h));
    }
    return l.isEmpty() ? varsayilanListe() : l;
}

// Surrounding spaces are accepted; text that is not a number or does not fit in 64 bits gives an
// empty result.
std::optional<qint64> tamsayiMetni(const std::optional<QString>& metin) {
    if (!metin) return std::nullopt;
    bool tamam = false;
    const qint64 id = metin->trimmed().toLongLong(&tamam);
    return tamam ? std::optional<qint64>(id) : std::nullopt;
}

}  // namespace

// --- Hesap -----------------------------------------------------------------------------

std::optional<Hesap> Hesap::json(const SiraliJson& deger) {
    if (!deger.is_object()) return std::nullopt;
    const auto id = deger.find("id");
    if (id == deger.end()) return std::nullopt;
    const auto no = kesikTamsayiOku(*id);
    // Numaralar 0'dan yukarı verilir; eksi numara (önek "h-1:", klasör "hesaplar/-1") bozuk
    // kayıttır.
    if (!no || *no < 0) return std::nullopt;
    Hesap h;
    h.id = *no;
    h.ad = doluMetinDegeri(deger, "ad");
    h.adres = doluMetinDegeri(deger, "adres");
    // An unreadable date leaves the field empty and keeps the account.
    if (const auto e = doluMetinDegeri(deger, "eklenme")) h.eklenme = isoOku(*e);
    const auto tur = deger.find("tur");
    // Any other value leaves the default isletme, which toJson does not write out.
    if (tur != deger.end() && *tur == "sakin") h.tur = hesaplar::HesapTuru::sakin;
    return h;
}

SiraliJson Hesap::toJson() const {
    SiraliJson j = SiraliJson::object();
    j["id"] = id;
    if (ad) j["ad"] = utf8(*ad);
    if (adres) j["adres"] = utf8(*adres);
    if (eklenme) j["eklenme"] = utf8(isoMetni(*eklenme));
    if (tur == hesaplar::HesapTuru::sakin) j["tur"] = "sakin";
    return j;
}

std::optional<QString> Hesap::adresKisa() const {
    if (!adres) return std::nullopt;
    // QUrl finds no host in text without a scheme, such as a bare machine name, so the text itself
    // is returned in that case.
    const QString makine = QUrl(*adres).host();
    return makine.isEmpty() ? *adres : makine;
}

// An empty field means "keep", so this cannot clear a value; guncelle has temizle for that.
Hesap Hesap::kopya(const Degisiklik& d) const {
    Hesap h = *this;
    if (d.ad) h.ad = d.ad;
    if (d.adres) h.adres = d.adres;
    if (d.tur) h.tur = *d.tur;
    return h;
}

// --- HesapYoneticisi ----------------------------------------------------------------

HesapYoneticisi::HesapYoneticisi(AnahtarDeposu kok, DestekKlasoru destek, Saat saat)
    : kok_(std::move(kok)), destek_(std::move(destek)), saat_(std::move(saat)) {
    // Account prefixes are built from the root, so the root must have none: account 3 is meant to
    // get exactly "h3:".
    if (!kok_.onEk().isEmpty()) {
        throw ArgumanHatasi(QStringLiteral("kok"), kok_.onEk(),
                            QStringLiteral("Kök depo öneksiz olmalı."));
    }
    if (!destek_) destek_ = &HesapYoneticisi::platformDestekKlasoru;
}

QString HesapYoneticisi::platformDestekKlasoru() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString HesapYoneticisi::onEk(qint64 id) {
    return id == 0 ? QString() : QStringLiteral("h%1:").arg(id);
}

// For 0 this is the support folder, for 3 it is hesaplar/3 below it. The path is only computed
// here; ekle creates the folder.
QString HesapYoneticisi::dizin(qint64 id) const {
    const QDir destek(destek_());
    if (id == 0) return destek.path();
    return destek.filePath(QStringLiteral("hesaplar/%1").arg(id));
}

AnahtarDeposu HesapYoneticisi::depo(qint64 id) const {
    return kok_.altDepo(onEk(id));
}

QCoro::Task<QList<Hesap>> HesapYoneticisi::liste() const {
    // The copy lives in the coroutine, so the read does not depend on this object while suspended.
    const AnahtarDeposu kok = kok_;
    auto okuma = kok.oku(QString::fromLatin1(kListeAnahtari));
    co_return listeOku(co_await okuma);
}

// If the stored number is missing, unreadable or no longer in the list, the first account is
// returned. That choice is not written back.
QCoro::Task<Hesap> HesapYoneticisi::etkin() const {
    const AnahtarDeposu kok = kok_;
    auto listeleme = liste();
    const QList<Hesap> l = co_await listeleme;
    auto okuma = kok.oku(QString::fromLatin1(kEtkinAnahtari));
    const auto id = tamsayiMetni(co_await okuma);
    for (const Hesap& h : l) {
        if (id && h.id == *id) co_return h;
    }
    co_return l.first();
}

QCoro::Task<> HesapYoneticisi::etkinYap(qint64 id) const {
    const AnahtarDeposu kok = kok_;
    auto listeleme = liste();
    const QList<Hesap> l = co_await listeleme;
    const bool var = std::any_of(l.begin(), l.end(), [&](const Hesap& h) { return h.id == id; });
    // Thrown before the write, so the active key keeps its old value.
    if (!var) throw ArgumanHatasi(QStringLiteral("id"), id, QStringLiteral("Bilinmeyen hesap."));
    auto yazma = kok.yaz(QString::fromLatin1(kEtkinAnahtari), QString::number(id));
    co_await yazma;
}

QCoro::Task<std::optional<Hesap>> HesapYoneticisi::guncelle(
    qint64 id, std::optional<QString> ad, std::optional<QString> adres, bool temizle,
    std::optional<hesaplar::HesapTuru> tur) const {
    const AnahtarDeposu kok = kok_;
    auto okuma = kok.oku(QString::fromLatin1(kListeAnahtari));
    const std::optional<QString> saklanan = co_await okuma;
    QList<Hesap> l = listeOku(saklanan);
    const auto it = std::find_if(l.begin(), l.end(), [&](const Hesap& h) { return h.id == id; });
    if (it == l.end()) co_return std::nullopt;
    Hesap yeni;
    // temizle takes precedence over values passed with it; only the number and the date added
    // survive.
    if (temizle) {
        yeni.id = it->id;
        yeni.eklenme = it->eklenme;
    } else {
        yeni = it->kopya({ad, adres, tur});
    }
    // An unchanged account needs no write, except when nothing is stored yet: then the default
    // list is saved for the first time.
    if (jsonMetni(yeni.toJson()) == jsonMetni(it->toJson()) && saklanan) co_return yeni;
    *it = yeni;
    auto yazma = yaz(l);
    co_await yazma;
    co_return yeni;
}

QCoro::Task<Hesap> HesapYoneticisi::ekle() const {
    const Saat saat = saat_;
    auto listeleme = liste();
    QList<Hesap> l = co_await listeleme;
    // The new number is one above the largest, so 0 and 4 give 5 and gaps are not filled. If 4 is
    // removed, the next number is 1, so a number can come back.
    qint64 enBuyuk = 0;
    for (const Hesap& h : l) enBuyuk = std::max(enBuyuk, h.id);
    if (enBuyuk == std::numeric_limits<qint64>::max())
        throw DurumHatasi(QStringLiteral("Yeni hesap için numara kalmadı."));
    Hesap yeni;
    yeni.id = enBuyuk + 1;
    yeni.eklenme = saat();

    // Aynı numaralı eski bir hesaptan kalan klasör ve anahtarlar yeni hesaba geçmez.
    const QString klasor = dizin(yeni.id);
    // Clearing and creating the folder come before the list is written, so a failure there leaves
    // no half-made account in the list.
    auto eskiSilme = KesintiKurulumu::klasoruSil(klasor);
    co_await eskiSilme;
    auto silme = depo(yeni.id).hepsiniSil();
    co_await silme;
    klasorOlustur(klasor);
    l.append(yeni);
    auto yazma = yaz(l);
    co_await yazma;
    co_return yeni;
}

QCoro::Task<> HesapYoneticisi::kaldir(qint64 id) const {
    const AnahtarDeposu kok = kok_;
    const QString klasor = dizin(id);
    const AnahtarDeposu hesapDeposu = depo(id);
    auto listeleme = liste();
    const QList<Hesap> l = co_await listeleme;
    const bool var = std::any_of(l.begin(), l.end(), [&](const Hesap& h) { return h.id == id; });
    if (!var) co_return;
    // An empty list would be read back as the default account 0, so the last account has to stay.
    if (l.size() < 2) throw DurumHatasi(QStringLiteral("Son hesap kaldırılamaz."));
    // Must come before the first deletion: once the keys are gone, waiting records can no longer
    // be read.
    auto denetim = bekleyenYok(id);
    co_await denetim;

    // Keys go first, then files, and the list entry last. If a step fails, the account is still
    // listed and removal can be tried again; with the database key gone, the count of waiting
    // records is then 0 and does not block it.
    auto silme = hesapDeposu.hepsiniSil();
    co_await silme;
    if (id != 0) {
        auto klasorSilme = KesintiKurulumu::klasoruSil(klasor);
        co_await klasorSilme;
    } else {
        // Hesap 0'ın klasörü destek klasörünün kendisidir: öbür hesapların klasörleri de orada.
        // Anahtarı gidince okunamayacak veritabanları ve ekler silinir, başka bir şey değil.
        KesintiKurulumu::veritabanlariniSil(klasor);
        auto eklerSilme =
            KesintiKurulumu::klasoruSil(QDir(klasor).filePath(QStringLiteral("ekler")));
        co_await eklerSilme;
    }

    QList<Hesap> kalan;
    for (const Hesap& h : l) {
        if (h.id != id) kalan.append(h);
    }
    auto yazma = yaz(kalan);
    co_await yazma;
    auto okuma = kok.oku(QString::fromLatin1(kEtkinAnahtari));
    // The active key moves only if it named the removed account. An unreadable value compares
    // unequal and stays, and etkin then falls back to the first entry.
    if (tamsayiMetni(co_await okuma) == id) {
        auto etkinYazma =
            kok.yaz(QString::fromLatin1(kEtkinAnahtari), QString::number(kalan.first().id));
        co_await etkinYazma;
    }
}

QCoro::Task<> HesapYoneticisi::bekleyenYok(qint64 id) const {
    // Klasördeki her şirket ve yeni cihaz veritabanı: hesabın anahtarı silinince hiçbiri
    // okunamaz (hesap 0'ınkiler de destek klasöründedir).
    const QStringList yollar = KesintiKurulumu::veritabaniDosyalari(dizin(id));
    // Profile databases are not among these paths, so they do not hold up a removal.
    auto sayim = KesintiKurulumu::dosyalardaBekleyen(depo(id), yollar);
    if (co_await sayim > 0) throw DurumHatasi(QStringLiteral("Gönderilmemiş kayıtlar var."));
}

QCoro::Task<> HesapYoneticisi::yaz(QList<Hesap> liste) const {
    const AnahtarDeposu kok = kok_;
    SiraliJson j = SiraliJson::array();
    for (const Hesap& h : liste) j.push_back(h.toJson());
    auto yazma = kok.yaz(QString::fromLatin1(kListeAnahtari), jsonMetni(j));
    co_await yazma;
}

}  // namespace lorbek
