#include "ses/ses_katalogu.h"

namespace lorbek {

namespace katalog {

std::optional<HesapTuru> HesapTuru::kodan(const std::optional<QString>& kod) {
    if (!kod) return std::nullopt;
    for (const Deger d : {cash, bank, card}) {
        if (*kod == HesapTuru(d).kod()) return HesapTuru(d);
    }
    return std::nullopt;
}

QString HesapTuru::kod() const {
    switch (d_) {
        case cash:
            return QStringLiteral("cash");
        case bank:
            return QStringLiteral("bank");
        case card:
            return QStringLiteral("card");
    }
    return {};
}

}  // namespace katalog

QList<AdKaydi> SesKatalogu::turdekiHesaplar(const std::set<katalog::HesapTuru>& turler) const {
    QList<AdKaydi> sonuc;
    for (const AdKaydi& h : hesaplar) {
        const auto it = hesapTurleri.constFind(h.anahtar);
        if (it == hesapTurleri.cend()) continue;
        const auto tur = katalog::HesapTuru::kodan(*it);
        if (tur && turler.count(*tur)) sonuc << h;
    }
    return sonuc;
}

}  // namespace lorbek
