#pragma once
// Galeri testlerinin ortak parçaları: görüntülerin yazıldığı klasör, denenen temalar ve
// sıkışan denetim denetimi. Ekran galerisi artık bir programdır (uygulama/galeri/, galeri.h):
// yeni sahneler oraya yazılır; bu başlık yalnız henüz taşınmamış galeri testleri içindir.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QWidget>
#include <vector>

#include "ekranlar/tercihler.h"

namespace lorbek::test {

// Derleme klasöründe galeri/ (gözle bakmak için); yoksa kurulur.
inline QString galeriKlasoru() {
    const QString k = QCoreApplication::applicationDirPath() + QStringLiteral("/../galeri");
    QDir().mkpath(k);
    return QDir(k).absolutePath();
}

struct TemaSecimi {
    QString ad;  // dosya adlarında
    QString json;
};

// Açık, koyu ve iki yüksek karşıtlıklı tema.
inline const std::vector<TemaSecimi> kTemalar = {
    {"acik", R"({"theme":"light"})"},
    {"koyu", R"({"theme":"dark"})"},
    {"yuksek-koyu", R"({"contrast":"high_dark"})"},
    {"yuksek-acik", R"({"contrast":"high_light","strong_focus":true})"},
};

inline Tema temasi(const TemaSecimi& t, int olcek) {
    auto tercih = Tercihler::metin(t.json);
    tercih.yaziOlcegi = olcek;
    return lorbekTema(tercih, Parlaklik::acik);
}

// Denetim en küçük boyunun altına sıkışmamış (kırpılan metin, simge).
inline void sikismamali(const QWidget* w) {
    const QSize en = w->minimumSizeHint().expandedTo(w->minimumSize());
    EXPECT_GE(w->width(), en.width())
        << w->metaObject()->className() << " " << w->accessibleName().toStdString();
    EXPECT_GE(w->height(), en.height())
        << w->metaObject()->className() << " " << w->accessibleName().toStdString();
}

}  // namespace lorbek::test
