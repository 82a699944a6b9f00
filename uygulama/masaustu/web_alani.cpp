/*
 * Reduces a subscriber address to its origin and measures other addresses against it. adresten is
 * the only way to a value built from text, and it keeps just scheme, host and port. karar rests on
 * abone and yardim to choose between loading, the outside browser and refusal, while ayir splits a
 * panel address into company and page. The panel path checks split the encoded path first and
 * decode single parts afterwards. No method changes the object, so the calls need no order.
 */
#include "masaustu/web_alani.h"

#include <QRegularExpression>
#include <QStringList>
#include <initializer_list>

namespace lorbek {

namespace {

// Şema ve makine adları ASCII'dir: harf farkı gözetmeden karşılaştırılır.
bool esit(const QString& a, QLatin1String b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
bool esit(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A written default port equals a missing one: https with 443 spelled out and https with no port
// both give 443. Other schemes without a port give -1.
int etkinKapi(const QUrl& u) {
    const int varsayilan = esit(u.scheme(), QLatin1String("https"))  ? 443
                           : esit(u.scheme(), QLatin1String("http")) ? 80
                                                                     : -1;
    return u.port(varsayilan);
}

bool semaBiri(const QString& sema, std::initializer_list<QLatin1String> adlar) {
    for (const auto& ad : adlar) {
        if (esit(sema, ad)) return true;
    }
    return false;
}

// Yol, kodlanmış yazımından parçalarına ayrılır: "%2F" bir parçanın içinde kalır, yolu bölmez
// ("/app%2Fmarket" tek parçadır). Çözülmüş yoldan ayırmak "/app/market" okurdu.
QStringList kodluYolParcalari(const QUrl& adres, Qt::SplitBehavior bos) {
    return adres.path(QUrl::FullyEncoded).split(QLatin1Char('/'), bos);
}

QString cozulmusParca(const QString& kodlu) {
    return QUrl::fromPercentEncoding(kodlu.toUtf8());
}

}  // namespace

std::optional<WebAlani> WebAlani::adresten(const std::optional<QString>& adres,
                                           const QString& panel) {
    if (!adres) return std::nullopt;
    static const QRegularExpression sonEgikler(QStringLiteral("/+$"));
    QString metin = adres->trimmed();
    metin.remove(sonEgikler);
    const QUrl u(metin, QUrl::TolerantMode);
    // A bare word such as "app" parses as a relative path, so its host is empty and it ends here.
    if (!u.isValid() || u.host().isEmpty()) return std::nullopt;
    if (!semaBiri(u.scheme(), {QLatin1String("https"), QLatin1String("http")})) return std::nullopt;
    // Built from nothing rather than copied, so a path, query or user name in the given address
    // does not reach the origin.
    QUrl koken;
    koken.setScheme(esit(u.scheme(), QLatin1String("https")) ? QStringLiteral("https")
                                                             : QStringLiteral("http"));
    koken.setHost(u.host());
    if (u.port() != -1) koken.setPort(u.port());
    return WebAlani(koken, panel);
}

bool WebAlani::abone(const QUrl& adres) const {
    return esit(adres.scheme(), koken_.scheme()) && !adres.host().isEmpty() &&
           esit(adres.host(), koken_.host()) && etkinKapi(adres) == etkinKapi(koken_);
}

QString WebAlani::kokSite() const {
    const QString makine = koken_.host();
    QStringList parcalar = makine.split(QLatin1Char('.'));
    // "a.b.c" gives "b.c", while the two-part "b.c" stays whole.
    if (parcalar.size() < 3) return makine;
    parcalar.removeFirst();
    return parcalar.join(QLatin1Char('.'));
}

bool WebAlani::yardim(const QUrl& adres) const {
    // Help pages may use https even when the panel itself runs on http. Unlike in abone, the port
    // is not compared.
    if (!esit(adres.scheme(), QLatin1String("https")) && !esit(adres.scheme(), koken_.scheme()))
        return false;
    if (!esit(adres.host(), kokSite())) return false;
    const QString yol = adres.path();
    // The slash in the prefix keeps a neighbour such as "/yardimci" out.
    return yol == QLatin1String("/yardim") || yol.startsWith(QLatin1String("/yardim/"));
}

GezinmeKarari WebAlani::karar(const QUrl& adres, bool anaCerceve) const {
    const QString sema = adres.scheme();
    // These must be decided before the http(s) test below, which would refuse them.
    if (semaBiri(sema, {QLatin1String("about"), QLatin1String("blob"), QLatin1String("data")}))
        return GezinmeKarari::izin;
    if (semaBiri(sema, {QLatin1String("mailto"), QLatin1String("tel"), QLatin1String("sms")}))
        return GezinmeKarari::disTarayici;
    if (!semaBiri(sema, {QLatin1String("http"), QLatin1String("https")}))
        return GezinmeKarari::engelle;
    // Frames inside a page may load any http(s) address; the origin and help tests bind the main
    // frame alone.
    if (!anaCerceve) return GezinmeKarari::izin;
    if (abone(adres) || yardim(adres)) return GezinmeKarari::izin;
    return GezinmeKarari::disTarayici;
}

bool WebAlani::panelYolu(const QUrl& adres, const QString& sayfa) const {
    if (!abone(adres)) return false;
    // "/" + panel + "/" + sayfa, sonda isteğe bağlı "/"; parçalar çözülmüş hâlleriyle, harf farkı
    // gözetilerek karşılaştırılır.
    QStringList parcalar = kodluYolParcalari(adres, Qt::KeepEmptyParts);
    // "/app/login/" splits into "", "app", "login", "" and loses its last part, leaving three.
    // "/app/login//" gives five parts and does not match.
    if (parcalar.size() == 4 && parcalar.last().isEmpty()) parcalar.removeLast();
    return parcalar.size() == 3 && parcalar.at(0).isEmpty() &&
           cozulmusParca(parcalar.at(1)) == panel_ && cozulmusParca(parcalar.at(2)) == sayfa;
}

bool WebAlani::girisSayfasi(const QUrl& adres) const {
    return panelYolu(adres, QStringLiteral("login"));
}

bool WebAlani::cikisSayfasi(const QUrl& adres) const {
    return panelYolu(adres, QStringLiteral("logout"));
}

std::optional<PanelSayfasi> WebAlani::ayir(const std::optional<QUrl>& adres) const {
    if (!adres || !abone(*adres) || girisSayfasi(*adres)) return std::nullopt;
    // Doubled and trailing slashes vanish here, unlike in panelYolu: "/app/firma//kasa/" gives
    // slug "firma" and yol "kasa".
    const QStringList parcalar = kodluYolParcalari(*adres, Qt::SkipEmptyParts);
    if (parcalar.size() < 2 || cozulmusParca(parcalar.at(0)) != panel_) return std::nullopt;
    // Second path parts that are not read as a company. "login" is needed despite the girisSayfasi
    // test above, which matches the exact page but not "/app/login/x".
    static const QStringList ayrilmis = {
        QStringLiteral("login"),
        QStringLiteral("logout"),
        QStringLiteral("register"),
        QStringLiteral("password-reset"),
        QStringLiteral("email-verification"),
        QStringLiteral("new"),
    };
    const QString slug = cozulmusParca(parcalar.at(1));
    // Çözülünce "/" içeren kısa ad bir firmanın adı olamaz; yeniden açılırsa başka bir sayfaya
    // giderdi.
    if (ayrilmis.contains(slug) || slug.contains(QLatin1Char('/'))) return std::nullopt;
    // Sayfa yolu kodlu kalır: panel adresine yeniden konunca aynı adresi verir.
    return PanelSayfasi{slug, parcalar.mid(2).join(QLatin1Char('/'))};
}

}  // namespace lorbek
