/*
 * Registers this device with the service and stores the token it receives. eslestir posts a code
 * or QR token to the subscriber's own address; girisYap posts e-mail and password to the central
 * address and takes the subscriber's address from the reply, once merkezinAboneAdresi accepts it.
 * Both choose a device ID first, send without a token and finish in kaydet, which checks the reply
 * before it writes. The coroutines hold their own reference to Ic and copies of the arguments, so
 * the Eslesme object may go away meanwhile.
 */
#include "ag/eslesme.h"

#include <QRegularExpression>

#include "ag/api_hatasi.h"
#include "ag/api_istemcisi.h"
#include "guvenli_adres.h"
#include "json_alanlari.h"
#include "kripto.h"

namespace lorbek {

struct Eslesme::Ic {
    EslesmeDeposu depo;
    std::shared_ptr<HttpIstemcisi> http;
    QUrl merkez;
    QString platform;
    QString surum;
};

namespace {

// Forms a random version 4 UUID: byte 6 gets 4 as its high half and byte 8 the top bits 10. For
// example 0xAB becomes 0x4B in byte 6, and 0xFF becomes 0xBF in byte 8.
QString yeniCihazKimligi() {
    QByteArray b = rastgeleBaytlar(16);
    b[6] = char((quint8(b[6]) & 0x0F) | 0x40);
    b[8] = char((quint8(b[8]) & 0x3F) | 0x80);
    const QString h = QString::fromLatin1(b.toHex());
    return h.mid(0, 8) + u'-' + h.mid(8, 4) + u'-' + h.mid(12, 4) + u'-' + h.mid(16, 4) + u'-' +
           h.mid(20, 12);
}

// A stored ID is used again, so a device paired anew keeps its identity. A new one is not stored
// here; kaydet writes it after a valid reply.
QString cihazKimligi(const EslesmeDeposu& depo) {
    if (depo.cihazKimligi) {
        if (auto k = depo.cihazKimligi(); k && !k->isEmpty()) return *k;
    }
    return yeniCihazKimligi();
}

QList<HesapSecenegi> hesaplariOku(const std::optional<SiraliJson>& govde) {
    QList<HesapSecenegi> hesaplar;
    const SiraliJson* liste = govde ? listeDegeri(*govde, "accounts") : nullptr;
    if (!liste) return hesaplar;
    for (const auto& e : *liste) {
        const auto abone = metinDegeri(e, "abone");
        // Without abone an entry could not be sent back as a choice, so it is skipped; a missing
        // name is replaced by abone.
        if (!abone) continue;
        hesaplar.append({*abone, metinBicimi(e, "name").value_or(*abone)});
    }
    return hesaplar;
}

// Eşleme ya da giriş yanıtını saklar; belirteç ya da kısa kod yoksa hiçbir şey yazılmaz.
QCoro::Task<EslesmeSonucu> kaydet(EslesmeDeposu depo, ApiYaniti yanit, QString kimlik,
                                  QString aboneAdresi) {
    const auto belirtec = metinDegeri(yanit.govde, "token");
    const SiraliJson* cihaz = alanDegeri(yanit.govde, "device");
    const auto kisaKod = cihaz ? metinDegeri(*cihaz, "short_code") : std::nullopt;
    if (!belirtec || belirtec->isEmpty() || !kisaKod) throw ApiHatasi::gecersizYanit(yanit.durum);

    QString kiraci;
    const SiraliJson::json_pointer yer(kKiraciKimligiYeri);
    // contains comes first because at throws for a missing place. A missing or non-text value is
    // not an error: kiraci stays empty and the pairing goes on.
    if (yanit.govde.contains(yer) && yanit.govde.at(yer).is_string())
        kiraci = qmetin(yanit.govde.at(yer).get<std::string>());

    // The token is written and awaited before the metadata, so if that write throws, no metadata
    // is stored for a pairing without a token.
    auto yaz = depo.belirteciYaz(*belirtec);
    co_await yaz;
    depo.metaYaz({{QStringLiteral("device_uuid"), kimlik},
                  {QStringLiteral("short_code"), *kisaKod},
                  {QStringLiteral("tenant_uuid"), kiraci},
                  {QStringLiteral("abone_adresi"), aboneAdresi}});
    co_return EslesmeSonucu{kimlik, *kisaKod, kiraci, aboneAdresi};
}

}  // namespace

HesapSecimiGerekli::HesapSecimiGerekli(QList<HesapSecenegi> hesaplar)
    : Hata(QStringLiteral("Bu e-posta birden çok hesaba bağlı; birini seçin.")),
      hesaplar_(std::move(hesaplar)) {}

QString HesapSecimiGerekli::metin() const {
    return QStringLiteral("HesapSecimiGerekli(%1)").arg(hesaplar_.size());
}

Eslesme::Eslesme(EslesmeDeposu depo, std::shared_ptr<HttpIstemcisi> http, QUrl merkez,
                 QString platform, QString surum)
    : d_(std::make_shared<const Ic>(Ic{std::move(depo), std::move(http), std::move(merkez),
                                       std::move(platform), std::move(surum)})) {}

QCoro::Task<EslesmeSonucu> Eslesme::eslestir(const QString& aboneAdresi, const QString& cihazAdi,
                                             const std::optional<QString>& kod,
                                             const std::optional<QString>& qrBelirteci) const {
    return eslestirIc(d_, aboneAdresi, cihazAdi, kod, qrBelirteci);
}

QCoro::Task<EslesmeSonucu> Eslesme::girisYap(const std::optional<QString>& abone,
                                             const QString& cihazAdi, const QString& eposta,
                                             const QString& parola) const {
    return girisIc(d_, abone, cihazAdi, eposta, parola);
}

QCoro::Task<EslesmeSonucu> Eslesme::eslestirIc(std::shared_ptr<const Ic> d, QString aboneAdresi,
                                               QString cihazAdi, std::optional<QString> kod,
                                               std::optional<QString> qr) {
    // When both are given the code wins and the QR token is not sent. An empty string counts as
    // not given.
    const bool kodVar = kod && !kod->isEmpty();
    if (!kodVar && (!qr || qr->isEmpty())) {
        throw ApiHatasi(QStringLiteral("validation"),
                        QStringLiteral("Eşleme kodu ya da QR gerekli."), 0);
    }
    const QString kimlik = cihazKimligi(d->depo);
    const ApiIstemcisi api(ApiIstemcisi::tabanAdresi(aboneAdresi), d->http,
                           ApiIstemcisi::belirtecYok());
    SiraliJson govde = SiraliJson::object();
    if (kodVar) {
        govde["code"] = utf8(*kod);
    } else {
        govde["qr_token"] = utf8(*qr);
    }
    govde["device_uuid"] = utf8(kimlik);
    govde["platform"] = utf8(d->platform);
    govde["name"] = utf8(cihazAdi);
    govde["app_version"] = utf8(d->surum);
    auto istek = api.post(QStringLiteral("/pairing"), govde);
    ApiYaniti yanit = co_await istek;
    auto kayit = kaydet(d->depo, std::move(yanit), kimlik, aboneAdresi);
    co_return co_await kayit;
}

QCoro::Task<EslesmeSonucu> Eslesme::girisIc(std::shared_ptr<const Ic> d,
                                            std::optional<QString> abone, QString cihazAdi,
                                            QString eposta, QString parola) {
    const QString kimlik = cihazKimligi(d->depo);
    const ApiIstemcisi api(ApiIstemcisi::tabanAdresi(d->merkez.toString()), d->http,
                           ApiIstemcisi::belirtecYok());
    SiraliJson govde = SiraliJson::object();
    // Spaces around the e-mail are dropped, but the password goes out unchanged, since a space may
    // belong to it.
    govde["email"] = utf8(eposta.trimmed());
    govde["password"] = utf8(parola);
    // Left out when no account was chosen. If the service then answers choose_account, the catch
    // below turns it into HesapSecimiGerekli with the list, and the caller can try again with the
    // chosen abone.
    if (abone && !abone->isEmpty()) govde["abone"] = utf8(*abone);
    govde["device_uuid"] = utf8(kimlik);
    govde["platform"] = utf8(d->platform);
    govde["name"] = utf8(cihazAdi);
    govde["app_version"] = utf8(d->surum);

    std::optional<ApiYaniti> yanit;
    try {
        auto istek = api.post(QStringLiteral("/giris"), govde);
        yanit = co_await istek;
    } catch (const ApiHatasi& h) {
        if (h.kod() == QStringLiteral("choose_account"))
            throw HesapSecimiGerekli(hesaplariOku(h.govde()));
        throw;
    }
    const auto it = yanit->govde.find("abone_adresi");
    const auto adres =
        it == yanit->govde.end() ? std::nullopt : merkezinAboneAdresi(*it, d->merkez);
    // Stops before kaydet, so with a missing or refused address neither token nor metadata is
    // written.
    if (!adres) throw ApiHatasi::gecersizYanit(yanit->durum);
    auto kayit = kaydet(d->depo, std::move(*yanit), kimlik, *adres);
    co_return co_await kayit;
}

// Accepts a subscriber address only if it has the scheme and port of merkez and, outside the local
// case, lies exactly one label below its host. With merkez host "m.test", "acme.m.test" passes;
// "a.b.m.test" fails on the dot in the label, and "xm.test" lacks the ending ".m.test".
std::optional<QString> merkezinAboneAdresi(const SiraliJson& deger, const QUrl& merkez) {
    if (!deger.is_string()) return std::nullopt;
    const QUrl u(qmetin(deger.get<std::string>()).trimmed(), QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty() || merkez.host().isEmpty()) return std::nullopt;
    if (u.scheme() != merkez.scheme()) return std::nullopt;
    if (u.port(varsayilanKapi(u.scheme())) != merkez.port(varsayilanKapi(merkez.scheme())))
        return std::nullopt;
    // Merkez bu makinenin kendisindeyse (yerel deneme hizmeti) abone de yerel döngüde durur:
    // "acme.localhost" gibi adlar ne çözülür ne de düz http'ye güvenli sayılır. Gerçek merkez
    // https'tir; onun kuralı değişmez.
    const bool yerelDongu =
        merkez.scheme() == QStringLiteral("http") && guvenliAdres(merkez) && guvenliAdres(u);
    if (!yerelDongu) {
        const QString son = u'.' + merkez.host();
        const QString makine = u.host();
        if (!makine.endsWith(son)) return std::nullopt;
        static const QRegularExpression etiket(QStringLiteral("^[a-z0-9-]+$"));
        if (!etiket.match(makine.left(makine.size() - son.size())).hasMatch()) return std::nullopt;
    }
    if (!u.path().isEmpty() && u.path() != QStringLiteral("/")) return std::nullopt;
    // Query, fragment and user info are refused rather than removed; a lone "/" as path is
    // tolerated and dropped below.
    if (u.hasQuery() || u.hasFragment() || !u.userInfo().isEmpty()) return std::nullopt;
    QUrl sonuc = u;
    sonuc.setPath(QString());
    QString metin = sonuc.toString();
    while (metin.endsWith(u'/')) metin.chop(1);
    return metin;
}

}  // namespace lorbek
