#pragma once
// Giriş ekranlarının (eşleme, PIN, cihaz kullanıcıları) ortak küçük parçaları: ortalanmış ve
// kaydırılan sayfa sütunu, üstünde etiketi duran metin alanı, açıklama metni, metin düğmesi,
// yükleniyor göstergesi ve yeniden eşleme sorusu.

#include <qcoro/qcorotask.h>
#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QWidget;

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

// Belirsiz ilerleme göstergesi; etiket erişilebilir adıdır.
QProgressBar* yukleniyorGostergesi(const QString& etiket);

// "Yeniden eşleme gerekir" diyaloğu: metin ve iki düğme ("Vazgeç" false, onay true). Açılınca
// "Vazgeç" odaktadır. Diyalog kapatılırsa ya da gezgin yoksa false.
QCoro::Task<bool> yenidenEslemeSor(QWidget* baglam, QString metin, QString onay);

}  // namespace lorbek
