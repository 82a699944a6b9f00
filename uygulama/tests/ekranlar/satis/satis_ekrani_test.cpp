// Satış ekranı: ürün araması (barkod, ad, boş ve bulunamayan metin, fiyatsız ürün), satır kartları
// ve düğmeleri, okunamayan saklı değer ve sesli asistanın satış taslakları. Gerçek SQLCipher
// şirket veritabanı, gerçek okuma modeli; tuşlar ve tıklamalar ekrana gider.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QToolButton>
#include <functional>
#include <mutex>
#include <vector>

#include "../../arayuz/girdi.h"
#include "../../veri/baglanti_tutamaklari.h"
#include "altyapi/tamamlayici.h"
#include "arayuz/ekran.h"
#include "arayuz/gezgin.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/satis/odeme_ekrani.h"
#include "ekranlar/satis/satis_ekrani.h"
#include "gorev_bekle.h"
#include "kesinti/sepet_durumu.h"
#include "kosul_bekle.h"
#include "kurulum/kesinti_kurulumu.h"
#include "satis_destegi.h"
#include "ses/asistan_kanali.h"
#include "veri/veritabani.h"

using namespace lorbek;
using namespace lorbek::test;

namespace {

// Ekrandaki metinlerde ₺'den önceki bölünmez boşluk düz boşluk olarak.
QString satisDuz(QString s) {
    // Görünen metin: rakamı bölünmez tutan görünmez birleştirici sayılmaz.
    return s.replace(QChar(0x00A0), QLatin1Char(' ')).remove(QChar(0x2060));
}

// Finds the search box by object name on each call, so no pointer is kept between steps. The
// result is null when no such child exists; the first test asserts on it, and other callers use it
// directly.
QLineEdit* aramaAlani(SatisOrtami& o) {
    return o.ekran()->findChild<QLineEdit*>(QStringLiteral("urun-arama"));
}

// Returns a marker text instead of failing: "<kart yok>" when the index is past the last card,
// "<yok>" when the label is missing or hidden. A failed comparison then shows which of these
// happened. isVisibleTo asks about visibility relative to the card, so a hidden window or parent
// does not change the answer.
QString kartMetni(SatisOrtami& o, int i, const char* anahtar) {
    const auto kartlar = o.ekran()->kartlar();
    if (i >= kartlar.size()) return QStringLiteral("<kart yok>");
    auto* l = kartlar[i]->findChild<QLabel*>(QString::fromLatin1(anahtar));
    return l && l->isVisibleTo(kartlar[i]) ? satisDuz(l->text()) : QStringLiteral("<yok>");
}

// The default type QAbstractButton matches both push buttons and tool buttons, so callers need not
// know which one a card uses. Callers must be sure that card i exists, because the lookup runs on
// the card pointer itself.
template <class T = QAbstractButton>
T* kartDugmesi(SatisOrtami& o, int i, const char* anahtar) {
    return o.ekran()->kartlar().value(i)->findChild<T*>(QString::fromLatin1(anahtar));
}

// Üstteki diyaloğun içindeki denetim.
template <class T>
T* diyalogda(SatisOrtami& o, const char* anahtar) {
    // Null means either that the top route is not a dialog or that the dialog has no such child. A
    // non-null result therefore also proves that a dialog is open, and several tests rely on that
    // instead of checking the route type.
    Rota* r = o.gezgin()->ust();
    if (!r || r->tur() != RotaTuru::diyalog) return nullptr;
    return r->icerik()->findChild<T*>(QString::fromLatin1(anahtar));
}

// Diyalogdaki alanın yanında görünen doğrulama iletisi ("iletiAlani" alanın adı); yoksa boş.
QString kartsizIletisi(SatisOrtami& o, const char* alan) {
    Rota* r = o.gezgin()->ust();
    if (!r || !r->icerik()) return QStringLiteral("<diyalog yok>");
    // The message label is recognised by its "iletiAlani" property, not by its object name, so one
    // lookup serves each field of the form. The visibility check matters because a hidden label
    // can still hold its old text.
    for (QLabel* l : r->icerik()->findChildren<QLabel*>()) {
        if (l->property("iletiAlani").toString() == QLatin1String(alan) && l->isVisible())
            return l->text();
    }
    return {};
}

// Builds a voice draft the way the tests send it through the channel. Each row is given as unit,
// quantity, product; an empty optional as the unit means that none was spoken. An empty list is
// allowed and gives a draft without rows, which the test of the finish draft uses.
std::shared_ptr<SatisTaslagi> satisTaslagi(std::initializer_list<SatisTaslagi::Satir> satirlar) {
    auto t = std::make_shared<SatisTaslagi>();
    t->duyulanMetin = QStringLiteral("sesli satış");
    t->satirlar = satirlar;
    return t;
}

}  // namespace

TEST(SatisArama, BarkodlaBirimliVeBirimsizEkleyipOdagiAlandaTutar) {
    SatisOrtami o;
    QLineEdit* alan = aramaAlani(o);
    ASSERT_NE(alan, nullptr);
    EXPECT_TRUE(alan->hasFocus());

    // Birim barkodu: ürün o birimle; ana barkod: birimsiz (ürünün kendi birimi).
    o.tara(QStringLiteral("8690002"));
    // Both barcodes belong to Çay, but the first carries the unit Koli and the second none. The
    // row is therefore keyed by product and unit together: two scans give two rows, not one row
    // with quantity 2.
    o.tara(QStringLiteral("8690001"));
    const auto kalemler = o.sepet()->kalemler();
    ASSERT_EQ(kalemler.size(), 2u);
    EXPECT_EQ(kalemler[0].ad, QStringLiteral("Çay"));
    EXPECT_EQ(kalemler[0].birim, QStringLiteral("Koli"));
    EXPECT_EQ(kalemler[0].birimFiyat, QStringLiteral("110.00"));
    EXPECT_EQ(kalemler[1].birim, QStringLiteral("adet"));
    EXPECT_EQ(kalemler[1].birimFiyat, QStringLiteral("10.00"));
    EXPECT_TRUE(alan->text().isEmpty());
    EXPECT_TRUE(o.ekran()->arama()->satirlar().isEmpty());
    EXPECT_TRUE(alan->hasFocus());
    // The total is 110.00 for the Koli row plus 10.00 for the single one, so 120. The announcement
    // spells the amount in words for speech, while the label on screen keeps digits and the
    // currency sign.
    EXPECT_EQ(o.sonDuyuru(), QStringLiteral("Çay sepete eklendi. Toplam yüz yirmi lira."));
    EXPECT_EQ(satisMetni(o.ekran(), QStringLiteral("satis-durum")),
              QStringLiteral("Çay sepete eklendi."));
    EXPECT_EQ(satisDuz(satisMetni(o.ekran(), QStringLiteral("satis-toplam"))),
              QStringLiteral("Toplam: 120,00 ₺"));
}

TEST(SatisArama, AdlaTekEslesmeEklerUcEslesmeListelenirSecilen) {
    SatisOrtami o;
    QLineEdit* alan = aramaAlani(o);
    // One match by name is enough for Enter to add the product without a click. This row also
    // serves as the baseline of 1 for the later check that an ambiguous name adds nothing.
    o.tara(QStringLiteral("termos"));
    ASSERT_EQ(o.sepet()->kalemler().size(), 1u);
    EXPECT_EQ(o.sepet()->kalemler()[0].ad, QStringLiteral("Termos"));

    // Yazarken eşleşmeler listelenir; Enter üçünü listede bırakır, metin yerinde kalır.
    o.aramaYaz(QStringLiteral("simit"));
    EXPECT_EQ(o.ekran()->arama()->satirlar().size(), 3);
    tus(alan, Qt::Key_Return);
    olaylar();
    EXPECT_EQ(alan->text(), QStringLiteral("simit"));
    // Position 5 is the end of "simit". Enter on an ambiguous name must leave both the text and
    // the cursor alone, so the cashier can go on typing to narrow the list.
    EXPECT_EQ(alan->cursorPosition(), 5);
    const auto satirlar = o.ekran()->arama()->satirlar();
    ASSERT_EQ(satirlar.size(), 3);
    EXPECT_EQ(o.sepet()->kalemler().size(), 1u);
    // The row is picked by product name and not by position, so this test does not depend on the
    // sort order of the results.
    urun_arama::UrunSatiri* sade = nullptr;
    for (auto* s : satirlar) {
        if (s->urun().ad == QStringLiteral("Simit Sade")) sade = s;
    }
    ASSERT_NE(sade, nullptr);
    EXPECT_EQ(sade->accessibleName(),
              QStringLiteral("Simit Sade ürününü sepete ekle, fiyat dört lira"));
    // Choosing a row has to leave the same state as a successful scan: the product in the cart, an
    // empty field, an empty list and the focus back in the search box, ready for the next barcode.
    tikla(sade);
    olaylar();
    ASSERT_EQ(o.sepet()->kalemler().size(), 2u);
    EXPECT_EQ(o.sepet()->kalemler()[1].ad, QStringLiteral("Simit Sade"));
    EXPECT_TRUE(alan->text().isEmpty());
    EXPECT_TRUE(o.ekran()->arama()->satirlar().isEmpty());
    EXPECT_TRUE(alan->hasFocus());
}

TEST(SatisArama, BosMetinHicbirSeyYapmazBulunamayanSoylenir) {
    SatisOrtami o;
    QLineEdit* alan = aramaAlani(o);
    // Announcements made while the screen was being set up are dropped first, so the checks below
    // count what the search itself says.
    o.duyurulariTemizle();
    // Three spaces count as empty input: the field is emptied, but there is no announcement and no
    // status text. The empty status also shows that this case is kept apart from a search that
    // finds nothing.
    o.tara(QStringLiteral("   "));
    EXPECT_TRUE(alan->text().isEmpty());
    EXPECT_TRUE(o.duyurular().isEmpty());
    EXPECT_EQ(satisMetni(o.ekran(), QStringLiteral("satis-durum")), QString());

    o.tara(QStringLiteral(" xyz "));
    EXPECT_EQ(satisMetni(o.ekran(), QStringLiteral("satis-durum")),
              QStringLiteral("Ürün bulunamadı"));
    // Comparing the whole list instead of the last entry proves that the message is announced
    // exactly once, although it also appears in the status label.
    EXPECT_EQ(o.duyurular(), QStringList{QStringLiteral("Ürün bulunamadı")});
    EXPECT_TRUE(o.sepet()->bos());
    EXPECT_FALSE(o.ekran()->findChild<QPushButton*>(QStringLiteral("odemeye-gec"))->isEnabled());
}

TEST(SatisArama, FiyatsizUrunFiyatDiyalogunuAcarVazgecHicbirSeyEklemez) {
    SatisOrtami o;
    o.aramaYaz(QStringLiteral("şeker"));
    const auto satirlar = o.ekran()->arama()->satirlar();
    ASSERT_EQ(satirlar.size(), 1);
    EXPECT_EQ(satirlar[0]->accessibleName(),
              QStringLiteral("Şeker ürününü sepete ekle, fiyat yok, elle girilecek"));
    tus(aramaAlani(o), Qt::Key_Return);
    olaylar();
    ASSERT_NE(diyalogda<QLineEdit>(o, "fiyat-alani"), nullptr);
    // The list is cleared after the dialog has opened, so that opening it does not count. What
    // remains to be checked is that cancelling is silent.
    o.duyurulariTemizle();
    tikla(diyalogda<QPushButton>(o, "fiyat-vazgec"));
    olaylar();
    EXPECT_EQ(o.gezgin()->ust()->tur(), RotaTuru::sayfa);
    EXPECT_TRUE(o.sepet()->bos());
    EXPECT_TRUE(o.duyurular().isEmpty());
    EXPECT_EQ(satisMetni(o.ekran(), QStringLiteral("satis-durum")), QString());
    EXPECT_TRUE(aramaAlani(o)->hasFocus());

    // Sıfır reddedilir ve diyalog açık kalır; 12,50 elle fiyatlı satır ekler.
    o.tara(QStringLiteral("şeker"));
    QLineEdit* fiyat = diyalogda<QLineEdit>(o, "fiyat-alani");
    ASSERT_NE(fiyat, nullptr);
    EXPECT_TRUE(fiyat->hasFocus());
    yaz(fiyat, QStringLiteral("0"));
    tus(fiyat, Qt::Key_Return);
    olaylar();
    EXPECT_EQ(satisMetni(o.gezgin()->ust()->icerik(), QStringLiteral("fiyat-hata")),
              QStringLiteral("Tutar sıfırdan büyük olmalı."));
    // The refused 0 is removed first so that the field holds 12,50 alone. The price is typed with
    // a decimal comma and kept in the cart with a dot, as "12.50".
    fiyat->clear();
    yaz(fiyat, QStringLiteral("12,50"));
    tikla(diyalogda<QPushButton>(o, "fiyat-ekle"));
    olaylar();
    ASSERT_EQ(o.sepet()->kalemler().size(), 1u);
    EXPECT_EQ(o.sepet()->kalemler()[0].birimFiyat, QStringLiteral("12.50"));
    // A price typed by hand is marked on the row, which sets it apart from a price that came with
    // the product.
    EXPECT_TRUE(o.sepet()->kalemler()[0].elle);
    EXPECT_EQ(o.sonDuyuru(),
              QStringLiteral("Şeker sepete eklendi. Toplam on iki lira elli kuruş."));
}

// Okunamayan saklı değer aramayı düşürmez ama "Ürün bulunamadı" da denmez: alanın altında okuma
// hatası; barkod okutma çalışmayı sürdürür.
TEST(SatisArama, OkunamayanSaklıDegerHataSoylerEkranCalisir) {
    SatisOrtami o;
    // Bir simidin birimi metin değil (ikili veri): o ürünü okuyan arama hata verir.
    o.kurulum()->firmaVeritabani()->db().calistir(
        QStringLiteral("UPDATE urun SET birim = x'07' WHERE id = 6"));
    // Sütunun adı ekranda değil, raporda.
    const QString hata =
        QStringLiteral("Ürünler okunamadı; yeniden deneyin, sürerse programı yeniden başlatın.");
    // Cleared before the typing starts, because the check on the announcement list below expects
    // one entry for the typing and the Enter key together.
    o.duyurulariTemizle();
    ::testing::internal::CaptureStderr();
    // The capture of stderr has to start before this search, since the technical report is written
    // while the product is read. GetCapturedStderr ends the capture, so output from the scan at
    // the end goes to the normal stream again.
    o.aramaYaz(QStringLiteral("simit"));
    EXPECT_TRUE(o.ekran()->arama()->satirlar().isEmpty());
    EXPECT_EQ(satisMetni(o.ekran(), QStringLiteral("urun-arama-yok")), hata);
    tus(aramaAlani(o), Qt::Key_Return);
    olaylar();
    const std::string rapor = ::testing::internal::GetCapturedStderr();
    // The report names the column, while the screen shows a general sentence. If the text is not
    // found, the whole report is printed with the failure.
    EXPECT_NE(rapor.find("birim metin olmalı"), std::string::npos) << rapor;
    EXPECT_EQ(satisMetni(o.ekran(), QStringLiteral("satis-durum")), QString());
    EXPECT_EQ(satisMetni(o.ekran(), QStringLiteral("urun-arama-yok")), hata);
    EXPECT_EQ(o.duyurular(), QStringList{hata});  // her tuşta değil, bir kez
    // This barcode leads to Çay, whose stored values are intact, so the damaged row does not
    // affect it. The successful scan must also remove the error text under the field.
    o.tara(QStringLiteral("8690001"));
    EXPECT_EQ(o.sepet()->kalemler().size(), 1u);
    EXPECT_EQ(satisMetni(o.ekran(), QStringLiteral("urun-arama-yok")), QString());
}

namespace {

// Bağlantıda başlayan ürün sorgularının metni ve iş parçacığı (SQLite'ın izleme geri çağrısı).
class UrunSorgulari {
  public:
    // One statement as it started. guiDisinda is true when the thread that ran it was not the
    // application's own thread.
    struct Sorgu {
        QString sql;
        bool guiDisinda;
    };
    // SQLite keeps one trace callback per connection, so each handle of the database is registered
    // separately. The address of this object is handed over as the context; it must stay at the
    // same place until the destructor has run. Registration happens in the constructor body, when
    // the mutex and the list already exist, because a callback may arrive at once.
    explicit UrunSorgulari(Veritabani& vt) : db_(baglantiTutamaklari(vt)) {
        for (sqlite3* db : db_) sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &UrunSorgulari::izle, this);
    }
    // An empty event mask switches tracing off. The handles must still be open here, so an
    // instance has to be declared after the environment that owns the database; locals are
    // destroyed in reverse order.
    ~UrunSorgulari() {
        for (sqlite3* db : db_) sqlite3_trace_v2(db, 0, nullptr, nullptr);
    }
    // Adları sırayla yürüyen arama (üçlü indeks kullanılmadan).
    std::vector<Sorgu> yuruyusler() const {
        // Statements can be recorded from a worker thread while the test reads the list. The
        // matches are copied under the lock, so the caller can walk the result without holding it.
        std::lock_guard k(kilit_);
        std::vector<Sorgu> v;
        for (const Sorgu& s : sorgular_) {
            if (s.sql.contains(QStringLiteral("ad_arama LIKE")) &&
                !s.sql.contains(QStringLiteral("urun_trigram")))
                v.push_back(s);
        }
        return v;
    }

  private:
    // SQLite calls this as a plain C function, hence static, with the object coming back through
    // the context pointer. For a statement event the last argument is the SQL text. It is copied
    // into a QString because the pointer belongs to SQLite.
    static int izle(unsigned, void* bu, void*, void* sql) {
        auto* self = static_cast<UrunSorgulari*>(bu);
        std::lock_guard k(self->kilit_);
        // The thread is compared at this point because the callback runs on the thread that
        // executes the statement. Asking later, from the test, would give the GUI thread for each
        // entry.
        self->sorgular_.push_back({QString::fromUtf8(static_cast<const char*>(sql)),
                                   QThread::currentThread() != qApp->thread()});
        return 0;
    }
    std::vector<sqlite3*> db_;
    mutable std::mutex kilit_;
    std::vector<Sorgu> sorgular_;
};

// Keeps the order of the results, so a comparison with a fixed list checks the sorting as well as
// the content.
QStringList aramaAdlari(const UrunAramaDurumu& d) {
    QStringList l;
    for (const UrunOzeti& u : d.sonuclar()) l << u.ad;
    return l;
}

}  // namespace

TEST(SatisArama, KisaAnahtarIsParcacigindaAranirSonucAyniSiradaGelir) {
    SatisOrtami o;
    UrunAramaDurumu* durum = o.ekran()->arama()->durum();
    // Created before the first key is typed, so that no search statement is missed, and after the
    // environment, so that tracing ends before the database closes.
    UrunSorgulari sorgular(*o.kurulum()->firmaVeritabani());

    // İki harf üçlü indekse sorulamaz: adlar yürünür, GUI iş parçacığında değil.
    o.aramaYaz(QStringLiteral("Si"));
    // The search finishes on another thread. The test first waits for the search state to go
    // quiet, then processes events so that the screen can take over the result; checking the rows
    // earlier could find the old list.
    gorevBekle(durum->sessizlik());
    olaylar();
    EXPECT_FALSE(durum->ariyor());
    EXPECT_EQ(aramaAdlari(*durum),
              (QStringList{QStringLiteral("Simit Peynirli"), QStringLiteral("Simit Sade"),
                           QStringLiteral("Simit Susamlı")}));
    const auto satirlar = o.ekran()->arama()->satirlar();
    ASSERT_EQ(satirlar.size(), 3);
    EXPECT_EQ(satirlar[1]->accessibleName(),
              QStringLiteral("Simit Sade ürününü sepete ekle, fiyat dört lira"));
    const auto yuruyusler = sorgular.yuruyusler();
    // Without this check the loop below would pass on an empty list and prove nothing about the
    // thread.
    ASSERT_FALSE(yuruyusler.empty());
    for (const auto& y : yuruyusler) EXPECT_TRUE(y.guiDisinda) << qPrintable(y.sql);

    // Enter'da kısa anahtar: yürüyüş yine arkada, tek eşleşme hemen sepete (Buzdolabı).
    aramaAlani(o)->clear();
    // Enter is pressed here while the answer is still to come. The product must be added once the
    // result arrives, without a second key press: "Bu" matches one product, so it goes into the
    // cart after the wait.
    o.tara(QStringLiteral("Bu"));
    gorevBekle(durum->sessizlik());
    olaylar();
    ASSERT_EQ(o.sepet()->kalemler().size(), 1u);
    EXPECT_EQ(o.sepet()->kalemler()[0].ad, QStringLiteral("Buzdolabı"));
    EXPECT_TRUE(aramaAlani(o)->text().isEmpty());
    for (const auto& y : sorgular.yuruyusler()) EXPECT_TRUE(y.guiDisinda) << qPrintable(y.sql);
}

TEST(SatisSatirlari, KartlarSatiraBagliSilinenSatirinKartiGiderOburleriKalir) {
    SatisOrtami o;
    SepetDurumu& s = *o.sepet();
    s.urunEkle(o.urun(1));
    s.urunEkle(o.urun(4));
    s.urunEkle(o.urun(8));
    olaylar();
    // A copy of the card pointers. The comparisons after the deletion are about object identity:
    // the same text on a newly built card would not be enough.
    const auto once = o.ekran()->kartlar();
    ASSERT_EQ(once.size(), 3);
    // Ortadaki satır silinir: onun kartı gider, öbür iki kart aynı nesneler olarak yerinde kalır
    // (sonraki kart öncekinin yerine yeniden yazılmaz).
    tikla(kartDugmesi(o, 1, "satir-sil"));
    olaylar();
    const auto sonra = o.ekran()->kartlar();
    ASSERT_EQ(sonra.size(), 2);
    EXPECT_EQ(sonra[0], once[0]);
    EXPECT_EQ(sonra[1], once[2]);
    EXPECT_EQ(kartMetni(o, 1, "satir-ad"), QStringLiteral("Buzdolabı"));
    // The object name follows the position and not the object: the card that was third is now
    // "satir-1". Code that looks cards up by name must expect the name to change after a deletion.
    EXPECT_EQ(sonra[1]->objectName(), QStringLiteral("satir-1"));
    // Kaydırılan kartın düğmeleri kendi satırına gider.
    tikla(kartDugmesi(o, 1, "satir-artir"));
    olaylar();
    ASSERT_EQ(s.kalemler().size(), 2u);
    EXPECT_EQ(s.kalemler()[1].miktar, QStringLiteral("2"));
    EXPECT_EQ(s.kalemler()[0].miktar, QStringLiteral("1"));
    EXPECT_EQ(o.ekran()->kartlar(), sonra);
    // Okutulan yeni satırın kartı sona eklenir.
    o.tara(QStringLiteral("8690001"));
    // Çay is already in the cart without a special unit, so this scan raises its quantity and the
    // number of cards stays 2. Termos was deleted above, so the next scan creates a new row and a
    // third card.
    ASSERT_EQ(o.ekran()->kartlar().size(), 2);
    o.tara(QStringLiteral("termos"));
    const auto son = o.ekran()->kartlar();
    ASSERT_EQ(son.size(), 3);
    EXPECT_EQ(son[0], sonra[0]);
    EXPECT_EQ(son[1], sonra[1]);
    EXPECT_EQ(kartMetni(o, 2, "satir-ad"), QStringLiteral("Termos"));
}

TEST(SatisSatirlari, BosalanKartYeniSatiraVerilirDugmeleriYeniSatiriIsler) {
    SatisOrtami o;
    SepetDurumu& s = *o.sepet();
    s.urunEkle(o.urun(1));
    s.urunEkle(o.urun(4));
    olaylar();
    // Raises the first row to 2 so that the old card carries a state that differs from a new row:
    // another quantity and an enabled decrease button. Leftovers would show up after the card is
    // reused.
    tikla(kartDugmesi(o, 0, "satir-artir"));
    olaylar();
    // QPointer becomes null when its object is deleted. That lets the test tell a card that was
    // kept from one that was destroyed, without touching freed memory.
    const QList<QPointer<SatirKarti>> eski = {o.ekran()->kartlar()[0], o.ekran()->kartlar()[1]};
    const QString eskiAd = kartMetni(o, 0, "satir-ad");
    // Satış biter: kartlar gizlenip saklanır; hiçbiri görünmez, takılı sayılmaz.
    s.temizle();
    olaylar();
    EXPECT_TRUE(o.ekran()->kartlar().isEmpty());
    for (const auto& k : eski) {
        ASSERT_FALSE(k.isNull());
        EXPECT_FALSE(k->isVisible());
        EXPECT_FALSE(takiliMi(k));
    }
    // Yeni satış: saklanan kart yeni satırın değerleriyle döner, eski satırdan hiçbir şey kalmaz.
    s.urunEkle(o.urun(8));
    olaylar();
    ASSERT_EQ(o.ekran()->kartlar().size(), 1);
    SatirKarti* kart = o.ekran()->kartlar()[0];
    // Shows that the card was taken from the stored ones and not newly created. Either of the two
    // old cards is accepted, so the test does not fix the order in which they are reused.
    EXPECT_TRUE(eski.contains(QPointer<SatirKarti>(kart)));
    EXPECT_TRUE(kart->isVisible());
    EXPECT_TRUE(takiliMi(kart));
    EXPECT_EQ(kart->objectName(), QStringLiteral("satir-0"));
    EXPECT_NE(kartMetni(o, 0, "satir-ad"), eskiAd);
    EXPECT_EQ(kartMetni(o, 0, "satir-ad"), QStringLiteral("Buzdolabı"));
    // The space after the digit is part of the check: "1 " fits the quantity 1 but not an amount
    // that begins with 10 or 15. The decrease button must be disabled again for the same reason,
    // since the new row starts at 1.
    EXPECT_TRUE(kartMetni(o, 0, "satir-tutar").startsWith(QStringLiteral("1 ")));
    EXPECT_FALSE(kartDugmesi(o, 0, "satir-azalt")->isEnabled());
    EXPECT_EQ(kartDugmesi(o, 0, "satir-sil")->accessibleName(),
              QStringLiteral("Buzdolabı satırını sil"));
    EXPECT_EQ(kart->accessibleName(), QStringLiteral("Buzdolabı"));
    // Düğmeleri yeni satırı işler.
    tikla(kartDugmesi(o, 0, "satir-artir"));
    olaylar();
    ASSERT_EQ(s.kalemler().size(), 1u);
    EXPECT_EQ(s.kalemler()[0].miktar, QStringLiteral("2"));
    tikla(kartDugmesi(o, 0, "satir-sil"));
    olaylar();
    EXPECT_TRUE(s.kalemler().empty());
    // Görünen kartlar yalnız sepetin satırlarınınkiler.
    s.urunEkle(o.urun(1));
    s.urunEkle(o.urun(4));
    s.urunEkle(o.urun(8));
    olaylar();
    QList<SatirKarti*> gorunen;
    // findChildren also returns cards that are hidden and kept for later, so they are filtered by
    // visibility. Three visible cards, together with each card of the cart being among them, mean
    // that no stored card is left on the screen.
    for (SatirKarti* k : o.ekran()->findChildren<SatirKarti*>())
        if (k->isVisible()) gorunen << k;
    EXPECT_EQ(gorunen.size(), 3);
    for (SatirKarti* k : o.ekran()->kartlar()) EXPECT_TRUE(gorunen.contains(k));
}

// Kartların aldığı yeniden yerleşim ve boyut olayları (değişmeyen kart yeniden dizilmemeli).
class KartOlaySayaci : public QObject {
  public:
    // Installs the filter on each card and on the widgets inside it at this moment; children added
    // later are not watched. Each widget is mapped to its card, so an event on an inner label
    // counts for the card as a whole.
    explicit KartOlaySayaci(const QList<SatirKarti*>& kartlar) {
        for (SatirKarti* k : kartlar) {
            izle(k, k);
            for (QWidget* c : k->findChildren<QWidget*>()) izle(c, k);
        }
    }
    // Kartın ve çocuklarının olay sayısı.
    int sayi(SatirKarti* k) const { return sayilar_.value(k); }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // These are the events that show a widget being laid out, resized, moved or restyled
        // again. Paint events are left out, so a plain repaint does not raise the count.
        if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Resize ||
            e->type() == QEvent::Move || e->type() == QEvent::Polish) {
            ++sayilar_[kartlar_.value(o)];
        }
        // The filter observes and does not consume: the base class returns false, so the widget
        // still receives the event and behaves as it would without the counter.
        return QObject::eventFilter(o, e);
    }

  private:
    // The map entry is written before the filter is installed, so an event that reaches the filter
    // finds its card.
    void izle(QObject* o, SatirKarti* k) {
        kartlar_.insert(o, k);
        o->installEventFilter(this);
    }
    QHash<QObject*, SatirKarti*> kartlar_;
    QHash<SatirKarti*, int> sayilar_;
};

TEST(SatisSatirlari, OkutmaYalnizDegisenKartiVeToplamiGunceller) {
    SatisOrtami o;
    SepetDurumu& s = *o.sepet();
    // The order fixes the indexes used below: Termos 0, the product costing 5,00 at 1, Çay 2, a
    // simit 3, Buzdolabı 4. The starting total is 100 + 5 + 10 + 4 + 12.000 = 12.119.
    for (qint64 id : {4, 5, 1, 6, 8}) s.urunEkle(o.urun(id));
    olaylar();
    const auto once = o.ekran()->kartlar();
    ASSERT_EQ(once.size(), 5);
    // A snapshot of one card: its two labels and what they showed. The labels are held as
    // QPointer, so a label that was deleted and rebuilt does not compare equal to the old one.
    struct Iz {
        QPointer<QLabel> ad, tutar;
        QString adMetni, tutarMetni;
    };
    auto izler = [&] {
        QList<Iz> l;
        for (SatirKarti* k : o.ekran()->kartlar()) {
            auto* ad = k->findChild<QLabel*>(QStringLiteral("satir-ad"));
            auto* tutar = k->findChild<QLabel*>(QStringLiteral("satir-tutar"));
            l.append({ad, tutar, ad->text(), tutar->text()});
        }
        return l;
    };
    const auto toplam = [&] {
        return satisDuz(satisMetni(o.ekran(), QStringLiteral("satis-toplam")));
    };
    // Adım: sepete ne olursa olsun, değişmeyen kartlar aynı nesneler, aynı metinler ve hiçbir
    // yerleşim, boyut ya da konum olayı almaz.
    auto dokunulmadi = [&](const QList<Iz>& onceki, const QList<SatirKarti*>& kartlar,
                           const KartOlaySayaci& sayac, qsizetype degisen) {
        const auto simdi = izler();
        // Goes through the cards of the earlier snapshot, so a card appended since then is not
        // examined. The caller passes the index that may change; -1 skips none and demands that
        // all the earlier cards are untouched.
        for (qsizetype i = 0; i < kartlar.size(); ++i) {
            if (i == degisen) continue;
            SCOPED_TRACE(i);
            EXPECT_EQ(o.ekran()->kartlar()[i], kartlar[i]);
            EXPECT_EQ(simdi[i].ad, onceki[i].ad);
            EXPECT_EQ(simdi[i].tutar, onceki[i].tutar);
            EXPECT_EQ(simdi[i].tutarMetni, onceki[i].tutarMetni);
            EXPECT_EQ(sayac.sayi(kartlar[i]), 0);
        }
    };

    // Sepetteki ürünün barkodu: yalnız onun kartı (üçüncü) ve toplam değişir.
    {
        const auto iz = izler();
        // A new counter in each block starts from zero and is removed at the end of the block. It
        // has to exist before the scan, as events delivered earlier are not counted.
        KartOlaySayaci sayac(once);
        o.tara(QStringLiteral("8690001"));
        olaylar();
        // The list must be unchanged before dokunulmadi reads cards by index. Çay goes from 10,00
        // to 20,00, so the total rises from 12.119 to 12.129.
        ASSERT_EQ(o.ekran()->kartlar(), once);
        EXPECT_EQ(kartMetni(o, 2, "satir-tutar"), QStringLiteral("2 adet × 10,00 ₺ = 20,00 ₺"));
        EXPECT_EQ(toplam(), QStringLiteral("Toplam: 12.129,00 ₺"));
        dokunulmadi(iz, once, sayac, 2);
    }
    // Yeni ürün: kartı sona eklenir, öncekilere dokunulmaz.
    {
        const auto iz = izler();
        KartOlaySayaci sayac(once);
        o.tara(QStringLiteral("Simit Peynirli"));
        olaylar();
        const auto sonra = o.ekran()->kartlar();
        ASSERT_EQ(sonra.size(), 6);
        // The first five cards must be the same objects in the same order. The new row costs 6,00,
        // which takes the total from 12.129 to 12.135.
        EXPECT_EQ(sonra.mid(0, 5), once);
        EXPECT_EQ(kartMetni(o, 5, "satir-ad"), QStringLiteral("Simit Peynirli"));
        EXPECT_EQ(toplam(), QStringLiteral("Toplam: 12.135,00 ₺"));
        dokunulmadi(iz, once, sayac, -1);
    }
    // Kartın düğmesiyle miktar: yalnız o kart; silme: o kart gider, öbürleri kalır.
    {
        const auto kartlar = o.ekran()->kartlar();
        const auto iz = izler();
        KartOlaySayaci sayac(kartlar);
        tikla(kartDugmesi(o, 1, "satir-artir"));
        olaylar();
        EXPECT_EQ(kartMetni(o, 1, "satir-tutar"), QStringLiteral("2 adet × 5,00 ₺ = 10,00 ₺"));
        EXPECT_EQ(toplam(), QStringLiteral("Toplam: 12.140,00 ₺"));
        dokunulmadi(iz, kartlar, sayac, 1);
    }
    {
        const auto kartlar = o.ekran()->kartlar();
        // Removes Buzdolabı, so the total falls by 12.000 from 12.140 to 140. This step compares
        // identity and order but not layout events: card 5 has to take over place 4 as the same
        // object.
        tikla(kartDugmesi(o, 4, "satir-sil"));
        olaylar();
        const auto sonra = o.ekran()->kartlar();
        ASSERT_EQ(sonra.size(), 5);
        EXPECT_EQ(sonra.mid(0, 4), kartlar.mid(0, 4));
        EXPECT_EQ(sonra[4], kartlar[5]);
        EXPECT_EQ(kartMetni(o, 4, "satir-ad"), QStringLiteral("Simit Peynirli"));
        EXPECT_EQ(toplam(), QStringLiteral("Toplam: 140,00 ₺"));
    }
}

TEST(SatisSatirlari, UzunAdSilmeDugmesiniEkranDisinaItmez) {
    // 200 % yazı, 1024x600: boşluksuz uzun parçalı, Türkçe harfli ve emojili 300 karakterlik ad.
    SatisOrtami::Ayar a;
    a.pencere = {1024, 600};
    a.tema.yaziOlcegi = 2.0;
    SatisOrtami o(a);
    // Length in UTF-16 units, which is what size() counts: 10 for the first part, 20 times 10 for
    // the repeated part, so 210. Each emoji is a surrogate pair and adds 2, so 44 of them give
    // 298, and the last two letters make 300.
    QString uzun = QStringLiteral("Çiğ köfte ") + QStringLiteral("ŞğüİöçıÇĞÜ").repeated(20);
    while (uzun.size() < 298) uzun += QStringLiteral("🍋");
    uzun += QStringLiteral("ıİ");
    // The search column is written together with the name, so both describe the same product. The
    // update runs before the product is read for the cart, otherwise the row would carry the old
    // name.
    o.kurulum()->firmaVeritabani()->db().calistir(
        QStringLiteral("UPDATE urun SET ad = ?, ad_arama = ? WHERE id = 4"), {uzun, uzun});
    o.sepet()->urunEkle(o.urun(4));
    olaylar();
    ASSERT_EQ(o.ekran()->kartlar().size(), 1);
    SatirKarti* kart = o.ekran()->kartlar()[0];
    auto* sil = kartDugmesi(o, 0, "satir-sil");
    ASSERT_NE(sil, nullptr);
    EXPECT_TRUE(sil->isVisible());
    // The button's corner is translated into window coordinates, because its own position is
    // relative to its parent. contains() with a rectangle requires the whole button to lie inside
    // the window, not just its corner.
    const QRect alan(sil->mapTo(o.gezgin()->window(), QPoint(0, 0)), sil->size());
    EXPECT_TRUE(o.gezgin()->window()->rect().contains(alan))
        << alan.x() << "," << alan.y() << " " << alan.width() << "x" << alan.height();
    EXPECT_LE(kart->width(), o.gezgin()->window()->width());
    // Ekranda kırılabilir, okunan ve düğmelerin etiketi tam addır.
    auto* ad = kart->findChild<QLabel*>(QStringLiteral("satir-ad"));
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->accessibleName(), uzun);
    // The label may hold zero width spaces as places to break the long word. Once they are removed
    // the text must equal the name. The accessible names are compared unmodified, so the break
    // marks must not get into what a screen reader receives.
    EXPECT_EQ(QString(ad->text()).remove(QChar(0x200B)), uzun);
    EXPECT_EQ(kart->accessibleName(), uzun);
    EXPECT_EQ(sil->accessibleName(), uzun + QStringLiteral(" satırını sil"));
}

TEST(SatisSatirlari, TutarIskontoAzaltmaVeSonSatirinSilinmesi) {
    SatisOrtami o;
    o.tara(QStringLiteral("8690001"));
    o.tara(QStringLiteral("8690001"));
    ASSERT_EQ(o.ekran()->kartlar().size(), 1);
    EXPECT_EQ(kartMetni(o, 0, "satir-ad"), QStringLiteral("Çay"));
    EXPECT_EQ(kartMetni(o, 0, "satir-tutar"), QStringLiteral("2 adet × 10,00 ₺ = 20,00 ₺"));
    auto* azalt = kartDugmesi(o, 0, "satir-azalt");
    EXPECT_TRUE(azalt->isEnabled());
    EXPECT_EQ(azalt->accessibleName(), QStringLiteral("Çay miktarını azalt"));
    EXPECT_EQ(kartDugmesi(o, 0, "satir-sil")->accessibleName(), QStringLiteral("Çay satırını sil"));

    // İskonto: %10 (yüzde varsayılan).
    tikla(kartDugmesi(o, 0, "satir-iskonto-dugmesi"));
    olaylar();
    QLineEdit* iskonto = diyalogda<QLineEdit>(o, "iskonto-alani");
    ASSERT_NE(iskonto, nullptr);
    yaz(iskonto, QStringLiteral("10"));
    tus(iskonto, Qt::Key_Return);
    olaylar();
    EXPECT_EQ(kartMetni(o, 0, "satir-iskonto"), QStringLiteral("İskonto: %10,00"));
    // 10 percent off 20,00 gives 18,00. The card keeps showing the undiscounted unit price of
    // 10,00, so the product in the line is not simply quantity times price.
    EXPECT_EQ(kartMetni(o, 0, "satir-tutar"), QStringLiteral("2 adet × 10,00 ₺ = 18,00 ₺"));
    EXPECT_EQ(o.sonDuyuru(), QStringLiteral("İskonto uygulandı. Toplam on sekiz lira."));

    // Bire inince azaltma kapanır; artırma yeniden açar.
    tikla(azalt);
    olaylar();
    // The discount stays on the row when the quantity changes: 1 × 10,00 less 10 percent is 9,00,
    // which is the total that is announced.
    EXPECT_EQ(o.sepet()->kalemler()[0].miktar, QStringLiteral("1"));
    EXPECT_FALSE(azalt->isEnabled());
    EXPECT_EQ(o.sonDuyuru(), QStringLiteral("Çay miktarı azaltıldı. Toplam dokuz lira."));

    // Miktar gir: 1,5.
    tikla(kartDugmesi(o, 0, "satir-miktar"));
    olaylar();
    QLineEdit* miktar = diyalogda<QLineEdit>(o, "metin-alani");
    ASSERT_NE(miktar, nullptr);
    // The dialog opens with the current quantity. The field is therefore cleared before each new
    // value is typed.
    EXPECT_EQ(miktar->text(), QStringLiteral("1"));
    miktar->clear();
    yaz(miktar, QStringLiteral("0"));
    tus(miktar, Qt::Key_Return);
    olaylar();
    ASSERT_NE(diyalogda<QLineEdit>(o, "metin-alani"), nullptr) << "sıfır diyaloğu kapatmaz";
    miktar->clear();
    yaz(miktar, QStringLiteral("1,5"));
    tus(miktar, Qt::Key_Return);
    olaylar();
    // The comma is turned into a dot for the cart: "1,5" is stored as "1.5". With the discount
    // still active, 1,5 × 10,00 = 15,00 becomes 13,50 on the card.
    EXPECT_EQ(o.sepet()->kalemler()[0].miktar, QStringLiteral("1.5"));
    EXPECT_TRUE(azalt->isEnabled());
    // Miktar da ondalık virgülle yazılır ve diyaloğa öyle döner.
    EXPECT_EQ(kartMetni(o, 0, "satir-tutar"), QStringLiteral("1,5 adet × 10,00 ₺ = 13,50 ₺"));
    tikla(kartDugmesi(o, 0, "satir-miktar"));
    olaylar();
    ASSERT_NE(diyalogda<QLineEdit>(o, "metin-alani"), nullptr);
    EXPECT_EQ(diyalogda<QLineEdit>(o, "metin-alani")->text(), QStringLiteral("1,5"));
    // Escape closes the dialog without applying it. The quantity checked afterwards is the same
    // 1.5, so opening and leaving the dialog does not alter the row.
    odagaTus(o.ekran(), Qt::Key_Escape);
    olaylar();
    EXPECT_EQ(o.sepet()->kalemler()[0].miktar, QStringLiteral("1.5"));

    // Son satır silinir: boş sepet metni, duyuru ve kapalı "Ödemeye geç".
    tikla(kartDugmesi(o, 0, "satir-sil"));
    olaylar();
    EXPECT_TRUE(o.ekran()->kartlar().isEmpty());
    EXPECT_TRUE(o.ekran()->findChild<QLabel*>(QStringLiteral("satis-bos"))->isVisible());
    EXPECT_EQ(o.sonDuyuru(), QStringLiteral("Çay sepetten silindi. Toplam sıfır lira."));
    EXPECT_FALSE(o.ekran()->findChild<QPushButton*>(QStringLiteral("odemeye-gec"))->isEnabled());
    // On an empty cart the two actions differ: the payment button stays visible but disabled,
    // while the button for the overall discount is hidden.
    EXPECT_FALSE(o.ekran()->findChild<QPushButton*>(QStringLiteral("genel-iskonto"))->isVisible());
    EXPECT_TRUE(aramaAlani(o)->hasFocus());
}

// Aramanın altındaki ileti sepetin şimdiki hâlini söyler: sepet ekranın iletisi olmadan değişince
// (asistanın sepet komutları sepete doğrudan yazar) ileti o değişikliği adlandırır; duyurmaz,
// değişikliği yapan duyurur. Ekranın kendi işinin iletisi yerinde kalır; fiyatın değişmesi iletiyi
// eskitmez; sepet bütünüyle boşalınca ileti kalkar.
TEST(SatisIletisi, SepetDegisinceIletiSepetiSoyler) {
    SatisOrtami o;
    o.tara(QStringLiteral("8690001"));
    EXPECT_EQ(o.ekran()->durum()->mesaj(), QStringLiteral("Çay sepete eklendi."));
    SepetDurumu& s = *o.sepet();
    // The steps build on each other, so their order matters: each one starts with the cart the
    // previous one left. After the Koli step the rows are Çay, Termos, Çay in Koli. An empty ileti
    // means that no message may remain, and ekranDuyurur leaves the announcements of that step
    // unchecked.
    const struct {
        const char* ne;
        std::function<void()> degistir;
        std::optional<QString> ileti;
        bool ekranDuyurur = false;  // ekranın kendi işi (ya da kurulumu) duyurur
    } adimlar[] = {
        {"asistan miktarı değiştirir", [&] { s.miktarDegistir(0, QStringLiteral("3")); },
         QStringLiteral("Çay miktarı güncellendi.")},
        {"asistan ürün ekler", [&] { s.urunEkle(o.urun(4)); },
         QStringLiteral("Termos sepete eklendi.")},
        {"yalnız fiyat değişir",
         [&] {
             s.cariSec(CariSecimi{1, std::nullopt, "Ahmet", 9});
         },
         QStringLiteral("Termos sepete eklendi.")},
        {"asistan birimi değiştirir", [&] { s.urunEkle(o.urun(1), QStringLiteral("Koli")); },
         QStringLiteral("Çay sepete eklendi.")},
        {"kasiyerin düğmesi", [&] { tikla(kartDugmesi(o, 1, "satir-artir")); },
         QStringLiteral("Termos miktarı artırıldı."), true},
        {"asistan satırı siler", [&] { s.satirSil(0); }, QStringLiteral("Çay sepetten silindi.")},
        {"iki satır birlikte",
         [&] {
             // Both changes happen before events are processed, so the screen sees one difference
             // that covers two rows. No single product can be named then, and the general text
             // appears.
             s.satirSil(0);
             s.miktarDegistir(0, QStringLiteral("5"));
         },
         QStringLiteral("Sepet güncellendi.")},
        {"asistan son satırı siler", [&] { s.satirSil(0); },
         QStringLiteral("Çay sepetten silindi.")},
        {"sepet boşaltılır",
         [&] {
             s.urunEkle(o.urun(1));
             s.urunEkle(o.urun(4));
             // Events are processed here so that the two additions are settled before the cart is
             // cleared. The message set on the next line is a real leftover, and clearing the cart
             // has to remove it.
             olaylar();
             o.ekran()->durum()->toplamla(QStringLiteral("Termos sepete eklendi."));
             s.temizle();
         },
         std::nullopt, true},
    };
    for (const auto& a : adimlar) {
        SCOPED_TRACE(a.ne);
        o.duyurulariTemizle();
        a.degistir();
        olaylar();
        // The state is checked first and the label after it. An absent message in the state must
        // show as empty text on the screen, which is why the optional falls back to an empty
        // string.
        EXPECT_EQ(o.ekran()->durum()->mesaj(), a.ileti);
        const QString gorunen = satisMetni(o.ekran(), QStringLiteral("satis-durum"));
        EXPECT_EQ(gorunen, a.ileti.value_or(QString()));
        if (!a.ekranDuyurur) {
            EXPECT_TRUE(o.duyurular().isEmpty()) << o.duyurular().join(u'|').toStdString();
        }
    }
}

// Kasiyer bir satır düğmesine bastıktan ya da bir diyaloğu kapattıktan sonra okuyucunun okuttuğu
// barkod (rakamlar + Enter) yine aramaya düşer ve ürünü ekler.
TEST(SatisSatirlari, HerIstenSonraOkutulanBarkodSepeteDuser) {
    SatisOrtami o;
    o.tara(QStringLiteral("8690001"));
    o.tara(QStringLiteral("8690001"));
    o.tara(QStringLiteral("termos"));
    ASSERT_EQ(o.ekran()->kartlar().size(), 2);
    // A failed ASSERT leaves just this lambda, not the test, so the remaining steps of the loop
    // still run and report under their own trace name.
    auto bas = [&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        w->setFocus(Qt::TabFocusReason);  // klavyeyle gelinmiş gibi; tıklama da odağı alır
        tikla(w);
        olaylar();
    };
    // Checks first that something was opened. Otherwise a button that does nothing would pass as a
    // dialog that was closed correctly.
    auto kapat = [&] {
        ASSERT_NE(o.gezgin()->ust()->tur(), RotaTuru::sayfa) << "diyalog açılmadı";
        odagaTus(o.ekran(), Qt::Key_Escape);
        olaylar();
    };
    struct Is {
        const char* ad;
        std::function<void()> yap;
    };
    // The order carries state: increasing comes before decreasing, so that the row has quantity 2
    // and its decrease button is enabled. Deleting comes last because the other steps address
    // Termos as card 1, and the deletion moves it to 0.
    const std::vector<Is> isler = {
        {"artır", [&] { bas(kartDugmesi(o, 1, "satir-artir")); }},
        {"azalt", [&] { bas(kartDugmesi(o, 1, "satir-azalt")); }},
        {"miktar gir, vazgeç",
         [&] {
             bas(kartDugmesi(o, 1, "satir-miktar"));
             kapat();
         }},
        {"miktar gir, 3",
         [&] {
             bas(kartDugmesi(o, 1, "satir-miktar"));
             QLineEdit* m = diyalogda<QLineEdit>(o, "metin-alani");
             ASSERT_NE(m, nullptr);
             m->clear();
             yaz(m, QStringLiteral("3"));
             tus(m, Qt::Key_Return);
             olaylar();
         }},
        {"iskonto, vazgeç",
         [&] {
             bas(kartDugmesi(o, 1, "satir-iskonto-dugmesi"));
             kapat();
         }},
        {"kartsız satır, vazgeç",
         [&] {
             bas(o.ekran()->findChild<QPushButton*>(QStringLiteral("kartsiz-satir")));
             kapat();
         }},
        {"genel iskonto, vazgeç",
         [&] {
             bas(o.ekran()->findChild<QPushButton*>(QStringLiteral("genel-iskonto")));
             kapat();
         }},
        // İlk satır silinir: ikinci kart ilk kartın yerine geçer, odaktaki düğme yerinde kalır.
        {"sil", [&] { bas(kartDugmesi(o, 0, "satir-sil")); }},
    };
    for (const Is& is : isler) {
        SCOPED_TRACE(is.ad);
        is.yap();
        EXPECT_EQ(o.gezgin()->ust()->tur(), RotaTuru::sayfa);
        EXPECT_TRUE(aramaAlani(o)->hasFocus());
        const size_t once = o.sepet()->kalemler().size();
        o.tara(QStringLiteral("8690002"));
        // The 20 characters cover the sentence and the space after it. The total that follows
        // differs from step to step and is left out of the comparison.
        EXPECT_EQ(o.sonDuyuru().left(20), QStringLiteral("Çay sepete eklendi. "));
        // Koli satırı ilk okutmada eklenir, sonra artar; her seferinde geri alınır.
        ASSERT_GE(o.sepet()->kalemler().size(), once);
        const auto kalemler = o.sepet()->kalemler();
        // Walks over a copy taken before any deletion. One scan leaves a single Koli row, so
        // removing it does not shift an index that is still needed. Without this cleanup the row
        // would remain and the later scans would not start from the same cart.
        for (qsizetype i = 0; i < qsizetype(kalemler.size()); ++i) {
            if (kalemler[size_t(i)].birim == QStringLiteral("Koli")) o.sepet()->satirSil(i);
        }
        olaylar();
    }
}

// Kartsız satır diyaloğu formların kuralıyla: ileti eksik alanın yanında (seçili KDV oranını
// sayan genel cümle değil), alan dolunca kalkar; sınırı aşan açıklama kesilmez, sayaç ve iletisi
// sınırı söyler.
TEST(SatisSatirlari, KartsizDiyalogIletileriAlanlarinYaninda) {
    const QString uzun = QString(300, u'ş');
    // Each case has one faulty field and one valid one, and alan names the faulty one. The
    // expected message must appear there and nowhere else in the form.
    struct Durum {
        const char* ad;
        QString aciklama, fiyat;
        const char* alan;  // iletinin alanı
        QString ileti;
    } durumlar[] = {
        {"boş açıklama",
         {},
         QStringLiteral("2,50"),
         "kartsiz-aciklama",
         QStringLiteral("Açıklama girin.")},
        {"boşluk açıklama", QStringLiteral("   "), QStringLiteral("2,50"), "kartsiz-aciklama",
         QStringLiteral("Açıklama girin.")},
        {"boş fiyat", QStringLiteral("Poşet"), {}, "kartsiz-fiyat", QStringLiteral("Tutar girin.")},
        {"sıfır fiyat", QStringLiteral("Poşet"), QStringLiteral("0"), "kartsiz-fiyat",
         QStringLiteral("Tutar sıfırdan büyük olmalı.")},
        {"300 karakter", uzun, QStringLiteral("2,50"), "kartsiz-aciklama",
         QStringLiteral("Açıklama en çok 255 karakter olabilir.")},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // A new environment for each case, so a message, a focus or a row from the previous case
        // cannot influence the next.
        SatisOrtami o;
        tikla(o.ekran()->findChild<QPushButton*>(QStringLiteral("kartsiz-satir")));
        olaylar();
        QLineEdit* aciklama = diyalogda<QLineEdit>(o, "kartsiz-aciklama");
        QLineEdit* fiyat = diyalogda<QLineEdit>(o, "kartsiz-fiyat");
        ASSERT_TRUE(aciklama && fiyat);
        // Yapıştırılan uzun metin kesilmez.
        aciklama->setText(d.aciklama);
        EXPECT_EQ(aciklama->text(), d.aciklama);
        yaz(fiyat, d.fiyat);
        tikla(diyalogda<QPushButton>(o, "kartsiz-ekle"));
        olaylar();
        ASSERT_EQ(o.gezgin()->ust()->tur(), RotaTuru::diyalog);
        EXPECT_TRUE(o.sepet()->kalemler().empty());
        EXPECT_EQ(kartsizIletisi(o, d.alan), d.ileti);
        // The general error label of the dialog must stay empty: the message belongs to the field,
        // and showing it twice would have it read twice.
        EXPECT_EQ(satisMetni(o.gezgin()->ust()->icerik(), QStringLiteral("kartsiz-hata")),
                  QString());
        // Alan odakta; öbür alanın iletisi yok.
        EXPECT_TRUE(diyalogda<QLineEdit>(o, d.alan)->hasFocus());
        // The names are wrapped in QByteArray to compare their characters; comparing two const
        // char pointers directly would compare addresses. The result is the other field, which
        // must carry no message.
        const char* obur =
            QByteArray(d.alan) == "kartsiz-fiyat" ? "kartsiz-aciklama" : "kartsiz-fiyat";
        EXPECT_EQ(kartsizIletisi(o, obur), QString());
        auto* sayac = diyalogda<QLabel>(o, "kartsiz-aciklama-sayaci");
        ASSERT_TRUE(sayac);
        // The counter uses the trimmed length: three spaces show 0/255 and the long text shows
        // 300/255. The number may therefore exceed the limit, and the "hata" property marks that
        // state.
        EXPECT_EQ(sayac->text(), QStringLiteral("%1/255").arg(d.aciklama.trimmed().size()));
        EXPECT_EQ(sayac->property("hata").toBool(), d.aciklama.size() > 255);

        // Alan düzeltilince ileti kalkar; ekle satırı ekler.
        if (QByteArray(d.alan) == "kartsiz-aciklama") {
            aciklama->setText(QStringLiteral("Poşet"));
        } else {
            fiyat->clear();
            yaz(fiyat, QStringLiteral("2,50"));
        }
        olaylar();
        // The message has to go as soon as the field is corrected, before the add button is
        // pressed again. The second press must then add the row and close the dialog.
        EXPECT_EQ(kartsizIletisi(o, d.alan), QString());
        tikla(diyalogda<QPushButton>(o, "kartsiz-ekle"));
        olaylar();
        EXPECT_EQ(o.sepet()->kalemler().size(), 1u);
        EXPECT_EQ(o.gezgin()->ust()->tur(), RotaTuru::sayfa);
    }
}

TEST(SatisSatirlari, KartsizSatirVeGenelIskonto) {
    SatisOrtami o;
    tikla(o.ekran()->findChild<QPushButton*>(QStringLiteral("kartsiz-satir")));
    olaylar();
    QLineEdit* aciklama = diyalogda<QLineEdit>(o, "kartsiz-aciklama");
    ASSERT_NE(aciklama, nullptr);
    EXPECT_TRUE(aciklama->hasFocus());
    // Boş açıklama: ileti açıklamanın yanında, diyalog açık kalır.
    tikla(diyalogda<QPushButton>(o, "kartsiz-ekle"));
    olaylar();
    EXPECT_EQ(kartsizIletisi(o, "kartsiz-aciklama"), QStringLiteral("Açıklama girin."));
    EXPECT_EQ(satisMetni(o.gezgin()->ust()->icerik(), QStringLiteral("kartsiz-hata")), QString());
    yaz(aciklama, QStringLiteral("Poşet"));
    yaz(diyalogda<QLineEdit>(o, "kartsiz-fiyat"), QStringLiteral("2,50"));
    // The tax choice is a button of its own and ends up in the row as a fraction: 10 percent
    // becomes "0.10".
    tikla(diyalogda<QPushButton>(o, "kartsiz-kdv-10"));
    tikla(diyalogda<QPushButton>(o, "kartsiz-ekle"));
    olaylar();
    ASSERT_EQ(o.sepet()->kalemler().size(), 1u);
    EXPECT_EQ(o.sepet()->kalemler()[0].kdvOrani, QStringLiteral("0.10"));
    EXPECT_EQ(o.sonDuyuru(),
              QStringLiteral("Kartsız satır sepete eklendi. Toplam iki lira elli kuruş."));

    // Genel iskonto tutar olarak; sonra kaldırılır.
    o.tara(QStringLiteral("termos"));
    tikla(o.ekran()->findChild<QPushButton*>(QStringLiteral("genel-iskonto")));
    olaylar();
    // The dialog works with a percentage unless this is chosen. The field's accessible name
    // changes with the choice, so the check on it shows that the switch took effect before a value
    // is typed.
    tikla(diyalogda<QPushButton>(o, "iskonto-tutar"));
    QLineEdit* alan = diyalogda<QLineEdit>(o, "iskonto-alani");
    EXPECT_EQ(alan->accessibleName(), QStringLiteral("İskonto tutarı"));
    yaz(alan, QStringLiteral("12,5"));
    tikla(diyalogda<QPushButton>(o, "iskonto-tamam"));
    olaylar();
    ASSERT_TRUE(o.sepet()->genelIskonto());
    // The discount is stored as typed, with a dot and without padding: "12,5" becomes "12.5". When
    // the dialog opens again the same amount is shown with two decimals as "12,50".
    EXPECT_EQ(*o.sepet()->genelIskonto(), (SiraliJson{{"type", "amount"}, {"value", "12.5"}}));
    tikla(o.ekran()->findChild<QPushButton*>(QStringLiteral("genel-iskonto")));
    olaylar();
    EXPECT_EQ(diyalogda<QLineEdit>(o, "iskonto-alani")->text(), QStringLiteral("12,50"));
    tikla(diyalogda<QPushButton>(o, "iskonto-kaldir"));
    olaylar();
    EXPECT_FALSE(o.sepet()->genelIskonto());
    // Without the discount the total is the sum of the rows again: 2,50 for the row typed by hand
    // plus 100,00 for Termos.
    EXPECT_EQ(o.sonDuyuru(), QStringLiteral("İskonto kaldırıldı. Toplam yüz iki lira elli kuruş."));
}

TEST(SatisTaslagi, MiktarTaslaginBirimindekiSatiraYazilir) {
    SatisOrtami o;
    const UrunOzeti domates = o.urun(2);
    SepetDurumu& s = *o.sepet();
    // The same product is put in twice, in kg and in adet, so there are two rows that a draft
    // could be written to. Different starting quantities, 1.5 and 2, make it visible which one was
    // changed.
    ASSERT_TRUE(s.urunEkle(domates));
    s.miktarDegistir(0, QStringLiteral("1.5"));
    ASSERT_TRUE(s.urunEkle(domates, QStringLiteral("adet")));
    s.miktarDegistir(1, QStringLiteral("2"));
    ASSERT_EQ(s.kalemler()[0].birim, QStringLiteral("kg"));
    ASSERT_EQ(s.kalemler()[1].birim, QStringLiteral("adet"));
    o.duyurulariTemizle();

    o.kanal()->gonder(satisTaslagi({{QStringLiteral("kg"), QStringLiteral("2"), domates}}));
    olaylar();
    auto k = s.kalemler();
    ASSERT_EQ(k.size(), 2u);
    // The draft adds to the row in its own unit: 1.5 + 2 = 3.5. The row in adet keeps its 2,
    // although it holds the same product.
    EXPECT_EQ(k[0].miktar, QStringLiteral("3.5"));
    EXPECT_EQ(k[1].miktar, QStringLiteral("2"));
    EXPECT_EQ(o.sonDuyuru(),
              QStringLiteral("iki kilo domates sepete eklendi. Toplam seksen lira."));
    EXPECT_FALSE(o.ekran()->durum()->taslakIsleniyor());

    // Tutmayan miktar: artış da geri alınır, ileti söylenir, sonraki satır yine uygulanır.
    o.kanal()->gonder(satisTaslagi({{QStringLiteral("adet"), QStringLiteral("1.23456"), domates},
                                    {std::nullopt, QStringLiteral("1"), o.urun(4)}}));
    olaylar();
    // kalemler() is read into a copy, so it has to be fetched again after each draft; the old copy
    // would still show the earlier state.
    k = s.kalemler();
    ASSERT_EQ(k.size(), 3u);
    EXPECT_EQ(k[0].miktar, QStringLiteral("3.5"));
    EXPECT_EQ(k[1].miktar, QStringLiteral("2"));
    EXPECT_EQ(k[2].ad, QStringLiteral("Termos"));
    EXPECT_TRUE(o.duyurular().contains(SepetDurumu::kMiktarHatasi));
    EXPECT_EQ(o.sonDuyuru(), QStringLiteral("bir termos sepete eklendi. Toplam yüz seksen lira."));

    // Ürünün bilmediği birim: ürünün kendi biriminde eklenir.
    o.kanal()->gonder(satisTaslagi({{QStringLiteral("koli"), QStringLiteral("1"), domates}}));
    olaylar();
    // The kg row goes from 3.5 to 4.5. The unknown unit neither creates a row of its own nor
    // causes the draft to be dropped.
    EXPECT_EQ(s.kalemler()[0].miktar, QStringLiteral("4.5"));
}

TEST(SatisTaslagi, BitirTaslagiBosSepetteSoylenirSayfaAcilmaz) {
    SatisOrtami o;
    auto t = satisTaslagi({});
    // The draft has no rows and just asks to finish the sale. With an empty cart this must end in
    // a message instead of the payment page.
    t->bitir = true;
    o.kanal()->gonder(t);
    olaylar();
    EXPECT_EQ(o.odeme(), nullptr);
    EXPECT_EQ(satisMetni(o.ekran(), QStringLiteral("satis-durum")), kSepetBos);
    EXPECT_EQ(o.sonDuyuru(), kSepetBos);
    // The draft counts as handled although it could not be carried out, so it does not stay
    // pending in the channel and cannot be applied again later. The channel also still points to
    // the same cart.
    EXPECT_EQ(o.kanal()->bekleyen(), nullptr);
    EXPECT_EQ(o.kanal()->sepet(), o.sepet());
}

// Yazarken hiçbir ürün uymuyorsa alanın altında söylenir; Enter'da satış ekranının iletisi
// ("Ürün bulunamadı") gelir, alanın altındaki satır kalkar.
TEST(SatisArama, EslesmeYoksaYazarkenSoylenir) {
    SatisOrtami o;
    // Looks inside the search widget alone, so the message of the same wording in the status label
    // of the sale screen is not mistaken for this one.
    auto bulunamadi = [&] {
        return satisMetni(o.ekran()->arama(), QStringLiteral("urun-arama-yok"));
    };
    EXPECT_EQ(bulunamadi(), QString());
    // The beginning of a barcode is not a match, although several products have barcodes starting
    // with these digits. A barcode has to be complete to find its product.
    o.aramaYaz(QStringLiteral("869"));
    EXPECT_EQ(bulunamadi(), QStringLiteral("Ürün bulunamadı"));
    o.aramaYaz(QStringLiteral("1"));  // "8691": Çay'ın barkodu değil, ad da değil
    EXPECT_EQ(bulunamadi(), QStringLiteral("Ürün bulunamadı"));
    // Kısa anahtar ("zq") arkada aranırken önceki anahtarın ("zqx") boş sonucu "bulunamadı"
    // diye durmaz; sonuç gelince yine söylenir.
    aramaAlani(o)->clear();
    o.aramaYaz(QStringLiteral("zqx"));
    EXPECT_EQ(bulunamadi(), QStringLiteral("Ürün bulunamadı"));
    // Backspace shortens "zqx" to "zq". Two characters are too few for the trigram index, so the
    // search moves to the background and there is a moment without a result.
    tus(aramaAlani(o), Qt::Key_Backspace);
    UrunAramaDurumu* durum = o.ekran()->arama()->durum();
    durum->degisti();  // tuşun sıfır süreli zamanlayıcısını beklemeden
    EXPECT_TRUE(durum->ariyor());
    EXPECT_EQ(bulunamadi(), QString());
    // The end of the background search and the return of the message are awaited together. Waiting
    // for the search alone could catch the screen before it has been updated.
    ASSERT_TRUE(kosulBekle(
        [&] { return !durum->ariyor() && bulunamadi() == QStringLiteral("Ürün bulunamadı"); }));
    aramaAlani(o)->clear();
    o.aramaYaz(QStringLiteral("simit"));
    EXPECT_EQ(o.ekran()->arama()->satirlar().size(), 3);
    EXPECT_EQ(bulunamadi(), QString());
    aramaAlani(o)->clear();
    o.aramaYaz(QStringLiteral("869"));
    // Enter moves the message from the search box to the status label, so the same sentence is not
    // shown in two places at once.
    tus(aramaAlani(o), Qt::Key_Return);
    olaylar();
    EXPECT_EQ(bulunamadi(), QString());
    EXPECT_EQ(satisMetni(o.ekran(), QStringLiteral("satis-durum")),
              QStringLiteral("Ürün bulunamadı"));
}

// Dikkatsiz el: programın gösterip okuyamayacağı miktar, fiyat ya da tutar (satırı ya da satışı
// 10^21 liraya vardıran) satırın diyaloğunda, alanın altında Türkçe iletiyle reddedilir; diyalog
// açık kalır, sepet ve kuyruk değişmez, Vazgeç'ten sonra ekran çalışmayı sürdürür.
TEST(DikkatsizEl, SatisDiyaloglariDevRakamiAlandaReddeder) {
    const QString miktarBuyuk = QStringLiteral("Miktar çok büyük.");
    const QString satisBuyuk = QStringLiteral("Satış tutarı çok büyük.");
    const QString tutarBuyuk = QStringLiteral("Tutar çok büyük.");
    // One case: how the dialog is opened, which fields are filled, how it is confirmed and where
    // the message is expected. A null onay means that Enter is pressed in the last filled field
    // instead of clicking a button.
    struct Durum {
        const char* ad;
        std::function<void(SatisOrtami&)> ac;  // diyaloğu açar
        std::vector<std::pair<const char*, const char*>> alanlar;
        const char* onay;
        const char* ileti;  // iletinin anahtarı
        QString beklenen;
    };
    // Returns a function that is run later in the loop. The captured pointer refers to a string
    // literal, which lives for the whole program, so it is still valid then.
    auto kartta = [](const char* dugme) {
        return [dugme](SatisOrtami& o) { tikla(kartDugmesi(o, 0, dugme)); };
    };
    auto ekranda = [](const char* dugme) {
        return [dugme](SatisOrtami& o) {
            tikla(o.ekran()->findChild<QPushButton*>(QString::fromLatin1(dugme)));
        };
    };
    // The cart holds one row at 12.000,00, which puts the limit within reach by quantity:
    // 83.333.333.333.333.334 × 12.000 = 1.000.000.000.000.000.008.000, just over 10^21. A price of
    // 10^21 − 1 is accepted as a number, but together with that row the sale passes the limit. A
    // value of 10^21 is refused by itself, with a different message.
    const std::vector<Durum> durumlar = {
        {"miktar: satış tutarı",
         kartta("satir-miktar"),
         {{"metin-alani", "99999999999999999999"}},
         "metin-tamam",
         "metin-hata",
         satisBuyuk},
        {"miktar: Enter ile",
         kartta("satir-miktar"),
         {{"metin-alani", "83.333.333.333.333.334"}},
         nullptr,
         "metin-hata",
         satisBuyuk},
        {"miktar: kendisi",
         kartta("satir-miktar"),
         {{"metin-alani", "1000000000000000000000"}},
         "metin-tamam",
         "metin-hata",
         miktarBuyuk},
        {"satır iskontosu",
         kartta("satir-iskonto-dugmesi"),
         {{"iskonto-alani", "1.000.000.000.000.000.000.000"}},
         "iskonto-tamam",
         "iskonto-hata",
         tutarBuyuk},
        {"genel iskonto",
         ekranda("genel-iskonto"),
         {{"iskonto-alani", "99999999999999999999999"}},
         "iskonto-tamam",
         "iskonto-hata",
         tutarBuyuk},
        {"kartsız satır",
         ekranda("kartsiz-satir"),
         {{"kartsiz-aciklama", "Vinç"}, {"kartsiz-fiyat", "999.999.999.999.999.999.999"}},
         "kartsiz-ekle",
         "kartsiz-hata",
         satisBuyuk},
        {"fiyatsız ürün: satış tutarı",
         [](SatisOrtami& o) {
             aramaAlani(o)->setFocus();
             o.tara(QStringLiteral("şeker"));
         },
         {{"fiyat-alani", "999.999.999.999.999.999.999"}},
         "fiyat-ekle",
         "fiyat-hata",
         satisBuyuk},
        {"fiyatsız ürün: fiyatın kendisi",
         [](SatisOrtami& o) {
             aramaAlani(o)->setFocus();
             o.tara(QStringLiteral("şeker"));
         },
         {{"fiyat-alani", "1.000.000.000.000.000.000.000"}},
         "fiyat-ekle",
         "fiyat-hata",
         tutarBuyuk},
    };
    // The same cart is used for all the cases on purpose of the checks at the end of the loop:
    // whatever a refused entry left behind would show in the quantity, the discount or the total.
    SatisOrtami o;
    o.sepet()->urunEkle(o.urun(8));  // Buzdolabı 12.000,00
    olaylar();
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        d.ac(o);
        olaylar();
        ASSERT_EQ(o.gezgin()->ust()->tur(), RotaTuru::diyalog);
        QLineEdit* son = nullptr;
        for (const auto& [anahtar, metin] : d.alanlar) {
            son = diyalogda<QLineEdit>(o, anahtar);
            ASSERT_NE(son, nullptr) << anahtar;
            // Some dialogs open with a value already in the field, such as the current quantity.
            // The field is emptied so that the number under test stands alone.
            son->clear();
            yaz(son, QString::fromUtf8(metin));
        }
        if (d.onay) {
            tikla(diyalogda<QPushButton>(o, d.onay));
        } else {
            tus(son, Qt::Key_Return);
        }
        olaylar();
        ASSERT_EQ(o.gezgin()->ust()->tur(), RotaTuru::diyalog) << "diyalog açık kalır";
        EXPECT_EQ(satisMetni(o.gezgin()->ust()->icerik(), QString::fromLatin1(d.ileti)),
                  d.beklenen);
        odagaTus(o.gezgin()->ust()->icerik(), Qt::Key_Escape);
        olaylar();
        ASSERT_EQ(o.gezgin()->ust()->tur(), RotaTuru::sayfa);
        ASSERT_EQ(o.sepet()->kalemler().size(), 1u);
        EXPECT_EQ(o.sepet()->kalemler()[0].miktar, QStringLiteral("1"));
        EXPECT_FALSE(o.sepet()->genelIskonto());
        // The total is read from the cart's own calculation, which must still work after the
        // refused value and give the price of one Buzdolabı.
        EXPECT_EQ(o.sepet()->ozet()->sepet.total, QStringLiteral("12000.00"));
        EXPECT_TRUE(o.gidenler().isEmpty());
    }
    // Asistanın taslağı da aynı sepetten geçer: dev miktar geri alınır ve söylenir.
    o.duyurulariTemizle();
    // The draft has no unit, so it goes to the existing row. The quantity alone would be below
    // 10^21, but multiplied by 12.000 it takes the sale over the limit, hence the message about
    // the sale and not about the quantity.
    o.kanal()->gonder(
        satisTaslagi({{std::nullopt, QStringLiteral("99999999999999999999"), o.urun(8)}}));
    olaylar();
    EXPECT_EQ(o.sepet()->kalemler()[0].miktar, QStringLiteral("1"));
    EXPECT_TRUE(o.duyurular().contains(satisBuyuk)) << o.duyurular().join(u'|').toStdString();
    EXPECT_FALSE(o.ekran()->durum()->taslakIsleniyor());

    // Ekran çalışır: sınırın altındaki en büyük miktar girer, satış tamamlanır ve sonuç görünür.
    tikla(kartDugmesi(o, 0, "satir-miktar"));
    olaylar();
    QLineEdit* miktar = diyalogda<QLineEdit>(o, "metin-alani");
    ASSERT_NE(miktar, nullptr);
    miktar->clear();
    // One less than the refused quantity is enough: 83.333.333.333.333.333 × 12.000 =
    // 999.999.999.999.999.996.000, which is still below 10^21. The payment page must show this
    // amount digit for digit, so no rounding may occur on the way.
    yaz(miktar, QStringLiteral("83333333333333333"));
    tus(miktar, Qt::Key_Return);
    olaylar();
    EXPECT_EQ(o.sepet()->kalemler()[0].miktar, QStringLiteral("83333333333333333"));
    OdemeEkrani* s = o.odemeyeGec();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(satisDuz(satisMetni(s, QStringLiteral("odeme-toplam"))),
              QStringLiteral("Toplam: 999.999.999.999.999.996.000,00 ₺"));
    odagaTus(s, Qt::Key_F9);
    olaylar();
    // Completing the sale starts work that outlives the key press. It has to finish before the
    // result view, the outgoing queue and the emptied cart are checked.
    o.islerBitsin();
    ASSERT_NE(s->sonucGorunumu(), nullptr);
    EXPECT_TRUE(s->sonucGorunumu()->isVisible());
    EXPECT_EQ(o.gidenler().size(), 1);
    EXPECT_TRUE(o.sepet()->bos());
}

TEST(SatisDuzeni, AlcakPenceredeSonSatirAramaVeToplamlaBirlikteGorunur) {
    // Kabuğun çubukları yüzde 200'de 1024x600'ün yarısını alır: ekrana 1024x286 kalır. Tek
    // sütunda bir satır kartı arama ve toplamla sığmaz: sepet sağda kendi sütununda, son eklenen
    // satır bütünüyle, odaktaki arama, toplam ve "Ödemeye geç" de görünür. Geniş pencerede tek
    // sütun.
    auto gorunur = [](QWidget* w) {
        // isVisible alone is also true for a widget that is scrolled out of view or cut off.
        // visibleRegion leaves out what is clipped, so an equal size means that the widget is not
        // cut at any edge.
        return w && w->isVisible() && w->visibleRegion().boundingRect().size() == w->size();
    };
    struct Durum {
        QSize pencere;
        double olcek;
        bool ikiSutun;
    };
    // The second and third cases have the same width, so the choice of columns cannot follow from
    // the width alone: the lower height and the larger text lead to two columns there.
    for (const Durum d : {Durum{{1024, 286}, 2.0, true}, Durum{{1366, 454}, 2.0, true},
                          Durum{{1366, 768}, 1.0, false}}) {
        SCOPED_TRACE(testing::Message()
                     << d.pencere.width() << "x" << d.pencere.height() << " " << d.olcek);
        SatisOrtami::Ayar ayar;
        ayar.pencere = d.pencere;
        ayar.tema.yaziOlcegi = d.olcek;
        SatisOrtami o(ayar);
        // Four scans of the same barcode make one row with quantity 4. The manual row and the Koli
        // scan follow, so there are three cards and the Koli card is the last one, which has to be
        // in view.
        for (int i = 0; i < 4; ++i) o.tara(QStringLiteral("8690001"));
        o.sepet()->elleSatir(QStringLiteral("Poşet (büyük boy, baskılı)"), QStringLiteral("0.50"),
                             QStringLiteral("0.20"));
        o.tara(QStringLiteral("8690002"));
        olaylar();
        olaylar();
        EXPECT_EQ(o.ekran()->ikiSutunlu(), d.ikiSutun);
        const auto kartlar = o.ekran()->kartlar();
        // last() must not be called on an empty list, so the test stops here if no card was
        // created.
        ASSERT_FALSE(kartlar.isEmpty());
        EXPECT_TRUE(gorunur(kartlar.last())) << "son satır";
        auto* arama = o.ekran()->arama()->alan();
        EXPECT_TRUE(arama->hasFocus());
        EXPECT_TRUE(gorunur(arama)) << "arama";
        EXPECT_TRUE(gorunur(o.ekran()->findChild<QWidget*>(QStringLiteral("satis-toplam"))));
        EXPECT_TRUE(gorunur(o.ekran()->findChild<QWidget*>(QStringLiteral("odemeye-gec"))));
    }
}
