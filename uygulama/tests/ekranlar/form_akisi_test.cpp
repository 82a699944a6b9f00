// Giriş formlarının ortak kaydetme akışının kuralları, tek başına: doğrulama iletisi (bir seferde
// bir) alanı dolunca kalkar, boş kalan ya da başka alanın değişmesi onu kaldırmaz; başarılı
// kayıttan sonra form değişene dek kaydetme yok sayılır. Taslağın tutarı elle yazılanla aynı
// gruplamayla gösterilir ve alana geri okununca aynı tutardır.
#include "ekranlar/ortak/form_akisi.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "../arayuz/girdi.h"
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

// Yazma hizmetinin alan denetimlerinin reddi alanın anahtarına eşlenir; formun aynı kuralı için
// kullandığı sözle. Alana ait olmayan ret eşlenmez.
TEST(FormAkisi, YazmaReddininAlani) {
    const struct {
        const char* ret;
        const char* alan;  // boş: alana ait değil
        const char* metin;
    } durumlar[] = {
        {"Gelir kategorisi seçilmeli.", "kategori", "Kategori seçin."},
        {"Tutar çok büyük.", "tutar", "Tutar çok büyük."},
        {"Tutar sıfırdan büyük olmalı ve en çok 2 ondalık içermeli.", "tutar",
         "Geçerli bir tutar girin (örn. 1.250,50)."},
        {"Cari seçilmeli.", "cari", "Cari seçin."},
        {"Cari adı en çok 255 karakter olabilir.", "ad", "Cari adı en çok 255 karakter olabilir."},
        {"Telefon en çok 30 karakter olabilir.", "telefon", "Telefon en çok 30 karakter olabilir."},
        {"Bu işlem bu pakette kesintide yapılamaz.", nullptr, nullptr},
        {"Kayıt yazılamadı; yeniden deneyin.", nullptr, nullptr},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ret);
        const auto r = alanReddi(QString::fromUtf8(d.ret));
        ASSERT_EQ(r.has_value(), d.alan != nullptr);
        if (!r) continue;
        EXPECT_EQ(r->alan, QString::fromUtf8(d.alan));
        EXPECT_EQ(r->metin, QString::fromUtf8(d.metin));
    }
}
