/*
 * Builds the HTTP clients for the sakin API and carries out the e-mail code login at the central
 * address. kodIste asks for a code, girisYap trades that code for a token and an abone address,
 * and abone() then builds a client for that address with the caller's token source. Both login
 * calls forward to static coroutines that share the immutable settings in Ic.
 */
#include "sakin/sakin_api.h"

#include <QRegularExpression>

#include "ag/api_hatasi.h"

namespace lorbek {

namespace {

const QString kKok = QStringLiteral("/api/v1/sakin");

QString metinOku(const SiraliJson& j) {
    return j.is_string() ? qmetin(j.get<std::string>()) : QString();
}

ApiIstemcisi merkezIstemcisi(std::shared_ptr<HttpIstemcisi> http, const QUrl& merkez) {
    return ApiIstemcisi(ApiIstemcisi::tabanAdresi(merkez.toString(), kKok), std::move(http),
                        ApiIstemcisi::belirtecYok(), {}, SakinApi::kMerkezSuresi);
}

// Keeps only ASCII 0-9, so a code typed as "123 456" goes out as "123456"; text without digits
// gives an empty string.
QString sakinYalnizRakamlar(const QString& metin) {
    QString r;
    for (const QChar c : metin)
        if (c >= u'0' && c <= u'9') r += c;
    return r;
}

}  // namespace

// anchoredPattern makes the pattern cover the whole text: 6 + 64 = 70 characters, with upper-case
// hex or anything extra refused.
bool sakinBelirteciMi(const QString& metin) {
    static const QRegularExpression bicim(
        QRegularExpression::anchoredPattern(QStringLiteral("sakin_[a-f0-9]{64}")));
    return bicim.match(metin).hasMatch();
}

QString sakinCihazAdi() {
    return QStringLiteral("Lorbek cihazı");
}

// Held through a pointer to const, so copies of SakinApi and running coroutines share one block
// that none of them changes.
struct SakinApi::Ic {
    std::shared_ptr<HttpIstemcisi> http;
    QUrl merkez;
    QString platform;
    QString surum;
};

SakinApi::SakinApi(std::shared_ptr<HttpIstemcisi> http, QUrl merkez, QString platform,
                   QString surum)
    : d_(std::make_shared<const Ic>(
          Ic{std::move(http), std::move(merkez), std::move(platform), std::move(surum)})) {}

const QUrl& SakinApi::merkez() const {
    return d_->merkez;
}

ApiIstemcisi SakinApi::merkezApi() const {
    return merkezIstemcisi(d_->http, d_->merkez);
}

ApiIstemcisi SakinApi::abone(const QString& aboneAdresi,
                             ApiIstemcisi::CihazBelirteci belirtec) const {
    QString a = aboneAdresi;
    while (a.endsWith(u'/')) a.chop(1);
    if (!QUrl(a, QUrl::StrictMode).isValid())
        throw BicimHatasi(QStringLiteral("Geçersiz adres: ") + aboneAdresi);
    return ApiIstemcisi(ApiIstemcisi::tabanAdresi(a, kKok), d_->http, std::move(belirtec), {},
                        kAboneSuresi);
}

QCoro::Task<> SakinApi::kodIste(const QString& eposta) const {
    return kodIsteIc(d_, eposta);
}

QCoro::Task<SakinGirisSonucu> SakinApi::girisYap(const std::optional<QString>& abone,
                                                 const QString& eposta, const QString& kod) const {
    return girisIc(d_, abone, eposta, kod);
}

// Parameters are taken by value because they must live in the coroutine frame: the caller's string
// or the SakinApi itself may be gone while the request is suspended.
QCoro::Task<> SakinApi::kodIsteIc(std::shared_ptr<const Ic> d, QString eposta) {
    const ApiIstemcisi api = merkezIstemcisi(d->http, d->merkez);
    SiraliJson govde = SiraliJson::object();
    govde["email"] = utf8(eposta.trimmed());
    auto istek = api.post(QStringLiteral("/giris/kod"), govde);
    co_await istek;
}

QCoro::Task<SakinGirisSonucu> SakinApi::girisIc(std::shared_ptr<const Ic> d,
                                                std::optional<QString> abone, QString eposta,
                                                QString kod) {
    const ApiIstemcisi api = merkezIstemcisi(d->http, d->merkez);
    SiraliJson govde = SiraliJson::object();
    govde["email"] = utf8(eposta.trimmed());
    govde["code"] = utf8(sakinYalnizRakamlar(kod));
    if (abone) govde["abone"] = utf8(*abone);
    govde["name"] = utf8(sakinCihazAdi());
    govde["platform"] = utf8(d->platform);
    govde["app_version"] = utf8(d->surum);

    auto giris = merkeziGiris(api, std::move(govde), d->merkez);
    const MerkeziGiris yanit = co_await giris;

    // g and adres refer into yanit, which therefore has to stay alive until the result is built.
    const SiraliJson& g = yanit.yanit.govde;
    const QString& adres = yanit.aboneAdresi;
    const SiraliJson& belirtec = sakin_verisi::alan(g, "token");
    const auto kullanici = SakinKullanici::json(sakin_verisi::alan(g, "user"));
    // A reply without a well-formed token or a readable user is rejected whole. The site name is
    // not required: if it isn't a string, the address takes its place below.
    if (!belirtec.is_string() || !sakinBelirteciMi(metinOku(belirtec)) || !kullanici)
        throw ApiHatasi::gecersizYanit(yanit.yanit.durum);

    const SiraliJson& kiraciAdi = sakin_verisi::alan(sakin_verisi::alan(g, "tenant"), "name");
    co_return SakinGirisSonucu{metinOku(belirtec), adres,
                               kiraciAdi.is_string() ? metinOku(kiraciAdi) : adres, *kullanici,
                               SakinFirma::liste(sakin_verisi::alan(g, "companies"))};
}

}  // namespace lorbek
