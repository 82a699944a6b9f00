#pragma once
// Firma ve hesap seçicisi: açık firmayı gösterir; basılınca hesabın firmalarını türlerine göre,
// cihaza eklenebilecek firmaları ve öbür kurulum hesaplarını listeler. Yalnız seçimi bildirir;
// firma değiştirmek, eklemek ve hesap değiştirmek sahibinin işidir. Dar biçimde alttan sayfa,
// geniş biçimde seçicinin altında menü açar.

#include <qcoro/qcorotask.h>
#include <QAbstractButton>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QPair>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "ekranlar/kabuk/alan_turu.h"
#include "kurulum/firma_ozeti.h"
#include "kurulum/hesap_yoneticisi.h"

class QLabel;

namespace lorbek {

class KabukSatiri;
class KabukSimgeEtiketi;
class TekSatirEtiket;
class KesintiKurulumu;
class Yenileyici;

// Seçicinin seçimi: etiketli bir değer (firma, eklenecek firma, hesap, hesap ekle).
struct AlanSecimi {
    enum class Tur { firma, eklenecekFirma, hesap, hesapEkle };
    Tur tur = Tur::firma;
    qint64 id = 0;  // firma ya da hesap kimliği; hesapEkle'de 0

    bool operator==(const AlanSecimi&) const = default;
};

class AlanSecici : public QWidget {
    Q_OBJECT
  public:
    using Turler = QMap<qint64, AlanTuru>;
    using Grup = QPair<std::optional<AlanTuru>, QList<FirmaOzeti>>;

    struct Ayar {
        std::shared_ptr<KesintiKurulumu> kurulum;
        Turler turler;
        bool genis = false;
        std::function<void(qint64)> firmaSecildi;
        std::function<void()> hesapEkle;
        QList<Hesap> digerHesaplar;
        std::function<void(qint64)> hesapSecildi;
        std::optional<QString> hesapAdi;
        std::function<void(qint64)> firmaEkle;
        QWidget* sonEk = nullptr;  // satırın sonundaki denetim (seçici sahiplenir)
        // Tek satırlık çubukta (masaüstü kabuğunun üst çubuğu, alçak pencerede kabuğun başlığı):
        // ad ve hesap satır kırmaz, sığmazsa "…" ile kısalır (araç ipucu tam adı gösterir) ve
        // ad en az birkaç harf genişliğinde kalır; tür simgesi yer kalmazsa düşer.
        bool tekSatir = false;
    };

    explicit AlanSecici(Ayar ayar, QWidget* ust = nullptr);

    // Paketi olan her firmanın türü, üstüne ek haritanın girdileri (ek girdi kazanır).
    static Turler turleriBirlestir(const QList<FirmaOzeti>& firmalar, const Turler& ek);
    // Gruplar sabit sırayla (işletme, apartman, kişisel, sonra türü olmayanlar); boş grup yok;
    // grup içinde firma listesinin sırası.
    static QList<Grup> grupla(const QList<FirmaOzeti>& firmalar, const Turler& turler);

    // Başka hesap varsa hesabın adı; yoksa boş.
    std::optional<QString> acikHesap() const;
    // Bağlantı izleyicisi varken ve çevrimiçiyken eklenebilir firmalar; yoksa boş liste.
    QList<FirmaOzeti> eklenebilir() const;
    // İkiden az firma.
    bool tek() const;

    // Seçimi açar (dar: alttan sayfa, geniş: menü) ve seçileni bildirir. Vazgeçilirse ya da
    // açık firma seçilirse bir sonraki turda odak seçiciye döner.
    QCoro::Task<> ac();
    // Seçimin sonucunu işler (boş: vazgeçildi).
    void secimiUygula(std::optional<AlanSecimi> secim);

    // Seçicinin basılan alanı ("alan-secici"); odak burada durur.
    QAbstractButton* dugme() const { return dugme_; }

  private:
    void kur();
    std::optional<FirmaOzeti> etkinFirma() const;
    QWidget* secenekleriKur(bool sayfa, QWidget** odaklanacak);

    Ayar ayar_;
    QAbstractButton* dugme_ = nullptr;
    KabukSimgeEtiketi* turSimgesi_ = nullptr;
    KabukSimgeEtiketi* degistirSimgesi_ = nullptr;
    QLabel* ad_ = nullptr;
    QLabel* hesap_ = nullptr;
    TekSatirEtiket* kisaAd_ = nullptr;
    QWidget* capa_ = nullptr;
    Yenileyici* yenileyici_;
    bool acik_ = false;
};

}  // namespace lorbek

Q_DECLARE_METATYPE(lorbek::AlanSecimi)
