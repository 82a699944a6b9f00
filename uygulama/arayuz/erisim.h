#pragma once

#include <QAccessible>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <functional>

class QLabel;
class QWidget;

namespace lorbek {

// Bir widget'ın erişilebilirlik düğümü. Qt'nin kendi arayüzünün yerine geçer; rol, ek durum
// ve eylemler buradan gelir, ad widget'ın accessibleName'idir (yoksa etiket/düğme metni).
struct ErisimAyari {
    QAccessible::Role rol = QAccessible::Client;
    // Tek düğüm: iç parçaların düğümleri gizlenir (ekran okuyucu tek bir öğe görür).
    bool tekDugum = false;
    // Widget'ın kendi durumuna eklenecekler (seçili, işaretli, ...).
    std::function<void(QAccessible::State&)> durum;
    // Ad → iş. Basma eylemi için QAccessibleActionInterface::pressAction() adı kullanılır.
    QList<QPair<QString, std::function<void()>>> eylemler;
};

// Ayarı widget'a bağlar (önceki ayarın ve önbellekteki düğümün yerine).
void erisimAyarla(QWidget* w, ErisimAyari ayar);

// Sık kullanılan biçim: tek düğüm, verilen rol; basinca verilirse basma eylemi.
void tekDugum(QWidget* w, QAccessible::Role rol, std::function<void()> basinca = {},
              std::function<void(QAccessible::State&)> durum = {});

// Başlık: başlık rolü ve stil sayfasının "baslik" özelliği (1 büyük, 2 orta, 3 küçük).
void baslikYap(QLabel* etiket, int seviye = 1);

// Erişilebilirlik güncellemesi gönderir (ad değişti ve uyarı): canlı bölgelerin duyurusu.
// Aynı bildirim CanliBolgeYayini üzerinden süreç içinde de yayılır.
void canliBolgeBildir(QWidget* w);

// Canlı bölge bildirimlerinin süreç içi yayını: platformun erişilebilirlik köprüsü kapalıyken
// de (ekran okuyucu yok, testler) hangi bölgenin hangi metni duyurduğu görülür.
class CanliBolgeYayini : public QObject {
    Q_OBJECT
  public:
    static CanliBolgeYayini& ortak();
  signals:
    void bildirildi(QWidget* bolge, const QString& metin);
};

}  // namespace lorbek
