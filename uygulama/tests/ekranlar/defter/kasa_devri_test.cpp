// Kasa devri: gerçek kurulum kökü ve şirket veritabanıyla paylaşımlı cihazda, vardiyasında iki
// nakit hesabı hareket gören kullanıcı; olaylar, geri döngü yazıcısına giden fişler, yarıda
// reddedilen ve yeniden basılan devir, kapının bütün yolları ve kullanıcı değişimi.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "../../yazdirma/yazici_sunucusu.h"
#include "../giris/giris_destegi.h"
#include "arayuz/bildirim_cubugu.h"
#include "ekranlar/defter/kasa_devri.h"
#include "ekranlar/giris/kullanici_secimi.h"
#include "ekranlar/kabuk/kurulum_kapsami.h"
#include "ekranlar/ortak/alan_iletisi.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/kaydet_cubugu.h"
#include "ekranlar/ortak/tutar_alani.h"
#include "havuz_engeli.h"
#include "kasa_devri_destegi.h"
#include "kesinti/girdiler.h"
#include "veri/yazma_kuyrugu.h"
#include "yazdirma/devir_belgesi.h"
#include "yazdirma/fis_esc_pos.h"

using namespace lorbek;
using namespace lorbek::test;
using namespace std::chrono_literals;

TEST(KasaDevri, IkiHesapIkiOlayIkiFis) {
    DevirOrtami o;
    const auto bas = o.oturum->devirBasi(5);
    ASSERT_TRUE(bas);
    auto kapi = o.kapi();
    ASSERT_TRUE(o.sayfa());
    EXPECT_TRUE(kasaDevriEkraniAcik());
    // Kök gezgindeki sayfa aynı kökle kendi kapsamını taşır.
    const KurulumKapsami* kapsam = KurulumKapsami::maybeOf(o.sayfa());
    ASSERT_TRUE(kapsam);
    EXPECT_NE(kapsam, KurulumKapsami::maybeOf(o.kabuk));
    EXPECT_EQ(kapsam->kurulum(), o.kurulum);
    EXPECT_TRUE(o.pencere.metinVar(QStringLiteral("Kasa devri")));
    EXPECT_TRUE(o.bul(QStringLiteral("devir-hesap-1")));
    EXPECT_TRUE(o.bul(QStringLiteral("devir-hesap-2")));
    EXPECT_EQ(o.bul(QStringLiteral("devir-hesap-3")), nullptr);  // banka
    // Sunucu bakiyesi olmayan kasa 2'nin notu.
    EXPECT_TRUE(o.pencere.metinVar(
        QStringLiteral("Sunucudan bakiye henüz inmedi; oturum başı 0 sayıldı.")));
    EXPECT_TRUE(o.pencere.metinVar(QStringLiteral("140,00\u00a0₺")));
    EXPECT_TRUE(o.pencere.metinVar(QStringLiteral("-25,50\u00a0₺")));
    EXPECT_EQ(o.fark(1), "Fark: —");
    EXPECT_EQ(o.farkOkunusu(1), "Fark, sayılan nakit girilince hesaplanır.");
    auto* yazdir = o.bul<QCheckBox>(QStringLiteral("devir-yazdir"));
    ASSERT_TRUE(yazdir);
    EXPECT_TRUE(yazdir->isChecked());

    // Boş sayılan alanı devri durdurur; hiçbir şey yazılmaz.
    o.devret();
    EXPECT_TRUE(o.sayfa());
    EXPECT_TRUE(o.devirler().isEmpty());
    EXPECT_TRUE(o.pencere.metinVar(QStringLiteral("Tutar girin.")));
    EXPECT_EQ(QApplication::focusWidget(), o.sayilan(1)->alan());

    // Programın okuyamadığı sayılan tutar alanda reddedilir, devir durur; fark satırı (ekran
    // okuyucunun metni dahil) yine kurulur.
    yaz(o.sayilan(1)->alan(), QStringLiteral("1.000.000.000.000.000.000.000"));
    yaz(o.sayilan(2)->alan(), QStringLiteral("0"));
    olaylar();
    EXPECT_EQ(o.sayilan(1)->alan()->accessibleDescription(), QStringLiteral("Tutar çok büyük."));
    EXPECT_EQ(o.fark(1), "Fark: 999.999.999.999.999.999.860,00\u00a0₺");
    o.devret();
    EXPECT_TRUE(o.sayfa());
    EXPECT_TRUE(o.devirler().isEmpty());
    o.sayilan(1)->alan()->clear();
    o.sayilan(2)->alan()->clear();

    // Fark: beklenen 140,00, sayılan 130,00 → -10,00; sıfır sayılan kabul.
    yaz(o.sayilan(1)->alan(), QStringLiteral("130"));
    olaylar();
    EXPECT_EQ(o.fark(1), "Fark: -10,00\u00a0₺");
    EXPECT_TRUE(o.farkOkunusu(1).startsWith(QStringLiteral("Fark eksi on lira")))
        << o.farkOkunusu(1).toStdString();
    o.sayilan(1)->alan()->clear();
    yaz(o.sayilan(1)->alan(), QStringLiteral("140,00"));
    olaylar();
    EXPECT_EQ(o.fark(1), "Fark yok");
    yaz(o.sayilan(2)->alan(), QStringLiteral("0"));
    o.bul<QLineEdit>(QStringLiteral("devir-not"))->setText(QStringLiteral("  Akşam devri "));
    o.devret();
    ASSERT_TRUE(o.olunca([&] { return kapi->bitti; }));
    EXPECT_TRUE(*kapi->deger);
    EXPECT_FALSE(kasaDevriEkraniAcik());
    EXPECT_EQ(o.sayfa(), nullptr);

    const auto devirler = o.devirler();
    ASSERT_EQ(devirler.size(), 2);
    EXPECT_EQ(devirler[0].second["account_id"], 1);
    EXPECT_EQ(devirler[0].second["expected"], "140.00");
    EXPECT_EQ(devirler[0].second["counted"], "140.00");
    EXPECT_EQ(devirler[0].second["note"], "Akşam devri");
    EXPECT_EQ(devirler[0].second["started_at"], isoMetni(*bas).toStdString());
    EXPECT_EQ(devirler[1].second["account_id"], 2);
    EXPECT_EQ(devirler[1].second["expected"], "-25.50");
    EXPECT_EQ(devirler[1].second["counted"], "0.00");
    EXPECT_EQ(devirler[0].second["ended_at"], devirler[1].second["ended_at"]);
    EXPECT_EQ(o.oturum->devirBasi(5), std::nullopt);
    EXPECT_TRUE(o.duyurular.metinler.contains(QStringLiteral("Kasa devri kaydedildi.")));

    // İki fiş, hesap sırasıyla, devreden kullanıcının adıyla.
    ASSERT_TRUE(o.olunca([&] { return o.yazici.kapananSayisi == 2; }));
    auto& vt = *o.kurulum->firmaVeritabani();
    const QString ad = QStringLiteral("Ayşe Demir");
    EXPECT_EQ(
        o.yazici.alinan,
        fisEscPos(DevirBelgesi::devirden(vt, devirler[0].first, ad).belge(), KodSayfasi::cp857) +
            fisEscPos(DevirBelgesi::devirden(vt, devirler[1].first, ad).belge(),
                      KodSayfasi::cp857));
    EXPECT_EQ(o.yazici.alinan.count("Devreden"), 2);
}

// Çift tık ve ikinci Enter: devir bir kez yazılır (hesap başına bir olay), sayfa bir kez true ile
// kapanır. "Devret ve çık" ve reddin yeri kaydırılmayan çubukta.
TEST(KasaDevri, IkinciBasisDevriYinelemez) {
    for (const bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "Enter" : "çift tık");
        DevirOrtami o(false);
        auto kapi = o.kapi();
        ASSERT_TRUE(o.sayfa());
        auto* cubuk = o.bul<QWidget>(QStringLiteral("devir-cubugu"));
        ASSERT_TRUE(cubuk);
        EXPECT_TRUE(cubuk->isAncestorOf(o.bul<QWidget>(QStringLiteral("devir-tamam"))));
        EXPECT_TRUE(cubuk->findChild<QWidget*>(QStringLiteral("devir-hata")));
        yaz(o.sayilan(1)->alan(), QStringLiteral("140"));
        yaz(o.sayilan(2)->alan(), QStringLiteral("0"));
        olaylar();
        QWidget* hedef = enter ? static_cast<QWidget*>(o.sayilan(2)->alan())
                               : o.bul<EtiketliDugme>(QStringLiteral("devir-tamam"));
        for (int i = 0; i < 2; ++i) {
            if (enter) {
                tus(hedef, Qt::Key_Return);
            } else {
                tikla(hedef);
            }
        }
        ASSERT_TRUE(o.olunca([&] { return kapi->bitti; }));
        olaylar();
        EXPECT_TRUE(*kapi->deger);
        EXPECT_EQ(o.devirler().size(), 2);
    }
}

// Devir tek iştir: bir hesap reddedilirse hiçbiri yazılmaz, vardiya açık kalır, yeniden basışta
// hepsi birlikte yazılır ve vardiya biter.
TEST(KasaDevri, YaHepsiYaHicbiriYazilir) {
    DevirOrtami o;
    auto kapi = o.kapi();
    ASSERT_TRUE(o.sayfa());
    yaz(o.sayilan(1)->alan(), QStringLiteral("140"));
    yaz(o.sayilan(2)->alan(), QStringLiteral("0"));

    // Yazma bir istisnayla biter: meşgul kalmaz, sayfa açık, hiçbir şey yazılmaz.
    o.sql(
        QStringLiteral("CREATE TEMP TRIGGER devir_engeli BEFORE INSERT ON giden "
                       "BEGIN SELECT RAISE(ABORT, 'engel'); END"));
    o.devret();
    EXPECT_EQ(o.pencere.mesaj(QStringLiteral("devir-hata")), "Kayıt yazılamadı; yeniden deneyin.");
    EXPECT_FALSE(o.sayfa()->durum()->calisiyor());
    EXPECT_TRUE(o.bul<EtiketliDugme>(QStringLiteral("devir-tamam"))->isEnabled());
    EXPECT_TRUE(o.devirler().isEmpty());
    o.sql(QStringLiteral("DROP TRIGGER devir_engeli"));

    // İkinci hesap artık nakit değil: ilki de yazılmaz, vardiya açık kalır.
    o.sql(QStringLiteral("UPDATE hesap SET veri = json_set(veri, '$.type', 'bank') WHERE id = 2"));
    o.devret();
    EXPECT_EQ(o.pencere.mesaj(QStringLiteral("devir-hata")),
              "Kasa devri yalnız kasa (nakit) hesabı için yapılır.");
    EXPECT_TRUE(o.devirler().isEmpty());
    EXPECT_TRUE(o.oturum->devirBasi(5));
    EXPECT_TRUE(o.sayilan(1)->isEnabled());
    EXPECT_TRUE(o.sayilan(2)->isEnabled());
    EXPECT_EQ(o.yazici.baglantiSayisi, 0);

    // Yeniden basış: iki hesap birlikte yazılır, vardiya biter; iki fiş de basılır.
    o.sql(QStringLiteral("UPDATE hesap SET veri = json_set(veri, '$.type', 'cash') WHERE id = 2"));
    o.devret();
    ASSERT_TRUE(o.olunca([&] { return kapi->bitti; }));
    EXPECT_TRUE(*kapi->deger);
    const auto devirler = o.devirler();
    ASSERT_EQ(devirler.size(), 2);
    EXPECT_EQ(devirler[0].second["account_id"], 1);
    EXPECT_EQ(devirler[1].second["account_id"], 2);
    EXPECT_EQ(devirler[0].second["ended_at"], devirler[1].second["ended_at"]);
    EXPECT_EQ(o.oturum->devirBasi(5), std::nullopt);
    ASSERT_TRUE(o.olunca([&] { return o.yazici.kapananSayisi == 2; }));
    EXPECT_EQ(o.yazici.alinan.count("Devreden"), 2);
}

// Sayfa, devrin yazımı kuyrukta beklerken gider: devir yine biter, bütün hesaplar yazılır ve
// vardiya kapanır (yarım devir kalmaz). Sonuç sessiz kalmaz: fişler yine yazdırılır ve kabuğun
// bildirim çubuğu söyler (duyurulur): kaydedildi, fiş basılamadı ya da devir kaydedilmedi.
TEST(KasaDevri, SayfaGidinceDevirYineBiter) {
    enum class Yazici { var, kapali, yok };
    const QString kaydedildi = QStringLiteral("Kasa devri kaydedildi.");
    const struct {
        const char* ad;
        Yazici yazici;
        bool reddedilir;  // yazım bir istisnayla biter
        int fis;
        QString bildirim;
    } durumlar[] = {
        {"yazıcı var", Yazici::var, false, 2, kaydedildi},
        {"yazıcı yanıt vermiyor", Yazici::kapali, false, 0,
         QStringLiteral("Yazıcıya bağlanılamadı (127.0.0.1). Devir kaydedildi; fişi Kayıtlar "
                        "ekranından yazdırabilirsiniz.")},
        {"yazıcı yok", Yazici::yok, false, 0, kaydedildi},
        {"yazım reddedilir", Yazici::var, true, 0,
         QStringLiteral("Kasa devri kaydedilmedi: Kayıt yazılamadı; yeniden deneyin.")},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        DevirOrtami o(d.yazici == Yazici::var);
        if (d.yazici == Yazici::kapali) {
            QTcpServer kapali;
            ASSERT_TRUE(kapali.listen(QHostAddress::LocalHost, 0));
            const quint16 kapaliKapi = kapali.serverPort();
            kapali.close();
            o.yaziciKur(QStringLiteral("127.0.0.1:%1").arg(kapaliKapi));
        }
        auto* cubuk = new BildirimCubugu(o.pencere.gezgin(), o.zaman->bekle());
        if (d.reddedilir) {
            o.sql(
                QStringLiteral("CREATE TEMP TRIGGER devir_engeli BEFORE INSERT ON giden "
                               "BEGIN SELECT RAISE(ABORT, 'engel'); END"));
        }
        auto kapi = o.kapi();
        ASSERT_TRUE(o.sayfa());
        yaz(o.sayilan(1)->alan(), QStringLiteral("140"));
        yaz(o.sayilan(2)->alan(), QStringLiteral("0"));
        {
            HavuzEngeli engel(yazmaKuyrugu());
            tikla(o.bul<EtiketliDugme>(QStringLiteral("devir-tamam")));
            // Yazım engelin arkasında kuyruğa girene dek.
            ASSERT_TRUE(o.olunca([&] { return o.sayfa()->durum()->calisiyor(); }));
            QCoreApplication::processEvents();
            delete o.sayfa();
            engel.birak();
        }
        ASSERT_TRUE(o.olunca([&] { return !cubuk->ileti().isEmpty(); }));
        olaylar();
        gorevBekle(o.kurulum->sessizlik());
        EXPECT_EQ(cubuk->ileti(), d.bildirim);
        // Sonuç bir kez söylenir; sayfanın kendi duyurusu (sayfa yokken) yapılmaz.
        EXPECT_EQ(o.duyurular.metinler.count(d.bildirim), 1);
        if (d.bildirim != kaydedildi) {
            EXPECT_FALSE(o.duyurular.metinler.contains(kaydedildi));
        }
        EXPECT_EQ(o.devirler().size(), d.reddedilir ? 0 : 2);
        EXPECT_EQ(o.oturum->devirBasi(5).has_value(), d.reddedilir);
        if (d.fis > 0) {
            ASSERT_TRUE(o.olunca([&] { return o.yazici.kapananSayisi == d.fis; }));
            EXPECT_EQ(o.yazici.alinan.count("Devreden"), d.fis);
        } else {
            EXPECT_EQ(o.yazici.baglantiSayisi, 0);
        }
    }
}

TEST(KasaDevri, YaziciYoksaSecimYok) {
    DevirOrtami o(false);
    auto kapi = o.kapi();
    ASSERT_TRUE(o.sayfa());
    EXPECT_EQ(o.bul(QStringLiteral("devir-yazdir")), nullptr);
    yaz(o.sayilan(1)->alan(), QStringLiteral("140"));
    yaz(o.sayilan(2)->alan(), QStringLiteral("0"));
    o.devret();
    ASSERT_TRUE(o.olunca([&] { return kapi->bitti; }));
    EXPECT_TRUE(*kapi->deger);
    EXPECT_EQ(o.devirler().size(), 2);
    EXPECT_EQ(o.yazici.baglantiSayisi, 0);
}

TEST(KasaDevri, IlkFisHatasindaYazdirmaDurur) {
    // Kapalı kapıdaki yazıcı: ilk fiş başarısız, bir duyuru, ikinci denenmez; sayfa kapanır.
    DevirOrtami o(false);
    QTcpServer kapali;
    ASSERT_TRUE(kapali.listen(QHostAddress::LocalHost, 0));
    const quint16 kapaliKapi = kapali.serverPort();
    kapali.close();
    o.yaziciKur(QStringLiteral("127.0.0.1:%1").arg(kapaliKapi));
    auto kapi = o.kapi();
    yaz(o.sayilan(1)->alan(), QStringLiteral("140"));
    yaz(o.sayilan(2)->alan(), QStringLiteral("0"));
    o.devret();
    ASSERT_TRUE(o.olunca([&] { return kapi->bitti; }));
    EXPECT_TRUE(*kapi->deger);
    const QString beklenen = QStringLiteral(
        "Yazıcıya bağlanılamadı (127.0.0.1). Devir kaydedildi; fişi Kayıtlar ekranından "
        "yazdırabilirsiniz.");
    EXPECT_EQ(o.duyurular.metinler.count(beklenen), 1);
    EXPECT_EQ(o.devirler().size(), 2);
}

TEST(KasaDevri, KapininYollari) {
    DevirOrtami o;
    // Sayfa açıkken ikinci kapı çağrısı false; "Vazgeç" false, hiçbir şey yazılmaz.
    auto ilk = o.kapi();
    ASSERT_TRUE(o.sayfa());
    auto ikinci = o.kapi();
    ASSERT_TRUE(ikinci->bitti);
    EXPECT_FALSE(*ikinci->deger);
    tikla(o.bul<EtiketliDugme>(QStringLiteral("devir-vazgec")));
    ASSERT_TRUE(o.olunca([&] { return ilk->bitti; }));
    EXPECT_FALSE(*ilk->deger);
    EXPECT_FALSE(kasaDevriEkraniAcik());
    EXPECT_TRUE(o.devirler().isEmpty());
    EXPECT_TRUE(o.oturum->devirBasi(5));

    // Sayfa sonuçsuz kapanırsa (kaldırılırsa) bayrak yine iner.
    auto ucuncu = o.kapi();
    ASSERT_TRUE(o.sayfa());
    o.pencere.gezgin()->kaldir(o.pencere.gezgin()->ust());
    ASSERT_TRUE(o.olunca([&] { return ucuncu->bitti; }));
    EXPECT_FALSE(*ucuncu->deger);
    EXPECT_FALSE(kasaDevriEkraniAcik());

    // Kullanıcı değişimi: devirden vazgeçilirse kullanıcı çıkmaz.
    auto degisim = baslat(kullaniciDegistir(o.kabuk, o.oturum));
    ASSERT_TRUE(o.olunca([&] { return o.sayfa() != nullptr; }));
    tikla(o.bul<EtiketliDugme>(QStringLiteral("devir-vazgec")));
    ASSERT_TRUE(o.olunca([&] { return degisim->bitti; }));
    EXPECT_TRUE(o.oturum->acikKasa());

    // Kapsamı olmayan bağlamda yazma hizmeti de yok sayılır: devir sorulmaz.
    QWidget kapsamsiz;
    auto disarida = baslat(kasaDevriGerekirse(&kapsamsiz, o.oturum));
    ASSERT_TRUE(disarida->bitti);
    EXPECT_TRUE(*disarida->deger);

    // Kimse giriş yapmamışken devir sorulmaz; vardiya başı sonraki sefere kalır.
    bekle(o.oturum->cik());
    auto yok = o.kapi();
    ASSERT_TRUE(yok->bitti);
    EXPECT_TRUE(*yok->deger);
    EXPECT_TRUE(o.oturum->devirBasi(5));
}

TEST(KasaDevri, HareketsizVardiyaVeKullaniciDegisimi) {
    DevirOrtami o(true, false);
    ASSERT_TRUE(o.oturum->devirBasi(5));
    // Hareket yok: sayfa yok, vardiya biter, kullanıcı çıkar.
    auto degisim = baslat(kullaniciDegistir(o.kabuk, o.oturum));
    ASSERT_TRUE(o.olunca([&] { return degisim->bitti; }));
    EXPECT_EQ(o.sayfa(), nullptr);
    EXPECT_EQ(o.oturum->devirBasi(5), std::nullopt);
    EXPECT_FALSE(o.oturum->acikKasa());
}

// Devir formların çubuğunu ve akışını kullanır: "Devret ve çık", "Vazgeç" ve ret kaydırılmayan
// kaydet çubuğunda; uzun not kesilmez, sayaç ve notun yanındaki ileti sınırı söyler, devir
// yazılmaz; sayılan alanın iletisi yanında, düzeltilince kalkar.
TEST(KasaDevri, FormlarinCubuguVeAkisiylaNotSinirlanir) {
    DevirOrtami o(false);
    auto kapi = o.kapi();
    ASSERT_TRUE(o.sayfa());
    KaydetCubugu* cubuk = o.sayfa()->kaydetCubugu();
    ASSERT_TRUE(cubuk);
    for (const char* ad : {"devir-tamam", "devir-vazgec", "devir-hata"})
        EXPECT_TRUE(cubuk->findChild<QWidget*>(QString::fromLatin1(ad))) << ad;

    auto* not_ = o.bul<QLineEdit>(QStringLiteral("devir-not"));
    ASSERT_TRUE(not_);
    not_->setText(QString(501, u'n'));
    EXPECT_EQ(not_->text().size(), 501);
    EXPECT_EQ(o.bul<QLabel>(QStringLiteral("devir-not-sayaci"))->text(), QStringLiteral("501/500"));
    yaz(o.sayilan(1)->alan(), QStringLiteral("140"));
    yaz(o.sayilan(2)->alan(), QStringLiteral("0"));
    o.devret();
    EXPECT_TRUE(o.devirler().isEmpty());
    EXPECT_EQ(o.pencere.mesaj(QStringLiteral("devir-hata")), QString());
    auto iletisi = [&](QWidget* alan) {
        for (auto* e : o.sayfa()->findChildren<AlanIletisi*>())
            if (e->alan() == alan && !e->isHidden()) return e->text();
        return QString();
    };
    EXPECT_EQ(iletisi(not_), QStringLiteral("Not en çok 500 karakter olabilir."));
    EXPECT_TRUE(not_->hasFocus());
    not_->setText(QStringLiteral("Akşam devri"));
    olaylar();
    EXPECT_EQ(iletisi(not_), QString());

    // Sayılan alanın iletisi alanın yanında; alan dolunca kalkar.
    o.sayilan(2)->alan()->clear();
    o.devret();
    EXPECT_EQ(o.sayilan(2)->ileti(), QStringLiteral("Tutar girin."));
    EXPECT_TRUE(o.sayilan(2)->alan()->hasFocus());
    yaz(o.sayilan(2)->alan(), QStringLiteral("0"));
    olaylar();
    EXPECT_EQ(o.sayilan(2)->ileti(), std::nullopt);
    o.devret();
    ASSERT_TRUE(o.olunca([&] { return kapi->bitti; }));
    EXPECT_TRUE(*kapi->deger);
    ASSERT_EQ(o.devirler().size(), 2);
    EXPECT_EQ(o.devirler()[0].second["note"], "Akşam devri");
}
