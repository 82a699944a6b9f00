#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace lorbek {

// Ekran okuyucuya duyuru: görünüm (pencere), metin ve yazı yönü; teslim edilince tamamlanır.
using DuyuruIslevi =
    std::function<QCoro::Task<>(QPointer<QWidget> gorunum, QString metin, Qt::LayoutDirection yon)>;

// Araç takımının duyurusu: pencerenin görünmez canlı bölge etiketine metni yazar ve erişilebilirlik
// uyarısı gönderir (aynı metin art arda da duyurulur). Pencere gittiyse hiçbir şey.
QCoro::Task<> ekranOkuyucuyaDuyur(QPointer<QWidget> gorunum, QString metin,
                                  Qt::LayoutDirection yon);

// Ekran okuyucu kullanılıyor mu: bağlamın bir atası "erişilebilir gezinme" ayarını taşıyorsa ya da
// platformun erişilebilirlik köprüsü etkinse.
bool ekranOkuyucuAcik(const QWidget* baglam);

// Bağlamın altına erişilebilir gezinme ayarını koyar (kök; testler).
void erisilebilirGezinmeAyarla(QWidget* w, bool acik);

}  // namespace lorbek
