#pragma once
// Eşleme ve işletme girişi: cihazı bir aboneye web panelinin e-posta ve parolasıyla (birden çok
// abone varsa biri seçilerek) ya da abone adresi ve 8 haneli eşleme koduyla bağlar. Ekran girdiyi
// denetler, tek işlem yürütür, hataları Türkçe iletiye çevirir ve cihaz eşlenince kökün tamamlama
// işini çalıştırır. Eşlemenin kendisi kurulum kökünün işidir.

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "ag/eslesme.h"
#include "altyapi/gozlenebilir.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace lorbek {

class AlanIletisi;
class CanliEtiket;
class EtiketliDugme;
class HesapListesi;
class KesintiKurulumu;

// Kullanıcının yazdığı abone adresi eşlemenin kullandığı biçimde: kırpılır, şemasız ise
// "https://" eklenir, makinesi olan http ya da https adres olmalı ve güvenli olmalı (http yalnız
// yerel döngü makinesine); sondaki "/"ler atılır. Kabul edilmezse boş.
std::optional<QString> aboneAdresiNormallestir(const QString& metin);

// Abone adresi alanının örneği: merkezin alan adı altında "firmaniz." etiketi; merkez bir IP
// adresi ya da yerel ad (localhost) ise ürünün alan adı "lorbek.com.tr" altında.
QString ornekAboneMakinesi(const QString& merkezMakinesi);

// Başarısız eşleme ya da girişin iletisi.
QString eslemeHatasi(std::exception_ptr hata);

enum class Gorunum { eposta, kod, hesapSec };

// Yerel denetimin iletisinin ait olduğu alan: ileti o alanın hemen altında durur.
enum class EslemeAlani { eposta, parola, adres, kod };

class EslesmeEkraniDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    using EslemeIslemi =
        std::function<QCoro::Task<>(QString aboneAdresi, QString cihazAdi,
                                    std::optional<QString> kod, std::optional<QString> qr)>;
    using GirisIslemi = std::function<QCoro::Task<>(
        QString eposta, QString parola, QString cihazAdi, std::optional<QString> abone)>;

    struct Islemler {
        EslemeIslemi esleme;
        GirisIslemi giris;
        std::function<void()> tamam;
    };

    static inline const QString kVarsayilanCihazAdi = QStringLiteral("Lorbek cihazı");

    EslesmeEkraniDurumu(QWidget* ekran, Islemler islemler, std::optional<QString> aboneAdresi);

    // Alanların metni (ekranın alanları her düzenlemede yazar).
    QString adres, kod, cihaz = kVarsayilanCihazAdi, eposta, parola;

    Gorunum gorunum() const { return gorunum_; }
    const QList<HesapSecenegi>& hesaplar() const { return hesaplar_; }
    bool parolaGizli() const { return parolaGizli_; }
    const std::optional<QString>& hata() const { return hata_; }
    // Hata bir alanın yerel denetimiyse o alan (ileti alanın yanında); hizmetin ya da ağın
    // hatasında yok (ileti satırı).
    const std::optional<EslemeAlani>& hataAlani() const { return hataAlani_; }
    // Alanın hatası her gösterilişinde artar: ekran o zaman alana gider.
    int hataNo() const { return hataNo_; }
    const std::optional<QString>& durum() const { return durum_; }
    bool mesgul() const { return mesgul_; }

    // Görünüm değişir, iletiler silinir; ardından yeni görünümün ilk denetimi odak alır.
    void gec(Gorunum gorunum);
    void parolayiCevir();
    QString cihazAdi() const;

    QCoro::Task<> girisYap(std::optional<QString> abone = std::nullopt);
    QCoro::Task<> kodlaEsle();

    // Alanın girişi tamam mı (Enter: form tamamsa gönderir, değilse sonraki eksik alana geçer).
    bool epostaTamam() const;
    bool parolaTamam() const { return !parola.isEmpty(); }
    bool adresTamam() const { return aboneAdresiNormallestir(adres).has_value(); }
    bool kodTamam() const;
    // Alanın metni değişti (ekran alanın metnini yazdıktan sonra): alan artık tamamsa iletisi
    // kalkar.
    void alanDegisti(EslemeAlani alan);

  signals:
    void ilkAlanOdaklansin();

  private:
    QCoro::Task<> calistir(QString ilerleme, std::function<QCoro::Task<>()> islem);
    void hataGoster(QString metin, std::optional<EslemeAlani> alan = std::nullopt);
    bool alanTamam(EslemeAlani alan) const;

    QPointer<QWidget> ekran_;
    Islemler islemler_;
    Gorunum gorunum_ = Gorunum::eposta;
    QList<HesapSecenegi> hesaplar_;
    bool parolaGizli_ = true;
    std::optional<QString> hata_;
    std::optional<EslemeAlani> hataAlani_;
    int hataNo_ = 0;
    std::optional<QString> durum_;
    bool mesgul_ = false;
};

class EslesmeEkrani : public QWidget {
    Q_OBJECT
  public:
    struct Ayar {
        EslesmeEkraniDurumu::EslemeIslemi eslemeIslemi;
        EslesmeEkraniDurumu::GirisIslemi girisIslemi;
        std::function<void()> tamam;
        bool yenidenEsleme = false;
        std::optional<QString> aboneAdresi;
        // Verilirse yeni eklenen hesap bırakılabilir: açıklama ve geri dönüş düğmesi görünür.
        std::function<void()> vazgec;
    };

    explicit EslesmeEkrani(Ayar ayar, QWidget* ust = nullptr);

    // Kurulum kökünün eşleme ve girişiyle; ardından ilk veri indirmesi (hatası ekranı
    // ilgilendirmez). Abone adresi açık veritabanının meta değerinden doldurulur.
    static EslesmeEkrani* kurulumla(const QString& anahtar,
                                    std::shared_ptr<KesintiKurulumu> kurulum,
                                    std::function<void()> tamam, std::function<void()> vazgec,
                                    bool yenidenEsleme);

    EslesmeEkraniDurumu* durum() const { return durum_; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void guncelle();
    QWidget* ilkDenetim() const;

    EslesmeEkraniDurumu* durum_;
    bool yenidenEsleme_;
    bool gosterildi_ = false;
    QLabel* baslik_;
    QLabel* aciklama_;
    QWidget* epostaGorunumu_;
    QWidget* kodGorunumu_;
    QWidget* hesapGorunumu_;
    QLineEdit* epostaAlani_;
    QLineEdit* parolaAlani_;
    QToolButton* parolaGoster_;
    QLineEdit* adresAlani_;
    QLineEdit* kodAlani_;
    QList<QLineEdit*> cihazAlanlari_;
    HesapListesi* hesapListesi_;
    QList<QPushButton*> dugmeler_;
    CanliEtiket* mesaj_;
    // Alanların yerel denetim iletileri, alanın hemen altında.
    QList<std::pair<EslemeAlani, AlanIletisi*>> alanIletileri_;
    int gidilenHata_ = 0;
};

}  // namespace lorbek
