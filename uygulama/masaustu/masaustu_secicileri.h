#pragma once
// Masaüstü kabuğunun üst çubuğundaki seçiciler: web paneli görünürken uygulama ekranlarının
// firma seçicisi gizlidir, bu yüzden işletme hesabında firma (ve hesap) seçimi, sakin hesabında
// site (ve hesap) seçimi burada durur. Etkin firmanın ya da sitenin değişmesi web paneline web
// kaynağı üzerinden ulaşır. İletileri kabuğun bildirim çubuğunda sıraya girer.

#include <qcoro/qcorotask.h>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "kurulum/hesap_yoneticisi.h"

class QToolButton;

namespace lorbek {

class AlanSecici;
class KesintiKurulumu;
class SakinOturumu;
class Yenileyici;

// İşletme hesabının seçicisi: firma listesi boşken hiçbir şey (boyutsuz kutu), değilse kabuğun
// firma seçicisi geniş biçimde. Firma değiştirir, firma ekler; hesap seçimi ve ekleme kökün işi.
class MasaustuAlanSecici : public QWidget {
    Q_OBJECT
  public:
    static const QString kDegistirilemedi;  // "Alan değiştirilemedi. Yeniden deneyin."
    static const QString kEklenemedi;       // "Firma eklenemedi. Yeniden deneyin."

    MasaustuAlanSecici(std::shared_ptr<KesintiKurulumu> kurulum, std::function<void()> hesapEkle,
                       QList<Hesap> digerHesaplar, std::function<void(qint64)> hesapSec,
                       std::optional<QString> hesapAdi, QWidget* ust = nullptr);

    // Etkin firmaya ya da süren bir değişim varken bir şey yapmaz; başarıda duyurur, hatada
    // iletir.
    QCoro::Task<> sec(qint64 firmaId);
    QCoro::Task<> ekle(qint64 firmaId);
    // Bildirim çubuğunda (sıraya girerek) gösterir ve duyurur.
    void ileti(const QString& metin);

    // Kurulu firma seçicisi; firma yokken nullptr.
    AlanSecici* secici() const { return secici_.data(); }

  private:
    void kur();

    std::shared_ptr<KesintiKurulumu> kurulum_;
    std::function<void()> hesapEkle_;
    QList<Hesap> digerHesaplar_;
    std::function<void(qint64)> hesapSec_;
    std::optional<QString> hesapAdi_;
    QPointer<AlanSecici> secici_;
    Yenileyici* yenileyici_;
};

// Sakin hesabının seçicisi: seçili sitenin adıyla bir menü düğmesi; menüde siteler (seçili
// işaretli), öbür hesaplar ve "Başka hesap ekle".
class MasaustuSakinSecici : public QWidget {
    Q_OBJECT
  public:
    MasaustuSakinSecici(std::shared_ptr<SakinOturumu> oturum, QList<Hesap> digerHesaplar,
                        std::function<void(qint64)> hesapSec, std::function<void()> hesapEkle,
                        QWidget* ust = nullptr);

    // Menünün öğelerinin değerleri: site kimliği; öbür hesap için -(kimlik) - 2; ekleme -1.
    struct Oge {
        QString etiket;
        qint64 deger = 0;
        std::optional<bool> isaretli;
        bool operator==(const Oge&) const = default;
    };
    QList<Oge> ogeler() const;
    // Menüde seçilen değeri uygular.
    void secimiUygula(qint64 deger);
    // Menüyü açar ve seçileni uygular.
    QCoro::Task<> ac();

    QToolButton* dugme() const { return dugme_; }
    // Düğmenin yüzündeki ad.
    QString ad() const;

  private:
    void kur();

    std::shared_ptr<SakinOturumu> oturum_;
    QList<Hesap> digerHesaplar_;
    std::function<void(qint64)> hesapSec_;
    std::function<void()> hesapEkle_;
    QToolButton* dugme_;
    Yenileyici* yenileyici_;
};

}  // namespace lorbek
