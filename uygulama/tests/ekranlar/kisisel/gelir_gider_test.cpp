// Kişisel gelir ve gider: hanenin gerçek şirket veritabanı ve yazma hizmeti. Bütçe eşiklerinin
// duyurusu (tek saat okuması), alt kategorinin üst kategorinin bütçesine sayılması, gelirin
// bütçeye hiç dokunmaması, doğrulama sırası, tür değişimi ve fiş seçicinin denetimleri; gider
// fişi gerçek ek deposunda: ret ve yazma hatasından sonra ne şifreli dosya ne "ek" satırı kalır.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "../tekerlek_destegi.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/kaydet_dugmesi.h"
#include "kesinti/kesinti_okuma.h"
#include "kisisel_ekran_destegi.h"
#include "kurulum/kesinti_kurulumu.h"
#include "sanal_zaman.h"
#include "veri/ek_deposu.h"

using namespace lorbek;
using namespace lorbek::test;

// One household serves the whole table, so spending adds up from row to row; every budgeted row
// therefore has its own category, and only the unbudgeted 26 is used twice. An announcement needs
// a threshold to be crossed by this very expense: 750 of 1,000 plus 100 gives 85%, which crosses
// 80. A jump from 50 to 120 crosses both thresholds, and only the higher one is spoken. A budget
// standing at exactly 80 has already reached it, so going to 95 says nothing.
TEST(GelirGider, EsikDuyurulari) {
    HaneOrtami o;
    const struct {
        const char* ad;
        std::int64_t kategori;
        const char* tutar;
        const char* beklenen;
    } durumlar[] = {
        {"75 → 85: 80", 21, "100",
         "Gider kaydedildi. Yüz lira. Market bütçesinin yüzde 80'ine "
         "ulaşıldı (tahmini)."},
        {"90 → 105: yalnız 100", 23, "150",
         "Gider kaydedildi. Yüz elli lira. Faturalar "
         "bütçesinin yüzde 100'ine ulaşıldı (tahmini)."},
        {"50 → 120: yalnız 100", 24, "700",
         "Gider kaydedildi. Yedi yüz lira. Ulaşım bütçesinin "
         "yüzde 100'ine ulaşıldı (tahmini)."},
        {"tam 80 → 95: yok", 25, "150", "Gider kaydedildi. Yüz elli lira."},
        {"bütçesiz kategori", 26, "10", "Gider kaydedildi. On lira."},
        {"İ ile başlayan okunuş", 26, "2000", "Gider kaydedildi. İki bin lira."},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Without clearing, the announcements of earlier rows would remain and the one-element
        // comparison below would fail from the second row on.
        o.duyurular.metinler.clear();
        const QString metin = o.gider(d.kategori, u8(d.tutar));
        EXPECT_EQ(metin, u8(d.beklenen));
        // Comparing with a one-element list checks two things: the spoken text equals the visible
        // success line, and it is spoken exactly once.
        EXPECT_EQ(o.duyurular.metinler, QStringList{metin});
    }
    // Eski bütçe ayı: satır "Yeni ay" ve eşik yok.
    o.sirket.metaYaz(QStringLiteral("butce_ayi"), QStringLiteral("2024-04"));
    o.durum().kategoriSec(27);
    // The budget month was written straight into the database, not through the form, so the screen
    // is told to read again before its budget line is checked.
    o.ekran->yenile();
    olaylar();
    EXPECT_EQ(metni(o.kok(), QStringLiteral("gg-butce")),
              u8("Aidat: Yeni ay; eşitleme bekleniyor"));
    // The budget row belongs to an older month, so the success line must end after the amount,
    // with no threshold sentence.
    EXPECT_EQ(o.gider(27, QStringLiteral("500")), u8("Gider kaydedildi. Beş yüz lira."));
}

TEST(GelirGider, OncekiVeSonrakiButceTekSaatOkumasiyla) {
    // Ekranın saati ilk okumada 31 Mayıs gece yarısından önce, sonra Haziran: ikinci bir okuma
    // eski aya düşer ve eşiği kaçırırdı.
    auto okuma = std::make_shared<int>(0);
    // The first reading is 23:59:59 on 31 May in local time (UTC+3), and each later one is
    // 00:00:01 on 1 June. The counter sits behind a shared pointer captured by value, so copies of
    // the clock go on counting together and the test can rewind it from outside.
    Saat saat = [okuma] {
        return ++*okuma == 1 ? *isoOku(u"2024-05-31T20:59:59.000Z")
                             : *isoOku(u"2024-05-31T21:00:01.000Z");
    };
    HaneOrtami o(saat);
    o.durum().kategoriSec(21);
    o.tutar(QStringLiteral("100"));
    *okuma = 0;
    // The counter was set back to zero just before this, so readings made while the screen was
    // built and filled do not count. The first reading inside the save gets May; the state before
    // and the state after must both be worked out from it, 75% and 85%, for the 80 threshold to be
    // seen.
    o.kaydet();
    EXPECT_EQ(metni(o.kok(), QStringLiteral("gg-basari")),
              u8("Gider kaydedildi. Yüz lira. Market bütçesinin yüzde 80'ine ulaşıldı (tahmini)."));
}

TEST(GelirGider, AltKategoriUstunButcesineSayilirGelirButceyeDokunmaz) {
    HaneOrtami o;
    o.durum().kategoriSec(22);  // Manav → Market
    o.ekran->yenile();
    olaylar();
    // The chosen category is 22, yet the line names Market and shows Market's figures: the budget
    // is looked up on the parent.
    EXPECT_EQ(metni(o.kok(), QStringLiteral("gg-butce")),
              u8("Bu ay Market: 750,00\u00a0₺ / 1.000,00\u00a0₺ (tahmini)"));
    EXPECT_EQ(o.gider(22, QStringLiteral("100")),
              u8("Gider kaydedildi. Yüz lira. Market bütçesinin yüzde 80'ine ulaşıldı (tahmini)."));

    // Snapshot of the budget rows after the expense and before the income, read through the
    // reading service and not from the screen, so that the comparison below does not depend on
    // what the form shows.
    const auto once = o.sirket.kurulum()->okuma()->butceDurumu(o.sirket.zaman().simdi());
    o.durum().turSec(true);
    o.durum().kategoriSec(31);
    olaylar();
    // An income form has neither a budget line nor a receipt chooser, even with a category
    // selected.
    EXPECT_FALSE(gorunur(o.kok(), QStringLiteral("gg-butce")));
    EXPECT_FALSE(gorunur(o.kok(), QStringLiteral("gg-dosya-sec")));
    o.tutar(QStringLiteral("5000"));
    o.kaydet();
    EXPECT_EQ(metni(o.kok(), QStringLiteral("gg-basari")), u8("Gelir kaydedildi. Beş bin lira."));
    const auto sonra = o.sirket.kurulum()->okuma()->butceDurumu(o.sirket.zaman().simdi());
    // The loop below indexes both lists with one counter, so a difference in length has to stop
    // the test here.
    ASSERT_EQ(once.size(), sonra.size());
    for (size_t i = 0; i < once.size(); ++i) EXPECT_EQ(once[i].harcanan, sonra[i].harcanan);
    // Tür, kategori ve hesap kalır; tutar ve açıklama boşalır.
    EXPECT_TRUE(o.durum().gelirMi());
    // The kept type and category let a second income be entered straight away; only the amount has
    // to be typed again.
    EXPECT_EQ(o.durum().kategoriId(), 31);
    EXPECT_EQ(bul<QLineEdit>(o.kok(), QStringLiteral("gg-tutar"))->text(), QString());
}

// The order of the checks is shown by repairing one field at a time: amount first, then category,
// then account. Each save stops at the first field that is still wrong, and correcting a field
// clears its message before the next save.
TEST(GelirGider, DogrulamaSirasiVeTurDegisimi) {
    HaneOrtami o;
    // Yeni form gider formudur.
    EXPECT_EQ(bul<KaydetDugmesi>(o.kok(), QStringLiteral("gg-kaydet"))->dugme()->etiket(),
              u8("Gideri kaydet"));
    EXPECT_TRUE(gorunur(o.kok(), QStringLiteral("gg-dosya-sec")));
    // The object name carries the type of the form: "false" for an expense here, "true" after the
    // switch to income further down.
    EXPECT_TRUE(gorunur(o.kok(), QStringLiteral("gg-kategori-false-")));
    EXPECT_TRUE(gorunur(o.kok(), QStringLiteral("gg-hesap-2")));  // ilk nakit hesap

    // Doğrulama iletileri alanlarının altında, formun ret satırı boş.
    o.tutar(QStringLiteral("12,345"));
    // Three decimals are refused. No category is chosen either at this point, but it is the amount
    // that gets the message.
    o.kaydet();
    EXPECT_EQ(alanIletisi(o.kok(), QStringLiteral("gg-tutar")),
              u8("Geçerli bir tutar girin (örn. 1.250,50)."));
    o.tutar(QStringLiteral("10"));
    EXPECT_EQ(alanIletisi(o.kok(), QStringLiteral("gg-tutar")), QString());
    o.kaydet();
    EXPECT_EQ(alanIletisi(o.kok(), QStringLiteral("gg-kategori-")), u8("Kategori seçin."));
    o.durum().kategoriSec(21);
    olaylar();
    EXPECT_EQ(alanIletisi(o.kok(), QStringLiteral("gg-kategori-")), QString());
    // Programın okuyamadığı tutar kaydetmeden önce durur; ileti bir kez.
    o.tutar(QStringLiteral("1.000.000.000.000.000.000.000"));
    // The amount is 10^21 lira, beyond a signed 64-bit integer (about 9.2 × 10^18). It has a
    // message of its own, apart from the one for a badly written amount.
    o.kaydet();
    EXPECT_EQ(alanIletisi(o.kok(), QStringLiteral("gg-tutar")), u8("Tutar çok büyük."));
    o.tutar(QStringLiteral("10"));
    // The accounts are deleted underneath the open form, which had preselected account 2. Amount
    // and category are valid by now, so the missing account is the only thing left to refuse.
    o.sirket.sql(QStringLiteral("DELETE FROM hesap"));
    o.kaydet();
    EXPECT_EQ(alanIletisi(o.kok(), QStringLiteral("gg-hesap-")), u8("Hesap seçin."));
    EXPECT_EQ(metni(o.kok(), QStringLiteral("gg-red")), QString());
    // None of the stopped saves may have left a row in "giden".
    EXPECT_EQ(o.sirket.satirSayisi(QStringLiteral("giden")), 0);

    // Gelire geçiş kategoriyi ve dosyayı düşürür; geri dönüş getirmez.
    o.secici->dosya = EkDosyasi{QByteArray("png"), QStringLiteral("png")};
    gorevBekle(o.ekran->ekSec());
    olaylar();
    // The file is three bytes long; the size is rounded up, so it reads 1 KB and not 0 KB.
    EXPECT_EQ(metni(o.kok(), QStringLiteral("gg-ek")), u8("Fiş eklendi: PNG, 1 KB"));
    denetimlerErisilebilir(o.kok(), QStringLiteral("gider formu"));
    o.durum().turSec(true);
    olaylar();
    EXPECT_EQ(o.durum().kategoriId(), std::nullopt);
    // The receipt belongs to the expense form only. If it survived the switch, it could be saved
    // with an income whose form does not even show it.
    EXPECT_FALSE(o.durum().ekDosyasi());
    EXPECT_TRUE(gorunur(o.kok(), QStringLiteral("gg-kategori-true-")));
    EXPECT_EQ(bul<KaydetDugmesi>(o.kok(), QStringLiteral("gg-kaydet"))->dugme()->etiket(),
              u8("Geliri kaydet"));
    denetimlerErisilebilir(o.kok(), QStringLiteral("gelir formu"));
    o.durum().turSec(false);
    olaylar();
    EXPECT_EQ(o.durum().kategoriId(), std::nullopt);
    EXPECT_FALSE(gorunur(o.kok(), QStringLiteral("gg-ek")));

    // Seçicinin denetimleri.
    o.secici->dosya =
        EkDosyasi{QByteArray(EkDeposu::kEnBuyukBoyut + 1, 'x'), QStringLiteral("jpg")};
    // The file is one byte over the limit and has an accepted extension, so size alone causes the
    // refusal.
    gorevBekle(o.ekran->ekSec());
    olaylar();
    EXPECT_EQ(alanIletisi(o.kok(), QStringLiteral("gg-dosya-sec")),
              u8("Dosya en çok 10 MB olabilir."));
    o.secici->dosya = EkDosyasi{QByteArray("gif"), QStringLiteral("gif")};
    // The reverse case: a tiny file whose extension is not on the list.
    gorevBekle(o.ekran->ekSec());
    olaylar();
    EXPECT_EQ(alanIletisi(o.kok(), QStringLiteral("gg-dosya-sec")),
              u8("Yalnız jpg, jpeg, png ve pdf dosyaları eklenebilir."));
    o.secici->dosya.reset();
    gorevBekle(o.ekran->ekSec());
    // Choosing nothing, after two refused files, leaves the form without an attachment.
    EXPECT_FALSE(o.durum().ekDosyasi());
}

// Gelir kategorisi olmayan numara (taslaktan, silinmiş) yazma hizmetine gitmeden formun sözüyle
// "Kategori seçin." olur; yazma hizmetinin kategori reddi (anahtarıyla) de çubukta değil, alanın
// yanında, hizmetin sözüyle.
TEST(GelirGider, KategoriReddiFormunSozuyleAlaninYaninda) {
    HaneOrtami o;
    o.durum().turSec(true);
    o.tutar(QStringLiteral("2.400"));
    o.durum().kategoriSec(23);  // gider kategorisi
    // The form is in income mode while 23 is an expense category. The save drops the selection and
    // asks for a new one, as if none had been made.
    o.kaydet();
    EXPECT_EQ(alanIletisi(o.kok(), QStringLiteral("gg-kategori-")), u8("Kategori seçin."));
    EXPECT_EQ(o.durum().kategoriId(), std::nullopt);
    EXPECT_EQ(metni(o.kok(), QStringLiteral("gg-red")), QString());
    EXPECT_EQ(o.sirket.satirSayisi(QStringLiteral("giden")), 0);

    o.durum().kategoriSec(31);
    olaylar();
    EXPECT_EQ(alanIletisi(o.kok(), QStringLiteral("gg-kategori-")), QString());
    // The refusal is handed straight to the form state, so the display is tested without having to
    // bring the write service to this answer. The field key decides where the text goes.
    o.durum().retGoster(
        YazmaSonucu::red(QStringLiteral("Gelir kategorisi seçilmeli."), RetAlani::kategori));
    olaylar();
    EXPECT_EQ(alanIletisi(o.kok(), QStringLiteral("gg-kategori-")),
              u8("Gelir kategorisi seçilmeli."));
    EXPECT_EQ(metni(o.kok(), QStringLiteral("gg-red")), QString());
    // Alana ait olmayan ret düğmenin yanında.
    o.durum().retGoster(
        YazmaSonucu::red(QStringLiteral("Bu işlem bu pakette kesintide yapılamaz.")));
    olaylar();
    EXPECT_EQ(metni(o.kok(), QStringLiteral("gg-red")),
              u8("Bu işlem bu pakette kesintide yapılamaz."));
    // A refusal without a field key goes to the form's own line and also clears the older message
    // beside the category.
    EXPECT_EQ(alanIletisi(o.kok(), QStringLiteral("gg-kategori-")), QString());
}

TEST(GelirGiderEki, FisDosyasiBasaridanBaskaHicbirSonuctaKalmaz) {
    HaneOrtami o;
    const QByteArray png("\x89PNG\r\n\x1a\nfis");
    // Attaches the receipt, fills in the description and saves, returning the success or refusal
    // text. Category 26 has no budget, so no threshold sentence can be added to the success line.
    // The form is already an expense form, so gider() does not switch the type, which would drop
    // the file.
    auto dosyaliGider = [&](const QString& aciklama) {
        o.secici->dosya = EkDosyasi{png, QStringLiteral("png")};
        gorevBekle(o.ekran->ekSec());
        olaylar();
        EXPECT_TRUE(o.durum().ekDosyasi());
        bul<QLineEdit>(o.kok(), QStringLiteral("gg-aciklama"))->setText(aciklama);
        return o.gider(26, QStringLiteral("25"));
    };
    // Ret: açıklama 500 karakteri aşıyor.
    EXPECT_EQ(dosyaliGider(QString(501, u'a')), u8("Açıklama en çok 500 karakter olabilir."));
    // Both halves of an attachment are checked, the database row and the file on disk, because
    // either could be left behind without the other.
    EXPECT_EQ(o.sirket.satirSayisi(QStringLiteral("ek")), 0);
    EXPECT_EQ(o.sirket.ekDosyalari(), QStringList());
    EXPECT_TRUE(o.durum().ekDosyasi());  // girilenler kalır

    // Başarı: bir dosya, bir satır, olayda özet.
    EXPECT_EQ(dosyaliGider(u8("Fiş")), u8("Gider kaydedildi. Yirmi beş lira."));
    EXPECT_EQ(o.sirket.satirSayisi(QStringLiteral("ek")), 1);
    EXPECT_EQ(o.sirket.ekDosyalari().size(), 1);

    // Yazma hatası: yeni dosya ve satırı silinir, öncekiler kalır.
    o.sirket.yazmayiBoz();
    // gider() prefers the success line when there is one, so receiving the error text also shows
    // that the success line of the previous expense is gone.
    EXPECT_EQ(dosyaliGider(u8("İkinci")), u8("Kayıt yazılamadı; yeniden deneyin."));
    // The saving flag must be lowered after a failure too, or the form would still count as busy.
    EXPECT_FALSE(o.durum().kaydediliyor());
    EXPECT_EQ(o.sirket.satirSayisi(QStringLiteral("ek")), 1);
    EXPECT_EQ(o.sirket.ekDosyalari().size(), 1);
    EXPECT_EQ(bul<QLineEdit>(o.kok(), QStringLiteral("gg-tutar"))->text(), QStringLiteral("25"));
}

// Tekerlek odakta olmayan kategori ve hesap kutusunu değiştirmez; sayfa kayar.
TEST(GelirGider, TekerlekSecimiDegistirmez) {
    HaneOrtami o;
    o.durum().kategoriSec(21);
    o.tutar(QStringLiteral("2.100"));
    // The window is made low so that the form does not fit and the page has something to scroll.
    o.kok()->resize(700, 320);
    olaylar();
    // Returns a finder, not a pointer, so the box is looked up anew on each call. The search goes
    // by prefix because the rest of the object name varies with the form. The prefix is copied
    // into the returned lambda, which leaves the scope of the parameter.
    auto onEkli = [&](const QString& onEk) {
        return [&o, onEk]() -> QComboBox* {
            for (auto* k : o.kok()->findChildren<QComboBox*>())
                if (k->objectName().startsWith(onEk)) return k;
            return nullptr;
        };
    };
    auto* tutar = bul<QLineEdit>(o.kok(), QStringLiteral("gg-tutar"));
    tekerlekSecimiDegistirmez(onEkli(QStringLiteral("gg-kategori-")), tutar);
    tekerlekSecimiDegistirmez(onEkli(QStringLiteral("gg-hesap-")), tutar);
}
