/*
 * Splits shared-device user handling into state objects and the widgets that draw them: one pair
 * picks a user and takes the PIN, the other picks a candidate and takes a new PIN twice. The state
 * classes derive from Gozlenebilir and expose their data through const getters, while PIN text
 * sits in public fields. Work that can wait on the vault or the service is declared as a QCoro
 * task. Both states hold their screen through a QPointer, because a task may resume after the
 * widget has been destroyed.
 */
#pragma once
// Paylaşımlı cihazın kullanıcıları: kilit katmanındaki kullanıcı seçimi (adını seçen kullanıcı
// 6 rakamlı PIN'iyle girer), kabuğun ve ayarların kullanıcı değişimi ve giriş yapmış bir
// kullanıcının hizmetin önerdiği adaylardan bir iş arkadaşını cihaza eklediği sayfa.

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "altyapi/gozlenebilir.h"
#include "altyapi/zamanlayici.h"
#include "kullanicilar/kullanici_kasasi.h"
#include "kullanicilar/oturum_yoneticisi.h"

// The header uses these types only through pointers, so forward declarations are enough; code that
// calls into them needs the full includes.
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace lorbek {

class CanliEtiket;
class EtiketliDugme;

// Kasa devri kapısını sorar; yalnız o izin verirse giriş yapmış kullanıcıyı çıkarır. Kilit
// kapısı sonra kilitlenip kullanıcı seçimini gösterir. Kurulum kökü bağlamın kurulum
// kapsamındandır.
QCoro::Task<> kullaniciDegistir(QWidget* baglam, std::shared_ptr<OturumYoneticisi> oturum);

class KullaniciSecimiDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    // The inline keyword lets the definition stand in the header while the whole program still
    // shares one object.
    static inline const QString kIslemYapilamadi =
        QStringLiteral("İşlem yapılamadı. İnternet bağlantısını denetleyip yeniden deneyin.");
    static inline const QString kGirisYapiliyor = QStringLiteral("Giriş yapılıyor.");

    struct Ayar {
        std::shared_ptr<OturumYoneticisi> oturum;
        std::function<void()> acildi;
        std::function<void()> pinUnutuldu;
        // An initializer that leaves this out gets gercekZamanlayici; passing another factory puts
        // the waiting time under the caller's control.
        ZamanlayiciKur zamanlayici = gercekZamanlayici;
    };

    KullaniciSecimiDurumu(QWidget* ekran, Ayar ayar);
    ~KullaniciSecimiDurumu() override;

    // A plain field: assigning to it notifies nobody, so a change made in code reaches the screen
    // only with the next notification.
    QString pin;

    // Yüklenirken boş.
    const std::optional<QList<KasaKaydi>>& kullanicilar() const { return kullanicilar_; }
    bool yuklenemedi() const { return yuklenemedi_; }
    // Holds a copy of the record, not a pointer into the list, so reloading the list cannot leave
    // it dangling.
    const std::optional<KasaKaydi>& secili() const { return secili_; }
    const std::optional<QString>& mesaj() const { return mesaj_; }
    bool mesgul() const { return mesgul_; }
    bool bekliyor() const { return bekliyor_; }

    QCoro::Task<> yukle();
    void sec(const KasaKaydi& kullanici);
    void listeyeDon();
    QCoro::Task<> gir();
    void beklemeBasla(std::chrono::microseconds sure);
    QCoro::Task<> unuttum();

  signals:
    void pinOdaklansin();

  private:
    void beklemeyiKes();

    // Turns null by itself when the widget is destroyed; test it after each co_await before using
    // the screen.
    QPointer<QWidget> ekran_;
    Ayar ayar_;
    // Keep "no value" and "empty list" apart: the first means there is no list yet, the second is
    // a list without users.
    std::optional<QList<KasaKaydi>> kullanicilar_;
    bool yuklenemedi_ = false;
    std::optional<KasaKaydi> secili_;
    std::optional<QString> mesaj_;
    bool mesgul_ = false;
    // Owns the timer, but whether a wait is running is answered by bekliyor_ and not by this
    // pointer being set.
    std::unique_ptr<Zamanlayici> bekleme_;
    bool bekliyor_ = false;
};

class KullaniciSecimi : public QWidget {
    Q_OBJECT
  public:
    using Ayar = KullaniciSecimiDurumu::Ayar;
    explicit KullaniciSecimi(Ayar ayar, QWidget* ust = nullptr);

    KullaniciSecimiDurumu* durum() const { return durum_; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void guncelle();
    void listeyiKur();

    KullaniciSecimiDurumu* durum_;
    QWidget* liste_;
    QLabel* listeBasligi_;
    QLabel* listeAciklamasi_;
    QProgressBar* yukleniyor_;
    QLabel* kullaniciYok_;
    QPushButton* yenidenDene_;
    QVBoxLayout* kullaniciDuzeni_;
    QList<EtiketliDugme*> kullaniciDugmeleri_;
    std::optional<QList<KasaKaydi>> kurulanlar_;
    QWidget* pinGirisi_;
    QLabel* pinBasligi_;
    QLabel* rolEtiketi_;
    QLineEdit* pinAlani_;
    // Giriş sürerken (kasa açılıyor, profil bağlanıyor) gösterilir.
    QWidget* aciliyor_;
    CanliEtiket* aciliyorMetni_;
    CanliEtiket* mesaj_;
    EtiketliDugme* girisDugmesi_;
    EtiketliDugme* geriDugmesi_;
    // Qt delivers showEvent each time the widget is shown again, so work meant for the first
    // showing needs a flag that outlives the event.
    bool basladi_ = false;
};

class KullaniciEkleEkraniDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    KullaniciEkleEkraniDurumu(QWidget* ekran, std::shared_ptr<OturumYoneticisi> oturum);

    QString pin, tekrar;

    const std::optional<QList<KullaniciAdayi>>& adaylar() const { return adaylar_; }
    const std::optional<KullaniciAdayi>& secili() const { return secili_; }
    const std::optional<QString>& mesaj() const { return mesaj_; }
    bool mesgul() const { return mesgul_; }

    QCoro::Task<> yukle();
    // Takes an optional, unlike sec in KullaniciSecimiDurumu: this class has no listeyeDon, and an
    // empty value stands for having no candidate selected.
    void sec(std::optional<KullaniciAdayi> aday);
    QCoro::Task<> ekle();

  signals:
    void pinOdaklansin();
    // Kullanıcı eklendi: sayfa bu kayıtla kapanır.
    void eklendi(KasaKaydi kayit);

  private:
    void mesajKoy(std::optional<QString> mesaj);

    QPointer<QWidget> ekran_;
    std::shared_ptr<OturumYoneticisi> oturum_;
    std::optional<QList<KullaniciAdayi>> adaylar_;
    std::optional<KullaniciAdayi> secili_;
    std::optional<QString> mesaj_;
    bool mesgul_ = false;
};

// Ayarların ittiği sayfa: sonucu eklenen kullanıcının KasaKaydi'sı (QVariant), geri dönülürse
// boş.
class KullaniciEkleEkrani : public QWidget {
    Q_OBJECT
  public:
    explicit KullaniciEkleEkrani(std::shared_ptr<OturumYoneticisi> oturum, QWidget* ust = nullptr);

    KullaniciEkleEkraniDurumu* durum() const { return durum_; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void guncelle();
    void adaylariKur();

    KullaniciEkleEkraniDurumu* durum_;
    QWidget* secim_;
    QProgressBar* yukleniyor_;
    QLabel* adayYok_;
    QVBoxLayout* adayDuzeni_;
    QList<EtiketliDugme*> adayDugmeleri_;
    std::optional<QList<KullaniciAdayi>> kurulanlar_;
    QWidget* pinGirisi_;
    QLabel* pinBasligi_;
    QLineEdit* pinAlani_;
    QLineEdit* tekrarAlani_;
    CanliEtiket* mesaj_;
    EtiketliDugme* yenidenDene_;
    EtiketliDugme* ekleDugmesi_;
    EtiketliDugme* geriDugmesi_;
    bool basladi_ = false;
};

}  // namespace lorbek

// Lets a KasaKaydi travel inside a QVariant, as the page result does. The macro specializes a Qt
// template, so it must stay at global scope with the qualified name, and the type must be complete
// here.
Q_DECLARE_METATYPE(lorbek::KasaKaydi)
