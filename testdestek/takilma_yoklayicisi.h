#pragma once
// Ölçümlerin ortak GUI takılma ölçeri: bir işlem sürerken olay döngüsünün en uzun turu; yinelemeler
// boyunca dağılımı TurDagilimi tutar.
//   TakilmaYoklayicisi y; TurDagilimi d;
//   for (auto _ : durum) { y.basla(); gorevBekle(is()); d.ekle(y, y.bitir()); }
//   d.yaz(durum);  // tur_p50_ms, tur_p90_ms, en_uzun_tur_ms, en_uzun_turdaki_is_ms, ...
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

// Olay döngüsünün takılma yoklayıcısı: 1 ms'de bir tetiklenen zamanlayıcı, iki tetiği arasındaki
// en uzun aralığın aralığı aştığı kadarını tutar. GUI iş parçacığını tutan her iş bunu uzatır.
// Yüklü bir makinede iş parçacığı başka işler yüzünden de bekleyebilir: en uzun aralıkta GUI iş
// parçacığının kendi harcadığı işlemci süresi ayrıca tutulur (iş mi, bekleme mi).
namespace lorbek::test {

// Bütün turların dağılımı (yalnız en uzunu değil): 0,05 ms'lik kovalar, 200 ms ve uzunu son
// kovada. Yüzdelik kovanın üst sınırıdır.
class TurHistogrami {
  public:
    static constexpr qint64 kKovaNs = 50000;
    static constexpr int kKova = 4000;
    void ekle(qint64 ns) {
        ++kovalar_[std::size_t(std::clamp<qint64>(ns / kKovaNs, 0, kKova))];
        ++sayi_;
    }
    void ekle(const TurHistogrami& o) {
        for (std::size_t i = 0; i < kovalar_.size(); ++i) kovalar_[i] += o.kovalar_[i];
        sayi_ += o.sayi_;
    }
    void sifirla() {
        kovalar_.fill(0);
        sayi_ = 0;
    }
    qint64 sayi() const { return sayi_; }
    // p: 0-1; ms. Hiç tur yoksa 0.
    double yuzdelik(double p) const {
        if (sayi_ == 0) return 0;
        const auto hedef = qint64(std::max(1.0, std::ceil(p * double(sayi_))));
        qint64 toplam = 0;
        for (std::size_t i = 0; i < kovalar_.size(); ++i) {
            toplam += kovalar_[i];
            if (toplam >= hedef) return double(qint64(i + 1) * kKovaNs) / 1e6;
        }
        return double(qint64(kKova + 1) * kKovaNs) / 1e6;
    }

  private:
    std::array<qint64, kKova + 1> kovalar_{};
    qint64 sayi_ = 0;
};

class TakilmaYoklayicisi {
  public:
    TakilmaYoklayicisi() {
        zamanlayici_.setTimerType(Qt::PreciseTimer);
        zamanlayici_.setInterval(1);
        QObject::connect(&zamanlayici_, &QTimer::timeout, [this] { tetik(); });
        // Çalışmaya hazırken çekirdek bekleme süresi (çekirdek başkasındaydı); yoksa 0 kalır.
        kuyrukDosyasi_ = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    }
    ~TakilmaYoklayicisi() {
        if (kuyrukDosyasi_ >= 0) ::close(kuyrukDosyasi_);
    }
    TakilmaYoklayicisi(const TakilmaYoklayicisi&) = delete;
    TakilmaYoklayicisi& operator=(const TakilmaYoklayicisi&) = delete;
    // Her tetikte okunan birikimli bir bekleme sayacı (ns): en uzun aralıktaki artışı ayrıca
    // tutulur (GUI'nin bağlantı kilidini beklediği süre gibi; tur iş mi, kilit beklemesi mi).
    // Bu başlık uygulamayı bilmez: kaynak ölçümden verilir. basla()'dan önce.
    void setKilitBeklemesi(std::function<qint64()> toplamNs) {
        kilitKaynagi_ = std::move(toplamNs);
    }
    bool kilitBeklemesiVar() const { return bool(kilitKaynagi_); }
    // Tetiklerin alıcısı: tur izi (tur_izi.h) turları bununla ayırır.
    const QObject* zamanlayici() const { return &zamanlayici_; }
    void basla() {
        tumTurlar_.sifirla();
        tumIslemci_.sifirla();
        enUzun_ = 0;
        enUzunCpu_ = 0;
        enUzunGecis_ = 0;
        enUzunKuyruk_ = 0;
        enCokCpu_ = 0;
        enUzunKilit_ = 0;
        sonKilit_ = kilitNs();
        sonKuyruk_ = kuyrukNs();
        sonGecis_ = gonulluGecis();
        saat_.start();
        son_ = 0;
        sonCpu_ = cpuNs();
        zamanlayici_.start();
    }
    // En uzun gecikme, ms.
    double bitir() {
        tetik();
        zamanlayici_.stop();
        return double(std::max<qint64>(0, enUzun_ - 1000000)) / 1e6;
    }
    // En uzun aralıkta GUI iş parçacığının işlemci süresi, ms (bitir'den sonra).
    double enUzundakiIs() const { return double(enUzunCpu_) / 1e6; }
    // İş parçacığının en çok işlemci harcadığı tek aralık, ms (bitir'den sonra): yüklü makinede
    // en uzun aralık başka süreçlerin payıyla uzayabilir, bu onu ayırır.
    double enCokIs() const { return double(enCokCpu_) / 1e6; }
    // En uzun aralıkta iş parçacığının kendiliğinden beklediği kez (bitir'den sonra).
    long enUzundakiBekleme() const { return enUzunGecis_; }
    // En uzun aralıkta iş parçacığının hazır olup çekirdek beklediği süre, ms (bitir'den sonra):
    // aralığın bu kadarı başka iş parçacıklarının ya da süreçlerin payıdır.
    double enUzundakiKuyruk() const { return double(enUzunKuyruk_) / 1e6; }
    // En uzun aralıkta kilit beklemesi sayacının artışı, ms (bitir'den sonra; kaynak yoksa 0).
    double enUzundakiKilitBeklemesi() const { return double(enUzunKilit_) / 1e6; }
    // Her iki tetik arası: aralığı aşan süre ve iş parçacığının işlemci süresi (bitir'den sonra).
    const TurHistogrami& tumTurlar() const { return tumTurlar_; }
    const TurHistogrami& tumIslemci() const { return tumIslemci_; }

  private:
    static qint64 cpuNs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
    // İş parçacığının kendiliğinden bıraktığı (G/Ç, kilit beklemesi) geçişler.
    static long gonulluGecis() {
        rusage r{};
        getrusage(RUSAGE_THREAD, &r);
        return r.ru_nvcsw;
    }
    qint64 kuyrukNs() const {
        if (kuyrukDosyasi_ < 0) return 0;
        char tampon[128];
        const ssize_t n = ::pread(kuyrukDosyasi_, tampon, sizeof tampon - 1, 0);
        if (n <= 0) return 0;
        tampon[n] = '\0';
        long long calisma = 0, bekleme = 0;
        if (std::sscanf(tampon, "%lld %lld", &calisma, &bekleme) != 2) return 0;
        return bekleme;
    }
    qint64 kilitNs() const { return kilitKaynagi_ ? kilitKaynagi_() : 0; }
    void tetik() {
        const qint64 simdi = saat_.nsecsElapsed();
        const qint64 cpu = cpuNs();
        const long gecis = gonulluGecis();
        const qint64 kuyruk = kuyrukNs();
        const qint64 kilit = kilitNs();
        enCokCpu_ = std::max(enCokCpu_, cpu - sonCpu_);
        tumTurlar_.ekle(simdi - son_ - 1000000);
        tumIslemci_.ekle(cpu - sonCpu_);
        if (simdi - son_ > enUzun_) {
            enUzun_ = simdi - son_;
            enUzunCpu_ = cpu - sonCpu_;
            enUzunGecis_ = gecis - sonGecis_;
            enUzunKuyruk_ = kuyruk - sonKuyruk_;
            enUzunKilit_ = kilit - sonKilit_;
        }
        son_ = simdi;
        sonCpu_ = cpu;
        sonGecis_ = gecis;
        sonKuyruk_ = kuyruk;
        sonKilit_ = kilit;
    }
    QTimer zamanlayici_;
    QElapsedTimer saat_;
    TurHistogrami tumTurlar_;
    TurHistogrami tumIslemci_;
    qint64 son_ = 0;
    qint64 sonCpu_ = 0;
    qint64 enUzun_ = 0;
    qint64 enUzunCpu_ = 0;
    qint64 enCokCpu_ = 0;
    long sonGecis_ = 0;
    long enUzunGecis_ = 0;
    qint64 sonKuyruk_ = 0;
    qint64 enUzunKuyruk_ = 0;
    int kuyrukDosyasi_ = -1;
    std::function<qint64()> kilitKaynagi_;
    qint64 sonKilit_ = 0;
    qint64 enUzunKilit_ = 0;
};

// Yinelemelerin en uzun turlarının dağılımı. Tek bir kötü tur ortalamada kaybolur, hep aynı
// yinelemenin tek sayısı da yükün payını ayırmaz: her yinelemenin en uzun turu tutulur, p50, p90
// ve en büyüğü yazılır; en büyüğünde GUI iş parçacığının kendi işlemci süresi de.
class TurDagilimi {
  public:
    // Yoklayıcının bitir()inden sonra, o yinelemenin en uzun turuyla.
    void ekle(const TakilmaYoklayicisi& y, double tur) {
        if (turlar_.empty() || tur > enUzun()) {
            enUzundakiIs_ = y.enUzundakiIs();
            enUzundakiKuyruk_ = y.enUzundakiKuyruk();
            enUzundakiKilit_ = y.enUzundakiKilitBeklemesi();
        }
        kilitVar_ = kilitVar_ || y.kilitBeklemesiVar();
        turlar_.push_back(tur);
        enCokIs_ = std::max(enCokIs_, y.enCokIs());
        tumTurlar_.ekle(y.tumTurlar());
        tumIslemci_.ekle(y.tumIslemci());
    }
    // Yakın sıra yöntemiyle yüzdelik (p: 0-1); hiç tur yoksa 0.
    double yuzdelik(double p) const {
        if (turlar_.empty()) return 0;
        std::vector<double> s = turlar_;
        std::sort(s.begin(), s.end());
        const auto sira = std::size_t(std::max(1.0, std::ceil(p * double(s.size()))));
        return s[std::min(sira, s.size()) - 1];
    }
    double enUzun() const {
        return turlar_.empty() ? 0 : *std::max_element(turlar_.begin(), turlar_.end());
    }
    std::size_t sayi() const { return turlar_.size(); }

    // Google Benchmark'ın durumuna sayaç olarak; onEk sayaç adlarının başına ("arama_" gibi).
    template <class Durum>
    void yaz(Durum& durum, const std::string& onEk = {}) const {
        durum.counters[onEk + "tur_p50_ms"] = yuzdelik(0.5);
        durum.counters[onEk + "tur_p90_ms"] = yuzdelik(0.9);
        durum.counters[onEk + "en_uzun_tur_ms"] = enUzun();
        // Yüklü makinede tur başka süreçleri bekleyerek de uzar: en uzun turda iş parçacığının
        // kendi işlemci süresi ve herhangi bir turda harcadığı en çok işlemci süresi.
        durum.counters[onEk + "en_uzun_turdaki_is_ms"] = enUzundakiIs_;
        durum.counters[onEk + "en_cok_isli_tur_ms"] = enCokIs_;
        // En uzun turun çekirdek beklenerek geçen payı (iş parçacığı hazırdı, çekirdek
        // başkasındaydı).
        durum.counters[onEk + "en_uzun_turdaki_kuyruk_ms"] = enUzundakiKuyruk_;
        // Yoklayıcıya kilit beklemesi verildiyse: en uzun turun kilit beklenerek geçen payı.
        if (kilitVar_) durum.counters[onEk + "en_uzun_turdaki_kilit_bekleme_ms"] = enUzundakiKilit_;
        // Yinelemelerin bütün turları (her 1 ms'lik tetik bir tur; boşta olanlar da): kuyruğu
        // (p99, p99,9) ve turların işlemci süresinin kuyruğu.
        durum.counters[onEk + "tum_tur_p99_ms"] = tumTurlar_.yuzdelik(0.99);
        durum.counters[onEk + "tum_tur_p999_ms"] = tumTurlar_.yuzdelik(0.999);
        durum.counters[onEk + "tum_tur_islemci_p99_ms"] = tumIslemci_.yuzdelik(0.99);
        durum.counters[onEk + "tum_tur_islemci_p999_ms"] = tumIslemci_.yuzdelik(0.999);
    }

  private:
    std::vector<double> turlar_;
    double enUzundakiIs_ = 0;
    double enUzundakiKuyruk_ = 0;
    double enUzundakiKilit_ = 0;
    bool kilitVar_ = false;
    double enCokIs_ = 0;
    TurHistogrami tumTurlar_;
    TurHistogrami tumIslemci_;
};

}  // namespace lorbek::test
