// Programı ayrı bir süreç olarak, yanındaki data/app.so ile çalıştırır (POSIX süreç çağrılarıyla).
#ifndef _WIN32
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <string>
#include <vector>

namespace {

// The order counts: the joined list is compared with a single line reported by the started
// program.
const QStringList kEklentiler{"guncelleyici",        "dosya_secici",     "bulut_cekirdegi",
                              "web_gorunumu",        "guvenli_depo",     "metin_okuma",
                              "kullanici_dogrulama", "bluetooth_yazici", "yazdirma",
                              "konusma_tanima",      "url_acici"};

// Result of one run. kod stays -1 when the program was killed or ended by a signal; satirlar holds
// the lines of its output file and hata its standard error.
struct Calisma {
    int kod = -1;
    QStringList satirlar;
    QString hata;
};

// Gives each test two temporary folders: kurulum holds a copy of the program with its data folder,
// baska is the working directory and receives the output files. Keeping them apart shows whether
// the program looks beside itself or in the current directory.
class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(kurulum.isValid());
        ASSERT_TRUE(baska.isValid());
        program = kurulum.filePath(QStringLiteral("lorbek"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(LORBEK_PROGRAMI), program));
        ASSERT_TRUE(QDir(kurulum.path()).mkpath(QStringLiteral("data")));
    }

    void uygulamaKoy(const QString& kaynak) {
        const QString hedef = kurulum.filePath(QStringLiteral("data/app.so"));
        // QFile::copy refuses to overwrite, so an earlier library has to go first.
        QFile::remove(hedef);
        ASSERT_TRUE(QFile::copy(kaynak, hedef));
    }

    // Argümanlar ham bayt olarak gider (geçersiz UTF-8 de); çalışma klasörü "baska".
    Calisma calistir(const std::vector<std::string>& argumanlar, const char* davranis = "kapat") {
        const QString cikti = baska.filePath(QStringLiteral("cikti.txt"));
        const QString hataDosyasi = baska.filePath(QStringLiteral("hata.txt"));
        // A test may run the program several times; old lines must not pass for output of this
        // run.
        QFile::remove(cikti);
        // argv keeps bare pointers into these strings and into argumanlar, so they must live until
        // execv. They are built before fork() so the child has little left to do.
        const std::string programYolu = QFile::encodeName(program).toStdString();
        const std::string calismaKlasoru = QFile::encodeName(baska.path()).toStdString();
        const std::string hataYolu = QFile::encodeName(hataDosyasi).toStdString();
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(programYolu.c_str()));
        for (const auto& a : argumanlar) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // Set in the parent, because execv hands the child the environment it inherited at fork().
        qputenv("LORBEK_TEST_CIKTI", QFile::encodeName(cikti));
        qputenv("LORBEK_TEST_DAVRANIS", davranis);
        // The offscreen platform needs no display server.
        qputenv("QT_QPA_PLATFORM", "offscreen");

        Calisma sonuc;
        const pid_t pid = fork();
        if (pid == 0) {
            // Codes 120 and 121 tell a failed chdir or execv from the program's own 0 and 1. _exit
            // skips the exit handlers and the stdio buffers copied from the test process.
            if (chdir(calismaKlasoru.c_str()) != 0) _exit(120);
            const int fd = open(hataYolu.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) dup2(fd, 2);
            execv(programYolu.c_str(), argv.data());
            _exit(121);
        }
        QDeadlineTimer son(60000);
        int durum = 0;
        // With WNOHANG, waitpid returns 0 while the child still runs. It is polled every 10 ms for
        // up to 60 seconds, so a hanging program can't block the test run.
        while (waitpid(pid, &durum, WNOHANG) == 0) {
            if (son.hasExpired()) {
                kill(pid, SIGKILL);
                // The blocking wait collects the killed child, which would otherwise stay behind
                // as a zombie.
                waitpid(pid, &durum, 0);
                // ASSERT macros return without a value and can't be used in a function returning
                // Calisma.
                ADD_FAILURE() << "program kapanmadı";
                return sonuc;
            }
            QThread::msleep(10);
        }
        qunsetenv("LORBEK_TEST_CIKTI");
        qunsetenv("LORBEK_TEST_DAVRANIS");
        sonuc.kod = WIFEXITED(durum) ? WEXITSTATUS(durum) : -1;
        QFile f(cikti);
        // If the program never wrote the file, the list stays empty; the failure tests rely on
        // that.
        if (f.open(QIODevice::ReadOnly))
            sonuc.satirlar = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        QFile h(hataDosyasi);
        if (h.open(QIODevice::ReadOnly)) sonuc.hata = QString::fromUtf8(h.readAll());
        return sonuc;
    }

    QTemporaryDir kurulum;
    QTemporaryDir baska;
    QString program;
};

TEST_F(ProgramTest, PencereIlkKareyleGorunurKapaninca0Doner) {
    uygulamaKoy(QStringLiteral(LORBEK_TEST_UYGULAMASI));
    // Çalışma klasöründe yanlış bir data/app.so: program kendi yanındakini kullanmalı.
    ASSERT_TRUE(QDir(baska.path()).mkpath(QStringLiteral("data")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LORBEK_GIRISSIZ_KITAPLIK),
                            baska.filePath(QStringLiteral("data/app.so"))));

    const auto c = calistir({});
    EXPECT_EQ(c.kod, 0) << c.hata.toStdString();
    // value() gives an empty string for a missing line, so a short output fails the comparison
    // instead of stopping the test process.
    EXPECT_EQ(c.satirlar.value(0), QStringLiteral("giris surum=1 sayi=0"));
    EXPECT_EQ(c.satirlar.value(1), QStringLiteral("eklentiler ") + kEklentiler.join(','));
    // indexOf gives -1 when a line is missing. The paint line must exist and come before the show
    // line: the first frame is drawn while the window is still hidden.
    const auto boyandi = c.satirlar.indexOf(QStringLiteral("boyandi gorunur=0"));
    const auto gosterildi = c.satirlar.indexOf(QStringLiteral("gosterildi"));
    EXPECT_GE(boyandi, 0);
    EXPECT_GT(gosterildi, boyandi);
    EXPECT_EQ(c.satirlar.count(QStringLiteral("gosterildi")), 1);
}

TEST_F(ProgramTest, ArgumanlarGonderildigiGibiGelir) {
    uygulamaKoy(QStringLiteral(LORBEK_TEST_UYGULAMASI));
    // "\xFF\xFE" is not valid UTF-8 and must arrive as an empty argument in its place. "-platform"
    // is an option Qt would take for itself, so its arrival shows that the arguments were read
    // before QApplication was built.
    const auto c = calistir({"a", "b c", "d", "\xFF\xFE", "son", "", "-platform"});
    ASSERT_EQ(c.kod, 0) << c.hata.toStdString();
    QStringList beklenen{QStringLiteral("giris surum=1 sayi=7")};
    for (const char* a : {"a", "b c", "d", "", "son", "", "-platform"}) {
        // Hex keeps spaces visible, and an empty argument still yields the non-empty line "arg ",
        // which the splitting doesn't drop.
        beklenen << QStringLiteral("arg ") + QString::fromLatin1(QByteArray(a).toHex());
    }
    // One entry line plus seven arguments.
    EXPECT_EQ(c.satirlar.mid(0, 8), beklenen);
}

TEST_F(ProgramTest, UygulamaKitapligiKullanilamazsa1DonerPencereGorunmez) {
    struct Durum {
        const char* ad;
        QString kitaplik;  // boşsa data/app.so yok
        const char* davranis;
        // Whether the library's entry gets far enough to write output before the run fails.
        bool girisCalisir;
    };
    const QString bozuk = baska.filePath(QStringLiteral("bozuk.so"));
    {
        // The inner block closes the file, and so flushes it, before it is copied as a library.
        QFile f(bozuk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bu bir kitaplık değil");
    }
    const Durum durumlar[] = {
        {"kitaplık yok", QString(), "kapat", false},
        {"giriş yok", QStringLiteral(LORBEK_GIRISSIZ_KITAPLIK), "kapat", false},
        {"bozuk dosya", bozuk, "kapat", false},
        {"giriş hata döner", QStringLiteral(LORBEK_TEST_UYGULAMASI), "hata", true},
        {"giriş istisna atar", QStringLiteral(LORBEK_TEST_UYGULAMASI), "istisna", true},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Without this, a case with no library would find the one from the case before.
        QFile::remove(kurulum.filePath(QStringLiteral("data/app.so")));
        if (!d.kitaplik.isEmpty()) uygulamaKoy(d.kitaplik);
        const auto c = calistir({"x"}, d.davranis);
        EXPECT_EQ(c.kod, 1);
        EXPECT_TRUE(c.hata.contains(QStringLiteral("lorbek: "))) << c.hata.toStdString();
        // Output lines exist exactly when the entry ran; both kinds of failure must still end with
        // code 1 and no shown window.
        EXPECT_EQ(!c.satirlar.isEmpty(), d.girisCalisir);
        EXPECT_FALSE(c.satirlar.contains(QStringLiteral("gosterildi")));
    }
}

}  // namespace
#endif
