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
// denetimi iletiyi alanının yanında arar. İleti varken alan işaretlidir: kendi hata biçimi
// ("hata" özelliği) ve erişilebilir açıklaması iletidir. Bileşik alanda (cari seçici) işaret
// içindeki ilk metin alanındadır.
//
// Doğrulama iletisinin yanında bir de işaret durabilir: alanın beklediği şey (asistan taslağının
// seçilmeden bıraktığı alan: "Kategori seçin."). İleti varken ileti gösterilir, yoksa işaret.
// Kendi yönergesini gösteren alanda (aday listeli cari seçici) işaret yazılmaz: alan yine
// işaretlidir, açıklaması işarettir.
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
    // Boş işaret kaldırır. `yazili` false ise metin alanın altında gösterilmez.
    void setIsaret(const std::optional<QString>& metin, bool yazili = true);
    const std::optional<QString>& isaret() const { return isaret_; }
    // İşaretin konduğu denetim: alanın kendisi (metin alanı, açılır kutu) ya da içindeki ilk
    // metin alanı.
    static QWidget* isaretDenetimi(QWidget* alan);

  private:
    void goruntule();
    void isaretle();

    QPointer<QWidget> alan_;
    QPointer<QWidget> isaretli_;  // hata biçimi ve açıklaması konmuş denetim
    QMetaObject::Connection adBaglantisi_;
    std::optional<QString> ileti_;
    std::optional<QString> isaret_;
    bool isaretYazili_ = true;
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
