#pragma once
// Hızlı cari formu: satış, ödeme, tahsilat ya da gider yerel veride olmayan bir cari istediğinde
// cari yerinde eklenir (ad, telefon, isteğe bağlı VKN/TCKN). Form yazma hizmetiyle bir
// contact.create olayı yazar ve yeni cariyi olayın istemci kimliğiyle CariSecimi olarak açan
// ekrana verir; kayıt hizmet onaylamadan da ona başvurabilir. Asistan formu bir taslakla açarsa
// kaydet düğmesinin yerinde onay şeridi durur.

#include <qcoro/qcorotask.h>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "altyapi/gozlenebilir.h"
#include "ekranlar/ortak/form_akisi.h"
#include "ekranlar/ortak/taslak_yardimcisi.h"
#include "kesinti/cari_secimi.h"
#include "ses/ses_taslagi.h"

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace lorbek {

class CanliEtiket;
class EtiketliAlan;
class KaydetCubugu;
class KaydetDugmesi;

class HizliCariFormuDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    static const QString kAdKisa;
    static const QString kAdUzun;
    static const QString kTelefonUzun;
    static const QString kKimlikGecersiz;
    // Doğrulama iletilerinin alanları (FormAkisi).
    static inline const QString kAlanAd = QStringLiteral("ad");
    static inline const QString kAlanVkn = QStringLiteral("vkn");
    static inline const QString kAlanTelefon = QStringLiteral("telefon");

    HizliCariFormuDurumu(QWidget* form, std::shared_ptr<const HizliCariTaslagi> taslak,
                         TaslakYardimcisi* yardimci);

    // Alanların şimdiki metinleri (form yazar).
    QString ad;
    QString telefon;
    QString vkn;

    const std::shared_ptr<const HizliCariTaslagi>& taslak() const { return taslak_; }
    // Yazma hizmetinin reddi (kaydet düğmesinin yanında); ad ve VKN/TCKN iletileri alanlarının
    // altında (akis()).
    const std::optional<QString>& hataMetni() const { return hataMetni_; }
    FormAkisi* akis() const { return akis_; }
    bool kaydediliyor() const { return kaydediliyor_; }
    bool onaylaniyor() const { return onaylaniyor_; }
    // Formla şeridi arasındaki bağlantı ve üstteki asistan kanalı (kabuk dışında boş).
    const std::shared_ptr<OnayBaglantisi>& baglanti() const { return yardimci_->baglanti(); }
    AsistanKanali* kanal() const { return yardimci_->kanal(); }
    // Kullanıcı taslağın adını değiştirdiyse ya da ad 2 karakterden kısaysa sesli onay kapalı.
    bool sesliOnayKapali() const;

    // Denetler ve yazar; cari yazıldıysa true (sayfa yeni cariyle kapanır).
    QCoro::Task<bool> kaydet();
    // Reddi formun altında gösterir ve duyurur.
    void hata(const QString& metin);
    // Yazma hizmetinin reddi: bir alana aitse (anahtarıyla) o alanın yanında, değilse formun
    // altında.
    void retGoster(const YazmaSonucu& sonuc);
    // Şeridin onay işi: yalnız bu sürerken taslak kaydedilir.
    QCoro::Task<bool> taslakOnayla();

  private:
    QWidget* form_;
    std::shared_ptr<const HizliCariTaslagi> taslak_;
    TaslakYardimcisi* yardimci_;
    std::optional<QString> hataMetni_;
    bool kaydediliyor_ = false;
    bool onaylaniyor_ = false;
    FormAkisi* akis_;
};

class HizliCariFormu : public QWidget {
    Q_OBJECT
  public:
    // Şerit ayarı testler içindir (kayıtlı konuşan).
    explicit HizliCariFormu(std::shared_ptr<const HizliCariTaslagi> taslak, QWidget* ust = nullptr,
                            TaslakAyari seritAyari = {});

    HizliCariFormuDurumu* durum() const { return durum_; }
    TaslakYardimcisi* taslakYardimcisi() const { return yardimci_; }

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void guncelle();
    void seridiKur();
    std::function<void()> kaydetIsi();

    TaslakYardimcisi* yardimci_;
    HizliCariFormuDurumu* durum_;
    QVBoxLayout* govde_;
    QLineEdit* ad_;
    QLineEdit* telefon_;
    QLineEdit* vkn_;
    EtiketliAlan* adAlani_;
    EtiketliAlan* telefonAlani_;
    EtiketliAlan* vknAlani_;
    CanliEtiket* hata_;
    KaydetDugmesi* kaydet_ = nullptr;
    KaydetCubugu* cubuk_ = nullptr;
    bool kaydetEtkin_ = true;
};

// Formu bağlamın en yakın gezginine tam sayfa olarak açar: sayfa açan ekranın asistan kanalını
// (varsa) ve aynı kökle yeni bir kurulum kapsamını (yanında yazma engeliyle) taşır. Kaydedilen
// cari ya da sayfa kaydetmeden kapanırsa boş.
QCoro::Task<std::optional<CariSecimi>> hizliCariFormuAc(
    QWidget* baglam, std::shared_ptr<const HizliCariTaslagi> taslak = nullptr,
    TaslakAyari seritAyari = {});

}  // namespace lorbek
