// Galeri programı: kayıtlı sahneleri seçilen temalarda, ölçeklerde ve pencerelerde çalıştırır,
// görüntüleri yazar ve denetler.
//
//   galeri [--cikti KLASÖR] [--sahne DESEN] [--tema AD,...] [--olcek 100,...]
//          [--pencere 1366x768,...] [--png-yok] [--denetimsiz] [--liste] [--oz-sinama]
//
// Bulgu varsa (ya da öz sınama tutmazsa) 1 ile biter.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>

#include "altyapi/koruma.h"
#include "arayuz/tek_satir_etiket.h"
#include "arayuz/tema.h"
#include "ekranlar/tercihler.h"
#include "galeri/galeri_ortami.h"

using namespace lorbek;
using namespace lorbek::galeri;

namespace {

void ciktiYaz(const QString& s) {
    std::fputs(s.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QStringList virgulluListe(const QString& deger) {
    return deger.split(u',', Qt::SkipEmptyParts);
}

// Denetimlerin kendisini sınar: bilinen kusurlu çizimler bulgu vermeli, doğruları vermemeli.
int ozSinama() {
    auto tercih = Tercihler::metin(QStringLiteral(R"({"theme":"light"})"));
    const Tema tema = lorbekTema(tercih, Parlaklik::acik);
    struct Durum {
        const char* ad;
        std::function<QWidget*()> kur;
        QString beklenenTur;  // boş: bulgu olmamalı
    };
    auto etiket = [](const char* metin, const char* stil) {
        auto* l = new QLabel(QString::fromUtf8(metin));
        l->setStyleSheet(QString::fromLatin1(stil));
        return l;
    };
    auto dugme = [](bool belirgin) {
        auto* d = new QToolButton;
        d->setText(QStringLiteral("Web paneli"));
        d->setCheckable(true);
        d->setChecked(true);
        d->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Belirsiz: seçili hâlin zemini çubuktan 1,1:1 ayrılır, yazı aynı.
        if (!belirgin)
            d->setStyleSheet(QStringLiteral(
                "QToolButton { color: #1B1B1F; background: #ECEDF4; }"
                "QToolButton:checked { color: #1B1B1F; background: #DDE3EA; font-weight: 400; }"));
        return d;
    };
    const std::vector<Durum> durumlar = {
        {"soluk yazı", [&] { return etiket("Son ödeme", "color: #9A9A9A;"); },
         QStringLiteral("metin karşıtlığı")},
        {"okunur yazı", [&] { return etiket("Son ödeme", "color: #44474F;"); }, QString()},
        {"yeşil, gölgede 4,24:1",
         [&] { return etiket("1.225,00 ₺", "color: #047857; background: #E3E2E9;"); },
         QStringLiteral("metin karşıtlığı")},
        {"belirsiz seçili durum", [&] { return dugme(false); }, QStringLiteral("durum karşıtlığı")},
        {"temanın seçili durumu", [&] { return dugme(true); }, QString()},
        {"harf ortasından kesilen metin",
         [] {
             auto* l = new QLabel(QStringLiteral("Çağlayan Gıda — Merkez Şube"));
             l->setFixedWidth(90);
             return l;
         },
         QStringLiteral("kesik metin")},
        {"üç noktayla kısaltılan metin",
         [] {
             auto* l = new TekSatirEtiket(QStringLiteral("Çağlayan Gıda — Merkez Şube"));
             l->setFixedWidth(90);
             return l;
         },
         QString()},
        {"sıkışan düğme",
         [] {
             auto* d = new QPushButton(QStringLiteral("Uygulama ekranlarına geç"));
             d->setFixedWidth(40);
             return d;
         },
         QStringLiteral("yerleşim")},
    };
    int hatalar = 0;
    for (const Durum& d : durumlar) {
        QWidget pencere;
        pencere.setProperty("sayfa", true);
        auto* l = new QVBoxLayout(&pencere);
        l->addWidget(d.kur(), 0, Qt::AlignLeft);
        l->addStretch();
        temaUygula(&pencere, tema);
        pencere.resize(400, 200);
        pencere.show();
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        const QImage resim = pencere.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QList<Bulgu> b = yerlesimiDenetle(&pencere);
        b += karsitligiDenetle(&pencere, resim);
        QStringList turler;
        for (const Bulgu& x : b) turler << x.tur;
        const bool tuttu =
            d.beklenenTur.isEmpty() ? turler.isEmpty() : turler.contains(d.beklenenTur);
        if (!tuttu) {
            ++hatalar;
            ciktiYaz(QStringLiteral("ÖZ SINAMA TUTMADI: %1: beklenen %2, bulunan [%3]")
                         .arg(QString::fromUtf8(d.ad),
                              d.beklenenTur.isEmpty() ? QStringLiteral("bulgu yok") : d.beklenenTur,
                              turler.join(QStringLiteral(", "))));
            for (const Bulgu& x : b) ciktiYaz(QStringLiteral("  ") + x.ayrinti);
        }
    }
    ciktiYaz(QStringLiteral("öz sınama: %1 durum, %2 tutmadı").arg(durumlar.size()).arg(hatalar));
    return hatalar == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Galeri ekran istemez: çizim ekransız yapılır.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication uygulama(argc, argv);

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Ekran galerisi: görüntüler ve denetimler."));
    p.addHelpOption();
    const QCommandLineOption cikti(
        QStringLiteral("cikti"), QStringLiteral("PNG klasörü"), QStringLiteral("klasör"),
        QCoreApplication::applicationDirPath() + QStringLiteral("/../../galeri"));
    const QCommandLineOption sahne(QStringLiteral("sahne"),
                                   QStringLiteral("Sahne adı deseni (düzenli ifade)"),
                                   QStringLiteral("desen"));
    const QCommandLineOption tema(QStringLiteral("tema"), QStringLiteral("Temalar"),
                                  QStringLiteral("ad,..."));
    const QCommandLineOption olcek(QStringLiteral("olcek"), QStringLiteral("Yazı ölçekleri"),
                                   QStringLiteral("yüzde,..."));
    const QCommandLineOption pencere(QStringLiteral("pencere"), QStringLiteral("Pencereler"),
                                     QStringLiteral("GxY,..."));
    const QCommandLineOption pngYok(QStringLiteral("png-yok"),
                                    QStringLiteral("Görüntü yazma, yalnız denetle"));
    const QCommandLineOption denetimsiz(QStringLiteral("denetimsiz"),
                                        QStringLiteral("Yalnız görüntü yaz"));
    const QCommandLineOption listele(QStringLiteral("liste"), QStringLiteral("Sahneleri listele"));
    const QCommandLineOption oz(QStringLiteral("oz-sinama"),
                                QStringLiteral("Denetimlerin kendisini sına"));
    p.addOptions({cikti, sahne, tema, olcek, pencere, pngYok, denetimsiz, listele, oz});
    p.process(uygulama);

    if (p.isSet(oz)) return ozSinama();
    if (p.isSet(listele)) {
        for (const auto& [ad, _] : sahneler()) ciktiYaz(ad);
        return 0;
    }

    Sahne::Ortam ortam;
    ortam.cikti = QDir(p.value(cikti)).absolutePath();
    ortam.pngYaz = !p.isSet(pngYok);
    ortam.denetle = !p.isSet(denetimsiz);
    if (ortam.pngYaz && !QDir().mkpath(ortam.cikti)) {
        ciktiYaz(QStringLiteral("Klasör kurulamadı: ") + ortam.cikti);
        return 1;
    }
    const QRegularExpression desen(p.value(sahne));
    const QStringList temaAdlari = virgulluListe(p.value(tema));
    QList<int> olcekListesi;
    for (const QString& o : virgulluListe(p.value(olcek))) olcekListesi << o.toInt();
    QList<QSize> pencereListesi;
    for (const QString& s : virgulluListe(p.value(pencere))) {
        const auto parca = s.split(u'x');
        if (parca.size() == 2) pencereListesi << QSize(parca[0].toInt(), parca[1].toInt());
    }

    QElapsedTimer sure;
    sure.start();
    int calisma = 0;
    for (const auto& [ad, is] : sahneler()) {
        if (!desen.pattern().isEmpty() && !desen.match(ad).hasMatch()) continue;
        for (const TemaSecimi& t : temalar()) {
            if (!temaAdlari.isEmpty() && !temaAdlari.contains(t.ad)) continue;
            for (int o : olcekler()) {
                if (!olcekListesi.isEmpty() && !olcekListesi.contains(o)) continue;
                for (const QSize& boyut : pencereler()) {
                    if (!pencereListesi.isEmpty() && !pencereListesi.contains(boyut)) continue;
                    ++calisma;
                    Sahne s({ad, t, o, boyut}, ortam);
                    try {
                        is(s);
                    } catch (const std::exception& h) {
                        s.hata(QStringLiteral("sahne hata verdi: ") + QString::fromUtf8(h.what()));
                    } catch (...) {
                        s.hata(QStringLiteral("sahne bilinmeyen bir hata verdi"));
                    }
                }
            }
        }
    }
    for (const auto& k : ortam.bulgular)
        ciktiYaz(QStringLiteral("%1: %2: %3").arg(k.yer, k.bulgu.tur, k.bulgu.ayrinti));
    ciktiYaz(QStringLiteral("galeri: %1 çalışma, %2 çekim, %3 PNG (%4), %5 bulgu, %6 sn")
                 .arg(calisma)
                 .arg(ortam.cekimSayisi)
                 .arg(ortam.pngSayisi)
                 .arg(ortam.pngYaz ? ortam.cikti : QStringLiteral("yazılmadı"))
                 .arg(ortam.bulgular.size())
                 .arg(sure.elapsed() / 1000.0, 0, 'f', 1));
    if (calisma == 0) {
        ciktiYaz(QStringLiteral("Seçime uyan sahne yok."));
        return 1;
    }
    return ortam.bulgular.empty() ? 0 : 1;
}
