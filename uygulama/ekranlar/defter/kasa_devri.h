#pragma once
// Kasa devri: paylaşımlı cihazda giriş yapmış kullanıcı ayrılmadan önce vardiyasında hareket
// gören her TL nakit hesabının sayılan nakdini girer; hesap başına bir "shift.handover" olayı
// yazılır, vardiya biter ve istenirse her hesap için bir devir fişi yazdırılır. Devir deftere
// yazılmaz; fark yöneticiye bildirilir.

#include <qcoro/qcorotask.h>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "altyapi/gozlenebilir.h"
#include "ekranlar/ortak/form_akisi.h"
#include "kesinti/gunluk_kasa.h"
#include "saat.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace lorbek {

class AlanIletisi;
class CanliEtiket;
class EtiketliDugme;
class KaydetCubugu;
class KaydetDugmesi;
class KesintiKurulumu;
class OturumYoneticisi;
class TutarAlani;

// Bir devir sayfası açık mı (süreç genelinde tek sayfa).
bool kasaDevriEkraniAcik();

// Kullanıcı şimdi ayrılabilir mi: true ayrılabilir; false ayrılamaz (bir devir sayfası zaten
// açık ya da kullanıcı devirden vazgeçti). Gerekirse devir sayfası bağlamın gezginine itilir ve
// sonucu beklenir. Kurulum kökü bağlamın kurulum kapsamındandır (kapsam yoksa yazma hizmeti de
// yok sayılır: devir sorulmaz).
QCoro::Task<bool> kasaDevriGerekirse(QWidget* baglam, std::shared_ptr<OturumYoneticisi> oturum);
// Kökü açıkça verilen biçim (kapsamın dışındaki çağıranlar için).
QCoro::Task<bool> kasaDevriGerekirse(QWidget* baglam, std::shared_ptr<OturumYoneticisi> oturum,
                                     std::shared_ptr<KesintiKurulumu> kurulum);

class KasaDevriEkraniDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    static inline const QString kYazilamadi = QStringLiteral("Kayıt yazılamadı; yeniden deneyin.");
    static inline const QString kDevirKaydedildi = QStringLiteral("Kasa devri kaydedildi.");
    // Sayfa yazım sürerken gittiyse reddin önüne (kabuğun bildirim çubuğunda).
    static inline const QString kDevirKaydedilmedi = QStringLiteral("Kasa devri kaydedilmedi: ");
    static constexpr int kEnCokNot = 500;
    // Doğrulama iletilerinin alanları (FormAkisi): hesabın sayılan nakdi ve not.
    static QString sayilanAlani(std::int64_t hesapId);
    static inline const QString kAlanNot = QStringLiteral("not");

    KasaDevriEkraniDurumu(QWidget* ekran, std::shared_ptr<OturumYoneticisi> oturum,
                          OturumKasasi kasa, std::shared_ptr<KesintiKurulumu> kurulum,
                          Saat saat = gercekSaat);

    const OturumKasasi& kasa() const { return kasa_; }
    // Hesap kimliği → sayılan nakit alanının metni.
    QMap<std::int64_t, QString> sayilan;
    QString notMetni;
    bool yazdir = false;
    // Alanların değişikliği: akış değerleri yeniden okur (dolan alanın iletisi kalkar).
    void setSayilan(std::int64_t hesapId, const QString& metin);
    void setNot(const QString& metin);
    // Doğrulama iletileri alanlarının yanında; kayıttan sonra gelen ikinci basış yok sayılır.
    FormAkisi* akis() const { return akis_; }

    bool calisiyor() const { return calisiyor_; }
    const std::optional<QString>& hata() const { return hata_; }
    // Bu sayfada yazılmış hesapların olay kimlikleri (yeniden basışta atlanırlar).
    const QMap<std::int64_t, QString>& yazilanlar() const { return yazilanlar_; }
    bool yaziciVar() const;

    // Sayılan eksi beklenen (para metni); sayılan geçerli bir tutar değilse boş.
    std::optional<QString> fark(const DevirHesabi& hesap) const;
    QCoro::Task<> devret();

  signals:
    void devredildi();

  private:
    QPointer<QWidget> ekran_;
    std::shared_ptr<OturumYoneticisi> oturum_;
    OturumKasasi kasa_;
    std::shared_ptr<KesintiKurulumu> kurulum_;
    Saat saat_;
    bool calisiyor_ = false;
    std::optional<QString> hata_;
    QMap<std::int64_t, QString> yazilanlar_;
    QStringList sira_;  // yazılan olayların kimlikleri, hesap sırasıyla
    std::optional<An> bitis_;
    FormAkisi* akis_;
};

// Sonucu: tamamlanan devirde true, "Vazgeç"te false (QVariant).
class KasaDevriEkrani : public QWidget {
    Q_OBJECT
  public:
    KasaDevriEkrani(std::shared_ptr<OturumYoneticisi> oturum, OturumKasasi kasa,
                    std::shared_ptr<KesintiKurulumu> kurulum, QWidget* ust = nullptr);

    KasaDevriEkraniDurumu* durum() const { return durum_; }

    // Bir rakam satırı: etiket solda, tutar sağa yaslı; okunuşu etiket ve tutarın okunuşu.
    static QWidget* satir(const QString& etiket, const QString& tutar, bool guclu = false);

    KaydetCubugu* kaydetCubugu() const { return cubuk_; }

  private:
    QWidget* hesap(const DevirHesabi& h);
    void guncelle();
    void devretBaslat();

    KasaDevriEkraniDurumu* durum_;
    QMap<std::int64_t, TutarAlani*> alanlar_;
    QMap<std::int64_t, CanliEtiket*> farklar_;
    // Sayılan nakit, "Devret ve çık"ın yanında (hesap başına).
    QMap<std::int64_t, QLabel*> sayilanRakamlari_;
    QLineEdit* not_;
    AlanIletisi* notIletisi_;
    QCheckBox* yazdir_;
    KaydetDugmesi* tamam_;
    EtiketliDugme* vazgec_;
    KaydetCubugu* cubuk_;
};

}  // namespace lorbek
