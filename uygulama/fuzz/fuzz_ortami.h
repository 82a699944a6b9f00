#pragma once
// Uygulama fuzz hedeflerinin ortak düzeneği: Qt uygulaması, girdiden alan okuyan küçük okuyucu,
// tek yanıtı veren sahte HTTP istemcisi ve her girdiden önce aynı başlangıç durumuna dönen
// şifreli veritabanı. Hedefler libFuzzer ile de, CI'nın derlemi yeniden oynatan sıradan test
// yapısıyla da derlenir; bu yüzden yalnız standart C++ ve Qt kullanılır.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ag/ag_hatasi.h"
#include "ag/http_istemcisi.h"
#include "gorev_bekle.h"
#include "veri/baglanti.h"
#include "veri/veritabani.h"

namespace lorbek::fuzz {

// Olay döngüsü ve coroutine'ler için süreç boyu tek QCoreApplication.
inline void uygulamaKur() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char ad[] = "lorbek-fuzz";
    static char* argv[] = {ad, nullptr};
    static QCoreApplication uygulama(argc, argv);
}

// Girdiyi baştan sona alan alan okur; girdi bitince sıfır ve boş metin verir.
class Okuyucu {
  public:
    Okuyucu(const std::uint8_t* veri, std::size_t boy) : veri_(veri), boy_(boy) {}

    bool bitti() const { return konum_ >= boy_; }
    std::uint8_t bayt() { return bitti() ? 0 : veri_[konum_++]; }
    bool evet() { return bayt() & 1; }
    // [0, ust] aralığında; 255'ten büyük üst sınırda iki bayttan.
    int sayi(int ust) {
        if (ust <= 0) return 0;
        unsigned v = bayt();
        if (ust > 255) v = v << 8 | bayt();
        return static_cast<int>(v % static_cast<unsigned>(ust + 1));
    }

    // En çok `enCok` baytlık bir parça (boyu girdiden).
    QByteArray parca(int enCok = 255) {
        const int n = std::min<int>(sayi(enCok), static_cast<int>(boy_ - std::min(konum_, boy_)));
        QByteArray b(reinterpret_cast<const char*>(veri_ + konum_), n);
        konum_ += static_cast<std::size_t>(n);
        return b;
    }
    // Metin: UTF-8 ya da (eşi olmayan vekillere de yer olsun diye) ham UTF-16.
    QString metin(int enCok = 255) {
        const bool utf16 = evet();
        const QByteArray b = parca(enCok);
        if (!utf16) return QString::fromUtf8(b);
        QString s(b.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < s.size(); ++i) {
            s[i] = QChar(static_cast<char16_t>(static_cast<std::uint8_t>(b[2 * i]) |
                                               static_cast<std::uint8_t>(b[2 * i + 1]) << 8));
        }
        return s;
    }
    std::optional<QString> belki(int enCok = 255) {
        if (!evet()) return std::nullopt;
        return metin(enCok);
    }
    // Girdinin kalanı.
    QByteArray kalan() {
        const std::size_t bas = std::min(konum_, boy_);
        konum_ = boy_;
        return QByteArray(reinterpret_cast<const char*>(veri_ + bas),
                          static_cast<qsizetype>(boy_ - bas));
    }

  private:
    const std::uint8_t* veri_;
    std::size_t boy_;
    std::size_t konum_ = 0;
};

// Her isteğe aynı yanıtı verir; `enCok` istekten sonra ağ hatası.
class SahteHttp : public HttpIstemcisi {
  public:
    SahteHttp(HttpCevabi cevap, int enCok) : cevap_(std::move(cevap)), kalan_(enCok) {}

    QCoro::Task<HttpCevabi> gonder(HttpIstegi istek) override {
        istekler.push_back(std::move(istek));
        if (kalan_-- <= 0)
            throw AgHatasi(AgNedeni::sunucuyaUlasilamiyor, QStringLiteral("fuzz: istek bitti"));
        co_return cevap_;
    }

    std::vector<HttpIstegi> istekler;

  private:
    HttpCevabi cevap_;
    int kalan_;
};

// "durum\nAd: değer\n...\n\ngövde" biçimindeki girdiden HTTP yanıtı. Durum satırı sayı değilse
// 200; boş satır yoksa başlıklardan sonrası gövdedir.
inline HttpCevabi httpCevabi(const QByteArray& girdi) {
    HttpCevabi c;
    qsizetype konum = girdi.indexOf('\n');
    bool tamam = false;
    c.durum = girdi.left(konum < 0 ? girdi.size() : konum).trimmed().toInt(&tamam);
    if (!tamam) c.durum = 200;
    if (konum < 0) return c;
    ++konum;
    while (konum < girdi.size()) {
        qsizetype son = girdi.indexOf('\n', konum);
        if (son < 0) son = girdi.size();
        const QByteArray satir = girdi.mid(konum, son - konum);
        konum = son + 1;
        if (satir.isEmpty()) break;
        const qsizetype iki = satir.indexOf(':');
        if (iki > 0) c.basliklar.append({satir.left(iki).trimmed(), satir.mid(iki + 1).trimmed()});
    }
    if (konum < girdi.size()) c.govde = girdi.mid(konum);
    return c;
}

// Geçici klasörde şifreli bir şirket veritabanı. `kur` başlangıç durumunu yazar; kurulumdan sonra
// tablolar belleğe kopyalanır ve her girdiden önce geri yüklenir (anahtar türetmesi yalnız bir
// kez, ya da veritabanı bir girdide silinince yeniden ödenir). Sanal tablolar (tam metin dizini)
// atlanır: içerikleri kendi gölge tablolarındadır ve onlar geri yüklenir.
class TabanVeritabani {
  public:
    using Kurucu = std::function<void(Veritabani&)>;

    explicit TabanVeritabani(Kurucu kur) : kur_(std::move(kur)) { ac(); }

    std::shared_ptr<Veritabani> vt() const { return vt_; }
    const QString& anahtar() const { return anahtar_; }

    // Girdiden önce: başlangıç durumu.
    void geriYukle() {
        if (!vt_->acik()) {
            vt_.reset();
            QFile::remove(yol());
            ac();
            return;
        }
        Baglanti& db = vt_->db();
        db.islem([&] {
            for (const QString& t : tablolar_) {
                db.calistir(QStringLiteral("DELETE FROM main.\"%1\"").arg(t));
                db.calistir(
                    QStringLiteral("INSERT INTO main.\"%1\" SELECT * FROM taban.\"%1\"").arg(t));
            }
        });
    }

  private:
    QString yol() const { return klasor_.filePath(QStringLiteral("lorbek-7.db")); }

    void ac() {
        vt_ = gorevBekle(Veritabani::ac(anahtar_, yol()));
        if (kur_) kur_(*vt_);
        Baglanti& db = vt_->db();
        db.calistir(QStringLiteral("ATTACH DATABASE ':memory:' AS taban KEY ''"));
        tablolar_.clear();
        for (const Satir& s :
             db.sorgu(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' AND "
                                     "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND "
                                     "coalesce(sql, '') NOT LIKE 'CREATE VIRTUAL%'"))) {
            const QString t = s.metin(u"name").value_or(QString());
            tablolar_ << t;
            db.calistir(
                QStringLiteral("CREATE TABLE taban.\"%1\" AS SELECT * FROM main.\"%1\"").arg(t));
        }
    }

    QTemporaryDir klasor_;
    Kurucu kur_;
    QString anahtar_ = QStringLiteral("ZnV6ei1hbmFodGFyLWZ1enotYW5haHRhci1mdXp6LWE=");
    std::shared_ptr<Veritabani> vt_;
    QStringList tablolar_;
};

}  // namespace lorbek::fuzz
