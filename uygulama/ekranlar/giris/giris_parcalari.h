#pragma once
// Giriş ekranlarının (eşleme, sakin girişi, PIN, cihaz kullanıcıları) ortak küçük parçaları:
// ortalanmış ve kaydırılan sayfa sütunu, üstünde etiketi duran metin alanı, açıklama metni, metin
// düğmesi, hesap seçim listesi, yükleniyor göstergesi ve yeniden eşleme sorusu.

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "ag/eslesme.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace lorbek {

class EtiketliDugme;

// Sayfa: içerik en çok `enGenis` genişliğinde ortalanmış bir sütunda, gerektiğinde kayar.
// Sütunun düzeni döner; sayfanın kendisi `sayfa`ya yazılır.
QVBoxLayout* ortaliSayfa(QWidget* sayfa, int enGenis);

// Etiketi üstünde duran alan; etiket alanın erişilebilir adıdır.
QWidget* etiketliAlan(const QString& etiket, QLineEdit* alan);

// Kırılan düz metin.
QLabel* aciklamaMetni(const QString& metin, const QString& anahtar = {});

// Başlık (ekran okuyucuya başlık olarak).
QLabel* baslikMetni(const QString& metin, int seviye = 1);

// Çerçevesiz metin düğmesi: tek erişilebilirlik düğümü, en az 48 yüksek.
QPushButton* girisMetinDugmesi(const QString& metin, std::function<void()> basinca,
                               const QString& anahtar = {});

// Yazısı satır satır kırılan etiketli düğme (uzun abone adları, büyük yazıda dar sütun);
// yüksekliği kırılan yazıya göre büyür.
EtiketliDugme* sarilanDugme(const QString& etiket, std::function<void()> basinca,
                            bool dolu = false);

// Yazısı satır satır kırılan seçim kutusu: kutu ve yanındaki yazı bir satırda (`satir`e yazılır);
// yazıya tıklamak kutuyu çevirir.
QCheckBox* sarilanSecim(const QString& metin, QWidget*& satir);

// Birden çok hesapta kayıtlı e-postanın hesap seçimi: hesap başına bir sarılan düğme
// ("Ad (abone)", nesne adı `anahtarOneki` + abone). Aynı liste yeniden verilince düğmeler
// yerinde kalır (odak kaybolmaz); değişince baştan kurulur.
class HesapListesi : public QWidget {
    Q_OBJECT
  public:
    HesapListesi(QString anahtarOneki, std::function<void(const QString& abone)> secince,
                 QWidget* ust = nullptr);

    void setHesaplar(const QList<HesapSecenegi>& hesaplar);
    // Meşgulken düğmeler kapalıdır; sonradan kurulanlar da aynı durumda gelir.
    void setEtkin(bool etkin);
    // İlk hesabın düğmesi; liste boşsa nullptr.
    EtiketliDugme* ilkDugme() const { return dugmeler_.isEmpty() ? nullptr : dugmeler_.first(); }

  private:
    QString onek_;
    std::function<void(const QString&)> secince_;
    QVBoxLayout* duzen_;
    QList<EtiketliDugme*> dugmeler_;
    QList<HesapSecenegi> kurulan_;
    bool etkin_ = true;
};

// Belirsiz ilerleme göstergesi; etiket erişilebilir adıdır.
QProgressBar* yukleniyorGostergesi(const QString& etiket);

// "Yeniden eşleme gerekir" diyaloğu: metin ve iki düğme ("Vazgeç" false, onay true). Açılınca
// "Vazgeç" odaktadır. Diyalog kapatılırsa ya da gezgin yoksa false.
QCoro::Task<bool> yenidenEslemeSor(QWidget* baglam, QString metin, QString onay);

}  // namespace lorbek
