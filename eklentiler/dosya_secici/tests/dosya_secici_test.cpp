/*
 * Drives the real file dialog through the channel interface and checks what each way of ending it
 * returns. A helper struct starts a request and records its result or error code, while the tests
 * keep the event loop turning until a dialog is visible or the request is done. Files are made in
 * temporary folders, so the picked paths and bytes are known exactly.
 */
#include <gtest/gtest.h>

#include "kosul_bekle.h"

#include <qcoro/qcorotask.h>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QThread>

#include "dosya_secici_eklentisi.h"

using namespace lorbek;

namespace {

QFileDialog* acikPencere() {
    for (auto* w : QApplication::topLevelWidgets()) {
        // The visibility check skips a dialog that has been closed but not yet deleted, which
        // matters when one test opens several in turn.
        if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) return d;
    }
    return nullptr;
}

// Seçimi başlatır; sonucu ya da hata kodunu doldurur.
struct Secim {
    bool bitti = false;
    std::optional<SecilenDosya> dosya;
    QString hata;
    // Must stay the last member: the request may finish while this is being initialised, and
    // members declared after it would then overwrite the stored result. The callbacks also hold
    // this, so the object must stay in place until bitti is true.
    QCoro::Task<> gorev;

    explicit Secim(DosyaSeciciKanali& kanal, qint64 enCokBoyut = 1 << 20)
        : gorev(kanal.resimSec(enCokBoyut)
                    .then(
                        [this](std::optional<SecilenDosya> d) {
                            dosya = std::move(d);
                            bitti = true;
                        },
                        [this](const std::exception& e) {
                            const auto* h = dynamic_cast<const PlatformHatasi*>(&e);
                            // An exception of another type is recorded as a question mark, so it
                            // cannot pass for an expected code or for success.
                            hata = h ? h->kod() : QStringLiteral("?");
                            bitti = true;
                        })) {}
};

class DosyaSeciciTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Going through registration gives the channel the shared_ptr owner that resimSec() relies
        // on.
        dosyaSeciciKaydet(kaydedici);
        kanal = kaydedici.kanal<DosyaSeciciKanali>();
    }
    EklentiKaydedici kaydedici;
    std::shared_ptr<DosyaSeciciKanali> kanal;
};

TEST_F(DosyaSeciciTest, SecilenDosyaninYoluVeBaytlariGelir) {
    QTemporaryDir klasor;
    const QString yol = klasor.filePath(QStringLiteral("FIS.JPG"));
    {
        QFile f(yol);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is given because the data holds a zero byte: 4 bytes plus the 5 letters of
        // resim make 9, while a plain C string would stop after 3.
        f.write(QByteArray("\xFF\xD8\xFF\x00resim", 9));
    }
    Secim secim(*kanal);
    // Pencere açıkken olay döngüsü sürer.
    ASSERT_TRUE(test::kosulBekle([] { return acikPencere() != nullptr; }));
    EXPECT_FALSE(secim.bitti);
    QFileDialog* pencere = acikPencere();
    EXPECT_EQ(pencere->fileMode(), QFileDialog::ExistingFile);
    pencere->selectFile(yol);
    // accept() is protected in QFileDialog, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(pencere, "accept");
    ASSERT_TRUE(test::kosulBekle([&] { return secim.bitti; }));
    ASSERT_TRUE(secim.dosya.has_value()) << secim.hata.toStdString();
    EXPECT_EQ(secim.dosya->yol, yol);
    EXPECT_EQ(secim.dosya->baytlar, QByteArray("\xFF\xD8\xFF\x00resim", 9));
}

TEST_F(DosyaSeciciTest, SiniriAsanDosyaOkunmadanReddedilir) {
    QTemporaryDir klasor;
    struct Durum {
        const char* ad;
        QByteArray icerik;
        QString hata;
    };
    // Both sides of the limit of 8: exactly 8 bytes must pass, 9 must fail. An empty hata means
    // success is expected.
    const Durum durumlar[] = {
        {"tam.jpg", QByteArray(8, 'x'), QString()},
        {"buyuk.jpg", QByteArray(9, 'x'), QStringLiteral("cok_buyuk")},
    };
    for (const Durum& d : durumlar) {
        const QString yol = klasor.filePath(QString::fromUtf8(d.ad));
        QFile f(yol);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(d.icerik);
        // Closing flushes the buffered bytes, so the size check sees the full file.
        f.close();
        Secim secim(*kanal, 8);
        ASSERT_TRUE(test::kosulBekle([] { return acikPencere() != nullptr; }));
        acikPencere()->selectFile(yol);
        QMetaObject::invokeMethod(acikPencere(), "accept");
        ASSERT_TRUE(test::kosulBekle([&] { return secim.bitti; }));
        EXPECT_EQ(secim.hata, d.hata) << d.ad;
        EXPECT_EQ(secim.dosya.has_value(), d.hata.isEmpty()) << d.ad;
        if (secim.dosya) {
            EXPECT_EQ(secim.dosya->baytlar, d.icerik);
        }
    }
}

TEST_F(DosyaSeciciTest, VazgecmeBosKapanmaBosIkinciIstekHata) {
    {
        Secim secim(*kanal);
        ASSERT_TRUE(test::kosulBekle([] { return acikPencere() != nullptr; }));
        // Made while the first dialog is still open, so it must fail without disturbing that
        // request.
        Secim ikinci(*kanal);
        ASSERT_TRUE(test::kosulBekle([&] { return ikinci.bitti; }));
        EXPECT_EQ(ikinci.hata, "zaten_acik");
        acikPencere()->reject();
        ASSERT_TRUE(test::kosulBekle([&] { return secim.bitti; }));
        EXPECT_FALSE(secim.dosya.has_value());
        EXPECT_TRUE(secim.hata.isEmpty());
    }
    {
        // Pencere başka bir nedenle silinirse de istek boş biter; sonra yeni istek açılabilir.
        Secim secim(*kanal);
        ASSERT_TRUE(test::kosulBekle([] { return acikPencere() != nullptr; }));
        // Deleting the dialog sends destroyed without finished, so this covers the second
        // connection on its own.
        delete acikPencere();
        ASSERT_TRUE(test::kosulBekle([&] { return secim.bitti; }));
        EXPECT_FALSE(secim.dosya.has_value());
    }
    // A dialog can appear again only if the busy flag was cleared after the deletion.
    Secim sonraki(*kanal);
    ASSERT_TRUE(test::kosulBekle([] { return acikPencere() != nullptr; }));
    acikPencere()->reject();
    ASSERT_TRUE(test::kosulBekle([&] { return sonraki.bitti; }));
}
}  // namespace
