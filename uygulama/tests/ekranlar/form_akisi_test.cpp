// Giriş formlarının ortak kaydetme akışının kuralları, tek başına: doğrulama iletisi (bir seferde
// bir) alanı dolunca kalkar, boş kalan ya da başka alanın değişmesi onu kaldırmaz; başarılı
// kayıttan sonra form değişene dek kaydetme yok sayılır. Taslağın tutarı elle yazılanla aynı
// gruplamayla gösterilir ve alana geri okununca aynı tutardır.
#include "ekranlar/ortak/form_akisi.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "../arayuz/girdi.h"
#include "ekranlar/ortak/secenek.h"
#include "ekranlar/ortak/taslak_yardimcisi.h"
#include "hesap/dec.h"
#include "kesinti/giris_tutari.h"

using namespace lorbek;

namespace {

// Akışın kendi durumu: iki alan, değerleri elle konur.
struct AkisDurumu : Gozlenebilir {
    QString tutar, kategori;
    FormAkisi* akis = new FormAkisi(nullptr, this, [this] {
        return FormAkisi::Degerler{{QStringLiteral("tutar"), tutar},
                                   {QStringLiteral("kategori"), kategori}};
    });
    void koy(QString AkisDurumu::*alan, const QString& deger) {
        this->*alan = deger;
        bildir();
    }
};

}  // namespace

TEST(FormAkisi, IletiAlanDoluncaOnayDegisinceKalkar) {
    AkisDurumu d;
    d.akis->ileti(QStringLiteral("tutar"), QStringLiteral("Tutar girin."));
    d.akis->ileti(QStringLiteral("kategori"), QStringLiteral("Kategori seçin."));
    // Bir seferde tek ileti: sonuncusu (kullanıcının gittiği alanınki).
    EXPECT_EQ(d.akis->iletisi(QStringLiteral("tutar")), std::nullopt);
    // Başka alanın değişmesi ve alanın boş kalması iletiyi kaldırmaz; dolması kaldırır.
    d.koy(&AkisDurumu::tutar, QStringLiteral("5"));
    EXPECT_EQ(d.akis->iletisi(QStringLiteral("kategori")), QStringLiteral("Kategori seçin."));
    d.koy(&AkisDurumu::kategori, QStringLiteral("  "));
    EXPECT_TRUE(d.akis->iletisi(QStringLiteral("kategori")));
    d.koy(&AkisDurumu::kategori, QStringLiteral("10"));
    EXPECT_FALSE(d.akis->iletiVar());

    // Dolu alanın iletisi (geçersiz tutar) değer değişip dolu kalınca kalkar.
    d.akis->ileti(QStringLiteral("tutar"), QStringLiteral("Tutar sıfırdan büyük olmalı."));
    d.bildir();
    EXPECT_TRUE(d.akis->iletisi(QStringLiteral("tutar")));
    d.koy(&AkisDurumu::tutar, QStringLiteral("12"));
    EXPECT_FALSE(d.akis->iletiVar());

    // Kayıttan sonra: onay ve kaydetme yok, aynı değerlerle yeniden bildirim onayı bozmaz; ilk
    // değişiklik onayı kaldırır, geri alınsa da kaydetme açık kalır.
    d.koy(&AkisDurumu::tutar, QString());
    d.akis->kaydedildi(QStringLiteral("Gider kaydedildi. On iki lira."));
    EXPECT_FALSE(d.akis->kaydetmeyeHazir());
    d.bildir();
    EXPECT_EQ(d.akis->onay(), QStringLiteral("Gider kaydedildi. On iki lira."));
    d.koy(&AkisDurumu::tutar, QStringLiteral("5"));
    EXPECT_TRUE(d.akis->kaydetmeyeHazir());
    EXPECT_EQ(d.akis->onay(), std::nullopt);
    d.koy(&AkisDurumu::tutar, QString());
    EXPECT_TRUE(d.akis->kaydetmeyeHazir());
    // Yeni ileti onayı kaldırır.
    d.akis->kaydedildi(QStringLiteral("Kaydedildi."));
    d.akis->ileti(QStringLiteral("tutar"), QStringLiteral("Tutar girin."));
    EXPECT_TRUE(d.akis->kaydetmeyeHazir());
}

// Alan haritası: ileti, alanının denetimine gider (odak ve kaydırma), yeniden kurulan denetimde
// o ankine; haritada olmayan alanın iletisi odağı yerinden oynatmaz.
TEST(FormAkisi, IletiAlaninDenetiminiOdaklarVeGorunurKaydirir) {
    QScrollArea pencere;
    auto* icerik = new QWidget;
    auto* l = new QVBoxLayout(icerik);
    auto* tutar = new QLineEdit;
    l->addWidget(tutar);
    l->addSpacing(1500);
    auto* yer = new QVBoxLayout;
    l->addLayout(yer);
    QPointer<QLineEdit> kategori = new QLineEdit;
    yer->addWidget(kategori);
    pencere.setWidgetResizable(true);
    pencere.setWidget(icerik);
    pencere.resize(300, 300);
    test::etkinlestir(&pencere);

    AkisDurumu d;
    d.akis->alanBagla(QStringLiteral("tutar"), tutar);
    d.akis->alanBagla(QStringLiteral("kategori"), [&] { return kategori.data(); });
    // Kategori alanı yeniden kurulur: ileti yenisine gider.
    delete kategori;
    kategori = new QLineEdit;
    yer->addWidget(kategori);
    test::olaylar();

    // Denetim görünen yerde bütünüyle.
    auto gorunur = [](QWidget* w) { return w->visibleRegion().boundingRect() == w->rect(); };
    EXPECT_FALSE(gorunur(kategori));
    d.akis->ileti(QStringLiteral("kategori"), QStringLiteral("Kategori seçin."));
    test::olaylar();
    EXPECT_TRUE(kategori->hasFocus());
    EXPECT_TRUE(gorunur(kategori));
    EXPECT_FALSE(gorunur(tutar));

    d.akis->ileti(QStringLiteral("tutar"), QStringLiteral("Tutar girin."));
    test::olaylar();
    EXPECT_TRUE(tutar->hasFocus());
    EXPECT_TRUE(gorunur(tutar));

    d.akis->ileti(QStringLiteral("bilinmeyen"), QStringLiteral("?"));
    test::olaylar();
    EXPECT_TRUE(tutar->hasFocus());
}

TEST(FormAkisi, TaslakTutariElleYazilanGibiGruplanir) {
    const struct {
        std::optional<QString> kanonik;
        QString gosterilen;
    } durumlar[] = {
        {QStringLiteral("1250.50"), QStringLiteral("1.250,50")},
        {QStringLiteral("12000.00"), QStringLiteral("12.000,00")},
        {QStringLiteral("1250.5"), QStringLiteral("1.250,50")},
        {QStringLiteral("0.5"), QStringLiteral("0,50")},
        {QStringLiteral("1234567"), QStringLiteral("1.234.567,00")},
        {std::nullopt, QString()},
    };
    for (const auto& d : durumlar) {
        const QString m = taslakTutarMetni(d.kanonik);
        EXPECT_EQ(m, d.gosterilen) << d.kanonik.value_or(QStringLiteral("yok")).toStdString();
        // Alana geri okunduğunda aynı tutar (binlik noktası ondalık sanılmaz).
        if (d.kanonik) {
            EXPECT_EQ(Dec::money(Dec(*girisTutari(m))), Dec::money(Dec(*d.kanonik)));
        }
    }
}

// Yazma hizmetinin reddi anahtarıyla alanın yanına gider, hizmetin sözüyle; söz değişse de
// (burada hizmettekinden başka bir cümle) yeri aynıdır. Anahtarsız ret, söz bir alanınkine benzese
// de, ve formda olmayan alanın reddi alana gitmez (çubukta kalır).
TEST(FormAkisi, YazmaReddiAnahtarlaAlaninaGider) {
    AkisDurumu d;
    QWidget kap;
    const RetAlani alanlar[] = {RetAlani::tutar,   RetAlani::aciklama, RetAlani::kategori,
                                RetAlani::hesap,   RetAlani::cari,     RetAlani::ad,
                                RetAlani::telefon, RetAlani::vkn};
    for (RetAlani a : alanlar) d.akis->alanBagla(FormAkisi::alanAnahtari(a), new QLineEdit(&kap));
    for (RetAlani a : alanlar) {
        const QString anahtar = FormAkisi::alanAnahtari(a);
        SCOPED_TRACE(anahtar.toStdString());
        const QString soz = QStringLiteral("Yeni söz: ") + anahtar;
        EXPECT_TRUE(d.akis->reddiAlanaKoy(YazmaSonucu::red(soz, a)));
        EXPECT_EQ(d.akis->iletisi(anahtar), soz);
    }
    // Anahtarlar birbirinden ayrı.
    QStringList anahtarlar;
    for (RetAlani a : alanlar) anahtarlar << FormAkisi::alanAnahtari(a);
    anahtarlar.removeDuplicates();
    EXPECT_EQ(anahtarlar.size(), qsizetype(std::size(alanlar)));

    d.akis->iletileriTemizle();
    EXPECT_FALSE(d.akis->reddiAlanaKoy(YazmaSonucu::red(QStringLiteral("Cari seçilmeli."))));
    EXPECT_FALSE(d.akis->reddiAlanaKoy(
        YazmaSonucu::red(QStringLiteral("İptal gerekçesi zorunludur."), RetAlani::gerekce)));
    EXPECT_FALSE(d.akis->reddiAlanaKoy(YazmaSonucu::tamam(QStringLiteral("u"), std::nullopt)));
    EXPECT_FALSE(d.akis->iletiVar());
}

// Enter formun kabındaki alanlarda kaydeder: metin alanı (boş da), kapalı açılır kutu, seçili çip,
// onay kutusu. Seçilmemiş çipte çipi seçer; düğmede, Enter'ı kendi işleyen alanda ve kabın
// dışında kaydetmez. Basılı tutulan Enter bir kez kaydeder.
TEST(FormEnteri, AlanlardaKaydederDugmelerdeKaydetmez) {
    QWidget pencere;
    auto* l = new QVBoxLayout(&pencere);
    auto* kap = new QWidget;
    auto* kl = new QVBoxLayout(kap);
    int secim = 0;
    auto* metin = new QLineEdit;
    auto* kutu = new QComboBox;
    kutu->addItems({QStringLiteral("Kira"), QStringLiteral("Elektrik")});
    kutu->setCurrentIndex(-1);
    auto* secili = new Secenek({QStringLiteral("Tahsilat"), {}, true, [&] { ++secim; }});
    auto* secilmemis = new Secenek({QStringLiteral("Ödeme"), {}, false, [&] { ++secim; }});
    auto* onay = new QCheckBox(QStringLiteral("Fiş yazdır"));
    auto* dugme = new QPushButton(QStringLiteral("Dosya seç"));
    auto* kendi = new QLineEdit;
    enteriKendiIsler(kendi);
    for (QWidget* w :
         std::initializer_list<QWidget*>{metin, kutu, secili, secilmemis, onay, dugme, kendi})
        kl->addWidget(w);
    auto* disarida = new QLineEdit;
    l->addWidget(kap);
    l->addWidget(disarida);
    int kayit = 0;
    enterleKaydet(kap, [&] { ++kayit; });
    test::etkinlestir(&pencere);

    const struct {
        const char* ad;
        QWidget* alan;
        int kayit;
        int secim;
    } durumlar[] = {
        {"boş metin alanı", metin, 1, 0},    {"seçimsiz açılır kutu", kutu, 1, 0},
        {"seçili çip", secili, 1, 0},        {"seçilmemiş çip", secilmemis, 0, 1},
        {"onay kutusu", onay, 1, 0},         {"düğme", dugme, 0, 0},
        {"kendi Enter'ı olan", kendi, 0, 0}, {"kabın dışında", disarida, 0, 0},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        kayit = secim = 0;
        d.alan->setFocus();
        test::tus(d.alan, Qt::Key_Return);
        EXPECT_EQ(kayit, d.kayit);
        EXPECT_EQ(secim, d.secim);
    }
    // Sayısal tuş takımının Enter'ı da; basılı tutulunca gelen tekrarlar kaydetmez.
    kayit = 0;
    metin->setFocus();
    test::tus(metin, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(kayit, 1);
    QKeyEvent tekrar(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    QCoreApplication::sendEvent(metin, &tekrar);
    EXPECT_EQ(kayit, 1);
    // Değiştiricili Enter (Ctrl+Enter) formun değil.
    test::tus(metin, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(kayit, 1);
}

// Seçimden sonra odak, seçicinin ardından formun ilk boş alanına (boş metin alanı, seçimsiz açılır
// kutu) geçer; çip ve dolu alan atlanır. Boş alan kalmadıysa seçiciden sonraki ilk alana; kabı
// olmayan denetimde hiçbir yere.
TEST(FormEnteri, SeciminArdindanSonrakiBosAlan) {
    QWidget pencere;
    auto* l = new QVBoxLayout(&pencere);
    auto* kap = new QWidget;
    auto* kl = new QVBoxLayout(kap);
    auto* once = new QLineEdit;
    auto* secici = new QWidget;
    auto* degistir = new QPushButton(QStringLiteral("Cariyi değiştir"), secici);
    (new QVBoxLayout(secici))->addWidget(degistir);
    auto* dolu = new QLineEdit(QStringLiteral("150"));
    auto* cip = new Secenek({QStringLiteral("Nakit"), {}, false, [] {}});
    auto* kutu = new QComboBox;
    kutu->addItem(QStringLiteral("Merkez kasa"));
    kutu->setCurrentIndex(-1);
    auto* aciklama = new QLineEdit;
    const QList<QWidget*> sira{once, secici, dolu, cip, kutu, aciklama};
    for (QWidget* w : sira) kl->addWidget(w);
    QWidget::setTabOrder(once, degistir);
    QWidget::setTabOrder(degistir, dolu);
    QWidget::setTabOrder(dolu, cip);
    QWidget::setTabOrder(cip, kutu);
    QWidget::setTabOrder(kutu, aciklama);
    auto* disarida = new QLineEdit;
    l->addWidget(kap);
    l->addWidget(disarida);
    enterleKaydet(kap, [] {});
    test::etkinlestir(&pencere);

    EXPECT_TRUE(sonrakiBosAlanaGec(secici));
    EXPECT_TRUE(kutu->hasFocus());
    kutu->setCurrentIndex(0);
    EXPECT_TRUE(sonrakiBosAlanaGec(secici));
    EXPECT_TRUE(aciklama->hasFocus());
    aciklama->setText(QStringLiteral("Kasım"));
    EXPECT_TRUE(sonrakiBosAlanaGec(secici));
    EXPECT_TRUE(dolu->hasFocus());
    // Yazısı seçilmez: sonra yazılan rakam tutarın yerine geçmez.
    EXPECT_FALSE(dolu->hasSelectedText());
    EXPECT_FALSE(sonrakiBosAlanaGec(disarida));
}
