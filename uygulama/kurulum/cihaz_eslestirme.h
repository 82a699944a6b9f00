#pragma once
// Kurulum kökünün cihazın ne olduğunu değiştiren işleri: eşleme (kod, QR ya da işletme girişi) ve
// ardından yapılanlar, cihazı hesaptan çıkarma, paylaşımlı cihaza geçiş ve hizmetin cihazı iptal
// etmesinden sonraki temizlik. Kök bunları ekranlara kendi adıyla verir.

#include <qcoro/qcorotask.h>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ag/eslesme.h"
#include "kurulum/firma_ozeti.h"

namespace lorbek {

class AcikKasa;
class FirmaBosaltma;
class KesintiKurulumu;
class KurulumKoku;
class SirketDegisimi;

class CihazEslestirme {
  public:
    // Cihazın durumu (cihaz kaydından ve göndericiden okunur).
    enum class Durum {
        eslenmemis,      // boş cihaz kaydı, yeni cihaz veritabanı açık, hizmet yok
        tekKullanicili,  // eşlenmiş; etkin şirketin hizmetleri çalışıyor
        paylasimli,      // eşlenmiş ve paylaşımlı: veritabanları profil biçiminde
        silindi,         // hizmet cihazı iptal etti, gönderici yerel veriyi sildi
    };
    // Süren iş.
    enum class Islem { yok, esleniyor, cikariliyor, paylasimliyaGeciliyor };

    CihazEslestirme(KesintiKurulumu& kok, KurulumKoku& koku, SirketDegisimi& degisim,
                    FirmaBosaltma& bosaltma)
        : kok_(kok), koku_(koku), degisim_(degisim), bosaltma_(bosaltma) {}
    CihazEslestirme(const CihazEslestirme&) = delete;
    CihazEslestirme& operator=(const CihazEslestirme&) = delete;

    Durum durum() const;
    Islem islem() const { return islem_; }

    Eslesme eslesme() const;
    QCoro::Task<EslesmeSonucu> eslestir(QString aboneAdresi, QString cihazAdi,
                                        std::optional<QString> kod,
                                        std::optional<QString> qrBelirteci);
    QCoro::Task<EslesmeSonucu> girisYap(std::optional<QString> abone, QString cihazAdi,
                                        QString eposta, QString parola);
    // Bekleyen bir şey varsa "Gönderilmemiş kayıtlar var."; yoksa yerel her şey silinir. Silme
    // yarıda kalamaz: bir adım başarısız olursa cihaz eşlenmiş, veritabanı açık ve hizmetler
    // çalışır durumda kalır ve kCikarilamadi (durum hatası) yükselir; asıl neden raporlanır.
    QCoro::Task<> cihaziCikar();
    static inline const QString kCikarilamadi = QStringLiteral(
        "Cihaz çıkarılamadı; bu cihazdaki veriler yerinde duruyor. Yeniden deneyin.");
    QCoro::Task<> paylasimliyaGecir(QMap<qint64, QString> profil, std::shared_ptr<AcikKasa> kasa);
    // Göndericinin her bildiriminde: yerel veriyi sildiyse dosyalar da gider.
    void silindiMi();
    // Cihaz çıkarıldıktan sonra kabuğun beklediği iş.
    void setCikarilmaKancasi(std::function<QCoro::Task<>()> kanca) {
        cikarilma_ = std::move(kanca);
    }

  private:
    // Eşlemenin meta yazımları yazma kuyruğunda; eşleme onları bitişinde bekler (hatası
    // eşlemenin hatasıdır). Boşsa yazımlar kökün görev grubunda izlenir.
    using MetaYazimlari = std::shared_ptr<std::vector<QCoro::Task<>>>;
    Eslesme eslesme(MetaYazimlari yazimlar) const;
    static QCoro::Task<> yazimlariBekle(MetaYazimlari yazimlar);
    // Yarıda kalan çıkarmanın geri alınacakları: önceki bellek durumu ve yapılmış adımlar.
    struct Cikarma {
        SiraliJson cihaz;
        QList<FirmaOzeti> firmalar;
        QList<FirmaOzeti> eklenebilir;
        std::optional<qint64> etkinFirma;
        std::optional<QString> adres;
        bool kapandi = false;                              // açık veritabanı kapandı
        QStringList tasinan;                               // çöp klasörüne taşınanlar
        std::optional<QMap<QString, QString>> anahtarlar;  // depo temizlenmeden önceki kopya
    };
    QCoro::Task<> cikarmayiGeriAl(Cikarma c);
    static QCoro::Task<> eklerSil(QString klasor, std::shared_ptr<bool> siliniyor);
    QCoro::Task<EslesmeSonucu> eslemeSonrasi(EslesmeSonucu sonuc);
    // Eşlemenin isteği (kodla ya da girişle), meta yazımlarının beklenmesi ve sonrası.
    QCoro::Task<EslesmeSonucu> eslesmeyiYurut(
        std::function<QCoro::Task<EslesmeSonucu>(const Eslesme&)> istegi);
    QCoro::Task<QList<FirmaOzeti>> firmalariCek(QString adres);

    KesintiKurulumu& kok_;
    KurulumKoku& koku_;
    // Veritabanı geçişi değişimin geri alınabilir yolundan gider; çıkarma onu tutar.
    SirketDegisimi& degisim_;
    FirmaBosaltma& bosaltma_;
    std::function<QCoro::Task<>()> cikarilma_;
    Islem islem_ = Islem::yok;
    // İptal edilen cihazın ek klasörü siliniyor (bildirimler her seferinde yeniden başlatmasın).
    std::shared_ptr<bool> eklerSiliniyor_ = std::make_shared<bool>(false);
};

}  // namespace lorbek
