#pragma once
// Eşlenmiş cihazda firmanın kaydı henüz yokken kabuğun gösterdiği bekleme: firma verisini
// indirir, inerken ilerleme gösterir; inemezse hatayı ve "Yeniden dene"yi.

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "altyapi/gorev_grubu.h"
#include "altyapi/gozlenebilir.h"

class QProgressBar;

namespace lorbek {

class CanliEtiket;
class EtiketliDugme;
class KesintiKurulumu;

class VeriBekleniyorDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    VeriBekleniyorDurumu(QWidget* ekran, std::shared_ptr<KesintiKurulumu> kurulum);

    const std::optional<QString>& hata() const { return hata_; }
    bool indiriliyor() const { return indiriliyor_; }
    // Gösterilecek metin: inerken ya da hata yokken bekleme metni, yoksa hata.
    QString metin() const;

    // Firma verisini indirir; ekran hâlâ takılıysa sonucu (hata ya da yok) koyar. Süren bir
    // indirme varken hiçbir şey yapmaz.
    QCoro::Task<> indir();
    // Beklemeden başlatır (ilk gösterim, düğme); hatası raporlanır.
    void baslat();
    // Başlatılan indirmeler bitene dek bekler.
    QCoro::Task<> sessizlik() const { return gorevler_.sessizlik(); }

  private:
    QPointer<QWidget> ekran_;
    std::shared_ptr<KesintiKurulumu> kurulum_;
    std::optional<QString> hata_;
    bool indiriliyor_ = false;
    GorevGrubu gorevler_{"firma verisi bekleniyor"};
};

class VeriBekleniyor : public QWidget {
    Q_OBJECT
  public:
    static QString bekleniyorMetni();  // "Firma verileri indiriliyor."

    explicit VeriBekleniyor(std::shared_ptr<KesintiKurulumu> kurulum, QWidget* ust = nullptr);

    VeriBekleniyorDurumu* durum() const { return durum_; }
    CanliEtiket* mesaj() const { return mesaj_; }
    QProgressBar* gosterge() const { return gosterge_; }
    EtiketliDugme* yenidenDugmesi() const { return yeniden_; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void guncelle();

    VeriBekleniyorDurumu* durum_;
    CanliEtiket* mesaj_;
    QProgressBar* gosterge_;
    EtiketliDugme* yeniden_;
    bool basladi_ = false;
};

}  // namespace lorbek
