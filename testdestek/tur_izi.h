#pragma once
// GUI iş parçacığının tur izi: en uzun turlarda hangi olaylar hangi alıcılarda ne kadar sürdü,
// iş parçacığının kendi işlemci süresi ne kadardı. Takılma yoklayıcısı turun uzunluğunu verir, bu
// iz içini: yalnız "en uzun tur 20 ms" değil, "o turda 14 ms'lik bir MetaCall, 5 ms'lik bir
// UpdateRequest".
//
// Test ve ölçüm programlarının uygulama nesnesi (qt_uygulamasi.h) her olayın başında ve sonunda
// etkin izi çağırır; GUI iş parçacığının dış olayları (iç içe olmayanlar) kaydedilir, iç içe
// olanlar yalnız sayılır. Turları yoklayıcının zamanlayıcısının tetikleri ayırır: bir tetikten
// sonrakine dek olan her şey bir turdur (yoklayıcının ölçtüğü aralık). Yalnız en uzun ve en çok
// işlemci harcayan birkaç tur saklanır; bellek ve maliyet turun olay sayısıyla sınırlıdır.
//
// İz her olayda saatleri okur (tur başına birkaç yüz mikrosaniye): yalnız ortamda OLCUM_TUR_IZI=1
// iken açılır, ölçülen sayılar izsiz koşudandır.
//
//   TakilmaYoklayicisi y; TurIzi iz;
//   iz.basla(y.zamanlayici()); y.basla(); ...; y.bitir(); iz.bitir();
//   std::fputs(iz.rapor().toLocal8Bit(), stderr);
#include <sys/resource.h>
#include <QByteArray>
#include <QEvent>
#include <QMetaEnum>
#include <QObject>
#ifdef QT_GUI_LIB  // çekirdeğin programları yalnız Qt Core'a bağlanır
#include <QPaintEvent>
#include <QRegion>
#endif
#include <QString>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <ctime>
#include <vector>

namespace lorbek::test {

class TurIzi {
  public:
    // Turun bir dış olayı.
    struct Olay {
        qint64 basNs = 0;  // turun başından
        qint64 sureNs = 0;
        qint64 cpuNs = 0;
        const char* sinif = "";
        QString ad;  // alıcının objectName'i
        int tur = 0;
        int icOlay = 0;  // içinde işlenen olaylar (iç içe notify)
        // İş parçacığının olay sürerken kendiliğinden bıraktığı (kilit, G/Ç, uyku) ve elinden
        // alındığı (çekirdek başkasına verildi) kez: süre işlemciden uzunsa hangisi.
        long birakma = 0;
        long alinma = 0;
        // İçindeki Paint olaylarının bölgelerinin toplam alanı (piksel; iç içe widget'lar üst
        // üste sayılır): çizimin ne kadar yeri yeniden boyadığı.
        qint64 piksel = 0;
    };
    struct Tur {
        qint64 basNs = 0;   // izin başından
        qint64 sureNs = 0;  // iki tetik arası
        qint64 cpuNs = 0;   // iş parçacığının işlemci süresi
        int olaySayisi = 0;
        long birakma = 0;
        long alinma = 0;
        std::vector<Olay> olaylar;  // en uzun süren olaylar önce
    };

    explicit TurIzi(int saklanan = 4, int turBasinaOlay = 12)
        : saklanan_(saklanan), turBasinaOlay_(turBasinaOlay) {}
    ~TurIzi() { bitir(); }
    TurIzi(const TurIzi&) = delete;
    TurIzi& operator=(const TurIzi&) = delete;

    // Ortam izi istiyor mu (OLCUM_TUR_IZI boş değil ve "0" değil).
    static bool istendi() {
        static const bool istek = [] {
            const QByteArray d = qgetenv("OLCUM_TUR_IZI");
            return !d.isEmpty() && d != "0";
        }();
        return istek;
    }

    // İz başlar (istendiyse); `tetik` yoklayıcının zamanlayıcısı (turların sınırı). Aynı anda tek
    // iz etkindir.
    void basla(const QObject* tetik) {
        if (!istendi()) return;
        basladi_ = true;
        tetik_ = tetik;
        gui_ = QThread::currentThread();
        enUzun_.clear();
        enCokIsli_.clear();
        suren_.clear();
        derinlik_ = 0;
        bas_ = duvarNs();
        turBas_ = -1;
        etkin().store(this, std::memory_order_release);
    }
    void bitir() {
        TurIzi* ben = this;
        etkin().compare_exchange_strong(ben, nullptr);
    }

    const std::vector<Tur>& enUzunTurlar() const { return enUzun_; }
    const std::vector<Tur>& enCokIsliTurlar() const { return enCokIsli_; }

    // Okunur rapor: en uzun turlar ve en çok işlemci harcayanlar, her birinde en uzun olaylar.
    QString rapor(const QString& baslik = {}) const {
        if (!basladi_)
            return QStringLiteral("%1 tur izi kapalı (OLCUM_TUR_IZI=1 ile açılır)\n").arg(baslik);
        QString r;
        const auto ms = [](qint64 ns) { return QString::number(double(ns) / 1e6, 'f', 2); };
        const auto yaz = [&](const char* ad, const std::vector<Tur>& turlar) {
            r += QStringLiteral("%1 %2:\n").arg(baslik, QLatin1String(ad));
            for (const Tur& t : turlar) {
                // Saatin (CLOCK_MONOTONIC) değeri de: perf'in örnekleri (-k CLOCK_MONOTONIC) turun
                // aralığıyla süzülebilsin.
                r += QStringLiteral(
                         "  tur %1 ms (işlemci %2 ms, %3 olay, bıraktı %4, elinden alındı %5) "
                         "%6. sn'de (saat %7-%8)\n")
                         .arg(ms(t.sureNs), ms(t.cpuNs))
                         .arg(t.olaySayisi)
                         .arg(t.birakma)
                         .arg(t.alinma)
                         .arg(double(t.basNs) / 1e9, 0, 'f', 1)
                         .arg(double(bas_ + t.basNs) / 1e9, 0, 'f', 6)
                         .arg(double(bas_ + t.basNs + t.sureNs) / 1e9, 0, 'f', 6);
                for (const Olay& o : t.olaylar) {
                    r += QStringLiteral("    +%1 %2 ms (işlemci %3) %4%5 %6%7%8%9\n")
                             .arg(ms(o.basNs), ms(o.sureNs), ms(o.cpuNs), QLatin1String(o.sinif),
                                  o.ad.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(o.ad),
                                  olayAdi(o.tur),
                                  o.icOlay ? QStringLiteral(" (%1 iç olay)").arg(o.icOlay)
                                           : QString(),
                                  o.birakma || o.alinma
                                      ? QStringLiteral(" [bıraktı %1, elinden alındı %2]")
                                            .arg(o.birakma)
                                            .arg(o.alinma)
                                      : QString(),
                                  o.piksel ? QStringLiteral(" %1 piksel boyandı").arg(o.piksel)
                                           : QString());
                }
            }
        };
        yaz("en uzun turlar", enUzun_);
        yaz("en çok işlemci harcayan turlar", enCokIsli_);
        return r;
    }

    // Uygulama nesnesinin notify'ından; olay GUI iş parçacığında değilse false.
    static bool olayBasladi(QObject* alici, QEvent* olay) {
        TurIzi* iz = etkin().load(std::memory_order_acquire);
        if (!iz || QThread::currentThread() != iz->gui_) return false;
        iz->basladi(alici, olay);
        return true;
    }
    static void olayBitti() {
        if (TurIzi* iz = etkin().load(std::memory_order_acquire)) iz->bitti();
    }

  private:
    static std::atomic<TurIzi*>& etkin() {
        static std::atomic<TurIzi*> e{nullptr};
        return e;
    }
    static qint64 saatNs(clockid_t saat) {
        timespec t{};
        clock_gettime(saat, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
    static qint64 duvarNs() { return saatNs(CLOCK_MONOTONIC); }
    static qint64 cpuNs() { return saatNs(CLOCK_THREAD_CPUTIME_ID); }
    static rusage kullanim() {
        rusage r{};
        getrusage(RUSAGE_THREAD, &r);
        return r;
    }
    static QString olayAdi(int tur) {
        const QMetaEnum e = QMetaEnum::fromType<QEvent::Type>();
        const char* ad = e.valueToKey(tur);
        return ad ? QString::fromLatin1(ad) : QString::number(tur);
    }

    void basladi(QObject* alici, QEvent* olay) {
        if (derinlik_++ > 0) {
            ++icOlay_;
#ifdef QT_GUI_LIB
            if (olay->type() == QEvent::Paint && !suren_.empty()) {
                for (const QRect& r : static_cast<QPaintEvent*>(olay)->region())
                    suren_.back().piksel += qint64(r.width()) * r.height();
            }
#endif
            return;
        }
        const qint64 simdi = duvarNs();
        const qint64 cpu = cpuNs();
        if (alici == tetik_ && olay->type() == QEvent::Timer) turBitti(simdi, cpu);
        if (turBas_ < 0) {
            turBas_ = simdi;
            turCpu_ = cpu;
            turKullanim_ = kullanim();
        }
        olayBas_ = simdi;
        olayCpu_ = cpu;
        olayKullanim_ = kullanim();
        icOlay_ = 0;
        Olay o;
        o.basNs = simdi - turBas_;
        o.sinif = alici->metaObject()->className();
        o.ad = alici->objectName();
        o.tur = int(olay->type());
        suren_.push_back(std::move(o));
    }
    void bitti() {
        if (derinlik_ == 0 || --derinlik_ > 0) return;
        Olay& o = suren_.back();
        o.sureNs = duvarNs() - olayBas_;
        o.cpuNs = cpuNs() - olayCpu_;
        o.icOlay = icOlay_;
        const rusage k = kullanim();
        o.birakma = k.ru_nvcsw - olayKullanim_.ru_nvcsw;
        o.alinma = k.ru_nivcsw - olayKullanim_.ru_nivcsw;
    }
    // Tetik geldi: önceki tetikten bu yana olan tur kapanır.
    void turBitti(qint64 simdi, qint64 cpu) {
        const rusage k = kullanim();
        if (turBas_ >= 0) {
            Tur t;
            t.birakma = k.ru_nvcsw - turKullanim_.ru_nvcsw;
            t.alinma = k.ru_nivcsw - turKullanim_.ru_nivcsw;
            t.basNs = turBas_ - bas_;
            t.sureNs = simdi - turBas_;
            t.cpuNs = cpu - turCpu_;
            t.olaySayisi = int(suren_.size());
            sakla(enUzun_, t, &Tur::sureNs);
            sakla(enCokIsli_, t, &Tur::cpuNs);
        }
        suren_.clear();
        turBas_ = simdi;
        turCpu_ = cpu;
        turKullanim_ = k;
    }
    // Tur, ölçütüne göre saklananlara girerse olaylarıyla eklenir (en büyük önce).
    void sakla(std::vector<Tur>& liste, const Tur& t, qint64 Tur::*olcut) {
        if (int(liste.size()) >= saklanan_ && liste.back().*olcut >= t.*olcut) return;
        Tur kopya = t;
        kopya.olaylar = suren_;
        std::sort(kopya.olaylar.begin(), kopya.olaylar.end(),
                  [](const Olay& a, const Olay& b) { return a.sureNs > b.sureNs; });
        if (int(kopya.olaylar.size()) > turBasinaOlay_) kopya.olaylar.resize(turBasinaOlay_);
        const auto yer =
            std::upper_bound(liste.begin(), liste.end(), kopya,
                             [olcut](const Tur& a, const Tur& b) { return a.*olcut > b.*olcut; });
        liste.insert(yer, std::move(kopya));
        if (int(liste.size()) > saklanan_) liste.pop_back();
    }

    int saklanan_;
    int turBasinaOlay_;
    bool basladi_ = false;
    const QObject* tetik_ = nullptr;
    QThread* gui_ = nullptr;
    qint64 bas_ = 0;
    qint64 turBas_ = -1;
    qint64 turCpu_ = 0;
    rusage turKullanim_{};
    qint64 olayBas_ = 0;
    qint64 olayCpu_ = 0;
    rusage olayKullanim_{};
    int derinlik_ = 0;
    int icOlay_ = 0;
    std::vector<Olay> suren_;
    std::vector<Tur> enUzun_;
    std::vector<Tur> enCokIsli_;
};

}  // namespace lorbek::test
