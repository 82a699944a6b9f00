#include "yazdirma/ag_yazici.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include "altyapi/ilk_sinyal.h"
#include "altyapi/koruma.h"
#include "altyapi/sinirla.h"
#include "altyapi/tamamlayici.h"
#include "yazdirma/fis_esc_pos.h"
#include "yazdirma/ham_baglanti.h"

namespace lorbek {

namespace {

// Olay döngüsünün bir sonraki turu. ilkSinyal'in bekleyeni sinyalin yayımı içinde sürer;
// uyanan taraf soketi ya da bağlantıyı kendi sinyali içinde yok etmesin diye önce tur değişir.
QCoro::Task<> yaziciSonrakiTur() {
    Tamamlayici<> tur;
    QTimer::singleShot(0, QCoreApplication::instance(),
                       korumali("yazıcı soketi", [tur] { tur.tamamla(); }));
    co_await tur;
}

[[noreturn]] void baglantiBirakildi() {
    throw SoketHatasi(QAbstractSocket::UnknownSocketError, QStringLiteral("Bağlantı bırakıldı."));
}

// Yarışın paylaşılan durumu: bitti kurulduktan sonra açılan bağlantı hemen yok edilir.
struct Yaris {
    bool bitti = false;
    std::unique_ptr<HamBaglanti> baglanti;
};

// Bağlantının yazılabilir ya da okunabilir olmasını bekler. Yarış biterken bağlantı yok
// edilirse bekleyen uyanır ve bırakıldığını görür.
QCoro::Task<> baglantiBekle(HamBaglanti* b, void (HamBaglanti::*sinyal)(), bool yazma) {
    QPointer<HamBaglanti> izlenen = b;
    auto olay = ilkSinyal(b, sinyal, false);
    if (yazma) {
        b->yazilabilirBekle();
    } else {
        b->okunabilirBekle();
    }
    co_await olay;
    auto tur = yaziciSonrakiTur();
    co_await tur;
    if (!izlenen) baglantiBirakildi();
}

// Bütün baytları yazar, yazma yönünü kapatır ve karşının bağlantıyı kapatmasını bekler: yazıcı
// baytların sonunu okuyunca kapatır. Hemen kapatmak, henüz iletilmemiş baytlarla başarı
// bildirmek olurdu. Karşı baytların hepsini okumadan kapatırsa (çekirdeği bağlantıyı sıfırlar ya
// da baytlar ona hiç ulaşmaz) bağlantı hatasıdır, başarı değil.
QCoro::Task<> yazVeKapat(HamBaglanti* b, QByteArray veri) {
    qint64 yazilan = 0;
    while (yazilan < veri.size()) {
        yazilan += b->yaz(veri.constData() + yazilan, veri.size() - yazilan);
        if (yazilan < veri.size()) {
            auto bekleme = baglantiBekle(b, &HamBaglanti::yazilabilir, true);
            co_await bekleme;
        }
    }
    b->yazmayiKapat();
    while (!b->okuVeKapandiMi()) {
        auto bekleme = baglantiBekle(b, &HamBaglanti::okunabilir, false);
        co_await bekleme;
    }
    if (b->ulasmayanVar()) {
        throw SoketHatasi(QAbstractSocket::RemoteHostClosedError,
                          QStringLiteral("Yazıcı fişin sonunu almadan kapattı."));
    }
}

QCoro::Task<> gonder(std::shared_ptr<Yaris> y, QByteArray veri, AgYazici::Baglayici baglayici,
                     QString makine, quint16 kapi) {
    auto acilis = baglayici(makine, kapi);
    std::unique_ptr<QTcpSocket> soket = co_await acilis;
    if (y->bitti) co_return;  // süre dolmuş: bağlantı burada yok edilir
    if (!soket) baglantiBirakildi();
    y->baglanti = HamBaglanti::devral(*soket);
    soket.reset();
    auto yazim = yazVeKapat(y->baglanti.get(), std::move(veri));
    co_await yazim;
}

[[noreturn]] void soketHatasi(const QTcpSocket& s) {
    throw SoketHatasi(static_cast<int>(s.error()), s.errorString());
}

}  // namespace

AgYazici::AgYazici(QString makine, int kapi, KodSayfasi kodSayfasi, Baglayici baglayici,
                   Bekle bekle, std::chrono::milliseconds sure)
    : makine_(std::move(makine)),
      kapi_(kapi),
      kodSayfasi_(kodSayfasi),
      baglayici_(std::move(baglayici)),
      bekle_(std::move(bekle)),
      sure_(sure) {}

AgYazici AgYazici::adresten(const QString& adres, KodSayfasi kodSayfasi) {
    QString makine = adres;
    int kapi = kVarsayilanKapi;
    const qsizetype iki = adres.lastIndexOf(u':');
    if (iki > 0) {
        const QString son = adres.mid(iki + 1).trimmed();
        bool rakam = !son.isEmpty();
        for (QChar c : son) rakam = rakam && c >= u'0' && c <= u'9';
        if (rakam) {
            makine = adres.left(iki);
            // Ayraçsız IPv6 adresi kapıdan ayrılamaz: bağlanmadan, adresin tamamıyla başarısız.
            const QString m = makine.trimmed();
            if (m.contains(u':') && !(m.startsWith(u'[') && m.endsWith(u']')))
                return AgYazici(adres.trimmed(), 0, kodSayfasi);
            bool tamam = false;
            const int k = son.toInt(&tamam);
            kapi = tamam && k >= 1 && k <= 65535 ? k : 0;
        }
    }
    makine = makine.trimmed();
    // IPv6 adresi köşeli ayraç içinde yazılır; bağlanırken ayraçsız.
    if (makine.size() > 2 && makine.startsWith(u'[') && makine.endsWith(u']'))
        makine = makine.mid(1, makine.size() - 2);
    return AgYazici(makine, kapi, kodSayfasi);
}

QCoro::Task<> AgYazici::yazdir(FisBelgesi belge) {
    const QByteArray veri = fisEscPos(belge, kodSayfasi_);
    const QString makine = makine_;
    if (kapi_ < 1 || kapi_ > 65535) throw YazdirmaHatasi(yaziciyaBaglanilamadi(makine));

    auto yaris = std::make_shared<Yaris>();
    auto gonderim = gonder(yaris, veri, baglayici_, makine, static_cast<quint16>(kapi_));
    auto sinirli = sinirla<void>(std::move(gonderim), sure_, bekle_);
    std::exception_ptr hata;
    try {
        co_await sinirli;
    } catch (const ZamanAsimiHatasi&) {
        hata = std::make_exception_ptr(YazdirmaHatasi(yaziciyaBaglanilamadi(makine)));
    } catch (const SoketHatasi&) {
        hata = std::make_exception_ptr(YazdirmaHatasi(yaziciyaBaglanilamadi(makine)));
    } catch (...) {
        hata = std::current_exception();
    }
    // Yarış bitti: geç açılan bağlantı yazmadan yok edilir, açık olan burada bırakılır.
    yaris->bitti = true;
    yaris->baglanti.reset();
    if (hata) std::rethrow_exception(hata);
}

QCoro::Task<std::unique_ptr<QTcpSocket>> AgYazici::gercekBagla(QString makine, quint16 kapi) {
    auto s = std::make_unique<QTcpSocket>();
    s->connectToHost(makine, kapi);
    // Ad çözme, bağlanma ve hata durum değişikliğiyle biter (hata: bağlı değil).
    while (s->state() != QAbstractSocket::ConnectedState) {
        if (s->state() == QAbstractSocket::UnconnectedState) soketHatasi(*s);
        auto degisim =
            ilkSinyal(s.get(), &QAbstractSocket::stateChanged, QAbstractSocket::UnconnectedState);
        co_await degisim;
        auto tur = yaziciSonrakiTur();
        co_await tur;
    }
    co_return s;
}

}  // namespace lorbek
