#pragma once
// Durum bantları: kullanıcının bir şey yapması gereken her sorun için açıklamalı ve düğmeli
// bir bant (yeniden eşleme gerekli, cihaz iptal edildi). Kurulum kapsamının yazma hizmetini ve
// göndericisini izler.

#include <qcoro/qcorotask.h>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "altyapi/gozlenebilir.h"

class QVBoxLayout;

namespace lorbek {

class EtiketliDugme;
class KabukKaydirmasi;
class Gonderici;
class KesintiKurulumu;
class KesintiServisi;
class Yenileyici;

enum class DurumTuru { yenidenEsleme, cihazIptal };

// Göndericinin bildirdiği sorunlar, bu sırayla: yeniden eşleme gerekli, cihaz gönderilmemiş
// kayıtlarla iptal edildi.
QList<DurumTuru> etkinDurumlar(const Gonderici* gonderici);
// Değerin adı: "yenidenEsleme", "cihazIptal".
QString durumTuruAdi(DurumTuru t);

namespace durum_ekrani {

// Bir bandın durumu: yeniden deneme sürüyor mu.
class BantDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    // Gönderim bittiyse true (hizmetin simdiEsitle'si gibi).
    using Esitle = std::function<QCoro::Task<bool>()>;

    // Eşitleme: hizmetin simdiEsitle'si.
    BantDurumu(QWidget* bant, std::shared_ptr<KesintiServisi> servis);
    bool mesgul() const { return mesgul_; }
    // Eşitleme işini değiştirir (testler sayar).
    void setEsitle(Esitle esitle) { esitle_ = std::move(esitle); }
    // Meşgulse hiçbir şey; değilse hizmet şimdi eşitler, bitince (başarılı ya da değil) bant
    // hâlâ duruyorsa meşgul biter. Bant kendi iletisini göstermez.
    QCoro::Task<> yenidenDene();

  private:
    QPointer<QWidget> bant_;
    Esitle esitle_;
    bool mesgul_ = false;
};

// Tek bant ("durum-" + tür adı): başlık (başlık ve canlı bölge), açıklama, çerçeveli düğme.
class Bant : public QFrame {
    Q_OBJECT
  public:
    Bant(DurumTuru tur, std::shared_ptr<KesintiServisi> servis, std::function<void()> yenidenEsle,
         QWidget* ust = nullptr);
    DurumTuru tur() const { return tur_; }
    BantDurumu* durum() const { return durum_; }
    EtiketliDugme* dugme() const { return dugme_; }

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    void guncelle();

    DurumTuru tur_;
    std::function<void()> yenidenEsle_;
    BantDurumu* durum_;
    EtiketliDugme* dugme_;
};

}  // namespace durum_ekrani

// Bantlar: en yakın kurulum kapsamının yazma hizmeti yoksa hiçbir şey; varsa onun (ve
// göndericisinin) her bildiriminde etkin durumlar için birer bant, pencere yüksekliğinin en çok
// %45'i yüksekliğinde kayan bir sütunda ("Durum bildirimleri").
class DurumBantlari : public QWidget {
    Q_OBJECT
  public:
    explicit DurumBantlari(std::function<void()> yenidenEsle, QWidget* ust = nullptr);

    const QList<durum_ekrani::Bant*>& bantlar() const { return bantlar_; }

  protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void kaynaklariBul();
    void kur();
    void yuksekligiSinirla();

    std::function<void()> yenidenEsle_;
    KabukKaydirmasi* kaydirma_;
    QVBoxLayout* sutun_;
    Yenileyici* yenileyici_;
    std::weak_ptr<KesintiKurulumu> kurulum_;
    std::weak_ptr<KesintiServisi> servis_;
    QList<DurumTuru> kurulan_;
    std::weak_ptr<KesintiServisi> kurulanServis_;
    QList<durum_ekrani::Bant*> bantlar_;
    QPointer<QWidget> pencere_;
};

}  // namespace lorbek
