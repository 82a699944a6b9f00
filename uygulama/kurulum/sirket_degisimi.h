#pragma once
// Kurulum kökünün şirket değişimi. İstenen değişimler istendikleri sırayla çalışır; her biri
// açık veritabanını kapatıp hedef şirketinkini açar ve hizmetleri yeniden kurar. Bir adım
// başarısız olursa önceki şirket hizmetleriyle geri gelir (kayıt yazılamasa da) ve hata çağırana
// gider. Eşlemeden sonraki veritabanı geçişi de aynı geri alınabilir yoldan gider.

#include <qcoro/qcorotask.h>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

#include "altyapi/tamamlayici.h"

namespace lorbek {

class FirmaBosaltma;
class KesintiKurulumu;
class KurulumKoku;
class Veritabani;

class SirketDegisimi {
  public:
    // Değişimin hangi adımda olduğu; ekranlar yalnız `bos` iken değişim önerir.
    enum class Asama {
        bos,           // değişim yok
        sirada,        // önceki değişimin ya da süren boşaltmanın bitmesi bekleniyor
        durduruluyor,  // hizmetler duruyor, açık veritabanı kapanıyor
        aciliyor,      // cihaz kaydı yazılıyor, hedefin veritabanı açılıyor
        kuruluyor,     // hedefin hizmetleri kuruluyor
        geriAliniyor,  // bir adım başarısız oldu: önceki şirket geri geliyor
        siliniyor,     // cihaz çıkarılıyor: açık veritabanı silindi, yenisi açılıyor
    };

    // Değişim dışında açık veritabanını kapatıp yenisini açan iş (cihazın çıkarılması) bunu
    // tutarken de değişim sürüyor sayılır: kabuk kapalı veritabanını okumaz, seçiciler değişim
    // önermez, istenen değişim sıraya girer. Bırakılınca (hata yolunda da) biter ve kök bildirir.
    class Tutma {
      public:
        Tutma(Tutma&&) = delete;
        ~Tutma();

      private:
        friend class SirketDegisimi;
        Tutma(SirketDegisimi& d, quint64 no, Tamamlayici<> bitis)
            : d_(d), no_(no), bitis_(std::move(bitis)) {}
        SirketDegisimi& d_;
        quint64 no_;
        Tamamlayici<> bitis_;
    };
    // Süren bir değişim varken çağrılmaz (çağıran önce bitmesini bekler).
    std::unique_ptr<Tutma> tut();

    SirketDegisimi(KesintiKurulumu& kok, KurulumKoku& koku, FirmaBosaltma& bosaltma)
        : kok_(kok), koku_(koku), bosaltma_(bosaltma) {}
    SirketDegisimi(const SirketDegisimi&) = delete;
    SirketDegisimi& operator=(const SirketDegisimi&) = delete;

    // Değişimi sıraya koyar ve bitişini verir: bilinmeyen şirket "Bilinmeyen firma."
    // (ArgumanHatasi "firmaId"); etkin şirket istenirse bir şey olmaz.
    QCoro::Task<> iste(qint64 firmaId);
    // Sıradaki son değişimin bitişi; değişim yoksa boş.
    std::optional<Tamamlayici<>> suren() const;
    Asama asama() const { return asama_; }

    // Açık veritabanını `hedef`inkiyle değiştirir: hizmetler durur, açık veritabanı kapanır,
    // `kaydaYaz` ise cihaz kaydının etkin şirketi yazılır, hedef açılır, okuma modeli kurulur ve
    // `adres` verildiyse hizmetler kurulur. Bir adım başarısızsa önceki şirket hizmetleriyle
    // döner, hata yükselir. Kapanan veritabanının kapanışıyla aynı yazma kuyruğu işinde sayılan
    // gönderilmemiş olay ve ek sayısını verir (bilinmiyorsa boş): kapanmış dosyaya artık
    // yazılamaz, sayı kesindir.
    QCoro::Task<std::optional<qint64>> veritabaniniDegistir(std::optional<qint64> hedef,
                                                            std::optional<QString> adres,
                                                            bool kaydaYaz);

  private:
    struct Degisim {
        quint64 no;
        Tamamlayici<> bitis;
    };

    QCoro::Task<> govde(std::optional<Degisim> onceki, Degisim benim, qint64 firmaId);
    QCoro::Task<> degistir(qint64 firmaId);
    // Açık veritabanını kapatır; kapanışla aynı işte sayılan bekleyeni boşaltmaya saklanır.
    QCoro::Task<std::optional<qint64>> kapatVeSakla(std::shared_ptr<Veritabani> vt);
    // Her adım kendi başına; hataları raporlanır.
    QCoro::Task<> geriDon(std::optional<qint64> oncekiId, std::optional<QString> adres);

    KesintiKurulumu& kok_;
    KurulumKoku& koku_;
    // Kapanan veritabanının bekleyen sayısı ona saklanır; değişim süren boşaltmayı bekler.
    FirmaBosaltma& bosaltma_;
    std::optional<Degisim> degisim_;
    quint64 sonraki_ = 0;
    Asama asama_ = Asama::bos;
};

}  // namespace lorbek
