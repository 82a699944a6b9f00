/*
 * Checks which addresses and local paths the channel agrees to open, without starting a real
 * application. A Yakalayici is registered with QDesktopServices as handler for the schemes under
 * test, so an opened URL lands in its list. Each table row is checked by the returned bool and by
 * the number of captured URLs. The handlers are global to the process and point to a local object,
 * so they are removed at the end of each test.
 */
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QUrl>

#include "gorev_bekle.h"
#include "url_acici_eklentisi.h"

using namespace lorbek;

namespace {

// Tarayıcı yerine açılan adresleri toplar.
class Yakalayici : public QObject {
    Q_OBJECT
  public:
    QStringList acilanlar;
  public slots:
    // Has to be a slot: setUrlHandler is given its name as text and calls it through the
    // meta-object system.
    void ac(const QUrl& url) { acilanlar << url.toString(); }
};

}  // namespace

TEST(UrlAcici, YalnizWebPostaVeTelefonAdresleriAcilir) {
    Yakalayici y;
    const char* semalar[] = {"http", "https",      "mailto",      "tel",
                             "file", "javascript", "ms-settings", "lorbek"};
    // Schemes that must be refused get a handler too, so a wrongly opened one is recorded here and
    // doesn't reach the desktop.
    for (const char* s : semalar) QDesktopServices::setUrlHandler(QString::fromLatin1(s), &y, "ac");

    EklentiKaydedici k;
    urlAciciKaydet(k);
    EXPECT_EQ(k.eklentiler(), QStringList{"url_acici"});
    auto kanal = k.kanal<UrlAciciKanali>();

    struct Durum {
        const char* adres;
        bool acilir;
    };
    const Durum durumlar[] = {
        {"https://abone.example/app/dukkan", true},
        {"HTTP://abone.example/giris?t=1", true},
        {"mailto:destek@abone.example", true},
        {"tel:+905551112233", true},
        // QUrl::toString kodlanmış boşluğu açar; adres yine de açılmalı.
        {"https://abone.example/belge adi.pdf?q=ğ", true},
        {"file:///C:/Windows/System32/calc.exe", false},
        {"javascript:alert(1)", false},
        {"ms-settings:privacy", false},
        {"lorbek://ac", false},
        {"https://", false},
        {"/etc/passwd", false},
        {"", false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.adres);
        // Emptied for each row, so the size below counts that row alone.
        y.acilanlar.clear();
        EXPECT_EQ(gorevBekle(kanal->ac(QString::fromUtf8(d.adres))), d.acilir);
        EXPECT_EQ(y.acilanlar.size(), d.acilir ? 1 : 0);
    }
    for (const char* s : semalar) QDesktopServices::unsetUrlHandler(QString::fromLatin1(s));
}

TEST(UrlAcici, YerelYalnizBelgeVeKlasorAcilir) {
    Yakalayici y;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &y, "ac");
    QTemporaryDir klasor;
    const QString k = klasor.path();
    // "pdf" is a bare name without a suffix, and "rapor.PDF" covers an upper-case one. The files
    // stay empty, as the expectations rest on name and kind.
    for (const char* ad : {"rapor.PDF", "tablo.xlsx", "kisayol.desktop", "betik.sh", "pdf"}) {
        QFile f(k + "/" + ad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Belge adlı bağlantı başlatıcıya gidiyor: hedefin türü sayılır.
    ASSERT_TRUE(QFile::link(k + "/kisayol.desktop", k + "/sahte.pdf"));

    EklentiKaydedici kaydedici;
    urlAciciKaydet(kaydedici);
    auto kanal = kaydedici.kanal<UrlAciciKanali>();
    struct Durum {
        QString yol;
        bool acilir;
    };
    // The relative and the empty path are refused before the file system is consulted; "yok.pdf"
    // is absolute but has no file behind it.
    const Durum durumlar[] = {
        {k + "/rapor.PDF", true},
        {k + "/tablo.xlsx", true},
        {k, true},
        {k + "/kisayol.desktop", false},
        {k + "/betik.sh", false},
        {k + "/pdf", false},
        {k + "/sahte.pdf", false},
        {k + "/yok.pdf", false},
        {"rapor.PDF", false},
        {"", false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.yol.toStdString());
        y.acilanlar.clear();
        EXPECT_EQ(gorevBekle(kanal->dosyaAc(d.yol)), d.acilir);
        EXPECT_EQ(y.acilanlar.size(), d.acilir ? 1 : 0);
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

#include "url_acici_test.moc"
