/*
 * Sets up the state a cash handover needs, then gives tests short ways to drive the handover page
 * and read its results. The constructor does all the setup, so a test normally begins with kapi(),
 * which starts the handover question on the shown kabuk widget, then fills the fields, calls
 * devret() and reads the stored events with devirler(). The page, its fields and its messages are
 * looked up by object name on each call, so a lookup reflects the page as it is now. The session,
 * the database and the printer setting all come from the same kurulum.
 */
#pragma once
// Kasa devri testlerinin ortamı: gerçek kurulum kökü ve şirket veritabanıyla paylaşımlı cihazda,
// vardiyasında iki nakit hesabı hareket gören kullanıcı ve geri döngü yazıcısı.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "../../yazdirma/yazici_sunucusu.h"
#include "../giris/giris_destegi.h"
#include "ekranlar/defter/kasa_devri.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/tutar_alani.h"
#include "kesinti/girdiler.h"

namespace lorbek::test {

struct DevirOrtami : KurulumluEkranOrtami {
    std::shared_ptr<OturumYoneticisi> oturum;
    QWidget* kabuk = new QWidget;
    YaziciSunucusu yazici;

    // Kullanıcı 5 giriş yapmış; vardiyasında kasa 1'den 10,00, kasa 2'den 25,50 gider.
    explicit DevirOrtami(bool yaziciVar = true, bool hareket = true) {
        eslenmisAc();
        paylasimliYap();
        oturum = kurulum->oturumYoneticisi();
        bekle(oturum->cik());
        EXPECT_TRUE(bekle(oturum->gir(5, kPaylasimliPin)).kasa);
        // The clock moves on one second so that the expenses get a later time than the sign-in.
        zaman->ilerlet(std::chrono::seconds(1));
        if (hareket) {
            gider(1, QStringLiteral("10.00"));
            gider(2, QStringLiteral("25.50"));
        }
        if (yaziciVar) yaziciKur(QStringLiteral("127.0.0.1:%1").arg(yazici.kapi()));
        kabuk->setObjectName(QStringLiteral("kabuk"));
        KurulumKapsami::koy(kabuk, {kurulum, gercekUrlAc, nullptr, nullptr});
        pencere.goster(kabuk);
    }

    void gider(qint64 hesap, const QString& tutar) {
        GiderGirdisi g;
        g.tutar = tutar;
        g.hesapId = hesap;
        g.kategoriId = 4;
        const YazmaSonucu s = bekle(kurulum->kesintiServisi()->giderKaydet(g));
        // ASSERT_TRUE leaves only this method, so the constructor carries on after a failed
        // expense.
        ASSERT_TRUE(s.ok) << s.mesaj.value_or(QString()).toStdString();
    }
    void yaziciKur(const QString& adres) {
        bekle(kurulum->yaziciAyariniYaz(
            YaziciAyari(YaziciTuru::ag, adres, KodSayfasi::cp857, FisBoyutu::rulo80, false)));
    }
    std::shared_ptr<Akis<bool>> kapi() {
        auto a = baslat(kasaDevriGerekirse(kabuk, oturum));
        olaylar();
        olaylar();
        // The result may still be pending here: bitti stays false while the page waits for an
        // answer.
        return a;
    }
    KasaDevriEkrani* sayfa() const {
        return bul<KasaDevriEkrani>(QStringLiteral("ekran-kasa-devri"));
    }
    TutarAlani* sayilan(qint64 hesap) const {
        return bul<TutarAlani>(QStringLiteral("devir-sayilan-%1").arg(hesap));
    }
    QString fark(qint64 hesap) const {
        return pencere.mesaj(QStringLiteral("devir-fark-%1").arg(hesap));
    }
    QString farkOkunusu(qint64 hesap) const {
        return bul<QWidget>(QStringLiteral("devir-fark-%1").arg(hesap))->accessibleName();
    }
    void devret() {
        tikla(bul<EtiketliDugme>(QStringLiteral("devir-tamam")));
        // The page is checked for null first, because a successful handover removes it while a
        // refused one leaves it open and idle.
        olunca([this] { return !sayfa() || !sayfa()->durum()->calisiyor(); });
        olaylar();
    }
    // Saklanan devir olaylarının kimlikleri ve yükleri, sırasıyla.
    QList<std::pair<QString, SiraliJson>> devirler() {
        QList<std::pair<QString, SiraliJson>> l;
        for (const auto& s : kurulum->firmaVeritabani()->db().sorgu(
                 QStringLiteral("SELECT client_uuid, zarf FROM giden WHERE tur = "
                                "'shift.handover' ORDER BY device_seq")))
            l.append({*s[0].metin(), SiraliJson::parse(utf8(*s[1].metin()))["payload"]});
        return l;
    }
    // SQLite ties a TEMP trigger to the connection that made it, so the triggers tests create here
    // must share the connection the writes use.
    void sql(const QString& komut) { kurulum->firmaVeritabani()->db().calistir(komut); }
};

}  // namespace lorbek::test
