/*
 * Pairs the device with a subscriber, either by e-mail and password or by subscriber address and
 * 8-digit code, and draws the screen for it. The widget writes typed text into a state object;
 * that object validates it, runs one operation at a time through callables given at construction,
 * and signals each change. The widget answers the signal by redrawing itself from the state, so
 * nothing visible is decided elsewhere than in that redraw and the small handler for the button
 * boxes. A login that matches several accounts switches to a choice view, and choosing one repeats
 * the login with that account named.
 */
#include "ekranlar/giris/eslesme_ekrani.h"

#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <map>

#include "ag/ag_hatasi.h"
#include "ag/api_hatasi.h"
#include "ag/merkez_adresi.h"
#include "altyapi/koruma.h"
#include "altyapi/yakalanan_hata.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/odak.h"
#include "arayuz/rakam_alani.h"
#include "arayuz/tema.h"
#include "ekranlar/giris/giris_parcalari.h"
#include "ekranlar/ortak/alan_iletisi.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/hata_metni.h"
#include "guvenli_adres.h"
#include "kurulum/kesinti_kurulumu.h"
#include "veri/veritabani.h"

namespace lorbek {

namespace {

constexpr int kEslemeSutunu = 480;

// Shown both when the service's answer carries the code invalid_response and when a request to
// choose an account arrives with an empty account list.
const QString kGecersizYanit =
    QStringLiteral("Sunucu beklenmeyen bir yanıt verdi. Uygulamayı güncelleyip yeniden deneyin.");

}  // namespace

QString ornekAboneMakinesi(const QString& merkezMakinesi) {
    // IP adresinin ya da tek parçalı adın (localhost) altında firma etiketi olmaz
    // ("firmaniz.127.0.0.1"): yerel hizmetle de örnek, ürünün alan adıyla verilir.
    const bool alanAdi =
        QHostAddress(merkezMakinesi).isNull() && merkezMakinesi.contains(QLatin1Char('.')) &&
        !merkezMakinesi.startsWith(QLatin1Char('[')) && !merkezMakinesi.endsWith(QLatin1Char('.'));
    return QStringLiteral("firmaniz.") +
           (alanAdi ? merkezMakinesi : QStringLiteral("lorbek.com.tr"));
}

namespace {

// Örnek abone makinesi: hizmetin alan adı altında bir firma etiketi.
QString merkezinOrnegi() {
    return ornekAboneMakinesi(merkezAdresi().host());
}

// Yazılan adres http ve makinesi yerel döngü değil mi (https ile yeniden yazılmalı).
bool guvensizHttp(const QString& metin) {
    // Used only to choose the wording after aboneAdresiNormallestir has refused the text. An
    // address typed without a scheme gives false here, because normalising would have added https
    // to it; only an explicitly written http scheme can give true.
    const QUrl u(metin.trimmed(), QUrl::StrictMode);
    return u.isValid() && u.scheme() == QStringLiteral("http") && !u.host().isEmpty() &&
           !guvenliAdres(u);
}

// Göz simgesi; `cizgili` ise üstü çizili (parola görünürken "gizle").
QIcon gozSimgesi(const QColor& renk, bool cizgili) {
    const qreal oran = 2.0;
    const int boyut = 24;
    // The pixmap holds 48x48 real pixels but has a pixel ratio of 2, so the drawing below uses
    // 24x24 logical coordinates. The ratio must be set before the painter is opened, otherwise the
    // eye would fill only a quarter of the icon.
    QPixmap pm(QSize(boyut, boyut) * oran);
    pm.setDevicePixelRatio(oran);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen kalem(renk, 2.0);
    kalem.setCapStyle(Qt::RoundCap);
    p.setPen(kalem);
    QPainterPath goz;
    goz.moveTo(2, 12);
    // A quadratic curve reaches only halfway to its control point: with ends at y=12 and control
    // at y=2 the upper lid peaks at y=7, and the lower one at y=17. The pupil, radius 3.5 around
    // y=12, spans 8.5 to 15.5 and so stays between the lids.
    goz.quadTo(12, 2, 22, 12);
    goz.quadTo(12, 22, 2, 12);
    p.drawPath(goz);
    p.drawEllipse(QPointF(12, 12), 3.5, 3.5);
    if (cizgili) p.drawLine(QPointF(4, 20), QPointF(20, 4));
    return QIcon(pm);
}

// The parameters are taken by value because the coroutine frame has to keep them, and the shared
// setup object, alive across suspensions even if the screen is closed. An exception from eslestir
// leaves this function, so the download is not attempted and calistir turns the error into a
// message.
QCoro::Task<> kurulumlaEsle(std::shared_ptr<KesintiKurulumu> kurulum, QString adres, QString cihaz,
                            std::optional<QString> kod, std::optional<QString> qr) {
    auto esleme = kurulum->eslestir(adres, cihaz, kod, qr);
    co_await esleme;
    // Cihaz eşlendi; ilk indirme olmazsa hizmet turları yeniden dener. Hatası ekranın değil.
    try {
        auto indirme = kurulum->firmaVerisiniIndir();
        // The download is awaited here, so the screen stays busy until it finishes or fails; only
        // then does calistir report completion. Its failure must not escape, or a device that is
        // already paired would be shown as a failed pairing.
        co_await indirme;
    } catch (...) {
        korumaRaporu("ilk veri indirmesi", std::current_exception());
    }
}

// Same two stages as kurulumlaEsle, with the login outside the try block: a HesapSecimiGerekli
// thrown by it has to reach calistir, which opens the account choice.
QCoro::Task<> kurulumlaGir(std::shared_ptr<KesintiKurulumu> kurulum, QString eposta, QString parola,
                           QString cihaz, std::optional<QString> abone) {
    // The setup object takes subscriber, device, e-mail and password in this order, unlike the
    // parameter list above. The last three are plain strings, so a swapped pair would still
    // compile.
    auto giris = kurulum->girisYap(abone, cihaz, eposta, parola);
    co_await giris;
    try {
        auto indirme = kurulum->firmaVerisiniIndir();
        co_await indirme;
    } catch (...) {
        korumaRaporu("ilk veri indirmesi", std::current_exception());
    }
}

}  // namespace

std::optional<QString> aboneAdresiNormallestir(const QString& metin) {
    QString a = metin.trimmed();
    if (a.isEmpty()) return std::nullopt;
    // The scheme is added before parsing because a bare host name would otherwise be read as a
    // relative path and the host would come out empty.
    if (!a.contains(QStringLiteral("://"))) a.prepend(QStringLiteral("https://"));
    const QUrl u(a, QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty()) return std::nullopt;
    if (u.scheme() != QStringLiteral("http") && u.scheme() != QStringLiteral("https"))
        return std::nullopt;
    // Belirteç düz http ile yalnız bu makinenin kendisine gider.
    if (!guvenliAdres(u)) return std::nullopt;
    while (a.endsWith(u'/')) a.chop(1);
    // The typed text is returned rather than the parsed URL, so its letter case and path stay as
    // written. For example "firma/" gains the https scheme and loses the slash. The host was found
    // non-empty above, so stripping slashes cannot eat into the "://" part.
    return a;
}

// Rethrows the stored exception to choose the text by its type. A network error gives its reason
// plus advice to check the connection; a service error is looked up by code, and an unlisted code
// falls back to the message the error carries. A null pointer gives an empty string. Account
// choice is not handled here, since calistir catches it first.
QString eslemeHatasi(std::exception_ptr hata) {
    // Built once, on the first call. Adding a service code here is enough to give it its own text;
    // the lookup compares the code exactly, including letter case.
    static const std::map<QString, QString> kodlar = {
        {QStringLiteral("invalid_credentials"), QStringLiteral("E-posta ya da parola hatalı.")},
        {QStringLiteral("login_locked"),
         QStringLiteral("Çok fazla yanlış deneme. Bir süre sonra yeniden deneyin ya da web "
                        "panelinden kodla eşleyin.")},
        {QStringLiteral("password_change_required"),
         QStringLiteral("Geçici parolanızı önce web panelinde değiştirin; sonra uygulamaya yeni "
                        "parolanızla girin.")},
        {QStringLiteral("advisor_not_allowed"),
         QStringLiteral("Müşavir bürosu hesaplarıyla uygulamaya e-postayla girilmez; web panelini "
                        "kullanın.")},
        {QStringLiteral("pairing_invalid"),
         QStringLiteral("Eşleme kodu geçersiz ya da süresi dolmuş. Web panelinden yeni kod alın.")},
        {QStringLiteral("pairing_locked"),
         QStringLiteral("Çok fazla yanlış kod denendi. Biraz bekleyip yeniden deneyin.")},
        {QStringLiteral("device_limit"),
         QStringLiteral("Bu abonelikte eklenebilecek cihaz sayısına ulaşıldı. Web panelinden "
                        "kullanmadığınız bir cihazı kaldırın.")},
        {QStringLiteral("device_in_use"),
         QStringLiteral("Bu hesapta başka bir cihaz eşli. Önce web panelinden eski eşlemeyi iptal "
                        "edin.")},
        {QStringLiteral("feature_disabled"),
         QStringLiteral(
             "Bu abonelikte kesinti modu kapalı. Web panelinde Ayarlar bölümünden açın.")},
        {QStringLiteral("forbidden"),
         QStringLiteral("Bu hesapla eşleme yapılamıyor: firmada yönetici ya da muhasebe yetkisi "
                        "gerekir.")},
        {QStringLiteral("user_inactive"), QStringLiteral("Bu hesapla eşleme yapılamıyor.")},
        {QStringLiteral("account_suspended"), QStringLiteral("Bu hesapla eşleme yapılamıyor.")},
        {QStringLiteral("account_closed"), QStringLiteral("Bu hesapla eşleme yapılamıyor.")},
        {QStringLiteral("company_required"), QStringLiteral("Eşleme için bir firma gerekli.")},
        {QStringLiteral("not_found"),
         QStringLiteral("Abone adresi bulunamadı. Adresi denetleyin.")},
        {QStringLiteral("rate_limited"),
         QStringLiteral("Çok sık denendi. Biraz bekleyip yeniden deneyin.")},
        {QStringLiteral("restoring"),
         QStringLiteral("Sunucu şu anda geri yükleniyor. Biraz sonra yeniden deneyin.")},
        {QStringLiteral("invalid_response"), kGecersizYanit},
    };
    try {
        if (hata) std::rethrow_exception(hata);
    } catch (const AgHatasi& h) {
        return agNedeniMetni(h.neden()) + QStringLiteral(". İnternet bağlantınızı denetleyin.");
    } catch (const ApiHatasi& h) {
        const auto it = kodlar.find(h.kod());
        return it != kodlar.end() ? it->second : h.mesaj();
    } catch (...) {
        // Teknik ayrıntı (SQLite, güvenli depo, türü bilinmeyen hata) günlüğe; ekranda ne
        // yapılacağı.
        return QStringLiteral("Eşleme tamamlanamadı: ") +
               ekranHatasi("eşleme", std::current_exception(),
                           QStringLiteral("yeniden deneyin, sürerse programı yeniden başlatın."));
    }
    return {};
}

// --- EslesmeEkraniDurumu --------------------------------------------------------------

EslesmeEkraniDurumu::EslesmeEkraniDurumu(QWidget* ekran, Islemler islemler,
                                         std::optional<QString> aboneAdresi)
    : Gozlenebilir(ekran),
      adres(aboneAdresi.value_or(QString())),
      ekran_(ekran),
      islemler_(std::move(islemler)) {}

// Only the messages are cleared: the typed e-mail and password stay, and the account choice relies
// on that when it logs in again. The notification comes before the focus signal because the redraw
// makes the new view visible and fills the account list, and the signal's handler then asks for
// that view's first control.
void EslesmeEkraniDurumu::gec(Gorunum gorunum) {
    gorunum_ = gorunum;
    hata_.reset();
    hataAlani_.reset();
    durum_.reset();
    bildir();
    emit ilkAlanOdaklansin();
}

void EslesmeEkraniDurumu::parolayiCevir() {
    parolaGizli_ = !parolaGizli_;
    bildir();
}

// The device name is never a reason to refuse the form: a name that is empty or only spaces is
// replaced by the default when the operation starts, while the field itself stays as the user left
// it.
QString EslesmeEkraniDurumu::cihazAdi() const {
    const QString c = cihaz.trimmed();
    return c.isEmpty() ? kVarsayilanCihazAdi : c;
}

void EslesmeEkraniDurumu::hataGoster(QString metin, std::optional<EslemeAlani> alan) {
    hata_ = std::move(metin);
    hataAlani_ = alan;
    // Counting shows rather than comparing texts lets the same mistake made twice pull the focus
    // back twice. Errors without a field leave the counter alone, so they do not move the focus.
    if (alan) ++hataNo_;
    durum_.reset();
    bildir();
    // The text is announced as well as drawn, and the announcement comes after the redraw has put
    // it on the screen.
    duyur(ekran_, *hata_);
}

bool EslesmeEkraniDurumu::alanTamam(EslemeAlani alan) const {
    switch (alan) {
        case EslemeAlani::eposta:
            return epostaTamam();
        case EslemeAlani::parola:
            return parolaTamam();
        case EslemeAlani::adres:
            return adresTamam();
        case EslemeAlani::kod:
            return kodTamam();
    }
    return false;
}

void EslesmeEkraniDurumu::alanDegisti(EslemeAlani alan) {
    // An empty hataAlani_ compares unequal to every field, so a service or network error stays
    // visible while the user types. With an e-mail error shown, typing "a" keeps it, "a@" removes
    // it, and edits in the password field do not affect it.
    if (hataAlani_ != alan || !alanTamam(alan)) return;
    hata_.reset();
    hataAlani_.reset();
    bildir();
}

// Only an "@" somewhere in the trimmed text is required, so "a@b" passes; whether the account
// exists is left to the service.
bool EslesmeEkraniDurumu::epostaTamam() const {
    const QString e = eposta.trimmed();
    return !e.isEmpty() && e.contains(u'@');
}

// The spaces around the code are ignored but those inside are not: " 12345678 " passes, "1234
// 5678" and "1234567" do not. kodlaEsle sends the same trimmed text that is tested here.
bool EslesmeEkraniDurumu::kodTamam() const {
    static const QRegularExpression sekizRakam(QStringLiteral("^\\d{8}$"));
    return sekizRakam.match(kod.trimmed()).hasMatch();
}

// Called without a subscriber for the first login and with one after the account choice; both
// times the credentials come from the same stored fields. Local checks run in field order and stop
// at the first failure, so one message is shown at a time.
QCoro::Task<> EslesmeEkraniDurumu::girisYap(std::optional<QString> abone) {
    if (mesgul_) co_return;
    const QString e = eposta.trimmed();
    if (!epostaTamam()) {
        hataGoster(QStringLiteral("E-posta adresinizi girin."), EslemeAlani::eposta);
        co_return;
    }
    if (parola.isEmpty()) {
        hataGoster(QStringLiteral("Parolanızı girin."), EslemeAlani::parola);
        co_return;
    }
    // Callable and texts are copied before the operation starts. The text fields stay editable
    // while it runs, so reading the members later could send something other than what was
    // checked.
    const auto giris = islemler_.giris;
    const QString p = parola;
    const QString c = cihazAdi();
    auto calisma = calistir(QStringLiteral("Giriş yapılıyor."),
                            [giris, e, p, c, abone] { return giris(e, p, c, abone); });
    co_await calisma;
}

QCoro::Task<> EslesmeEkraniDurumu::kodlaEsle() {
    if (mesgul_) co_return;
    const auto a = aboneAdresiNormallestir(adres);
    if (!a) {
        // Two different mistakes share the address field. A valid http address that guvenliAdres
        // refuses gets the advice to write https; an empty text, an unusable one or another scheme
        // gets the example address.
        hataGoster(guvensizHttp(adres)
                       ? QStringLiteral("Abone adresi güvenli değil; adresi https:// ile yazın.")
                       : QStringLiteral("Abone adresini girin (örn. ") + merkezinOrnegi() +
                             QStringLiteral(")."),
                   EslemeAlani::adres);
        co_return;
    }
    const QString k = kod.trimmed();
    if (!kodTamam()) {
        hataGoster(QStringLiteral("Eşleme kodu 8 rakamdan oluşur."), EslemeAlani::kod);
        co_return;
    }
    const auto esleme = islemler_.esleme;
    const QString c = cihazAdi();
    const QString adresi = *a;
    // The last argument is empty because this path pairs by code; the operation's signature also
    // has room for a QR value.
    auto calisma = calistir(QStringLiteral("Eşleniyor."),
                            [esleme, adresi, c, k] { return esleme(adresi, c, k, std::nullopt); });
    co_await calisma;
}

// Common frame of login and pairing: marks the state busy, awaits the work and ends in success,
// account choice or error. The work is received as a function in a by-value parameter, so its
// captures live in this coroutine's frame until the end.
QCoro::Task<> EslesmeEkraniDurumu::calistir(QString ilerleme,
                                            std::function<QCoro::Task<>()> islem) {
    // No suspension lies between the callers' mesgul_ check and this line, since QCoro tasks start
    // running at once. A second press therefore already finds the state busy.
    mesgul_ = true;
    hata_.reset();
    hataAlani_.reset();
    durum_ = ilerleme;
    bildir();
    duyur(ekran_, ilerleme);
    // The watcher and the copy of tamam are made before the first suspension. After it the screen
    // may be gone together with this object, so members may be touched only once the watcher has
    // been asked.
    EkranBekcisi bekci(ekran_);
    const auto tamam = islemler_.tamam;
    std::exception_ptr hata;
    std::optional<QList<HesapSecenegi>> secenekler;
    try {
        // The function is called inside the try block so that an exception thrown while the task
        // is being created is handled like one thrown while it runs.
        auto is = islem();
        co_await is;
    } catch (const HesapSecimiGerekli& h) {
        secenekler = h.hesaplar();
    } catch (...) {
        hata = std::current_exception();
    }
    if (!hata && !secenekler) {
        // Ekran gitmiş olsa da cihaz eşlendi: kök bunu bilmeli.
        if (!bekci.gitti()) {
            // The state is released and redrawn before tamam runs, because that call may replace
            // or close this screen. Nothing of this object is used after it.
            mesgul_ = false;
            durum_.reset();
            bildir();
        }
        if (tamam) koru("eşleme tamamlandı", tamam);
        co_return;
    }
    if (bekci.gitti()) co_return;
    // No notification is sent here on its own: both gec and hataGoster send one, so the buttons
    // come back in the same redraw that shows the accounts or the error.
    mesgul_ = false;
    durum_.reset();
    if (secenekler && !secenekler->isEmpty()) {
        // The list must be stored before gec, whose notification makes the screen read it and
        // build the account buttons.
        hesaplar_ = *secenekler;
        gec(Gorunum::hesapSec);
        duyur(ekran_, QStringLiteral("Hesap seçin"));
    } else if (secenekler) {
        hesaplar_.clear();
        hataGoster(kGecersizYanit);
    } else {
        hataGoster(eslemeHatasi(hata));
    }
}

// --- EslesmeEkrani -----------------------------------------------------------------------

EslesmeEkrani* EslesmeEkrani::kurulumla(const QString& anahtar,
                                        std::shared_ptr<KesintiKurulumu> kurulum,
                                        std::function<void()> tamam, std::function<void()> vazgec,
                                        bool yenidenEsleme) {
    Ayar a;
    // The lambdas are not coroutines themselves; they pass a copy of the shared pointer into one.
    // The setup object thus lives as long as the screen holds the callables or an operation is
    // still running.
    a.eslemeIslemi = [kurulum](QString adres, QString cihaz, std::optional<QString> kod,
                               std::optional<QString> qr) {
        return kurulumlaEsle(kurulum, std::move(adres), std::move(cihaz), std::move(kod),
                             std::move(qr));
    };
    a.girisIslemi = [kurulum](QString eposta, QString parola, QString cihaz,
                              std::optional<QString> abone) {
        return kurulumlaGir(kurulum, std::move(eposta), std::move(parola), std::move(cihaz),
                            std::move(abone));
    };
    a.tamam = std::move(tamam);
    a.vazgec = std::move(vazgec);
    a.yenidenEsleme = yenidenEsleme;
    // Without an open company database the address field simply starts empty, and the same happens
    // if reading the value fails, as the empty optional is given for that case.
    if (const auto vt = kurulum->firmaVeritabani()) {
        a.aboneAdresi = koruDegerle("abone adresi okuma", std::optional<QString>(),
                                    [&] { return vt->meta(QStringLiteral("abone_adresi")); });
    }
    auto* e = new EslesmeEkrani(std::move(a));
    // Replaces the general object name set by the constructor. The screen is returned without a
    // parent, so the caller must place it in one or delete it.
    e->setObjectName(anahtar);
    return e;
}

// The three operations are moved out of the settings here and must not be read from ayar below;
// vazgec is left in place because the body still needs it. The state is created first since the
// fields take their initial texts from it.
EslesmeEkrani::EslesmeEkrani(Ayar ayar, QWidget* ust)
    : QWidget(ust),
      durum_(new EslesmeEkraniDurumu(
          this,
          EslesmeEkraniDurumu::Islemler{std::move(ayar.eslemeIslemi), std::move(ayar.girisIslemi),
                                        std::move(ayar.tamam)},
          ayar.aboneAdresi)),
      yenidenEsleme_(ayar.yenidenEsleme) {
    setObjectName(QStringLiteral("ekran-esleme"));
    QVBoxLayout* l = ortaliSayfa(this, kEslemeSutunu);

    baslik_ = baslikMetni(QString());
    baslik_->setObjectName(QStringLiteral("esleme-baslik"));
    l->addWidget(baslik_);
    aciklama_ = aciklamaMetni(QString(), QStringLiteral("esleme-aciklama"));
    l->addWidget(aciklama_);
    if (ayar.vazgec) {
        l->addWidget(aciklamaMetni(
            QStringLiteral("Yeni hesap ayrı eşlenir; cihazın PIN'i bütün hesaplarda aynıdır. Öbür "
                           "hesaplarınız bu cihazda olduğu gibi kalır."),
            QStringLiteral("hesap-ekle-aciklama")));
    }

    // Registers a button so that guncelle disables it during an operation. A new button that skips
    // this stays pressable while busy and depends on its own mesgul() check. The account list and
    // the eye button are switched separately.
    auto dugme = [this](QPushButton* d) {
        dugmeler_.append(d);
        return d;
    };
    // Turns a function that picks a coroutine of the state into a plain handler, so the button and
    // the Enter key of one view start exactly the same work.
    auto baslat = [this](auto is) {
        return [this, is] {
            if (!durum_->mesgul()) korumaliBaslat("eşleme ekranı", is(durum_));
        };
    };
    auto girisIsi = baslat([](EslesmeEkraniDurumu* d) { return d->girisYap(); });
    auto esleIsi = baslat([](EslesmeEkraniDurumu* d) { return d->kodlaEsle(); });
    // Enter: meşgulken hiçbir şey; değilse iş ya da sonraki alan.
    auto enter = [this](QLineEdit* alan, std::function<void()> is) {
        connect(alan, &QLineEdit::returnPressed, this, korumali("eşleme alanı", [this, is] {
                    if (!durum_->mesgul()) is();
                }));
    };
    // Called once for each of the two form views, giving two fields for one device name. The
    // handler copies the text to the other field so that switching views does not lose an edit.
    auto cihazAlani = [this, enter](std::function<void()> is) {
        auto* c = new QLineEdit(durum_->cihaz);
        c->setObjectName(QStringLiteral("esleme-cihaz-adi"));
        c->setInputMethodHints(Qt::ImhNoPredictiveText);
        enter(c, is);
        connect(c, &QLineEdit::textChanged, this,
                korumali("cihaz adı alanı", [this](const QString& m) {
                    durum_->cihaz = m;
                    // The comparison ends the echo. Typing "A" in one field sets the other, whose
                    // own signal arrives here with "A", finds both texts equal and changes
                    // nothing.
                    for (QLineEdit* o : cihazAlanlari_)
                        if (o->text() != m) o->setText(m);
                }));
        cihazAlanlari_.append(c);
        return etiketliAlan(QStringLiteral("Cihaz adı"), c);
    };
    // Yerel denetimin iletisi alanın hemen altında.
    auto iletili = [this](QWidget* etiketli, QLineEdit* alan, EslemeAlani a) {
        auto* ileti = new AlanIletisi(alan);
        etiketli->layout()->addWidget(ileti);
        alanIletileri_.append({a, ileti});
        return etiketli;
    };
    auto kutu = [] {
        auto* w = new QWidget;
        auto* v = new QVBoxLayout(w);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(12);
        return w;
    };

    // Görünüm eposta: alanlar.
    epostaGorunumu_ = kutu();
    epostaAlani_ = new QLineEdit;
    epostaAlani_->setObjectName(QStringLiteral("esleme-eposta"));
    epostaAlani_->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoPredictiveText |
                                      Qt::ImhNoAutoUppercase);
    epostaGorunumu_->layout()->addWidget(iletili(
        etiketliAlan(QStringLiteral("E-posta"), epostaAlani_), epostaAlani_, EslemeAlani::eposta));
    parolaAlani_ = new QLineEdit;
    // The echo mode is not set here; the guncelle call at the end of the constructor hides the
    // text before the screen is first shown.
    parolaAlani_->setObjectName(QStringLiteral("esleme-parola"));
    parolaAlani_->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                                      Qt::ImhNoAutoUppercase | Qt::ImhHiddenText);
    auto* parolaSatiri = new QWidget;
    auto* ps = new QHBoxLayout(parolaSatiri);
    ps->setContentsMargins(0, 0, 0, 0);
    ps->setSpacing(8);
    ps->addWidget(etiketliAlan(QStringLiteral("Parola"), parolaAlani_), 1);
    parolaGoster_ = new QToolButton;
    parolaGoster_->setObjectName(QStringLiteral("esleme-parola-goster"));
    parolaGoster_->setFocusPolicy(Qt::StrongFocus);
    parolaGoster_->setAutoRaise(true);
    temayiIzle(parolaGoster_, [b = parolaGoster_](const Tema& t) {
        b->setMinimumSize(t.olcu(QSize(48, 48)));
        b->setIconSize(t.olcu(QSize(24, 24)));
    });
    connect(parolaGoster_, &QToolButton::clicked, this,
            korumali("parola göster", [this] { durum_->parolayiCevir(); }));
    ps->addWidget(parolaGoster_, 0, Qt::AlignBottom);
    // İleti parola satırının (alan ve göz düğmesi) altında: düğme alanın yanında kalır.
    auto* parolaKutusu = new QWidget;
    auto* pk = new QVBoxLayout(parolaKutusu);
    pk->setContentsMargins(0, 0, 0, 0);
    pk->setSpacing(4);
    pk->addWidget(parolaSatiri);
    epostaGorunumu_->layout()->addWidget(iletili(parolaKutusu, parolaAlani_, EslemeAlani::parola));
    epostaGorunumu_->layout()->addWidget(cihazAlani(girisIsi));
    l->addWidget(epostaGorunumu_);

    // Görünüm kod: alanlar.
    kodGorunumu_ = kutu();
    // The state already holds this text, so a prefilled address counts as complete for the Enter
    // order without any edit signal.
    adresAlani_ = new QLineEdit(durum_->adres);
    adresAlani_->setObjectName(QStringLiteral("esleme-adres"));
    adresAlani_->setPlaceholderText(merkezinOrnegi());
    adresAlani_->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoPredictiveText |
                                     Qt::ImhNoAutoUppercase);
    kodGorunumu_->layout()->addWidget(
        iletili(etiketliAlan(QStringLiteral("Abone adresi"), adresAlani_), adresAlani_,
                EslemeAlani::adres));
    // The length has to agree with kodTamam, which accepts exactly eight digits, and with the
    // texts that name the number.
    kodAlani_ = new RakamAlani(8);
    kodAlani_->setObjectName(QStringLiteral("esleme-kod"));
    kodAlani_->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
    kodGorunumu_->layout()->addWidget(
        iletili(etiketliAlan(QStringLiteral("8 haneli eşleme kodu"), kodAlani_), kodAlani_,
                EslemeAlani::kod));
    kodGorunumu_->layout()->addWidget(cihazAlani(esleIsi));
    l->addWidget(kodGorunumu_);

    // Görünüm hesapSec: abone düğmeleri.
    hesapGorunumu_ = kutu();
    // Runs the login again with the chosen subscriber. If it fails, the choice view stays open
    // with the error in the message line, and another account can be tried.
    hesapListesi_ = new HesapListesi(QStringLiteral("hesap-"), [this](const QString& abone) {
        if (!durum_->mesgul()) korumaliBaslat("abone seçimi", durum_->girisYap(abone));
    });
    hesapGorunumu_->layout()->addWidget(hesapListesi_);
    l->addWidget(hesapGorunumu_);

    mesaj_ = new CanliEtiket;
    mesaj_->setObjectName(QStringLiteral("esleme-mesaj"));
    l->addWidget(mesaj_);

    // Görünümlerin düğmeleri iletinin altında.
    auto* epostaDugmeleri = kutu();
    auto* giris = new EtiketliDugme(QStringLiteral("Giriş yap"), girisIsi);
    giris->setObjectName(QStringLiteral("esleme-giris-yap"));
    epostaDugmeleri->layout()->addWidget(dugme(giris));
    auto* kodaGec = new EtiketliDugme(
        QStringLiteral("Kodla eşle / QR"),
        [this] {
            if (!durum_->mesgul()) durum_->gec(Gorunum::kod);
        },
        false);
    kodaGec->setObjectName(QStringLiteral("esleme-koda-gec"));
    epostaDugmeleri->layout()->addWidget(dugme(kodaGec));
    auto* hesapYok =
        aciklamaMetni(QStringLiteral("Henüz hesabınız yok mu? ") + merkezAdresi().host() +
                          QStringLiteral(" adresinden ücretsiz açabilirsiniz."),
                      QStringLiteral("esleme-hesap-yok"));
    hesapYok->setAlignment(Qt::AlignHCenter);
    hesapYok->setProperty("ikincil", true);
    epostaDugmeleri->layout()->addWidget(hesapYok);
    auto* kodDugmeleri = kutu();
    auto* esle = new EtiketliDugme(QStringLiteral("Eşle"), esleIsi);
    esle->setObjectName(QStringLiteral("esleme-esle"));
    kodDugmeleri->layout()->addWidget(dugme(esle));
    auto* epostayaGec = new EtiketliDugme(
        QStringLiteral("E-posta ile gir"),
        [this] {
            if (!durum_->mesgul()) durum_->gec(Gorunum::eposta);
        },
        false);
    epostayaGec->setObjectName(QStringLiteral("esleme-epostaya-gec"));
    kodDugmeleri->layout()->addWidget(dugme(epostayaGec));
    auto* hesapDugmeleri = kutu();
    hesapDugmeleri->layout()->addWidget(dugme(girisMetinDugmesi(
        QStringLiteral("Vazgeç"),
        [this] {
            // Returns to the e-mail form with its texts intact, so the user can correct them
            // instead of typing everything again.
            if (!durum_->mesgul()) durum_->gec(Gorunum::eposta);
        },
        QStringLiteral("esleme-hesap-vazgec"))));
    l->addWidget(epostaDugmeleri);
    l->addWidget(kodDugmeleri);
    l->addWidget(hesapDugmeleri);
    // Düğme kutuları görünümleriyle birlikte görünür.
    connect(durum_, &Gozlenebilir::degisti, this,
            korumali("eşleme görünümü", [this, epostaDugmeleri, kodDugmeleri, hesapDugmeleri] {
                epostaDugmeleri->setVisible(durum_->gorunum() == Gorunum::eposta);
                kodDugmeleri->setVisible(durum_->gorunum() == Gorunum::kod);
                hesapDugmeleri->setVisible(durum_->gorunum() == Gorunum::hesapSec);
            }));
    // No change has been signalled yet, so the first visibility is given by hand. It has to match
    // the state's initial view, which is eposta.
    epostaDugmeleri->setVisible(true);
    kodDugmeleri->setVisible(false);
    hesapDugmeleri->setVisible(false);

    // Depends on the same condition as the explanation under the title, so the way back and the
    // text about adding an account appear together.
    if (ayar.vazgec) {
        auto* geri =
            sarilanDugme(QStringLiteral("Vazgeç, önceki hesaba dön"), [this, vazgec = ayar.vazgec] {
                if (!durum_->mesgul()) vazgec();
            });
        geri->setObjectName(QStringLiteral("esleme-vazgec"));
        l->addWidget(dugme(geri));
    }
    l->addStretch(1);

    // Enter: form tamamsa gönderir; değilse bu alandan sonraki ilk eksik alana, yazısını
    // seçmeden geçer (sonra yazılan, kullanıcının seçmediği "Cihaz adı"nın yerine geçmez). Sonrası
    // eksiksiz ama form değilse gönderir: doğrulama iletisi eksiği söyler.
    using Alan = std::pair<QLineEdit*, std::function<bool()>>;
    // With the e-mail filled and the password empty, Enter in the e-mail field moves to the
    // password. With only the password filled, Enter there finds no later field, so the work is
    // started, its check reports the e-mail and the redraw moves the focus back to it.
    auto enterSirasi = [enter](const QList<Alan>& alanlar, std::function<void()> is) {
        for (qsizetype i = 0; i < alanlar.size(); ++i) {
            enter(alanlar[i].first, [alanlar, i, is] {
                bool tamam = true;
                for (const Alan& a : alanlar) tamam = tamam && a.second();
                if (!tamam) {
                    for (qsizetype j = i + 1; j < alanlar.size(); ++j) {
                        if (!alanlar[j].second()) {
                            enterIleGec(alanlar[j].first);
                            return;
                        }
                    }
                }
                is();
            });
        }
    };
    const EslesmeEkraniDurumu* d = durum_;
    enterSirasi({{epostaAlani_, [d] { return d->epostaTamam(); }},
                 {parolaAlani_, [d] { return d->parolaTamam(); }}},
                girisIsi);
    enterSirasi({{adresAlani_, [d] { return d->adresTamam(); }},
                 {kodAlani_, [d] { return d->kodTamam(); }}},
                esleIsi);
    connect(epostaAlani_, &QLineEdit::textChanged, this,
            korumali("e-posta alanı", [this](const QString& m) {
                durum_->eposta = m;
                durum_->alanDegisti(EslemeAlani::eposta);
            }));
    connect(parolaAlani_, &QLineEdit::textChanged, this,
            korumali("parola alanı", [this](const QString& m) {
                durum_->parola = m;
                durum_->alanDegisti(EslemeAlani::parola);
            }));
    connect(adresAlani_, &QLineEdit::textChanged, this,
            korumali("abone adresi alanı", [this](const QString& m) {
                durum_->adres = m;
                durum_->alanDegisti(EslemeAlani::adres);
            }));
    connect(kodAlani_, &QLineEdit::textChanged, this,
            korumali("eşleme kodu alanı", [this](const QString& m) {
                durum_->kod = m;
                durum_->alanDegisti(EslemeAlani::kod);
            }));
    connect(durum_, &Gozlenebilir::degisti, this,
            korumali("eşleme ekranı", [this] { guncelle(); }));
    // The handler accepts a null control, which ilkDenetim can hand on from the account list.
    connect(durum_, &EslesmeEkraniDurumu::ilkAlanOdaklansin, this, korumali("eşleme odağı", [this] {
                if (QWidget* w = ilkDenetim()) sonraOdakla(w);
            }));
    // A theme change needs a full redraw because the eye icon is painted in a theme colour. The
    // direct call that follows fills the title and description, created empty, and hides the two
    // views not in use.
    temayiIzle(this, [this](const Tema&) { guncelle(); });
    guncelle();
}

void EslesmeEkrani::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Qt sends this event again after the screen has been hidden. Later shows return here, so the
    // focus the user left is not taken away.
    if (gosterildi_) return;
    gosterildi_ = true;
    // Ekran hiçbir denetim odaklı olmadan açılır. Üstünde bir çubuk varsa (kökün "Giriş seçimine
    // dön" düğmesi) pencere etkinleşince Qt odağı sıradaki ilk denetime verirdi: odak ekranın
    // kabında durur (çerçeve yok; Tab ilk alandan başlar).
    koru("eşleme ekranı odağı", [this] {
        if (!odakIcinde(this)) setFocus(Qt::OtherFocusReason);
    });
}

QWidget* EslesmeEkrani::ilkDenetim() const {
    switch (durum_->gorunum()) {
        case Gorunum::eposta:
            return epostaAlani_;
        case Gorunum::kod:
            return adresAlani_;
        case Gorunum::hesapSec:
            return hesapListesi_->ilkDugme();
    }
    return nullptr;
}

// Redraws everything from the state and can be called at any time, as the theme handler does. The
// one step that must not repeat, moving the focus to a faulty field, is guarded by the error
// number.
void EslesmeEkrani::guncelle() {
    const Gorunum g = durum_->gorunum();
    const bool mesgul = durum_->mesgul();
    switch (g) {
        case Gorunum::eposta:
            baslik_->setText(yenidenEsleme_ ? QStringLiteral("Yeniden giriş")
                                            : QStringLiteral("Lorbek'e giriş"));
            aciklama_->setText(
                QStringLiteral("Web panelindeki e-posta adresiniz ve parolanızla girin."));
            break;
        case Gorunum::kod:
            baslik_->setText(yenidenEsleme_ ? QStringLiteral("Cihazı yeniden eşle")
                                            : QStringLiteral("Cihazı eşle"));
            aciklama_->setText(
                QStringLiteral("Lorbek web panelinde Cihazlar sayfasından 8 haneli kod alın ve "
                               "abone adresinizle birlikte girin."));
            break;
        case Gorunum::hesapSec:
            baslik_->setText(QStringLiteral("Hesap seçin"));
            aciklama_->setText(
                QStringLiteral("Bu e-posta birden çok hesapta kayıtlı. Bu cihazla girmek "
                               "istediğiniz hesabı seçin."));
            break;
    }
    hesapListesi_->setHesaplar(durum_->hesaplar());
    epostaGorunumu_->setVisible(g == Gorunum::eposta);
    kodGorunumu_->setVisible(g == Gorunum::kod);
    hesapGorunumu_->setVisible(g == Gorunum::hesapSec);
    for (QPushButton* d : dugmeler_) d->setEnabled(!mesgul);
    hesapListesi_->setEtkin(!mesgul);
    parolaGoster_->setEnabled(!mesgul);

    const bool gizli = durum_->parolaGizli();
    parolaAlani_->setEchoMode(gizli ? QLineEdit::Password : QLineEdit::Normal);
    const QString ipucu =
        gizli ? QStringLiteral("Parolayı göster") : QStringLiteral("Parolayı gizle");
    parolaGoster_->setToolTip(ipucu);
    parolaGoster_->setAccessibleName(ipucu);
    const Tema t = Tema::of(this);
    // The struck-through eye belongs to the visible password: the icon, like the tooltip and
    // accessible name, shows what a press will do, not the present condition.
    parolaGoster_->setIcon(gozSimgesi(t.sema.yuzeyVaryantUzeri, !gizli));

    // Yerel denetimin iletisi alanının altında, alan işaretli; hizmetin ve ağın hatası ve ilerleme
    // ileti satırında.
    const std::optional<EslemeAlani> hataAlani = durum_->hataAlani();
    AlanIletisi* gidilecek = nullptr;
    // All messages are visited, not just the matching one, so a text left under another field is
    // cleared in the same pass.
    for (const auto& [alan, ileti] : std::as_const(alanIletileri_)) {
        const bool bu = durum_->hata() && hataAlani == alan;
        ileti->iletiGoster(bu ? durum_->hata() : std::nullopt);
        if (bu) gidilecek = ileti;
    }
    if (durum_->hata() && !hataAlani) {
        mesaj_->goster(*durum_->hata(), true);
    } else {
        // With a field error the progress text is already reset, so this line empties the message
        // row and the error is not shown twice.
        mesaj_->goster(durum_->durum().value_or(QString()));
    }
    // Yeni ileti: düzeltilecek alan odak alır ve görünür yere gelir (formlardaki gibi).
    if (gidilecek && durum_->hataNo() != gidilenHata_) {
        gidilenHata_ = durum_->hataNo();
        alanaGit(gidilecek->alan(), gidilecek->parentWidget());
    }
}

}  // namespace lorbek
