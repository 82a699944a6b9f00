#pragma once
// Bir alanın doğrulama iletisi ve onu taşıyan etiketli alan.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "arayuz/canli_etiket.h"

class QLabel;

namespace lorbek {

// Alanın doğrulama iletisi: alanın hemen altında, hata renginde, canlı bölge. Hangi alanın
// iletisi olduğu "iletiAlani" özelliğindedir (alanın nesne adı; ad değişince izlenir): galerinin
// denetimi iletiyi alanının yanında arar. İleti alanın erişilebilir açıklaması da olur.
class AlanIletisi : public CanliEtiket {
    Q_OBJECT
  public:
    explicit AlanIletisi(QWidget* alan = nullptr, QWidget* ust = nullptr);

    QWidget* alan() const { return alan_.data(); }
    // Alan yeniden kurulunca (cari seçicinin yeni kuşağı) yenisine bağlanır.
    void setAlan(QWidget* alan);
    // Boş ileti temizler.
    void iletiGoster(const std::optional<QString>& metin);
    std::optional<QString> ileti() const;

  private:
    void isaretle();

    QPointer<QWidget> alan_;
    QMetaObject::Connection adBaglantisi_;
};

// Etiketi üstünde, doğrulama iletisi altında duran alan (açılır kutu, metin alanı, seçici);
// etiket alanın erişilebilir adıdır, alanın en küçük yüksekliği yazı ölçeğiyle 48.
class EtiketliAlan : public QWidget {
    Q_OBJECT
  public:
    EtiketliAlan(const QString& etiket, QWidget* alan, QWidget* ust = nullptr);

    QLabel* etiket() const { return etiket_; }
    QWidget* alan() const { return alan_; }
    AlanIletisi* ileti() const { return ileti_; }
    void setEtiket(const QString& etiket);

  private:
    QLabel* etiket_;
    QWidget* alan_;
    AlanIletisi* ileti_;
};

// Doğrulama iletisinin alanına gider: alan (ya da içindeki ilk odaklanabilir denetim) bir
// sonraki turda odak alır, `kutu` (alan ve iletisi) bulunduğu kaydırma alanlarında görünür yere
// kaydırılır.
void alanaGit(QWidget* alan, QWidget* kutu = nullptr);

}  // namespace lorbek
