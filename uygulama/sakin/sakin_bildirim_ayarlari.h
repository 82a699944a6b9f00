#pragma once
// Sakinin anlık bildirim tercihi (hizmetin tuttuğu, telefonlarındaki uygulamada geçerli). Bu
// masaüstü anında bildirim göstermez ve işletim sisteminden izin istemez; sayfa bunu bir notla
// söyler.

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QWidget>

#include "altyapi/gozlenebilir.h"
#include "sakin/sakin_oturumu.h"
#include "sakin/sakin_ust_cubugu.h"

namespace lorbek {

class SakinListe;

class SakinBildirimAyarlariDurumu : public Gozlenebilir {
    Q_OBJECT
  public:
    SakinBildirimAyarlariDurumu(QWidget* ekran, SakinOturumu* oturum);

    bool mesgul() const { return mesgul_; }
    // Tercihi yazar ve hizmetin kaydettiği değeri duyurur.
    QCoro::Task<> degistir(bool istenen);

  private:
    QPointer<QWidget> ekran_;
    QPointer<SakinOturumu> oturum_;
    bool mesgul_ = false;
};

// Başlığı, alt satırı ve sağda anahtarı olan, işaretlenebilir satır. Konumu yalnız sahibi
// değiştirir; dokunmak (tıklama, Boşluk, Enter) `degisince`yi yeni değerle çağırır.
class AnahtarSatiri : public QWidget {
    Q_OBJECT
  public:
    // Metnin satırın kenarından uzaklığı (altındaki notlar da bu hizadan başlar).
    static constexpr int kYanBosluk = 12;

    AnahtarSatiri(const QString& baslik, const QString& altBaslik, QWidget* ust = nullptr);
    bool acik() const { return acik_; }
    void setAcik(bool acik);
    void setDegisince(std::function<void(bool)> is) { degisince_ = std::move(is); }
    void dokun();

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    QRect anahtarAlani() const;

    bool acik_ = false;
    std::function<void(bool)> degisince_;
    QWidget* metinler_;
};

class SakinBildirimAyarlari : public SakinSayfasi {
    Q_OBJECT
  public:
    explicit SakinBildirimAyarlari(SakinOturumu* oturum, QWidget* ust = nullptr);

    SakinBildirimAyarlariDurumu* durum() const { return durum_; }

  private:
    void kur();

    QPointer<SakinOturumu> oturum_;
    SakinBildirimAyarlariDurumu* durum_;
    SakinListe* liste_;
    AnahtarSatiri* anahtar_;
};

}  // namespace lorbek
