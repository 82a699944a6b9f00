// Aidat tahsilatı: gerçek şirket veritabanı, gerçek yazma hizmeti ve sahte hizmete giden olay;
// ödeyenin açığı, fazla tutar, yalnız bugün etkin sakinler, hesap kuralı, tutar iletileri ve
// yazma hatası.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "../tekerlek_destegi.h"
#include "aidat_ekran_destegi.h"
#include "ekranlar/aidat/aidat_karti.h"
#include "ekranlar/ortak/secenek.h"

using namespace lorbek;
using namespace lorbek::test;

// Follows one payment from the search to the outgoing event. The payer of unit 3 owes 350.00 and
// pays 400, so 50.00 is surplus, and the event must carry both the amount paid and the open debt
// that the form showed.
TEST(AidatTahsilat, OdeyeninAcigiFazlaTutarVeOlayinYuku) {
    TahsilatOrtami o;
    // Boş arama: bölümler anlık görüntü sırasıyla; satırın adı.
    EXPECT_TRUE(gorunur(o.kok(), QStringLiteral("tahsilat-bolum-4")));
    denetimlerErisilebilir(o.kok(), QStringLiteral("bölüm arama"));
    auto* satir = bul<AidatKarti>(o.kok(), QStringLiteral("tahsilat-bolum-1"));
    ASSERT_NE(satir, nullptr);
    EXPECT_EQ(satir->etiket(), u8("A Blok / 10, Açık bin beş yüz lira, gecikmeli, Malik: Ayşe "
                                  "Yılmaz"));
    // First a text that matches nothing, to get the empty message, then a resident's name in lower
    // case, which must find the unit although the unit's own label does not contain it.
    bul<QLineEdit>(o.kok(), QStringLiteral("bolum-arama"))->setText(u8("hiçkimse"));
    olaylar();
    EXPECT_EQ(metni(o.kok(), QStringLiteral("bolum-yok")), u8("Eşleşen bölüm yok."));
    bul<QLineEdit>(o.kok(), QStringLiteral("bolum-arama"))->setText(u8("zeynep"));
    olaylar();
    o.bas(QStringLiteral("tahsilat-bolum-3"));
    EXPECT_EQ(metni(o.kok(), QStringLiteral("secili-bolum")), u8("A Blok / 2"));
    // The save bar stays hidden until a payer is chosen. Choosing one also fills the amount with
    // that person's open debt.
    EXPECT_FALSE(gorunur(o.kok(), QStringLiteral("aidat-kaydet-cubugu")));
    o.bas(QStringLiteral("odeyen-15"));
    EXPECT_TRUE(gorunur(o.kok(), QStringLiteral("aidat-kaydet-cubugu")));
    EXPECT_EQ(o.tutarAlani()->text(), u8("350,00"));
    // The amount and the currency sign are joined by a non-breaking space; an ordinary space in
    // the expected text would not match.
    EXPECT_EQ(metni(o.kok(), QStringLiteral("toplam-acik")),
              u8("Toplam açık (tahmini): 350,00\u00a0₺ · 09:00 itibarıyla"));
    EXPECT_EQ(bul(o.kok(), QStringLiteral("toplam-acik"))->accessibleName(),
              u8("Toplam açık (tahmini) üç yüz elli lira, 09:00"));
    EXPECT_EQ(metni(o.kok(), QStringLiteral("odenecek-borc-0")),
              u8("15.05.2024 · Mayıs aidatı · Zeynep Çelik · 350,00\u00a0₺"));
    EXPECT_FALSE(gorunur(o.kok(), QStringLiteral("fazla-uyari")));
    denetimlerErisilebilir(o.kok(), QStringLiteral("tahsilat formu"));

    // 400 - 350 = 50, which is the surplus the note has to name.
    o.tutarYaz(QStringLiteral("400"));
    EXPECT_EQ(metni(o.kok(), QStringLiteral("fazla-uyari")),
              u8("50,00\u00a0₺ fazla: açık borcu aşan tutar kişinin alacağı olarak kalır, yeni "
                 "borçlara otomatik mahsup edilir."));
    // Tutar ve fazlanın notu "Tahsilatı kaydet"in yanında, kaydırılmayan çubukta.
    QWidget* cubuk = bul(o.kok(), QStringLiteral("aidat-kaydet-cubugu"));
    EXPECT_TRUE(cubuk->isAncestorOf(bul(o.kok(), QStringLiteral("fazla-uyari"))));
    EXPECT_TRUE(cubuk->isAncestorOf(bul(o.kok(), QStringLiteral("aidat-kaydet"))));
    EXPECT_EQ(metni(cubuk, QStringLiteral("aidat-tutar-rakami")), u8("Tutar: 400,00\u00a0₺"));
    EXPECT_EQ(bul(cubuk, QStringLiteral("aidat-tutar-rakami"))->accessibleName(),
              u8("Tutar dört yüz lira"));
    bul<QLineEdit>(o.kok(), QStringLiteral("aidat-aciklama"))->setText(u8("Mayıs ve fazlası"));
    olaylar();
    o.kaydet();
    // On failure the screen's own error text is printed, or an empty string when it has none.
    ASSERT_TRUE(o.durum().sonuc()) << o.durum().hata().value_or(QString()).toStdString();
    EXPECT_TRUE(gorunur(o.kok(), QStringLiteral("makbuz-sonucu")));
    EXPECT_EQ(metni(o.kok(), QStringLiteral("makbuz-odeyen")), u8("Ödeyen: Zeynep Çelik"));
    EXPECT_EQ(metni(o.kok(), QStringLiteral("makbuz-tutar")), u8("Tutar: 400,00\u00a0₺"));
    denetimlerErisilebilir(o.kok(), QStringLiteral("makbuz sonucu"));

    // The event is sent by background work after the save, so that work has to finish before the
    // sent events are read.
    o.sirket.islerBitsin();
    // From here to the end of the test this variable hides the olaylar() helper, so events can no
    // longer be drained by that name.
    const auto olaylar = o.sirket.gonderilenler(QStringLiteral("aidat.collect"));
    ASSERT_EQ(olaylar.size(), 1);
    // The whole text is compared, so field order counts too. Amounts travel as strings with a
    // point and two decimals: the typed 400 becomes "400.00".
    EXPECT_EQ(olaylar[0].dump(), R"({"amount":"400.00","account_id":1,"contact_id":15,"unit_id":3,)"
                                 R"("expected_open":"350.00","description":"Mayıs ve fazlası"})");
}

TEST(AidatTahsilat, YalnizBugunEtkinSakinlerOdeyenOlur) {
    TahsilatOrtami o(1);
    EXPECT_TRUE(gorunur(o.kok(), QStringLiteral("odeyen-11")));
    EXPECT_FALSE(gorunur(o.kok(), QStringLiteral("odeyen-12")));  // eski malik
    EXPECT_FALSE(gorunur(o.kok(), QStringLiteral("odeyen-13")));  // yarın başlayan kiracı
    auto* cip = bul<Secenek>(o.kok(), QStringLiteral("odeyen-11"));
    // The visible text puts the role in brackets, while the accessible name separates it with a
    // comma.
    EXPECT_EQ(cip->text(), u8("Ayşe Yılmaz (Malik)"));
    EXPECT_EQ(cip->accessibleName(), u8("Ayşe Yılmaz, Malik"));
}

TEST(AidatTahsilat, DenetimIletileriYazmadanOnce) {
    TahsilatOrtami o(3);
    // The number of outgoing rows before any attempt; each refused save below must leave it
    // unchanged.
    const qint64 once = o.giden();
    o.kaydet();
    // İleti ödeyen çiplerinin altında; seçilince kalkar.
    EXPECT_EQ(alanIletisi(o.kok(), QStringLiteral("aidat-odeyenler")), u8("Ödeyen kişiyi seçin."));
    o.bas(QStringLiteral("odeyen-15"));
    EXPECT_EQ(alanIletisi(o.kok(), QStringLiteral("aidat-odeyenler")), QString());
    // The comma marks decimals, so 12,345 has three of them and is refused as malformed instead of
    // being read as a thousands group. The last two entries are well formed, with and without
    // grouping dots, and must get the size message, not the format one.
    const struct {
        const char* tutar;
        const char* ileti;
    } durumlar[] = {
        {"", "Tutar girin."},
        {"0", "Tutar sıfırdan büyük olmalı."},
        {"12,345", "Geçerli bir tutar girin (örn. 1.250,50)."},
        // Programın okuyamadığı tutar: makbuz onu yazıyla basar.
        {"1.000.000.000.000.000.000.000", "Tutar çok büyük."},
        {"99999999999999999999999999", "Tutar çok büyük."},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.tutar);
        // Clearing the list lets the equality check below prove that this save announced its
        // message exactly once, and nothing else.
        o.duyurular.metinler.clear();
        o.tutarYaz(u8(d.tutar));
        o.kaydet();
        // Tutarın altında bir kez; ret satırı (düğmenin yanında) boş.
        EXPECT_EQ(alanIletisi(o.kok(), QStringLiteral("aidat-tutar")), u8(d.ileti));
        EXPECT_EQ(metni(o.kok(), QStringLiteral("aidat-red")), QString());
        EXPECT_EQ(o.duyurular.metinler, QStringList{u8(d.ileti)});
    }
    EXPECT_EQ(o.giden(), once);

    // Tahsilata uygun (TL, nakit ya da banka) hesap yok.
    o.sirket.sql(QStringLiteral("DELETE FROM hesap WHERE id IN (1, 2)"));
    o.ekran->yenile();
    olaylar();
    EXPECT_EQ(bul<QComboBox>(o.kok(), QStringLiteral("aidat-hesap-"))->count(), 0);
    // A valid amount gets the save past the amount check, so the missing account is what stops it.
    o.tutarYaz(QStringLiteral("100"));
    o.kaydet();
    EXPECT_EQ(alanIletisi(o.kok(), QStringLiteral("aidat-hesap-")),
              u8("Kasa ya da banka hesabı yok."));
    EXPECT_EQ(o.giden(), once);
}

TEST(AidatTahsilat, YazmaHatasiFormuKorur) {
    TahsilatOrtami o(3);
    o.bas(QStringLiteral("odeyen-15"));
    o.tutarYaz(QStringLiteral("120"));
    // Writing is broken only after the form has been filled in, so the failure belongs to the save
    // alone.
    o.sirket.yazmayiBoz();
    o.kaydet();
    EXPECT_FALSE(o.durum().sonuc());
    // The busy flag has to drop after a failure as well, or the user could not try again.
    EXPECT_FALSE(o.durum().kaydediliyor());
    EXPECT_EQ(metni(o.kok(), QStringLiteral("aidat-red")),
              u8("Kayıt yazılamadı; yeniden deneyin."));
    EXPECT_TRUE(o.duyurular.metinler.contains(u8("Kayıt yazılamadı; yeniden deneyin.")));
    // The amount stays exactly as typed, without being reformatted to two decimals.
    EXPECT_EQ(o.tutarAlani()->text(), QStringLiteral("120"));
    EXPECT_EQ(o.durum().odeyenId(), 15);
    EXPECT_EQ(o.giden(), 0);
}

// Formu kaydıran tekerlek, imleç "Hesap"ın üstünden geçerken tutar alanı odaktayken hesabı
// değiştirmez: 2.100,00 ₺'lik tahsilat kasada kalır, sayfa kayar.
TEST(AidatTahsilat, TekerlekHesabiDegistirmezSayfaKayar) {
    TahsilatOrtami o;
    o.bas(QStringLiteral("tahsilat-bolum-3"));
    o.bas(QStringLiteral("odeyen-15"));
    // The dot groups thousands, so this is two thousand one hundred.
    o.tutarYaz(QStringLiteral("2.100"));
    // The window is made low enough for the form to overflow; without something to scroll, the
    // wheel could not move the page.
    o.kok()->resize(700, 360);
    olaylar();
    // Looks the combo box up by name prefix on each call instead of keeping a pointer, because the
    // end of its name varies. It returns null when no such box exists.
    auto hesap = [&]() -> QComboBox* {
        for (auto* k : o.kok()->findChildren<QComboBox*>())
            if (k->objectName().startsWith(QStringLiteral("aidat-hesap-"))) return k;
        return nullptr;
    };
    tekerlekSecimiDegistirmez(hesap, o.tutarAlani());
}
