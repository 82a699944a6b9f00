// Kayıtlar ekranı, kayıt kartı ve iptal diyaloğu. Metinler ve arama tabloyla; ekranın kendisi
// gerçek şifreli şirket veritabanında, yazma hizmetiyle yazılıp sahte hizmete gerçek HTTP
// üzerinden gönderilen kayıtlarla (biri kabul, biri "dependency" ile ret, biri bekliyor).

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

#include "../../ag/ag_destek.h"
#include "../../arayuz/girdi.h"
#include "../../yazdirma/yazici_sunucusu.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/ekran.h"
#include "arayuz/gezgin.h"
#include "defter_destegi.h"
#include "ekranlar/defter/iptal_diyalogu.h"
#include "ekranlar/defter/kayit_karti.h"
#include "ekranlar/defter/kayitlar_ekrani.h"
#include "ekranlar/kabuk/kabuk_gezinmesi.h"
#include "ekranlar/metinler.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/liste_gorunumu.h"
#include "ekranlar/ortak/secenek.h"
#include "ekranlar/ortak/veri_tablosu.h"
#include "esitleme_uclari.h"
#include "kesinti/kesinti_okuma.h"
#include "kesinti/kesinti_servisi.h"
#include "kosul_bekle.h"
#include "kurulum/kesinti_kurulumu.h"
#include "ses/asistan_kanali.h"
#include "ses/ses_taslagi.h"
#include "veri/veritabani.h"
#include "yazdirma/yazici_ayari.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Leaves the optional fields unset so that each test fills in just what it checks. The expected
// 09:07 texts hold only when local time is three hours ahead of UTC. All samples share one uuid,
// and the cards build their button names from it, so lookups must start from the card concerned
// and not from a common parent.
KayitOzeti kayitOrnegi(const QString& tur = QStringLiteral("sale.create")) {
    KayitOzeti k;
    k.clientUuid = QStringLiteral("0190c000-0000-7000-8000-000000000001");
    k.tur = tur;
    k.zaman = *isoOku(QStringLiteral("2024-03-05T06:07:00Z"));  // İstanbul 09:07
    return k;
}

// Kaldırılmayı bekleyen (bir önceki kurulumun) widget'ları atlar.
template <class T = QWidget>
T* kayitBul(QWidget* kok, const QString& ad) {
    // After a rebuild the old widget can still sit in the tree under the same object name, so a
    // plain findChild could return a button that is about to go away. The result is null when no
    // attached widget has the name.
    for (T* w : kok->findChildren<T*>(ad))
        if (takiliMi(w)) return w;
    return nullptr;
}

QString kayitMesaji(KayitlarEkrani* e) {
    return e->mesajEtiketi()->text();
}

}  // namespace

TEST(KayitMetinleri, TarihRetMetniNumaraVeEtiket) {
    EXPECT_EQ(kayitlar_ekrani::tarih(QDateTime(QDate(2024, 3, 5), QTime(9, 7))),
              QStringLiteral("05.03.2024 09:07"));
    EXPECT_EQ(kayitlar_ekrani::tarih(QDateTime(QDate(2025, 12, 31), QTime(23, 59))),
              QStringLiteral("31.12.2025 23:59"));

    const QString bagli = QStringLiteral(
        "Bağlı olduğu kayıt işlenemediği için reddedildi. Web'deki Eşitleme kutusunda çözülür.");
    const QString genel =
        QStringLiteral("Sunucu bu kaydı reddetti. Web'deki Eşitleme kutusunda çözülür.");
    struct Ret {
        std::optional<QString> kod, mesaj;
        QString beklenen;
    };
    // A server message with visible text wins and is returned as it came, outer spaces included. A
    // missing message, or one of spaces only, falls back to the code: "dependency" gives the text
    // about the linked record, while another code or no code gives the general text.
    const Ret retler[] = {
        {QStringLiteral("dependency"), QStringLiteral("   "), bagli},
        {QStringLiteral("dependency"), std::nullopt, bagli},
        {QStringLiteral("stock"), std::nullopt, genel},
        {std::nullopt, std::nullopt, genel},
        {QStringLiteral("dependency"), QStringLiteral(" Stok yetmedi "),
         QStringLiteral(" Stok yetmedi ")},
    };
    for (const Ret& r : retler) {
        KayitOzeti k = kayitOrnegi();
        k.redKodu = r.kod;
        k.redMesaji = r.mesaj;
        EXPECT_EQ(redMetni(k), r.beklenen) << r.kod.value_or("-").toStdString();
    }

    KayitOzeti k = kayitOrnegi();
    EXPECT_EQ(kayitlar_ekrani::numara(k), std::nullopt);
    // With no number, party or amount the label closes up to the type and the time, with no empty
    // parts between commas. The pending state adds no word of its own, unlike the rejected state
    // below.
    EXPECT_EQ(kayitlar_ekrani::kayitEtiketi(k, KayitDurumu::bekliyor),
              QStringLiteral("Satış, 05.03.2024 09:07"));
    k.geciciNumara = QStringLiteral("K9-12");
    EXPECT_EQ(kayitlar_ekrani::numara(k), QStringLiteral("K9-12"));
    // Both numbers are now set, and the label below must show S-2024-5 and not K9-12: the final
    // number replaces the temporary one.
    k.kesinNumara = QStringLiteral("S-2024-5");
    k.karsiTaraf = QStringLiteral("Ahmet");
    k.tutar = QStringLiteral("100.00");
    k.redKodu = QStringLiteral("dependency");
    k.ekRedMesaji = QStringLiteral("Dosya bozuk.");
    // The label is meant to be heard, so 100.00 becomes "yüz lira" instead of digits. As redMesaji
    // is unset, the code "dependency" supplies the fallback text, and the attachment's own refusal
    // follows it as a separate last part.
    EXPECT_EQ(kayitlar_ekrani::kayitEtiketi(k, KayitDurumu::ret),
              QStringLiteral("Satış, Ahmet, Tutar yüz lira, Numara S-2024-5, 05.03.2024 09:07, "
                             "Reddedilen, ") +
                  bagli + QStringLiteral(", ") + Metinler::fisYuklenemedi(k.ekRedMesaji.value()));
}

TEST(KayitMetinleri, AramaBosBoslukTurVeTurkceBuyukHarf) {
    KayitOzeti k = kayitOrnegi();
    k.karsiTaraf = QStringLiteral("ali usta");
    k.geciciNumara = QStringLiteral("K9-12");
    struct Durum {
        const char* arama;
        bool eslesir;
    };
    // The search trims the typed text and looks for it inside the record's texts without regard to
    // case. "ALİ" finds "ali usta" only if İ is lowered by Turkish rules to a plain i. "S-2024"
    // finds nothing because this record has just the temporary number K9-12.
    const Durum durumlar[] = {{"", true},       {"   ", true},    {"SATIŞ", true},
                              {"ALİ", true},    {"k9-1", true},   {"  usta ", true},
                              {"iptal", false}, {"S-2024", false}};
    for (const Durum& d : durumlar) {
        EXPECT_EQ(KayitlarEkraniDurumu::eslesir(k, QString::fromUtf8(d.arama)), d.eslesir)
            << d.arama;
    }
}

TEST(KayitKarti, NumarayaVeTureGoreDugmeler) {
    int iptal = 0, web = 0, yazdir = 0;
    KayitOzeti aidat = kayitOrnegi(QStringLiteral("aidat.collect"));
    aidat.iptalEdilebilir = true;
    aidat.kesinNumara = QStringLiteral("M-7");
    aidat.geciciNumara = QStringLiteral("K9-3");
    // The three callbacks are cancel, open on the web and print, in that order. Each has its own
    // counter, so a button wired to the wrong callback shows up as a wrong count.
    KayitKarti a(
        aidat, KayitDurumu::kabul, [&] { ++iptal; }, [&] { ++web; }, [&] { ++yazdir; });
    auto* y = kayitBul<EtiketliDugme>(&a, QStringLiteral("kayit-yazdir-") + aidat.clientUuid);
    ASSERT_TRUE(y);
    EXPECT_EQ(y->text(), QStringLiteral("Makbuzu yeniden yazdır"));
    // The spoken name adds the number to the visible text, so that a screen reader can tell apart
    // the same button on several cards. M-7 is used although K9-3 is also set.
    EXPECT_EQ(y->accessibleName(), QStringLiteral("Makbuzu yeniden yazdır, M-7"));
    auto* i = kayitBul<EtiketliDugme>(&a, QStringLiteral("kayit-iptal-") + aidat.clientUuid);
    ASSERT_TRUE(i);
    EXPECT_EQ(i->accessibleName(), QStringLiteral("İptal et, Aidat tahsilatı M-7"));
    EXPECT_TRUE(a.findChildren<QLabel*>().size() > 0);
    bool numaraSatiri = false;
    for (QLabel* l : a.findChildren<QLabel*>())
        numaraSatiri |= l->text() == QStringLiteral("Numara: M-7");
    EXPECT_TRUE(numaraSatiri);
    y->click();
    i->click();
    EXPECT_EQ(yazdir, 1);
    EXPECT_EQ(iptal, 1);
    // A web callback was passed in, yet an accepted record gets no such button: the state decides,
    // not the presence of the callback.
    EXPECT_FALSE(kayitBul(&a, QStringLiteral("kayit-web-") + aidat.clientUuid));

    // Numarasız satış: iptal etiketi numarasız, yeniden yazdırma verilmedi.
    KayitOzeti satis = kayitOrnegi();
    satis.iptalEdilebilir = true;
    // An empty print callback is how the caller says that printing is not offered, and the card
    // then leaves the button out. The cancel button still appears, since iptalEdilebilir is set,
    // but its name ends after the type.
    KayitKarti s(
        satis, KayitDurumu::bekliyor, [] {}, [] {}, {});
    EXPECT_FALSE(kayitBul(&s, QStringLiteral("kayit-yazdir-") + satis.clientUuid));
    EXPECT_EQ(kayitBul(&s, QStringLiteral("kayit-iptal-") + satis.clientUuid)->accessibleName(),
              QStringLiteral("İptal et, Satış"));

    // Ret sekmesinde: ret metni ve "Web'de çöz"; iptal edilemeyen kayıtta iptal düğmesi yok.
    KayitOzeti ret = kayitOrnegi();
    ret.redKodu = QStringLiteral("dependency");
    KayitKarti r(
        ret, KayitDurumu::ret, [] {}, [&] { ++web; }, {});
    ASSERT_TRUE(kayitBul<QLabel>(&r, QStringLiteral("red-") + ret.clientUuid));
    EXPECT_TRUE(kayitBul<QLabel>(&r, QStringLiteral("red-") + ret.clientUuid)
                    ->text()
                    .startsWith(QStringLiteral("Bağlı olduğu kayıt")));
    kayitBul<EtiketliDugme>(&r, QStringLiteral("kayit-web-") + ret.clientUuid)->click();
    EXPECT_EQ(web, 1);
    // The cancel callback is given here too, but iptalEdilebilir was left unset, and that flag
    // alone keeps the button away.
    EXPECT_FALSE(kayitBul(&r, QStringLiteral("kayit-iptal-") + ret.clientUuid));
}

TEST(IptalDiyalogu, BosGerekceKalirVazgecSonucsuzDoluGerekceDoner) {
    Gezgin g;
    auto* sayfa = new QWidget;
    g.ac(RotaTuru::sayfa, sayfa);
    g.resize(800, 600);
    g.show();
    KayitOzeti k = kayitOrnegi();
    k.tutar = QStringLiteral("1250.50");

    // baslat starts the dialog's coroutine and returns at once with a holder for its result. bitti
    // stays false for as long as the dialog is open, which is how the checks below tell a refused
    // confirmation from a closed dialog.
    auto ilk = baslat(IptalDiyalogu::ac(sayfa, k));
    auto* alan = g.findChild<QLineEdit*>(QStringLiteral("iptal-gerekce"));
    ASSERT_TRUE(alan);
    // Gerekçe kesilmez: sınırı sayaç söyler, uzun gerekçe iletiyle kalır.
    auto* sayac = g.findChild<QLabel*>(QStringLiteral("iptal-gerekce-sayaci"));
    ASSERT_TRUE(sayac);
    alan->setText(QString(501, u'a'));
    EXPECT_EQ(alan->text().size(), 501);
    EXPECT_EQ(sayac->text(), QStringLiteral("501/500"));
    g.findChild<EtiketliDugme*>(QStringLiteral("iptal-onay"))->click();
    // Pending events are run before the check, so that a dialog which had wrongly accepted the
    // long reason would have had the chance to finish.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ilk->bitti);
    EXPECT_EQ(g.findChild<CanliEtiket*>(QStringLiteral("iptal-gerekce-hata"))->text(),
              QStringLiteral("İptal gerekçesi en çok 500 karakter olabilir."));
    bool satir = false;
    // The comparison is exact: 1250.50 is written with a dot for thousands, a comma for decimals
    // and a non-breaking space before the currency sign, so an ordinary space there would not
    // match.
    for (QLabel* l : g.findChildren<QLabel*>())
        satir |= l->text() == QStringLiteral("Satış, 1.250,50\u00a0₺");
    EXPECT_TRUE(satir);
    // A reason made only of spaces counts as empty and gets the "required" message, not the length
    // message.
    alan->setText(QStringLiteral("   "));
    g.findChild<EtiketliDugme*>(QStringLiteral("iptal-onay"))->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ilk->bitti);
    auto* hata = g.findChild<CanliEtiket*>(QStringLiteral("iptal-gerekce-hata"));
    EXPECT_EQ(hata->text(), QStringLiteral("İptal gerekçesi zorunludur."));
    EXPECT_EQ(hata->property("iletiAlani").toString(), QStringLiteral("iptal-gerekce"));
    // Gerekçe yazılınca ileti kalkar.
    yaz(alan, QStringLiteral("x"));
    EXPECT_TRUE(hata->isHidden());
    g.findChild<EtiketliDugme*>(QStringLiteral("iptal-vazgec"))->click();
    ASSERT_TRUE(kosulBekle([&] { return ilk->bitti; }));
    // There are two optionals here. The outer one says that the coroutine delivered a result, and
    // the inner one is that result, which is empty when the user gave up.
    ASSERT_TRUE(ilk->deger.has_value());
    EXPECT_FALSE(ilk->deger->has_value());

    auto ikinci = baslat(IptalDiyalogu::ac(sayfa, k));
    // The first dialog's field can still be among the children under the same name, so the old
    // pointer is dropped and the visible field is picked.
    alan = nullptr;
    ASSERT_TRUE(kosulBekle([&] {
        for (auto* a : g.findChildren<QLineEdit*>(QStringLiteral("iptal-gerekce")))
            if (a->isVisible()) alan = a;
        return alan != nullptr;
    }));
    yaz(alan, QStringLiteral(" yanlış "));
    // Çift Enter: diyalog gerekçeyle bir kez kapanır, ikinci Enter ileti göstermez.
    tus(alan, Qt::Key_Return);
    tus(alan, Qt::Key_Return);
    ASSERT_TRUE(kosulBekle([&] { return ikinci->bitti; }));
    // The typed " yanlış " comes back as "yanlış": the outer spaces are removed before the dialog
    // returns the reason.
    EXPECT_EQ(ikinci->deger.value(), std::optional<QString>(QStringLiteral("yanlış")));
    for (auto* h : g.findChildren<CanliEtiket*>(QStringLiteral("iptal-gerekce-hata")))
        EXPECT_EQ(h->text(), QString());
}

// --- Ekran: gerçek kayıtlar ---------------------------------------------------------------

namespace {

// Leaves exactly one record in each state: satis accepted, tahsilat rejected, devir waiting. Tests
// rely on this for the counts in the tabs. ekran stays null until goster() is called, so the
// helpers that read the screen may be used only after it.
struct KayitlarDuzenegi {
    DefterOrtami o;
    QString satis, tahsilat, devir;
    KayitlarEkrani* ekran = nullptr;

    KayitlarDuzenegi() {
        o.hesapEkle(1, QStringLiteral("Kasa"), "cash", QStringLiteral("100.00"));
        o.cariEkle(9, QStringLiteral("Ahmet"));
        int sira = 0;
        // The counter is captured by value and changed inside the mutable lambda, so it lives on
        // with the stored callback after this constructor has returned. The second call is
        // rejected, and nullopt leaves the decision to the service's normal answer.
        o.esitleme().setKararVerici(
            [sira](const SiraliJson&) mutable -> std::optional<EsitlemeUclari::Karar> {
                ++sira;
                if (sira == 2)
                    return EsitlemeUclari::Karar::reddet(QStringLiteral("dependency"), QString());
                return std::nullopt;
            });
        const YazmaSonucu s = o.satisYaz();
        // Letting the work finish after each write ties the counter to the records: the sale is
        // call 1 and is accepted, the collection is call 2 and is rejected. The connection may be
        // cut only after both have been answered.
        o.islerBitsin();
        const YazmaSonucu t = o.tahsilatYaz(9, QStringLiteral("50.00"));
        o.islerBitsin();
        // Bağlantı yokken yazılan kasa devri bekler.
        o.cevrimdisiOl();
        const YazmaSonucu d = o.devirYaz(1, QStringLiteral("150.00"));
        // A constructor cannot use ASSERT_TRUE, which returns from the function, so a failed write
        // is recorded here and the ids below fall back to an empty string.
        EXPECT_TRUE(s.ok && t.ok && d.ok)
            << s.mesaj.value_or(t.mesaj.value_or(d.mesaj.value_or(QString()))).toStdString();
        satis = s.clientUuid.value_or(QString());
        tahsilat = t.clientUuid.value_or(QString());
        devir = d.clientUuid.value_or(QString());
    }

    void goster() {
        ekran = new KayitlarEkrani(o.saat());
        o.goster(ekran);
        // Rebuilds the screen right away, so that a test can read the result without waiting for a
        // scheduled rebuild. The other helpers do the same after a change.
        ekran->simdiKur();
    }
    // Kartlar (kart görünümünde) anahtarlarıyla.
    KayitKarti* kart(const QString& uuid) {
        return kayitBul<KayitKarti>(ekran, QStringLiteral("kayit-karti-") + uuid);
    }
    void kartGorunumu() {
        // degistir() toggles between table and cards, so it is called only when the table is
        // showing; an unconditional call could switch the cards off.
        if (ekran->gorunum()->tablo()) ekran->gorunum()->degistir();
        ekran->simdiKur();
    }
    void sekme(KayitDurumu d) {
        ekran->sekme(d)->click();
        ekran->simdiKur();
    }
    std::vector<QString> uuidler() {
        std::vector<QString> l;
        for (const KayitOzeti& k : ekran->kayitlar()) l.push_back(k.clientUuid);
        return l;
    }
};

}  // namespace

TEST(KayitlarEkrani, SekmelerAramaVeAltHedef) {
    KayitlarDuzenegi d;
    // Alt hedef "ret" ekran ilk gösterilirken bekliyor.
    GezinmeIstegi istek;
    istek.koy(QStringLiteral("kayitlar"), QStringLiteral("ret"));
    // The navigation and its waiting request are put on kabuk before goster(), because the screen
    // looks for a sub-target while it is first being built.
    new KabukGezinmesi({{QStringLiteral("kayitlar")},
                        [](const QString&, std::optional<QString>) {},
                        &istek,
                        {},
                        {},
                        {},
                        4},
                       d.o.kabuk());
    d.goster();
    EXPECT_EQ(d.ekran->durum()->durum, KayitDurumu::ret);
    EXPECT_EQ(d.uuidler(), std::vector<QString>{d.tahsilat});
    // The pending and rejected tabs carry a count but the sent tab does not. The spoken name uses
    // a comma in place of the brackets.
    EXPECT_EQ(d.ekran->sekme(KayitDurumu::bekliyor)->text(), QStringLiteral("Bekleyen (1)"));
    EXPECT_EQ(d.ekran->sekme(KayitDurumu::bekliyor)->accessibleName(),
              QStringLiteral("Bekleyen, 1"));
    EXPECT_EQ(d.ekran->sekme(KayitDurumu::kabul)->text(), QStringLiteral("Gönderilen"));
    EXPECT_EQ(d.ekran->sekme(KayitDurumu::ret)->text(), QStringLiteral("Reddedilen (1)"));
    EXPECT_EQ(d.ekran->sekme(KayitDurumu::ret)->accessibleName(), QStringLiteral("Reddedilen, 1"));
    EXPECT_TRUE(d.ekran->sekme(KayitDurumu::ret)->secili());

    // Alt hedef bir kez alınır: sekme değişince yeniden kurulum onu yeniden uygulamaz.
    d.sekme(KayitDurumu::bekliyor);
    d.ekran->simdiKur();
    EXPECT_EQ(d.ekran->durum()->durum, KayitDurumu::bekliyor);
    EXPECT_EQ(d.uuidler(), std::vector<QString>{d.devir});

    // Arama: yalnız boşluk hepsini, türün bir parçası o türü, büyük İ küçük i'yi bulur.
    d.sekme(KayitDurumu::kabul);
    auto* arama = d.ekran->findChild<QLineEdit*>(QStringLiteral("kayit-arama"));
    ASSERT_TRUE(arama);
    const struct {
        const char* metin;
        std::vector<QString> beklenen;
    } aramalar[] = {{"   ", {d.satis}}, {"SATIŞ", {d.satis}}, {"İPTAL", {}}, {"", {d.satis}}};
    for (const auto& a : aramalar) {
        arama->setText(QString::fromUtf8(a.metin));
        d.ekran->simdiKur();
        EXPECT_EQ(d.uuidler(), a.beklenen) << a.metin;
        // isVisibleTo(ekran) asks whether the note would show if the screen did, so the answer
        // does not depend on the window. The note must be visible exactly when the list is empty.
        EXPECT_EQ(d.ekran->findChild<QLabel*>(QStringLiteral("kayit-yok"))->isVisibleTo(d.ekran),
                  a.beklenen.empty());
    }
    d.sekme(KayitDurumu::bekliyor);
    arama->setText(QStringLiteral("DEVRİ"));
    d.ekran->simdiKur();
    EXPECT_EQ(d.uuidler(), std::vector<QString>{d.devir});  // "Kasa devri"
}

TEST(KayitlarEkrani, YenidenYazdirmaRetteYokYaziciylaVar) {
    KayitlarDuzenegi d;
    YaziciSunucusu yazici;
    ASSERT_TRUE(yazici.dinliyor());
    d.goster();
    d.kartGorunumu();
    // Yazıcı yok: hiçbir kartta yeniden yazdırma yok.
    EXPECT_FALSE(d.ekran->yaziciVar());
    ASSERT_TRUE(d.kart(d.devir));
    EXPECT_FALSE(d.kart(d.devir)->yenidenYazdirVar());

    gorevBekle(d.o.kurulum()->yaziciAyariniYaz(
        YaziciAyari(YaziciTuru::ag, QStringLiteral("127.0.0.1:%1").arg(yazici.kapi()),
                    KodSayfasi::cp857, FisBoyutu::rulo80, false)));
    // Whether a card gets a print button is settled when it is built, so the screen is rebuilt
    // after the printer setting has been stored.
    d.ekran->simdiKur();
    EXPECT_TRUE(d.ekran->yaziciVar());
    EXPECT_TRUE(d.kart(d.devir)->yenidenYazdirVar());  // kasa devri de yazdırılır
    d.sekme(KayitDurumu::ret);
    ASSERT_TRUE(d.kart(d.tahsilat));
    // A rejected record offers no reprint even though the printer is now set up.
    EXPECT_FALSE(d.kart(d.tahsilat)->yenidenYazdirVar());
    d.sekme(KayitDurumu::kabul);
    ASSERT_TRUE(d.kart(d.satis));
    auto* y = d.kart(d.satis)->findChild<EtiketliDugme*>(QStringLiteral("kayit-yazdir-") + d.satis);
    ASSERT_TRUE(y);
    EXPECT_EQ(y->text(), QStringLiteral("Fişi yeniden yazdır"));
    y->click();
    ASSERT_TRUE(kosulBekle(
        [&] { return kayitMesaji(d.ekran) == QStringLiteral("Fiş yazdırıldı."); }, 10000))
        << kayitMesaji(d.ekran).toStdString();
    EXPECT_FALSE(d.ekran->mesajEtiketi()->hata());
    // The server side has its own wait, as it may take in the bytes later than the screen reports
    // success.
    EXPECT_TRUE(kosulBekle([&] { return !yazici.alinan.isEmpty(); }));

    // Tablo görünümü: ret sekmesinde her satır vurgulu, satıra basınca alt sayfada kart.
    d.sekme(KayitDurumu::ret);
    d.ekran->gorunum()->degistir();
    d.ekran->simdiKur();
    auto* tablo = d.ekran->tablo();
    ASSERT_TRUE(tablo);
    EXPECT_EQ(tablo->objectName(), QStringLiteral("tablo-kayitlar"));
    auto* satir = tablo->findChild<VeriSatiri*>(QStringLiteral("kayit-satiri-") + d.tahsilat);
    ASSERT_TRUE(satir);
    EXPECT_TRUE(satir->icerik().hucreler.front().vurgulu);
    EXPECT_TRUE(satir->icerik().etiket.contains(QStringLiteral("Reddedilen")));
    tikla(satir);
    d.o.olaylar();
    ASSERT_TRUE(d.o.gezgin()->ust());
    EXPECT_EQ(d.o.gezgin()->ust()->tur(), RotaTuru::altSayfa);
    // The button is searched for inside the top route's content, because the card opened from a
    // table row lives in the sheet and not in the screen.
    auto* web = d.o.gezgin()->ust()->icerik()->findChild<EtiketliDugme*>(
        QStringLiteral("kayit-web-") + d.tahsilat);
    ASSERT_TRUE(web);
    web->click();  // önce alt sayfa kapanır
    d.o.olaylar();
    EXPECT_EQ(d.o.gezgin()->rotalar().size(), 1);
}

TEST(KayitlarEkrani, SimdiEsitleIkiSonucVeHizmetsiz) {
    KayitlarDuzenegi d;
    d.goster();
    auto* dugme = d.ekran->esitleDugmesi();
    ASSERT_TRUE(dugme->isEnabled());
    // Hizmet kasa devrini erteler: bir kayıt bekler.
    d.o.esitleme().setKararVerici([](const SiraliJson&) -> std::optional<EsitlemeUclari::Karar> {
        return EsitlemeUclari::Karar::erteleme();
    });
    d.o.cevrimiciOl();
    dugme->click();
    ASSERT_TRUE(kosulBekle([&] { return !d.ekran->durum()->esitleniyor; }, 10000));
    d.ekran->simdiKur();
    EXPECT_EQ(kayitMesaji(d.ekran),
              QStringLiteral("Gönderilemedi; bağlantı gelince yeniden denenecek."));
    EXPECT_TRUE(d.ekran->mesajEtiketi()->hata());
    EXPECT_TRUE(dugme->isEnabled());

    // Ertelenen paket bir süre sonra yeniden gönderilir: saat o süreyi atlar.
    d.o.esitleme().setKararVerici({});
    d.o.ileriSar(std::chrono::minutes{10});
    // Started by hand rather than by a click, so that its end can be watched through kosu. The
    // rebuild on the next line happens while the run is still going, which is the only moment when
    // the "Eşitleniyor." text and the disabled button can be seen.
    auto kosu = baslat(d.ekran->durum()->esitle());
    d.ekran->simdiKur();
    EXPECT_EQ(kayitMesaji(d.ekran), QStringLiteral("Eşitleniyor."));
    EXPECT_FALSE(dugme->isEnabled());
    ASSERT_TRUE(kosulBekle([&] { return kosu->bitti; }, 10000));
    d.ekran->simdiKur();
    EXPECT_EQ(kayitMesaji(d.ekran), QStringLiteral("Tüm kayıtlar gönderildi."));
    EXPECT_FALSE(d.ekran->mesajEtiketi()->hata());
    EXPECT_EQ(d.ekran->sekme(KayitDurumu::bekliyor)->text(), QStringLiteral("Bekleyen (0)"));
}

TEST(KayitlarEkrani, HizmetsizDugmeKapaliSayilarSifir) {
    // With false as the second value the sync button is disabled, while the tabs still print their
    // counts as 0 and the empty-list note is shown.
    DefterOrtami o({QStringLiteral("ticari"), false});
    auto* ekran = new KayitlarEkrani(o.saat());
    o.goster(ekran);
    ekran->simdiKur();
    EXPECT_FALSE(ekran->esitleDugmesi()->isEnabled());
    EXPECT_EQ(ekran->sekme(KayitDurumu::bekliyor)->text(), QStringLiteral("Bekleyen (0)"));
    EXPECT_EQ(ekran->sekme(KayitDurumu::ret)->text(), QStringLiteral("Reddedilen (0)"));
    EXPECT_TRUE(ekran->findChild<QLabel*>(QStringLiteral("kayit-yok"))->isVisibleTo(ekran));
}

TEST(KayitlarEkrani, IptalYazilirGeceYarisiniGecenIptalReddedilir) {
    KayitlarDuzenegi d;
    d.goster();
    d.kartGorunumu();
    d.sekme(KayitDurumu::kabul);
    ASSERT_TRUE(d.kart(d.satis));
    // The button is looked up again on each call, since a rebuild replaces the cards and a kept
    // pointer could refer to a removed one. The card itself must exist, because its pointer is
    // used without a check.
    auto iptalDugmesi = [&] {
        return d.kart(d.satis)->findChild<EtiketliDugme*>(QStringLiteral("kayit-iptal-") + d.satis);
    };
    ASSERT_TRUE(iptalDugmesi());
    auto gerekceYaz = [&](const QString& metin) {
        QLineEdit* alan = nullptr;
        EXPECT_TRUE(kosulBekle([&] {
            alan = kayitBul<QLineEdit>(d.o.gezgin(), QStringLiteral("iptal-gerekce"));
            return alan != nullptr;
        }));
        // A field that never appeared has already been recorded as a failure above; returning here
        // keeps the null pointer from being used.
        if (!alan) return;
        alan->setText(metin);
        kayitBul<EtiketliDugme>(d.o.gezgin(), QStringLiteral("iptal-onay"))->click();
    };

    // Diyalog açıkken gece yarısı geçer: personel dünkü kaydı artık iptal edemez; yazma
    // hizmeti yeniden denetler ve reddeder.
    iptalDugmesi()->click();
    d.o.olaylar();
    // The jump has to cross midnight from the fixture's starting time, and it comes after the
    // dialog has opened, so the button was still allowed when it was pressed. The same 13 hours
    // are taken back below to return to the original day.
    d.o.ileriSar(std::chrono::hours{13});
    gerekceYaz(QStringLiteral("geç kaldı"));
    ASSERT_TRUE(kosulBekle([&] { return d.ekran->mesajEtiketi()->hata(); }, 10000));
    EXPECT_EQ(kayitMesaji(d.ekran), QStringLiteral("Bu kayıt iptal edilemez."));

    // Aynı gün: "yanlış" gerekçesiyle record.cancel yazılır.
    d.o.ileriSar(-std::chrono::hours{13});
    d.ekran->simdiKur();
    ASSERT_TRUE(iptalDugmesi());
    iptalDugmesi()->click();
    gerekceYaz(QStringLiteral("yanlış"));
    ASSERT_TRUE(kosulBekle(
        [&] { return kayitMesaji(d.ekran) == QStringLiteral("İptal kaydı yazıldı."); }, 10000))
        << kayitMesaji(d.ekran).toStdString();
    d.o.islerBitsin();
    bool iptalVar = false;
    // The cancellation may still be waiting or may already have been sent, depending on how far
    // the sync has got, so both lists are searched for its type.
    for (const KayitOzeti& k : d.o.kurulum()->okuma()->kayitlar(KayitDurumu::kabul))
        iptalVar |= k.tur == QStringLiteral("record.cancel");
    for (const KayitOzeti& k : d.o.kurulum()->okuma()->kayitlar(KayitDurumu::bekliyor))
        iptalVar |= k.tur == QStringLiteral("record.cancel");
    EXPECT_TRUE(iptalVar);
    d.ekran->simdiKur();
    EXPECT_FALSE(iptalDugmesi());  // iptal edilen kayıt artık iptal edilemez
}

// "İptal et"e çift tık: ilk tık diyaloğu açar, perdeye düşen ikinci basış onu kapatmaz.
TEST(KayitlarEkrani, IptalEteCiftTikDiyaloguAcikBirakir) {
    KayitlarDuzenegi d;
    d.goster();
    d.kartGorunumu();
    d.sekme(KayitDurumu::kabul);
    ASSERT_TRUE(d.kart(d.satis));
    auto* dugme =
        d.kart(d.satis)->findChild<EtiketliDugme*>(QStringLiteral("kayit-iptal-") + d.satis);
    ASSERT_TRUE(dugme);
    // The double click is sent as mouse input to a spot on the button, so the button must first be
    // scrolled into view, and the events run so that its position settles.
    d.ekran->findChild<QScrollArea*>()->ensureWidgetVisible(dugme);
    d.o.olaylar();
    ciftTikla(dugme);
    d.o.olaylar();
    ASSERT_TRUE(d.o.gezgin()->ust());
    EXPECT_EQ(d.o.gezgin()->ust()->tur(), RotaTuru::diyalog);
    auto* alan = kayitBul<QLineEdit>(d.o.gezgin(), QStringLiteral("iptal-gerekce"));
    ASSERT_TRUE(alan);
    EXPECT_TRUE(alan->isVisible());
    EXPECT_TRUE(alan->hasFocus());
    // Perdeye tek basış yine kapatır.
    tikla(d.o.gezgin()->ust()->icerik()->parentWidget()->parentWidget(), QPointF(3, 3));
    d.o.olaylar();
    EXPECT_EQ(d.o.gezgin()->ust()->tur(), RotaTuru::sayfa);
}

TEST(KayitlarEkrani, WebdeCozUcSonuc) {
    KayitlarDuzenegi d;
    d.goster();
    struct Durum {
        const char* ad;
        bool cevrimici;
        bool acilabilir;
        std::optional<QString> mesaj;
        bool hata;
    };
    d.o.cevrimiciOl();
    // An empty mesaj means that the call must leave the earlier message in place. The offline row
    // has to be last, because the loop cuts the connection and never restores it.
    const Durum durumlar[] = {
        {"girişli", true, true, std::nullopt, false},
        {"açılamadı", true, false,
         QStringLiteral("Adres açılamadı. Tarayıcıdan abone adresinizi açın."), true},
        {"giriş gerekebilir", false, true,
         QStringLiteral("Web paneli açıldı; giriş yapmanız gerekebilir."), false},
    };
    for (const Durum& x : durumlar) {
        SCOPED_TRACE(x.ad);
        if (!x.cevrimici) d.o.cevrimdisiOl();
        d.o.acilabilir = x.acilabilir;
        // A known message is set before each call, so that "nothing was reported" can be told
        // apart from a message left by the row before.
        d.ekran->durum()->bildir(QStringLiteral("önceki"), false);
        gorevBekle(d.ekran->durum()->webdeCoz());
        d.ekran->simdiKur();
        EXPECT_EQ(d.ekran->durum()->mesaj.value_or(QString()),
                  x.mesaj.value_or(QStringLiteral("önceki")));
        if (x.mesaj) {
            EXPECT_EQ(d.ekran->durum()->mesajHata, x.hata);
        }
        // The list of opened addresses grows over all rows, so only its last entry belongs to the
        // current one.
        ASSERT_FALSE(d.o.acilanlar.isEmpty());
        // Girişli açılışta yol giriş isteğindedir; girişsizde adreste.
        if (!x.cevrimici) {
            EXPECT_TRUE(
                d.o.acilanlar.last().toString().endsWith(QStringLiteral("/esitleme-kutusu")))
                << d.o.acilanlar.last().toString().toStdString();
        }
    }
}

TEST(KayitlarEkrani, SesliIptalTaslagi) {
    KayitlarDuzenegi d;
    AsistanKanali kanal;
    new AsistanKanaliKapsami(&kanal, d.o.kabuk());
    d.goster();
    d.o.olaylar();
    // Ret almış (iptal edilemeyen) kaydın taslağı: diyalog yok, ileti yok, taslak alındı.
    auto taslak = std::make_shared<IptalTaslagi>();
    taslak->clientUuid = d.tahsilat;
    // The draft is taken from the channel even though nothing can be done with it; if it stayed
    // there, it could be handled again later.
    kanal.gonder(taslak);
    d.o.olaylar();
    EXPECT_FALSE(kanal.bekleyen());
    EXPECT_EQ(d.o.gezgin()->rotalar().size(), 1);
    EXPECT_FALSE(d.ekran->durum()->mesaj);

    // Kabul edilmiş satışın taslağı: sekme "Gönderilen" olur ve diyalog açılır.
    auto satis = std::make_shared<IptalTaslagi>();
    satis->clientUuid = d.satis;
    kanal.gonder(satis);
    // Two routes mean the page with the dialog on top. No tab was clicked before this, so the move
    // to the accepted tab comes from the draft itself.
    ASSERT_TRUE(kosulBekle([&] { return d.o.gezgin()->rotalar().size() == 2; }));
    EXPECT_EQ(d.ekran->durum()->durum, KayitDurumu::kabul);
    EXPECT_TRUE(
        d.o.gezgin()->ust()->icerik()->findChild<QLineEdit*>(QStringLiteral("iptal-gerekce")));
    // Closing the dialog lets the cancellation that waits on it end without a reason, before the
    // channel and the fixture are destroyed.
    d.o.gezgin()->cik();
    d.o.olaylar();
}
