// Başlangıç ölçümü: programı dışarıdan, kendi Xvfb ekranında başlatır ve ilk karesine dek geçen
// süreyi ölçer; aynı çalıştırmada çıplak bir Qt Widgets penceresini de (bos_pencere) ölçer.
//
//   baslangic_olcumu [--tekrar N] [--program YOL]... [--bos YOL] [--gecis N]
//   baslangic_olcumu --yalniz-hazirla KLASOR
//       (hesapları KLASOR'e hazırlar, programın ortamını yazar ve sahte hizmeti Ctrl-C'ye dek
//       açık tutar: programı elle denemek için)
//
// Ölçüm programın içinde bir kanca olmadan yapılır. X sunucusunun kök penceresinin alt yapı
// olayları dinlenir: her yeni üst pencereye oluştuğu anda bir XDamage nesnesi bağlanır; süre,
// sürecin başlatılmasından ilk üst pencerenin haritalanmasından sonraki ilk çizimine (ilk hasar
// olayı) dektir. Program penceresini ilk karesi ekran dışında çizildikten sonra gösterir; çıplak
// pencere hemen gösterir ve ilk Expose'da çizer: ikisinde de ölçülen, ekranda ilk piksellerin
// belirdiği andır.
//
// Soğuk başlangıç: her soğuk çalıştırmadan önce o programın ılık bir çalıştırmada eşlediği bütün
// dosyalar (program, app.so, eklentiler, Qt ve sistem kitaplıkları, yazı tipleri) sayfa
// önbelleğinden posix_fadvise(POSIX_FADV_DONTNEED) ile atılır. Başka süreçlerin eşlediği sayfalar
// atılamaz; atılamayan oran (mincore) raporda yazar.
//
// Eşlenmiş hesap: gösterim verili sahte hizmet bu süreçte çalışır; geçici bir XDG veri klasörüne
// gerçek istemci koduyla iki eşlenmiş işletme hesabı ve bir cihaz PIN'i yazılır. Program bu
// klasörle ve hizmetin adresiyle (LORBEK_MERKEZ_ADRESI) başlar.
//
// Hesap geçişi (--gecis N): aynı hesaplarla gerçek kök (LorbekUygulamasi, gerçek yerli kabuk)
// bu süreçte, ekransız kurulur ve iki hesap arasında N kez gidip gelinir; süre geçiş isteğinden
// yeni hesabın açılıp ilk ekranının kurulmasına dektir.
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "hesap_hazirligi.h"
#include "x_gozlemci.h"

extern char** environ;

namespace {

using lorbek::olcum::Calisma;
using lorbek::olcum::Gozlemci;
using lorbek::olcum::Xvfb;

struct Ozet {
    double ortanca = 0, en_az = 0, en_cok = 0;
    int sayi = 0;
};

Ozet ozetle(std::vector<double> v) {
    Ozet o;
    if (v.empty()) return o;
    std::sort(v.begin(), v.end());
    o.sayi = static_cast<int>(v.size());
    o.en_az = v.front();
    o.en_cok = v.back();
    o.ortanca = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    return o;
}

struct Aday {
    QString ad;
    std::vector<std::string> argv;
    bool yerli = false;  // LORBEK_ARAYUZ_TESTI: yalnız yerli kabuk
    std::vector<std::string> dosyaListesi;
    std::map<QString, std::vector<double>> kareler;  // "ılık" / "soğuk"
    std::map<QString, std::vector<double>> haritalar;
    int webMotoruYuklu = 0;
    double kalanOran = 0;
    int basarisiz = 0;
};

std::vector<std::string> cocukOrtami(const QString& ekran, const QTemporaryDir& veri,
                                     const QString& merkez, bool yerli) {
    std::vector<std::string> o;
    const QSet<QString> atla{"DISPLAY",
                             "QT_QPA_PLATFORM",
                             "XDG_DATA_HOME",
                             "XDG_CONFIG_HOME",
                             "XDG_CACHE_HOME",
                             "LORBEK_MERKEZ_ADRESI",
                             "LORBEK_ARAYUZ_TESTI",
                             "DBUS_SESSION_BUS_ADDRESS",
                             "QTWEBENGINE_DISABLE_SANDBOX"};
    for (char** e = environ; *e; ++e) {
        const QString s = QString::fromLocal8Bit(*e);
        if (!atla.contains(s.section(QLatin1Char('='), 0, 0))) o.emplace_back(*e);
    }
    auto ekle = [&](const char* ad, const QString& deger) {
        o.push_back(std::string(ad) + "=" + deger.toStdString());
    };
    ekle("DISPLAY", ekran);
    ekle("QT_QPA_PLATFORM", QStringLiteral("xcb"));
    ekle("XDG_DATA_HOME", veri.filePath(QStringLiteral("veri")));
    ekle("XDG_CONFIG_HOME", veri.filePath(QStringLiteral("ayar")));
    ekle("XDG_CACHE_HOME", veri.filePath(QStringLiteral("onbellek")));
    ekle("LORBEK_MERKEZ_ADRESI", merkez);
    if (getuid() == 0) ekle("QTWEBENGINE_DISABLE_SANDBOX", QStringLiteral("1"));
    if (yerli) ekle("LORBEK_ARAYUZ_TESTI", QStringLiteral("1"));
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    int tekrar = 7;
    int gecis = 10;
    std::vector<QString> programlar;
    QString bos = QStringLiteral(LORBEK_BOS_PENCERE);
    QString yalnizHazirla;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        const bool deger = i + 1 < argc;
        if (a == u"--tekrar" && deger) {
            tekrar = std::max(1, QString::fromLocal8Bit(argv[++i]).toInt());
        } else if (a == u"--gecis" && deger) {
            gecis = std::max(0, QString::fromLocal8Bit(argv[++i]).toInt());
        } else if (a == u"--program" && deger) {
            programlar.push_back(QFileInfo(QString::fromLocal8Bit(argv[++i])).absoluteFilePath());
        } else if (a == u"--yalniz-hazirla" && deger) {
            yalnizHazirla = QFileInfo(QString::fromLocal8Bit(argv[++i])).absoluteFilePath();
        } else if (a == u"--bos" && deger) {
            bos = QFileInfo(QString::fromLocal8Bit(argv[++i])).absoluteFilePath();
        } else {
            std::fprintf(stderr,
                         "Kullanım: baslangic_olcumu [--tekrar N] [--gecis N] [--program YOL]... "
                         "[--bos YOL]\n");
            return 2;
        }
    }
    if (programlar.empty()) programlar.push_back(QStringLiteral(LORBEK_PROGRAMI));

    // Hazırlık ve geçiş ölçümü bu süreçte ekransız; XDG klasörleri programınkilerle aynı.
    if (!yalnizHazirla.isEmpty()) QDir().mkpath(yalnizHazirla);
    QTemporaryDir veri((yalnizHazirla.isEmpty() ? QDir::tempPath() : yalnizHazirla) +
                       QStringLiteral("/lorbek-olcum-XXXXXX"));
    if (!veri.isValid()) {
        std::fprintf(stderr, "veri klasörü kurulamadı\n");
        return 1;
    }
    for (const char* k : {"veri", "ayar", "onbellek"}) QDir(veri.path()).mkpath(QLatin1String(k));
    qputenv("XDG_DATA_HOME", QFile::encodeName(veri.filePath(QStringLiteral("veri"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(veri.filePath(QStringLiteral("ayar"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(veri.filePath(QStringLiteral("onbellek"))));
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");  // güvenli depo anahtarı dosyada, program da öyle
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication uygulama(argc, argv);
    // Destek klasörü ve güvenli depo programınkiler olsun (uygulama adı yollara girer).
    QCoreApplication::setApplicationName(QStringLiteral("lorbek"));

    lorbek::olcum::HesapHazirligi hazirlik;
    const lorbek::olcum::HazirHesaplar hesaplar = hazirlik.hazirla();
    std::printf("Eşlenmiş %zu hesap; sahte hizmet %s\n", hesaplar.hesaplar.size(),
                qPrintable(hesaplar.merkez));
    if (!yalnizHazirla.isEmpty()) {
        veri.setAutoRemove(false);
        for (const auto& s : cocukOrtami(QStringLiteral(":0"), veri, hesaplar.merkez, false)) {
            if (s.rfind("XDG_", 0) == 0 || s.rfind("LORBEK_", 0) == 0)
                std::printf("%s\n", s.c_str());
        }
        std::fflush(stdout);
        return QApplication::exec();
    }

    Xvfb xvfb;
    Gozlemci gozlemci(xvfb.ekran);

    std::vector<Aday> adaylar;
    auto adayEkle = [&](const QString& ad, const QString& yol, bool yerli) {
        Aday a;
        a.ad = ad;
        a.argv = {yol.toStdString()};
        a.yerli = yerli;
        adaylar.push_back(std::move(a));
    };
    adayEkle(QStringLiteral("çıplak Qt Widgets penceresi"), bos, false);
    for (const QString& p : programlar) {
        adayEkle(QStringLiteral("lorbek ") + p, p, false);
        adayEkle(QStringLiteral("lorbek (yalnız yerli kabuk) ") + p, p, true);
    }

    // Isınma: her aday bir kez; eşlediği dosyalar soğuk çalıştırmalar için toplanır.
    for (Aday& a : adaylar) {
        const Calisma c = gozlemci.olc(a.argv, cocukOrtami(QString::fromStdString(xvfb.ekran), veri,
                                                           hesaplar.merkez, a.yerli));
        if (!c.tamam) {
            std::fprintf(stderr, "%s ilk kareyi çizmedi\n", qPrintable(a.ad));
            return 1;
        }
        a.dosyaListesi = c.dosyalar;
    }
    // Adaylar her turda sırayla: makinenin yükü hepsini aynı ölçüde etkiler.
    for (int t = 0; t < tekrar; ++t) {
        for (const QString& kip : {QStringLiteral("ılık"), QStringLiteral("soğuk")}) {
            for (Aday& a : adaylar) {
                if (kip == u"soğuk") a.kalanOran = lorbek::olcum::onbellektenAt(a.dosyaListesi);
                const Calisma c =
                    gozlemci.olc(a.argv, cocukOrtami(QString::fromStdString(xvfb.ekran), veri,
                                                     hesaplar.merkez, a.yerli));
                if (!c.tamam) {
                    ++a.basarisiz;
                    continue;
                }
                a.kareler[kip].push_back(c.kare);
                a.haritalar[kip].push_back(c.harita);
                if (c.webMotoruYuklu) ++a.webMotoruYuklu;
            }
        }
    }

    std::printf("\nİlk kare (ms, %d tekrar; başlatmadan ilk üst pencerenin ilk çizimine)\n",
                tekrar);
    std::printf("%-10s %9s %9s %9s %9s %7s  %s\n", "kip", "ortanca", "en az", "en çok", "harita",
                "oran", "program");
    std::map<QString, double> tabanlar;
    for (const Aday& a : adaylar) {
        for (const auto& [kip, v] : a.kareler) {
            const Ozet o = ozetle(v);
            const Ozet h = ozetle(a.haritalar.at(kip));
            if (&a == &adaylar.front()) tabanlar[kip] = o.ortanca;
            const double oran = tabanlar[kip] > 0 ? o.ortanca / tabanlar[kip] : 0;
            std::printf("%-10s %9.1f %9.1f %9.1f %9.1f %6.2fx  %s\n", qPrintable(kip), o.ortanca,
                        o.en_az, o.en_cok, h.ortanca, oran, qPrintable(a.ad));
        }
    }
    std::printf("\n");
    for (const Aday& a : adaylar) {
        std::printf(
            "%s: ilk karede Qt WebEngine eşlenmiş %d/%d; soğukta önbellekte kalan "
            "%.0f%%; başarısız %d\n",
            qPrintable(a.ad), a.webMotoruYuklu, 2 * tekrar, 100 * a.kalanOran, a.basarisiz);
    }

    // Web motoru ilk karede değil, ilk web sayfasında: etkin hesap kilitli açılır ve masaüstü
    // kabuğu web panelini kilidin arkasında kurar; yerli kabuk onu hiç yüklemez.
    std::printf("\n");
    for (const Aday& a : adaylar) {
        if (&a == &adaylar.front()) continue;
        const Calisma c = gozlemci.olc(
            a.argv, cocukOrtami(QString::fromStdString(xvfb.ekran), veri, hesaplar.merkez, a.yerli),
            8000);
        if (c.webMotoruAni < 0) {
            std::printf("%s: ilk kareden sonraki 8 sn içinde Qt WebEngine yüklenmedi\n",
                        qPrintable(a.ad));
        } else {
            std::printf("%s: Qt WebEngine başlatmadan %.1f ms sonra yüklendi (ilk kare %.1f ms)\n",
                        qPrintable(a.ad), c.webMotoruAni, c.kare);
        }
    }

    if (gecis > 0) {
        const Ozet g = ozetle(hazirlik.gecisleriOlc(hesaplar, gecis));
        std::printf(
            "\nHesap geçişi (ms, %d geçiş, gerçek kök ve yerli kabuk, ekransız): ortanca "
            "%.1f, en az %.1f, en çok %.1f\n",
            g.sayi, g.ortanca, g.en_az, g.en_cok);
    }
    return 0;
}
