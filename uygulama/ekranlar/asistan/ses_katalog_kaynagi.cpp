#include "ekranlar/asistan/ses_katalog_kaynagi.h"

#include <QRegularExpression>
#include <utility>

#include "kesinti/kesinti_okuma.h"
#include "veri/veritabani.h"

namespace lorbek {

namespace {

constexpr int kKatalogSiniri = 50000;

const QRegularExpression& boyutKalibi() {
    static const QRegularExpression k(
        QStringLiteral(R"(\s+\d+([.,]\d+)?\s*(l|lt|litre|ml|cl|kg|kilo|g|gr|gram)\.?$)"),
        QRegularExpression::CaseInsensitiveOption);
    return k;
}

// Hesap türünün katalogdaki karşılığı; bilinmeyen tür hiçbir türe girmez.
std::optional<QString> katalogHesapTuru(const std::optional<QString>& tur) {
    if (!tur) return std::nullopt;
    if (*tur == u"cash") return QStringLiteral("cash");
    if (*tur == u"bank") return QStringLiteral("bank");
    if (*tur == u"pos" || *tur == u"credit_card") return QStringLiteral("card");
    return std::nullopt;
}

QString anahtarParcasi(const std::optional<QString>& deger) {
    return deger.value_or(QString());
}

QString anahtarParcasi(const std::optional<std::int64_t>& deger) {
    return deger ? QString::number(*deger) : QString();
}

}  // namespace

std::optional<QString> boyutEki(const QString& ad) {
    // Sondaki boşluk boyutu gizlemesin: kalıp kırpılmış ada uygulanır.
    const QString kirpik = ad.trimmed();
    const QRegularExpressionMatch m = boyutKalibi().match(kirpik);
    if (!m.hasMatch()) return std::nullopt;
    const QString kalan = QString(kirpik).remove(m.capturedStart(), m.capturedLength()).trimmed();
    if (kalan.isEmpty() || kalan == kirpik) return std::nullopt;
    return kalan;
}

SesKatalogu sesKatalogu(KesintiOkuma& okuma) {
    QList<AdKaydi> cariler;
    for (const CariOzeti& c : okuma.cariAra(QString(), kKatalogSiniri)) {
        if (c.ad.trimmed().isEmpty()) continue;
        QString anahtar;
        if (c.id) {
            anahtar = QStringLiteral("c:") + QString::number(*c.id);
        } else if (c.clientUuid) {
            anahtar = QStringLiteral("cu:") + *c.clientUuid;
        } else {
            continue;  // kimliksiz cari adıyla seçilse de yazılamaz
        }
        cariler.append(AdKaydi{anahtar, c.ad, {}});
    }

    QList<AdKaydi> urunler;
    for (const UrunOzeti& u : okuma.urunListesi(QString(), kKatalogSiniri)) {
        if (u.ad.trimmed().isEmpty()) continue;
        QStringList esAdlar;
        if (auto es = boyutEki(u.ad)) esAdlar.append(std::move(*es));
        urunler.append(AdKaydi{QStringLiteral("u:") + QString::number(u.id), u.ad, esAdlar});
    }

    QList<AdKaydi> hesaplar;
    QHash<QString, QString> turler;
    for (const HesapOzeti& h : okuma.hesaplar()) {
        const QString anahtar = QStringLiteral("h:") + QString::number(h.id);
        hesaplar.append(AdKaydi{anahtar, h.ad, {}});
        if (auto tur = katalogHesapTuru(h.tur)) turler.insert(anahtar, *tur);
    }

    QList<AdKaydi> kategoriler;
    for (const KategoriOzeti& k : okuma.kategoriler()) {
        kategoriler.append(AdKaydi{QStringLiteral("k:") + QString::number(k.id), k.ad, {}});
    }

    SesKatalogu katalog;
    katalog.cariler = AdListesi(std::move(cariler));
    katalog.urunler = AdListesi(std::move(urunler));
    katalog.hesaplar = AdListesi(std::move(hesaplar));
    katalog.kategoriler = AdListesi(std::move(kategoriler));
    katalog.hesapTurleri = std::move(turler);
    return katalog;
}

SesKatalogKaynagi::SesKatalogKaynagi(std::shared_ptr<KesintiOkuma> okuma,
                                     std::shared_ptr<Veritabani> vt)
    : okuma_(std::move(okuma)), vt_(std::move(vt)) {}

QString SesKatalogKaynagi::surumAnahtari() {
    const auto satir = vt_->db().ilkSatir(
        QStringLiteral("SELECT count(*) AS n, max(device_seq) AS m FROM giden WHERE tur = "
                       "'contact.create' AND durum = ?"),
        {QStringLiteral("bekliyor")});
    std::optional<std::int64_t> n;
    std::optional<std::int64_t> m;
    if (satir) {
        n = satir->tamsayi(u"n");
        m = satir->tamsayi(u"m");
    }
    return anahtarParcasi(vt_->meta(QStringLiteral("snapshot_server_time"))) + u'|' +
           anahtarParcasi(vt_->meta(QStringLiteral("snapshot_cursor"))) + u'|' + anahtarParcasi(n) +
           u'|' + anahtarParcasi(m);
}

SesKatalogu SesKatalogKaynagi::call() {
    QString anahtar = surumAnahtari();
    if (katalog_ && anahtar_ == anahtar) return *katalog_;
    // Kurulum hata verirse eski katalog da bırakılır: yarım kalmış bir değişiklikten sonra
    // sonraki komut yeniden kurmayı dener.
    katalog_.reset();
    anahtar_.reset();
    SesKatalogu yeni = sesKatalogu(*okuma_);
    katalog_ = yeni;
    anahtar_ = std::move(anahtar);
    return yeni;
}

}  // namespace lorbek
